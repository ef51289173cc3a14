// Where the program starts to work: the folder it chooses, and what it builds
// or adds there from the installed files, without replacing anything.
#include <gtest/gtest.h>

#include <fstream>

#include "shell/start_folder.h"

namespace fs = std::filesystem;

namespace {

std::string bytesOf(const fs::path& file)
{
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

constexpr runtime::Date kToday{2026, 12, 16};

// An installed program: <root>/usr/bin and <root>/usr/share/tarvelis with the
// table sources and the built supplied files; a home with its documents.
class StartFolder : public testing::Test {
protected:
    void SetUp() override
    {
        root = fs::temp_directory_path() /
               ("tarvelis-start-" + std::string(testing::UnitTest::GetInstance()->current_test_info()->name()));
        fs::remove_all(root);
        fs::create_directories(root / "usr/bin");
        fs::create_directories(root / "usr/share/tarvelis");
        // Copies, not links: Windows gives links to administrators only.
        fs::copy(TARVELIS_DATA_DIR, root / "usr/share/tarvelis/data", fs::copy_options::recursive);
        fs::copy(TARVELIS_SUPPLIED_DIR, root / "usr/share/tarvelis/supplied", fs::copy_options::recursive);
        fs::create_directories(current = root / "here");
        documents = root / "home/Documente";
    }
    void TearDown() override { fs::remove_all(root); }

    std::optional<fs::path> installed() const { return shell::installedFiles(root / "usr/bin"); }

    shell::StartFolder start(const std::vector<std::string>& arguments, bool isInstalled = true) const
    {
        return shell::prepareWorkingFolder(shell::readStartArguments(arguments), current, documents,
                                           isInstalled ? installed() : std::nullopt, kToday);
    }

    fs::path root, current, documents;
};

TEST_F(StartFolder, ChoosesTheFolderAndBuildsOnlyWhereNoTablesAre)
{
    ASSERT_EQ(installed(), (root / "usr/share/tarvelis").lexically_normal());
    EXPECT_EQ(shell::installedFiles(root / "elsewhere"), std::nullopt);

    // From the menu, in a folder without tables: the documents folder, built.
    shell::StartFolder s = start({});
    EXPECT_EQ(s.error, "");
    EXPECT_EQ(s.folder, documents / "Tarvelis");
    EXPECT_TRUE(fs::is_regular_file(documents / "Tarvelis/cadre.dbf"));
    EXPECT_TRUE(fs::is_regular_file(documents / "Tarvelis/Cadre.Ico"));
    EXPECT_TRUE(fs::is_empty(current));

    // --workdir: that folder, built too.
    s = start({"--workdir", (root / "other").string()});
    EXPECT_EQ(s.folder, root / "other");
    EXPECT_TRUE(fs::is_regular_file(root / "other/retea.dbf"));

    // The current folder holding tables stays the working folder, untouched.
    std::ofstream(current / "cadre.dbf") << "own";
    s = start({});
    EXPECT_EQ(s.folder, current);
    EXPECT_EQ(std::distance(fs::directory_iterator(current), fs::directory_iterator()), 1);

    // Not installed (the build tree): the current folder, as it is.
    fs::remove(current / "cadre.dbf");
    s = start({}, false);
    EXPECT_EQ(s.folder, current);
    EXPECT_TRUE(fs::is_empty(current));
}

TEST_F(StartFolder, ANewerPackageAddsWhatTheFolderLacksAndReplacesNothing)
{
    ASSERT_EQ(start({}).error, "");
    const fs::path work = documents / "Tarvelis";
    std::ofstream(work / "cadre.dbf", std::ios::trunc) << "the user's teachers";
    fs::remove(work / "Cadre.Ico");  // a file an older package did not bring

    const shell::StartFolder s = start({});
    EXPECT_EQ(s.error, "");
    EXPECT_EQ(bytesOf(work / "cadre.dbf"), "the user's teachers");
    EXPECT_EQ(bytesOf(work / "Cadre.Ico"), bytesOf(fs::path(TARVELIS_SUPPLIED_DIR) / "Cadre.Ico"));
}

TEST_F(StartFolder, AFolderThatCannotBeBuiltIsNamed)
{
    // A file stands where the documents folder would be made.
    fs::create_directories(documents.parent_path());
    std::ofstream(documents) << "not a folder";
    const shell::StartFolder s = start({});
    EXPECT_TRUE(s.folder.empty());
    EXPECT_TRUE(s.error.starts_with("Dosarul de lucru " + (documents / "Tarvelis").string() +
                                    " nu a putut fi pregatit din fisierele programului: "))
        << s.error;
}

// A user or a folder with Romanian letters in its name: the argument comes as
// UTF-8, the folder is made under its own name (on Windows too, where a plain
// narrow string would be read in the ANSI code page), and a message names it
// in Windows-1250.
TEST_F(StartFolder, ANameWithRomanianLettersIsTheFoldersOwn)
{
    const std::string name = "\xC8\x98" "coala \xC8\x9A" "tefan Cel Mare din Bac\xC4\x83" "u";  // Școala Ștefan ... Bacău
    const fs::path folder = root / fs::path(std::u8string(name.begin(), name.end()));
    const std::u8string argument = folder.u8string();
    const shell::StartFolder s = start({"--workdir", std::string(argument.begin(), argument.end())});
    EXPECT_EQ(s.error, "");
    EXPECT_EQ(s.folder, folder);
    EXPECT_TRUE(fs::is_regular_file(folder / "cadre.dbf"));

    fs::remove_all(folder);
    std::ofstream(folder) << "not a folder";
    const shell::StartFolder refused = start({"--workdir", std::string(argument.begin(), argument.end())});
    EXPECT_NE(refused.error.find("\xAA" "coala \xDE" "tefan Cel Mare din Bac\xE3u"), std::string::npos)
        << refused.error;
}

TEST(StartArguments, AreReadOrRefusedInRomanian)
{
    const struct {
        std::vector<std::string> arguments;
        std::optional<fs::path> workdir;
        bool help;
        std::string error;
    } cases[] = {
        {{}, std::nullopt, false, ""},
        {{"--workdir", "/tmp/x"}, fs::path("/tmp/x"), false, ""},
        {{"--help"}, std::nullopt, true, ""},
        {{"--workdir"}, std::nullopt, false, "Dupa --workdir trebuie dat un dosar."},
        {{"--demo"}, std::nullopt, false, "Argument necunoscut: --demo. Vedeti tarvelis --help."},
    };
    for (const auto& c : cases) {
        const shell::StartArguments a = shell::readStartArguments(c.arguments);
        EXPECT_EQ(a.workdir, c.workdir);
        EXPECT_EQ(a.help, c.help);
        EXPECT_EQ(a.error, c.error);
    }
}

}  // namespace
