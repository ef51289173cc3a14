// The staff window killed half way through its edit cycle: every table's
// header counts the records its file holds, as other programs read it, a saved
// teacher is there, and a teacher added without anything typed is gone when
// the window opens again.
#include <QProcess>

#include <cstdint>
#include <fstream>
#include <iterator>

#include "staff/blank_teachers.h"
#include "staff_fixture.h"

namespace stafftest {
namespace {

std::string fileBytes(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

unsigned little(const std::string& bytes, std::size_t at, int size)
{
    unsigned value = 0;
    for (int i = size - 1; i >= 0; --i) value = value << 8 | static_cast<unsigned char>(bytes[at + i]);
    return value;
}

class KilledStaffWindow : public StaffTest {
protected:
    // Runs the window in another process until it reaches `stage`, then kills it.
    void runAndKill(const char* stage)
    {
        const std::filesystem::path ready = std::filesystem::path(folder).concat(".ready");
        std::filesystem::remove(ready);
        QProcess worker;
        worker.start(QStringLiteral(STAFF_CRASH_WORKER), {QString::fromStdWString(folder.wstring()), stage});
        ASSERT_TRUE(worker.waitForStarted());
        for (int waited = 0; waited < 600 && !std::filesystem::exists(ready) && worker.state() == QProcess::Running;
             ++waited)
            worker.waitForFinished(100);
        ASSERT_TRUE(std::filesystem::exists(ready)) << worker.readAllStandardError().toStdString();
        worker.kill();
        worker.waitForFinished();
        std::filesystem::remove(ready);
    }

    // The header's count, read from the bytes, against the records the length gives.
    void expectCountsAgree()
    {
        for (const char* table : {"cadre.dbf", "discipline.dbf"}) {
            const std::string bytes = fileBytes(folder / table);
            ASSERT_GE(bytes.size(), 32u);
            const unsigned headerLength = little(bytes, 8, 2), recordLength = little(bytes, 10, 2);
            EXPECT_EQ(little(bytes, 4, 4), (bytes.size() - headerLength) / recordLength) << table;
        }
    }
};

TEST_F(KilledStaffWindow, AfterAdaugareTheBlankTeacherIsGoneOnTheNextOpen)
{
    runAndKill("added");
    expectCountsAgree();
    ASSERT_EQ(live("cadre").size(), 4u);  // the blank record Adaugare appended
    EXPECT_EQ(live("cadre").back().text("NUME"), "");

    open();
    const auto opened = openTable("cadre");
    ASSERT_EQ(opened.size(), 4u);
    EXPECT_TRUE(opened[3].deleted);
    EXPECT_TRUE(state.ASTERS.value_or(false));
    EXPECT_EQ(text("Txtnume"), "ALBU MARIA");  // first in name order, no blank row before her
    close();
    const auto after = read("cadre");
    ASSERT_EQ(after.size(), 3u);
    EXPECT_EQ(after[0].text("NUME"), "POPESCU ION");
    EXPECT_EQ(after[2].text("NUME"), "MARIN DAN");
    expectCountsAgree();
}

TEST_F(KilledStaffWindow, AfterSalveazaTheTeacherIsThereForEveryReader)
{
    runAndKill("saved");
    expectCountsAgree();
    const auto saved = live("cadre");
    ASSERT_EQ(saved.size(), 4u);
    EXPECT_EQ(saved.back().text("NUME"), "SALVAT INAINTE");
    EXPECT_EQ(saved.back().text("CNP"), "1900909123458");

    open();
    EXPECT_FALSE(state.ASTERS.value_or(false));  // nothing blank to remove
    close();
    EXPECT_EQ(live("cadre").size(), 4u);
}

// What the program does when it starts, before any list or file set reads cadre.
TEST_F(KilledStaffWindow, TheBlankTeacherIsGoneWhenTheProgramStartsAndEveryOtherStays)
{
    runAndKill("added");
    ASSERT_EQ(live("cadre").size(), 4u);
    staff::removeBlankTeachers(ws);
    EXPECT_FALSE(ws.used());
    const auto after = read("cadre");
    ASSERT_EQ(after.size(), 3u);  // packed away
    EXPECT_EQ(after[0].text("NUME"), "POPESCU ION");
    EXPECT_EQ(after[2].text("NUME"), "MARIN DAN");
    expectCountsAgree();

    runAndKill("saved");
    staff::removeBlankTeachers(ws);
    EXPECT_EQ(read("cadre").size(), 4u);  // a saved teacher is no blank one
}

}  // namespace
}  // namespace stafftest
