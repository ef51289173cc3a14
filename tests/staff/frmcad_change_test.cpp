// Salveaza with a new code or school, and Stergere, change the teacher and his
// subjects in one step: a write that fails at any step leaves both tables, as
// an independent reader sees them, with the whole change or none of it, and
// the window says which. What they change is synced before they return.
#include <functional>
#include <map>

#include "file_bytes.h"
#include "staff_fixture.h"
#include "store/file.h"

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
        return out;
    }
};

struct Operation {
    const char* name;
    std::function<void(StaffChange&)> run;  // the window open, POPESCU ION selected
    std::function<bool(StaffChange&)> done;  // what the window shows once it is done
};

const Operation kOperations[] = {
    {"Salveaza with a new code and school",
     [](StaffChange& t) {
         t.frmcad.EDIT();
         t.type("Txtcnp", "1800101351239");
         t.control("CboRetea").SetValue(1);  // 2414
         t.frmcad.SAVE();
     },
     [](StaffChange& t) { return !t.editing(); }},
    {"Stergere",
     [](StaffChange& t) {
         t.answerYes();
         t.frmcad.DEL();
     },
     [](StaffChange& t) { return t.selected() != 1; }},
};

TEST_F(StaffChange, AWriteFailingAtAnyStepLeavesTheWholeChangeOrNoneOfIt)
{
    const std::string before = popescu();
    for (const Operation& op : kOperations) {
        std::string after;
        bool failedOne = false;
        for (long step = 0; step < 400 && (step <= 1 || failedOne); ++step) {
            SCOPED_TRACE(std::string(op.name) + ", step " + std::to_string(step) + " failing");
            records("cadre", threeTeachers());
            records("discipline", subjects());
            open();
            control("brnume").SetValue(1);
            frmcad.BROWSECHANGE();
            long steps = 0;
            failedOne = false;
            store::fs::watchSteps([&](store::fs::Step) {
                const bool fail = ++steps == step;
                failedOne = failedOne || fail;
                return !fail;
            });
            op.run(*this);
            store::fs::watchSteps({});
            const bool done = op.done(*this);
            const std::string now = popescu();  // read while the window still holds the tables
            if (step == 0)
                after = now;
            EXPECT_EQ(done, failures.empty());
            EXPECT_EQ(now, done ? after : before);
            if (editing()) frmcad.CANCEL();
            failures.clear();
            close();
            if (::testing::Test::HasFailure()) return;
        }
        EXPECT_NE(after, before) << op.name;
        EXPECT_FALSE(failedOne) << op.name << " takes more than 400 steps";
    }
}

TEST_F(StaffChange, WhatSalveazaAndStergereChangeIsSyncedBeforeTheyReturn)
{
    for (const Operation& op : kOperations) {
        records("cadre", threeTeachers());
        records("discipline", subjects());
        open();
        control("brnume").SetValue(1);
        frmcad.BROWSECHANGE();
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
