// Draws a staff-like window with every kind of control and keeps the picture
// for a look (TOOLKIT_GRABS names a folder to copy it to).
#include <QFontDatabase>
#include <QFontInfo>
#include <QImage>
#include <QtGlobal>

#include "fixture.h"

namespace {

using namespace toolkit;
using toolkittest::Col;
using toolkittest::Row;

// Adds nothing to the toolkit fixture; the tests use its folder, workspace and failures.
class Grab : public toolkittest::ToolkitTest {};

TEST_F(Grab, StaffLikeWindowDrawsItsControls)
{
    // Plain 18 by 18 pictures are written under the names the toolbar buttons ask for, so each
    // picture is found in the working folder.
    for (const char* name : {"nuevo.bmp", "editar.bmp", "Cerrar.bmp"}) {
        QImage image(18, 18, QImage::Format_RGB32);
        image.fill(QColor(40, 110, 180));
        image.save(QString::fromStdString((folder / name).string()), "BMP");
    }
    // retea gives the combo box one school row, and cadre gives the browse three rows with a
    // numeric TOTALORE of two decimals.
    table("retea", {{"CODSC", 'N', 8}, {"DENSC", 'C', 40}}, {{{"101", "SCOALA GIMNAZIALA NR. 1"}}});
    table("cadre", {{"NUME", 'C', 30}, {"TOTALORE", 'N', 6, 2}},
          {{{"POPESCU ION", "18.5"}}, {{"ALBU MARIA", "20"}}, {{"\xAA" "ERBAN ANA", "12"}}});

    Window w = Window::define({.name = "Frmcad", .title = "Actualizarea cadrelor didactice.", .rect = {0, 0, 640, 490},
                               .systemMenu = false, .onInit = [this] {
                                   ws.DBUSEAREA(true, "retea", "retea");
                                   ws.DBUSEAREA(true, "cadre", "cadre");
                                   ws.DBCREATEINDEX("idnume", "NUME");
                               }, .workspace = &ws});
    Toolbar bar = w.toolbar("Tolb", {});
    bar.button("btnew", {.caption = "&Adaugare", .picture = "nuevo.bmp"});
    bar.button("Btedit", {.caption = "&Modificare", .picture = "editar.bmp"});
    bar.button("Btiesire", {.caption = "&Iesire", .picture = "Cerrar.bmp"});
    Tab tab = w.tab("Pfrcad", {5, 40, 435, 380}, {.pages = {"Pagina 1", "Pagina 2"}});
    Container page = tab.page(1);
    page.label("Lbsc", {10, 37, 95, 25}, {.caption = "Unitatea scolara", .font = arial(8), .transparent = true});
    page.comboBox("CboRetea", {110, 35, 300, 200},
                  {.workArea = "retea", .itemField = "DENSC", .valueField = "CODSC", .value = 1, .font = arial(8)});
    page.label("Lbnume", {10, 112, 95, 25}, {.caption = "Numele init. si pren.", .font = arial(8), .transparent = true});
    page.textBox("Txtnume", {110, 112, 300, 20}, {.font = arial(8), .upperCase = true, .value = "POPESCU ION"});
    page.label("Lbnorma", {10, 262, 95, 25}, {.caption = "Numar ore in norma", .font = arial(8), .transparent = true});
    page.numberBox("Txtnorma", {110, 262, 50, 20}, {.mask = "999.99", .value = 18});
    page.frame("Frame_1", {10, 315, 250, 50}, {.caption = "Se completeaza pentru director", .font = arial(8)});
    page.checkBox("Chkdi", {15, 330, 70, 25}, {.caption = "Director", .value = true});
    page.label("LbDirector", {110, 337, 140, 20},
               {.caption = "SCOALA NR. 1", .font = arial(8), .colour = Colour{0, 128, 128}, .transparent = true});
    // The work area is written "Cadre" while the table was opened as "cadre".
    w.browse("brnume", {445, 40, 180, 380},
             {.workArea = "Cadre", .columns = {{"Numele si prenumele", 120, "NUME"}, {"Ore", 40, "TOTALORE"}},
              .font = arial(8)});
    w.button("BtSave", {150, 427, 90, 22}, {.caption = "&Salveaza"});
    w.Show();

    const auto file = folder / "frmcad.png";
    // The drawn window is written to a file and read back; a non-null image wider than 600 pixels
    // shows the whole window was drawn.
    ASSERT_TRUE(w.grabToPng(file));
    QImage picture(QString::fromStdString(file.string()));
    ASSERT_FALSE(picture.isNull());
    EXPECT_GT(picture.width(), 600);
    // The picture is copied out only when TOOLKIT_GRABS is set.
    if (!qEnvironmentVariableIsEmpty("TOOLKIT_GRABS"))
        picture.save(qEnvironmentVariable("TOOLKIT_GRABS") + "/frmcad.png");
}

TEST_F(Grab, MainWindowDrawsMenuToolbarAndStatusBar)
{
    QImage image(35, 35, QImage::Format_RGB32);
    image.fill(QColor(200, 80, 40));
    image.save(QString::fromStdString((folder / "init.bmp").string()), "BMP");
    Window w = Window::define({.name = "Principal", .title = "Tarvelis.", .rect = {0, 0, 640, 480}, .main = true,
                               .minimizeBox = true, .maximizeBox = true, .workspace = &ws});
    // menu and item return the builder, so items and separators chain.
    w.menu("&Program").item("&Initializare", [] {}).separator().item("&Exit", [] {});
    w.menu("&Listare").item("Lista cadrelor si a &numarului de ore", [] {});
    // This toolbar's buttons and images are sized for the 35 by 35 init.bmp.
    Toolbar bar = w.toolbar("ToolBar_1", {.buttonWidth = 110, .buttonHeight = 35, .imageWidth = 35, .imageHeight = 35});
    bar.button("Button_0", {.caption = "Initializare", .picture = "init.bmp"});
    bar.button("Button_1", {.caption = "Actualizare", .picture = "init.bmp"});
    w.statusBar({.parts = {{"Inspectoratul Scolar al Judetului Valdora", 0}, {"01/10/2009", 90}}});
    w.Show();
    const auto file = folder / "principal.png";
    ASSERT_TRUE(w.grabToPng(file));
    // failures, kept by the base fixture, must stay empty after the window is shown and grabbed.
    EXPECT_TRUE(failures.empty());
    if (!qEnvironmentVariableIsEmpty("TOOLKIT_GRABS"))
        QImage(QString::fromStdString(file.string())).save(qEnvironmentVariable("TOOLKIT_GRABS") + "/principal.png");
}

// A case is checked only when the asked family is missing and its metric-compatible face is
// installed; asking for the family must then resolve to that face.
TEST(Fonts, ArialAndCourierNewAreServedByMetricCompatibleFaces)
{
    const QStringList installed = QFontDatabase::families();
    struct Case {
        const char* asked;
        const char* standIn;
    };
    for (const Case& c : {Case{"Arial", "Liberation Sans"}, Case{"Courier New", "Liberation Mono"}}) {
        // Otherwise the case says nothing about font matching and is skipped.
        if (installed.contains(c.asked) || !installed.contains(c.standIn)) continue;
        EXPECT_EQ(QFontInfo(QFont(c.asked, 9)).family(), c.standIn);
    }
}

}  // namespace
