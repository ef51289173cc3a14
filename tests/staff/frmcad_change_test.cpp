// Salveaza with a new code or school, and Stergere, change the teacher and his
// subjects in one step: a disk that runs out at any step leaves both tables, as
// an independent reader sees them, with the whole change or none of it, and
// the window says which: done, or a message and the window as it was, what
// was typed kept. What they change is synced before they return.
#include <functional>
#include <map>

#include "file_bytes.h"
#include "staff_fixture.h"
#include "store/file.h"
#include "toolkit/window.h"

namespace {

using namespace stafftest;

// The records of a table file read from its bytes, as another program reads
// them while this one holds the file: the deleted flag and every field's text.
std::vector<std::map<std::string, std::string>> rawRecords(const std::filesystem::path& file)
{
    const std::string bytes = testsupport::readFile(file);
    const auto little = [&](std::size_t at, int size) {
        unsigned v = 0;
        for (int i = size - 1; i >= 0; --i) v = v << 8 | static_cast<unsigned char>(bytes[at + static_cast<std::size_t>(i)]);
        return static_cast<std::size_t>(v);
    };
    const std::size_t headerLength = little(8, 2), recordLength = little(10, 2), count = little(4, 4);
    std::vector<std::pair<std::string, std::pair<std::size_t, std::size_t>>> fields;
    for (std::size_t at = 32, offset = 1; at + 32 <= headerLength && bytes[at] != 0x0D; at += 32) {
        const std::size_t width = static_cast<unsigned char>(bytes[at + 16]);
        fields.push_back({std::string(bytes.c_str() + at), {offset, width}});
        offset += width;
    }
    std::vector<std::map<std::string, std::string>> out;
    for (std::size_t r = 0; r < count && headerLength + (r + 1) * recordLength <= bytes.size(); ++r) {
        const std::string record = bytes.substr(headerLength + r * recordLength, recordLength);
        std::map<std::string, std::string> values{{"*", record[0] == '*' ? "deleted" : ""}};
        for (const auto& [name, place] : fields) {
            std::string text = record.substr(place.first, place.second);
            text.erase(0, text.find_first_not_of(' '));
            text.erase(text.find_last_not_of(' ') + 1);
            values[name] = text;
        }
        out.push_back(values);
    }
    return out;
}

class StaffChange : public StaffTest {
public:
    void answerYes() { prompter->answerYesNo(true); }

protected:
    void TearDown() override
    {
        store::fs::watchSteps({});
        StaffTest::TearDown();
    }

    // The teacher POPESCU ION at 2379 and his three subjects there, as stored.
    std::string popescu()
    {
        std::string out;
        const auto teachers = rawRecords(folder / "cadre.dbf");
        const auto subjectsNow = rawRecords(folder / "discipline.dbf");
        if (teachers.size() < 1 || subjectsNow.size() < 5) return "short";
        for (const auto* r : {&teachers[0], &subjectsNow[0], &subjectsNow[2], &subjectsNow[4]})
            out += r->at("CNP") + "/" + r->at("CODSC") + r->at("*") + ";";
        // The teachers with a name (a record Adaugare appended holds none).
        for (const auto& r : teachers)
            if (!r.at("NUME").empty() && r.at("*").empty()) out += r.at("NUME") + ",";
        return out;
    }
};

struct Operation {
    const char* name;
    std::function<void(StaffChange&)> run;  // the window open, POPESCU ION selected
    std::function<bool(StaffChange&)> done;  // what the window shows once it is done
    std::function<bool(StaffChange&)> kept;  // what the window shows when it was undone
    const char* noRoom;                      // the message then
    std::function<void(StaffChange&)> before = {};  // run before any step fails
    bool change = true;                              // a change over several records, synced
};

bool typedCodeKept(StaffChange& t)
{
    return t.editing() && t.text("Txtcnp") == "1800101351239" && t.number("CboRetea") == 2414;
}

const Operation kOperations[] = {
    {"Salveaza with a new code and school",
     [](StaffChange& t) {
         t.frmcad.EDIT();
         t.type("Txtcnp", "1800101351239");
         t.control("CboRetea").SetValue(1);  // 2414
         t.frmcad.SAVE();
     },
     [](StaffChange& t) { return !t.editing(); }, typedCodeKept,
     "Nu este spatiu pe disc pentru salvarea cadrului didactic: nu s-a schimbat nimic. Eliberati spatiu si repetati."},
    {"Adaugare and Salveaza",
     [](StaffChange& t) {
         t.type("Txtnume", "ION");
         t.type("Txtcnp", "2800101123452");
         t.type("TxtNrinc", "DEC. 1");
         t.frmcad.SAVE();
     },
     [](StaffChange& t) { return !t.editing(); },
     [](StaffChange& t) { return t.editing() && t.text("Txtnume") == "ION" && t.text("Txtcnp") == "2800101123452"; },
     "Nu este spatiu pe disc pentru salvarea cadrului didactic: nu s-a schimbat nimic. Eliberati spatiu si repetati.",
     [](StaffChange& t) { t.frmcad.NEW(); }},
    // The blank record Adaugare writes finds no room: the window stays in
    // browse mode on the teacher it showed (typing then reaches no box).
    {"Adaugare",
     [](StaffChange& t) { t.frmcad.NEW(); },
     [](StaffChange& t) { return t.editing(); },
     [](StaffChange& t) { return !t.editing() && t.selected() == 1 && t.text("Txtnume") == "POPESCU ION"; },
     "Nu este spatiu pe disc pentru adaugarea cadrului didactic: nu s-a schimbat nimic. Eliberati spatiu si repetati.",
     {}, false},
    {"Stergere",
     [](StaffChange& t) {
         t.answerYes();
         t.frmcad.DEL();
     },
     [](StaffChange& t) { return t.selected() != 1; },
     [](StaffChange& t) { return !t.editing() && t.selected() == 1 && t.text("Txtnume") == "POPESCU ION"; },
     "Nu este spatiu pe disc pentru stergerea cadrului didactic: nu s-a schimbat nimic. Eliberati spatiu si repetati."},
};

// What the window told the user with a stop box, in order.
std::vector<std::string> stops(const toolkit::ScriptedPrompter& prompter)
{
    std::vector<std::string> out;
    for (const auto& shown : prompter.shown())
        if (shown.what == "MsgStop") out.push_back(shown.text);
    return out;
}

// Files beside the tables that no step of a change should leave once it is
// over (a table's record journal is kept while the table is open).
std::vector<std::string> leftBehind(const std::filesystem::path& folder)
{
    std::vector<std::string> out;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        const std::string name = entry.path().filename().string();
        if (name.ends_with(".change") || name.ends_with(".tmp")) out.push_back(name);
    }
    return out;
}

TEST_F(StaffChange, AWriteFailingAtAnyStepLeavesTheWholeChangeOrNoneOfIt)
{
#ifdef _WIN32
    GTEST_SKIP() << "Windows opens no second reader on a table held exclusively, and this test reads the tables' "
                    "bytes after every step while the window holds them";
#endif
    const std::string before = popescu();
    for (const Operation& op : kOperations) {
        std::string after;
        bool failedOne = false;
        for (long step = 0; step < 400 && (step <= 1 || failedOne); ++step) {
            SCOPED_TRACE(std::string(op.name) + ", step " + std::to_string(step) + " failing");
            records("cadre", threeTeachers());
            records("discipline", subjects());
            // A round whose failing step was the removal of its spent journal
            // left that journal (its change done) for the next start.
            for (const std::string& name : leftBehind(folder)) std::filesystem::remove(folder / name);
            open();
            control("brnume").SetValue(1);
            frmcad.BROWSECHANGE();
            if (op.before) op.before(*this);
            long steps = 0;
            failedOne = false;
            store::fs::watchSteps([&](store::fs::Step) {
                const bool fail = ++steps == step;
                failedOne = failedOne || fail;
                return !fail;
            });
            prompter->clear();
            op.run(*this);
            store::fs::watchSteps({});
            const bool done = op.done(*this);
            const std::string now = popescu();  // read while the window still holds the tables
            if (step == 0)
                after = now;
            EXPECT_TRUE(failures.empty()) << "a full disk is not a program fault";
            EXPECT_EQ(now, done ? after : before);
            if (done) {
                EXPECT_TRUE(stops(*prompter).empty());
            } else {
                EXPECT_TRUE(op.kept(*this));
                EXPECT_EQ(stops(*prompter), std::vector<std::string>{op.noRoom});
                EXPECT_EQ(leftBehind(folder), std::vector<std::string>{});
            }
            if (editing()) frmcad.CANCEL();
            failures.clear();
            close();
            if (::testing::Test::HasFailure()) return;
        }
        if (op.change) EXPECT_NE(after, before) << op.name;  // a blank teacher has no name to show
        EXPECT_FALSE(failedOne) << op.name << " takes more than 400 steps";
    }
}

TEST_F(StaffChange, WhatSalveazaAndStergereChangeIsSyncedBeforeTheyReturn)
{
    for (const Operation& op : kOperations) {
        if (!op.change) continue;
        records("cadre", threeTeachers());
        records("discipline", subjects());
        open();
        control("brnume").SetValue(1);
        frmcad.BROWSECHANGE();
        if (op.before) op.before(*this);
        int syncs = 0;
        store::fs::watchSteps([&](store::fs::Step kind) {
            syncs += kind == store::fs::Step::Sync;
            return true;
        });
        op.run(*this);
        store::fs::watchSteps({});
        EXPECT_TRUE(op.done(*this)) << op.name;
        // The journal once per record kept, both tables, and the journal's end.
        EXPECT_GE(syncs, 3) << op.name;
        close();
    }
}

}  // namespace

namespace {

// Iesire packs the tables when a teacher was deleted; a disk without room for
// a pack says so, keeps the tables as they were (the deleted teacher hidden)
// and the window open, so the user frees space and leaves again. A close the
// window cannot refuse (the system's end) closes it all the same.
TEST_F(StaffChange, AFullDiskAtIesiresPackKeepsTheWindowAndTheTables)
{
    for (const std::uint64_t room : {0u, 1u, 500u}) {
        SCOPED_TRACE(std::to_string(room) + " bytes free");
        records("cadre", threeTeachers());
        records("discipline", subjects());
        open();
        control("brnume").SetValue(1);
        frmcad.BROWSECHANGE();
        answerYes();
        frmcad.DEL();
        const std::string cadre = testsupport::readFile(folder / "cadre.dbf");
        const std::string discipline = testsupport::readFile(folder / "discipline.dbf");
        prompter->clear();
        store::fs::simulateFreeSpace(room);
        frmcad.IESI();
        EXPECT_TRUE(toolkit::windowExists("Frmcad"));
        EXPECT_FALSE(editing());
        EXPECT_EQ(stops(*prompter), std::vector<std::string>{"Nu este spatiu pe disc pentru compactarea tabelei "
                                                             "discipline: nu s-a schimbat nimic. Eliberati spatiu si "
                                                             "repetati."});
        EXPECT_EQ(testsupport::readFile(folder / "cadre.dbf"), cadre);
        EXPECT_EQ(testsupport::readFile(folder / "discipline.dbf"), discipline);
        EXPECT_EQ(leftBehind(folder), std::vector<std::string>{});
        EXPECT_TRUE(failures.empty());
        prompter->clear();
        close();  // the close box: still no room
        store::fs::simulateFreeSpace(std::nullopt);
        EXPECT_FALSE(toolkit::windowExists("Frmcad"));
        EXPECT_EQ(stops(*prompter).size(), 1u);
        EXPECT_EQ(rawRecords(folder / "cadre.dbf").size(), 3u);
        EXPECT_TRUE(failures.empty());
        failures.clear();
    }
    // With room again, Iesire packs and closes.
    records("cadre", threeTeachers());
    records("discipline", subjects());
    open();
    answerYes();
    frmcad.DEL();
    prompter->clear();
    frmcad.IESI();
    EXPECT_FALSE(toolkit::windowExists("Frmcad"));
    EXPECT_TRUE(stops(*prompter).empty());
    EXPECT_EQ(rawRecords(folder / "cadre.dbf").size(), 2u);
}

}  // namespace
