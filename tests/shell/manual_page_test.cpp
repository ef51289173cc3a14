// The Debian package's manual page as man shows it: its synopsis names every
// option that --help shows, and no Romanian word is cut by hyphenation.
#include <gtest/gtest.h>

#include <QProcess>
#include <QStandardPaths>

#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "shell/preluare_command.h"
#include "shell/start_folder.h"

namespace {

// The page as plain text, `width` characters a line.
std::string rendered(int width)
{
    QProcess groff;
    // groff formats the page's man macros as plain ASCII, and -rLL sets the line length in ens,
    // which are characters in this output; -P-bcou tells the ASCII driver not to overstrike or
    // underline, so every line reads as plain letters that the checks can compare.
    groff.start("groff", {"-man", "-Tascii", "-P-bcou", "-rLL=" + QString::number(width) + "n",
                          QString(TARVELIS_DATA_DIR) + "/package/tarvelis.1"});
    // Waits for up to 60 seconds. If groff times out or fails, the test gets a failure carrying
    // groff's error output, and the function returns empty text, so callers see no lines at all.
    if (!groff.waitForFinished(60000) || groff.exitCode() != 0) {
        ADD_FAILURE() << groff.readAllStandardError().toStdString();
        return {};
    }
    return groff.readAllStandardOutput().toStdString();
}

std::vector<std::string> linesOf(const std::string& text)
{
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

std::set<std::string> optionsIn(const std::string& text)
{
    std::set<std::string> options;
    // Only lowercase letters are taken after the two dashes. "--workdir" matches whole, but an
    // option such as "--dry-run" would be collected as "--dry" only.
    const std::regex option("--[a-z]+");
    for (auto it = std::sregex_iterator(text.begin(), text.end(), option); it != std::sregex_iterator(); ++it)
        options.insert(it->str());
    return options;
}

TEST(ManualPage, TheSynopsisNamesEveryOptionOfHelp)
{
    if (QStandardPaths::findExecutable("groff").isEmpty()) GTEST_SKIP() << "groff is not installed";
    std::string synopsis;
    bool inSynopsis = false;
    for (const std::string& line : linesOf(rendered(80))) {
        // An unindented line is a section heading. inSynopsis is true only from the "SINOPSIS"
        // heading up to the next heading, so only the indented lines under it are gathered.
        if (!line.empty() && line[0] != ' ') inSynopsis = line == "SINOPSIS";
        else if (inSynopsis) synopsis += line + "\n";
    }
    const std::set<std::string> help = optionsIn(std::string(shell::kHelpText) + shell::commandLineHelp());
    // Makes sure the help set is not empty, since otherwise the loop below would pass without
    // checking anything.
    EXPECT_TRUE(help.count("--preluare"));
    for (const std::string& option : help) EXPECT_TRUE(optionsIn(synopsis).count(option)) << option << "\n" << synopsis;
}

TEST(ManualPage, NoWordIsHyphenatedAtAnyWidth)
{
    if (QStandardPaths::findExecutable("groff").isEmpty()) GTEST_SKIP() << "groff is not installed";
    // Rendering at three widths moves the line breaks around. A line that ends in '-' at any of
    // these widths means groff broke a word there.
    for (const int width : {40, 60, 80}) {
        for (const std::string& line : linesOf(rendered(width)))
            EXPECT_FALSE(line.ends_with("-")) << width << ": " << line;
    }
}

}  // namespace
