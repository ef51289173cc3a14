// The merge window end to end on the offscreen platform, over a working
// folder made from the supplied files with the demo register: two schools'
// file sets come in, the window shows what will change, Preluare applies it,
// and Tiparire prints the merge report through the report engine to PDF.
#include <gtest/gtest.h>

#include <QApplication>
#include <QTest>
#include <QTreeWidget>
#include <cstdlib>

#include "exchange/frmpreluare.h"
#include "file_bytes.h"
#include "pdf_reader.h"
#include "report/extreport.h"
#include "runtime/program_state.h"
#include "runtime/text.h"
#include "runtime/value.h"
#include "store/dated_copies.h"
#include "store/workspace.h"
#include "toolkit/preview_window.h"
#include "toolkit/print_surface_qt.h"
#include "toolkit/scripted_prompter.h"
#include "toolkit/widgets.h"
#include "layout_check.h"
#include "tools/workdir.h"
#include "demo_folder_test.h"

namespace {

namespace fs = std::filesystem;
using namespace printtest;

class PreluareWindow : public windowtest::DemoFolderTest {
protected:
    void SetUp() override
    {
        DemoFolderTest::SetUp();
        ws.SET(store::setting::DELETED, true);
    }

    // A school's file set as the school makes it: its own teachers and subjects
    // of the register, as the file set copies the two tables, then `edit` run
    // on the copy's cadre and `editSubjects` on its discipline.
    fs::path schoolFileSet(const std::string& name, long school, const std::function<void()>& edit,
                           const std::function<void()>& editSubjects = [] {})
    {
        const fs::path set = folder / "Desktop" / "Inspectorat_" / name;
        fs::create_directories(set);
        for (const char* table : {"cadre.dbf", "discipline.dbf"}) {
            fs::copy_file(folder / table, set / table);
            EXPECT_TRUE(ws.DBUSEAREA(true, (set / table).string(), std::string("SET")));
            ws.DBEVAL([this, school] {
                if (static_cast<long>(runtime::numberOf(ws.FIELDGET("CODSC"))) != school) ws.DBDELETE();
            });
            if (std::string(table) == "cadre.dbf") edit();
            else editSubjects();
            ws.DBPACK();
            ws.DBCLOSEAREA();
        }
        return set;
    }

    std::vector<std::string> column(const toolkit::Control& list, int c) const
    {
        std::vector<std::string> out;
        for (int r = 1; r <= list.RowCount(); ++r) out.push_back(list.RowText(r, c));
        return out;
    }

    long liveCount(const std::string& table, long school)
    {
        long n = 0;
        EXPECT_TRUE(ws.DBUSEAREA(true, table));
        ws.DBEVAL([&] { n += static_cast<long>(runtime::numberOf(ws.FIELDGET("CODSC"))) == school; });
        ws.DBCLOSEAREA();
        return n;
    }

};

TEST_F(PreluareWindow, TwoSchoolsFileSetsAreShownAppliedAndPrinted)
{
    // 2304 sends a changed norm, loses its first teacher and moves its last
    // subject to another class; 2414 sends what the register already holds.
    std::string movedClass;
    const fs::path a = schoolFileSet(
        "scoala-2304", 2304,
        [this] {
            ws.DBGOTOP();
            ws.DBDELETE();
            ws.DBSKIP(1);
            ws.FIELDPUT("NROREN", 20.0);
        },
        [this, &movedClass] {
            ws.DBGOBOTTOM();
            movedClass = runtime::trimmed(runtime::textOf(ws.FIELDGET("CLASA")));
            ws.FIELDPUT("CLASA", std::string("XIIZ"));
        });
    const fs::path b = schoolFileSet("scoala-2414", 2414, [] {});
    const long teachers2304 = liveCount("cadre", 2304);
    ASSERT_GT(teachers2304, 2);

    exchange::Frmpreluare frm(ws, printer());
    frm.define();
    frm.window().Show();
    windowtest::expectAsDeclared(frm.window());

    // The folder of both file sets comes in through the folder dialog.
    prompter->answerFolder(folder / "Desktop" / "Inspectorat_");
    QTest::keyClick(toolkit::widgetOf(frm.window()), Qt::Key_A, Qt::AltModifier);
    ASSERT_EQ(prompter->shown().size(), 1u);
    EXPECT_EQ(prompter->shown()[0].what, "GetFolder");
    EXPECT_EQ(fs::current_path(), folder);

    const toolkit::Control sets = frm.window().control("brSeturi");
    toolkit::Control schools = frm.window().control("brScoli");
    EXPECT_EQ(column(sets, 1), std::vector<std::string>({a.string(), b.string()}));
    EXPECT_EQ(column(schools, 1), std::vector<std::string>({"2304", "2414"}));
    EXPECT_EQ(schools.RowText(1, 2), "COLEGIUL NATIONAL MIHAI EMINESCU VALDORA");
    EXPECT_EQ(schools.RowText(1, 3), std::to_string(teachers2304));
    EXPECT_EQ(schools.RowText(1, 4), std::to_string(teachers2304 - 1));
    EXPECT_EQ((std::vector<std::string>{schools.RowText(1, 5), schools.RowText(1, 6), schools.RowText(1, 7)}),
              std::vector<std::string>({"0", "1", "1"}));
    EXPECT_EQ((std::vector<std::string>{schools.RowText(2, 5), schools.RowText(2, 6), schools.RowText(2, 7)}),
              std::vector<std::string>({"0", "0", "0"}));
    EXPECT_EQ((std::vector<std::string>{schools.RowText(1, 10), schools.RowText(1, 11), schools.RowText(1, 12)}),
              std::vector<std::string>({"0", "0", "1"}));

    // The first school is selected: its details show the removed teacher and the changed norm.
    const toolkit::Control details = frm.window().control("brDetalii");
    std::vector<std::string> kinds = column(details, 1);
    std::sort(kinds.begin(), kinds.end());
    EXPECT_EQ(kinds, std::vector<std::string>({"Disc. modificata", "Eliminat", "Modificat"}));
    for (int r = 1; r <= details.RowCount(); ++r) {
        if (details.RowText(r, 1) == "Modificat") {
            EXPECT_EQ(details.RowText(r, 5), "NROREN");
            EXPECT_EQ(details.RowText(r, 7), "20.00");
        }
        if (details.RowText(r, 1) == "Disc. modificata") {
            EXPECT_NE(details.RowText(r, 4).find(", clasa XIIZ"), std::string::npos) << details.RowText(r, 4);
            EXPECT_EQ(details.RowText(r, 5), "CLASA");
            EXPECT_EQ(details.RowText(r, 6), movedClass);
            EXPECT_EQ(details.RowText(r, 7), "XIIZ");
        }
    }
    QApplication::processEvents();
    frm.window().grabToPng(folder / "preluare-details.png");
    keepForLooking(folder / "preluare-details.png");
    schools.SetValue(2);
    EXPECT_EQ(details.RowCount(), 0);

    // Tiparire: the merge report through the report engine, saved from the preview as PDF.
    const fs::path pdf = folder / "preluare.pdf";
    prompter->answerSaveFile(pdf);
    surface.onPreviewShown([](toolkit::PreviewWindow& preview) {
        EXPECT_TRUE(preview.SAVEPDF());
        preview.close();
    });
    QTest::keyClick(toolkit::widgetOf(frm.window()), Qt::Key_T, Qt::AltModifier);
    EXPECT_EQ(ws.areaOf("PRELUARE"), 0) << "the report's table is closed again";
    keepForLooking(pdf);
    const std::string text = pdfText(pdf);
    for (const char* expected : {"Preluare fisiere de la scoli", "** Sectiunea ** Rezumat",
                                 "** Sectiunea ** Scoala 2304 COLEGIUL NATIONAL MIHAI EMINESCU VALDORA", "Eliminat:",
                                 "NROREN 18.00 -> 20.00", "Disciplina modificata:"})
        EXPECT_NE(text.find(expected), std::string::npos) << expected << "\n" << text;

    // Preluare asks once, No being its default: answered so, nothing is written.
    const std::string cadreBefore = testsupport::readFile(folder / "cadre.dbf");
    QTest::keyClick(toolkit::widgetOf(frm.window()), Qt::Key_P, Qt::AltModifier);
    ASSERT_FALSE(prompter->shown().empty());
    EXPECT_EQ(prompter->shown().back().what, "MsgNoYes");
    EXPECT_EQ(testsupport::readFile(folder / "cadre.dbf"), cadreBefore);
    EXPECT_TRUE(store::listDatedCopies(folder).empty());

    // Answered Yes, the register holds the file sets' schools.
    prompter->answerYesNo(true);
    QTest::keyClick(toolkit::widgetOf(frm.window()), Qt::Key_P, Qt::AltModifier);
    const auto& shown = prompter->shown();
    ASSERT_GE(shown.size(), 2u);
    EXPECT_EQ(shown[shown.size() - 2].what, "MsgNoYes");
    EXPECT_NE(shown[shown.size() - 2].text.find("1 eliminat, 1 modificat; 0 discipline adaugate, 0 eliminate, 1 modificata"), std::string::npos)
        << shown[shown.size() - 2].text;
    EXPECT_EQ(shown.back().what, "MsgInfo");
    EXPECT_EQ(liveCount("cadre", 2304), teachers2304 - 1);
    EXPECT_EQ(store::listDatedCopies(folder).size(), 2u) << "cadre and discipline are kept before the merge";
    EXPECT_EQ(frm.window().control("Lbstare").DisplayValue(),
              "Nu este nimic de schimbat: registrul are deja datele acestor scoli.");

    // Asked again, it says plainly that nothing changes and asks nothing.
    const std::size_t before = shown.size();
    QTest::keyClick(toolkit::widgetOf(frm.window()), Qt::Key_P, Qt::AltModifier);
    ASSERT_EQ(prompter->shown().size(), before + 1);
    EXPECT_EQ(prompter->shown().back().text, "Nu este nimic de schimbat.");

    QApplication::processEvents();
    const fs::path png = folder / "preluare-window.png";
    frm.window().grabToPng(png);
    keepForLooking(png);
    frm.IESIRE();
}

// A stray teacher of 2414 in 2304's file set: 2414 is listed as kept, the
// conflict names it, and Alt set takes it from that set when the user wants.
TEST_F(PreluareWindow, AnotherSchoolsRecordsAreKeptUntilTheUserTakesThem)
{
    schoolFileSet("scoala-2304", 2304, [this] {
        ws.DBAPPEND();
        ws.FIELDPUT("CODSC", 2414.0);
        ws.FIELDPUT("CNP", std::string("1900101123456"));
        ws.FIELDPUT("NUME", std::string("STRAIN ION"));
    });
    exchange::Frmpreluare frm(ws, printer());
    frm.define();
    frm.window().Show();
    frm.addFolder(folder / "Desktop" / "Inspectorat_");
    toolkit::Control schools = frm.window().control("brScoli");
    ASSERT_EQ(schools.RowCount(), 2);
    EXPECT_EQ(schools.RowText(2, 1), "2414");
    EXPECT_EQ(schools.RowText(2, 13), "se pastreaza");
    const toolkit::Control conflicts = frm.window().control("brConflicte");
    bool named = false;
    for (int r = 1; r <= conflicts.RowCount(); ++r)
        named = named || (conflicts.RowText(r, 1) == "Cadre de la alta scoala" &&
                          conflicts.RowText(r, 2).find("Scoala 2414 (SCOALA GIMNAZIALA") != std::string::npos);
    EXPECT_TRUE(named);
    // Every text whole: the conflict wraps within its row and is its own tip;
    // the lists take the room the window gains.
    QApplication::processEvents();
    auto* conflictList = static_cast<QTreeWidget*>(toolkit::widgetOf(conflicts));
    const QTreeWidgetItem* first = conflictList->topLevelItem(0);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->toolTip(1), first->text(1));
    const int lineHeight = conflictList->fontMetrics().height();
    EXPECT_GE(conflictList->visualItemRect(first).height(), 2 * lineHeight) << "the long conflict wraps";
    QWidget* window = toolkit::widgetOf(frm.window());
    const QSize listSize = toolkit::widgetOf(conflicts)->size();
    window->resize(window->size() + QSize(200, 200));
    QApplication::processEvents();
    EXPECT_EQ(toolkit::widgetOf(conflicts)->size(), listSize + QSize(200, 50));
    frm.window().grabToPng(folder / "preluare-alta-scoala.png");
    keepForLooking(folder / "preluare-alta-scoala.png");
    window->resize(window->size() - QSize(200, 200));
    QApplication::processEvents();
    EXPECT_EQ(toolkit::widgetOf(conflicts)->size(), listSize);

    schools.SetValue(2);
    frm.SURSA();
    EXPECT_EQ(schools.RowCount(), 2);
    EXPECT_EQ(schools.RowText(2, 1), "2414");
    EXPECT_EQ(schools.RowText(2, 13), "scoala-2304");
    EXPECT_EQ(schools.RowText(2, 4), "1");
    frm.SURSA();
    EXPECT_EQ(schools.RowText(2, 13), "se pastreaza");
    frm.IESIRE();
}

}  // namespace
