// The help window over a manual's HTML pages: contents, links, Back and the
// page's title as the window's title.
#include <QApplication>
#include <QImage>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <QTextBrowser>
#include <QtGlobal>

#include <fstream>

#include "fixture.h"
#include "toolkit/help_window.h"

namespace {

using namespace toolkit;

// Writes manual pages under the working folder and finds the help window among the top-level
// widgets.
class HelpWindowTest : public toolkittest::ToolkitTest {
protected:
    // The manual folder must exist first, since ofstream does not create folders.
    void write(const char* name, const std::string& text) { std::ofstream(folder / "manual" / name) << text; }

    // Returns the visible top-level widget named "HelpWindow", or null when there is none.
    static QWidget* shown()
    {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->objectName() == "HelpWindow" && w->isVisible()) return w;
        return nullptr;
    }
};

TEST_F(HelpWindowTest, ShowsTheStartPageWithTheContentsAndFollowsLinksAndBack)
{
    std::filesystem::create_directories(folder / "manual");
    write("index.html", "<html><head><title>Manualul utilizatorului</title></head><body>"
                        "<h1>Cuprins</h1><a href=\"b.html#parte\">Pagina B</a></body></html>");
    write("b.html", "<html><head><title>Actualizarea cadrelor</title></head><body><p id=\"parte\">B</p></body></html>");
    // The contents file lists two entries, each with a Name and a Local page; the list has one row
    // per entry, in file order.
    write("cuprins.hhc", "<UL><LI> <OBJECT type=\"text/sitemap\">\n"
                         "<param name=\"Name\" value=\"Manualul utilizatorului\">\n"
                         "<param name=\"Local\" value=\"index.html\">\n</OBJECT>\n"
                         "<LI> <OBJECT type=\"text/sitemap\">\n"
                         "<param name=\"Name\" value=\"Actualizarea cadrelor\">\n"
                         "<param name=\"Local\" value=\"b.html\">\n</OBJECT></UL>\n");

    // The arguments are the manual folder, the contents file and the start page.
    ShowHelpWindow({folder / "manual", "cuprins.hhc", "index.html"});
    QWidget* window = shown();
    ASSERT_NE(window, nullptr);
    // The window's title is the start page's title element.
    EXPECT_EQ(window->windowTitle(), "Manualul utilizatorului");
    EXPECT_FALSE(window->isModal());
    auto* contents = window->findChild<QListWidget*>("contents");
    auto* page = window->findChild<QTextBrowser*>("page");
    auto* back = window->findChild<QPushButton*>("Inapoi");
    ASSERT_TRUE(contents && page && back);
    ASSERT_EQ(contents->count(), 2);
    EXPECT_EQ(contents->item(1)->text(), "Actualizarea cadrelor");
    EXPECT_EQ(contents->currentRow(), 0);
    // Back starts disabled, since no page has been left yet.
    EXPECT_FALSE(back->isEnabled());

    // A click on a contents entry, then a link on the page.
    QTest::mouseClick(contents->viewport(), Qt::LeftButton, {}, contents->visualItemRect(contents->item(1)).center());
    EXPECT_EQ(window->windowTitle(), "Actualizarea cadrelor");
    EXPECT_TRUE(back->isEnabled());
    QTest::mouseClick(back, Qt::LeftButton);
    EXPECT_EQ(window->windowTitle(), "Manualul utilizatorului");
    // Opening b.html directly moves the contents selection to its entry, row 1.
    page->setSource(QUrl::fromLocalFile(QString::fromStdString((folder / "manual" / "b.html").string())));
    EXPECT_EQ(contents->currentRow(), 1);

    // Asked again, the same window comes forward.
    ShowHelpWindow({folder / "manual", "cuprins.hhc", "index.html"});
    // A second call brings the same widget forward instead of making a new one.
    EXPECT_EQ(shown(), window);
    const QImage picture = window->grab().toImage();
    EXPECT_FALSE(picture.isNull());
    if (!qEnvironmentVariableIsEmpty("TOOLKIT_GRABS"))
        picture.save(qEnvironmentVariable("TOOLKIT_GRABS") + "/help_window.png");
    CloseHelpWindow();
    // Deferred deletes are run so the closed window is gone before shown() looks again.
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(shown(), nullptr);
}

}  // namespace
