// Qt's own file dialog, as the program shows it for Exportare Excel and the
// imports, reads in Romanian: its columns, labels, buttons, places and the
// overwrite question, through the translation the toolkit installs.
#include <gtest/gtest.h>

#include <QAbstractItemModel>
#include <QApplication>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <QTreeView>

#include <filesystem>
#include <memory>

#include "toolkit/dialog_prompter.h"

namespace {

// Collects the non-empty texts of all labels under the dialog, for checking membership.
QStringList labelsOf(const QWidget& dialog)
{
    QStringList out;
    for (const QLabel* label : dialog.findChildren<QLabel*>())
        if (!label->text().isEmpty()) out << label->text();
    return out;
}

// Pictures of the dialogs for a reader, where the tests are asked to keep them.
void keep(QWidget& widget, const QString& name)
{
    // A picture is saved only when the variable names a folder; otherwise keep does nothing.
    const QByteArray dir = qgetenv("TARVELIS_LOOK_DIR");
    if (!dir.isEmpty()) widget.grab().save(QString::fromLocal8Bit(dir) + "/" + name);
}

// Each test gets a temporary folder with one file in it, so there is an entry to list and an
// existing name to overwrite.
class FileDialog : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(folder.isValid());
        QFile file(folder.filePath("cadre.xlsx"));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("x");
    }

    std::unique_ptr<QFileDialog> dialogFor(QFileDialog::AcceptMode mode)
    {
        auto dialog = std::make_unique<QFileDialog>(nullptr, "Selectati fisierul", folder.path());
        // The non-native dialog is forced so its Qt widgets exist and can be found by object name.
        dialog->setOption(QFileDialog::DontUseNativeDialog);
        dialog->setAcceptMode(mode);
        dialog->setNameFilters({"Excel (*.xlsx)", "xls Files (*.xls)"});
        // Detail view makes the tree, with its four columns, the visible view.
        dialog->setViewMode(QFileDialog::Detail);
        return dialog;
    }

    QTemporaryDir folder;
};

TEST_F(FileDialog, ColumnsLabelsButtonsAndPlacesAreRomanian)
{
    const auto dialog = dialogFor(QFileDialog::AcceptOpen);
    dialog->resize(640, 420);
    dialog->show();
    QApplication::processEvents();

    const auto* tree = dialog->findChild<QTreeView*>("treeView");
    ASSERT_NE(tree, nullptr);
    QStringList columns;
    // The column titles are read from the header data of the tree's model.
    for (int c = 0; c < 4; ++c) columns << tree->model()->headerData(c, Qt::Horizontal).toString();
    EXPECT_EQ(columns, (QStringList{"Nume", "Marime", "Tip", "Data modificarii"}));

    const QStringList labels = labelsOf(*dialog);
    for (const char* wanted : {"Cauta in:", "&Nume fisier:", "Fisiere de tipul:"})
        EXPECT_TRUE(labels.contains(wanted)) << wanted << " in " << labels.join(" | ").toStdString();

    const auto* buttons = dialog->findChild<QDialogButtonBox*>();
    ASSERT_NE(buttons, nullptr);
    QStringList texts;
    for (const QAbstractButton* b : buttons->buttons()) texts << b->text();
    // Sorting makes the comparison independent of how the button box orders its buttons.
    texts.sort();
    EXPECT_EQ(texts, (QStringList{"&Deschidere", "Anulare"}));

    const auto* types = dialog->findChild<QComboBox*>("fileTypeCombo");
    ASSERT_NE(types, nullptr);
    EXPECT_EQ(types->itemText(0), "Excel (*.xlsx)");

    // The tool buttons beside "Cauta in".
    QStringList tips;
    // The tool buttons are checked by tool tip, collected from every child widget.
    for (const QWidget* w : dialog->findChildren<QWidget*>())
        if (!w->toolTip().isEmpty()) tips << w->toolTip();
    for (const char* wanted : {"Inapoi", "Inainte", "Dosarul parinte", "Dosar nou", "Detalii", "Lista"})
        EXPECT_TRUE(tips.contains(wanted)) << wanted << " in " << tips.join(" | ").toStdString();

    keep(*dialog, "file-dialog-open.png");
    dialog->hide();
}

TEST_F(FileDialog, TheOverwriteQuestionIsRomanian)
{
    const auto dialog = dialogFor(QFileDialog::AcceptSave);
    dialog->show();
    QApplication::processEvents();
    auto* name = dialog->findChild<QLineEdit*>("fileNameEdit");
    ASSERT_NE(name, nullptr);
    // An existing name makes a save dialog ask before accepting.
    name->setText("cadre.xlsx");  // typed: an existing file

    QString question, title;
    QStringList answers;
    // The question is modal: a timer answers it from inside its loop.
    QTimer answer;
    // On each tick, the timer looks for a visible message box, records its text and button texts,
    // answers No and stops itself.
    QObject::connect(&answer, &QTimer::timeout, [&] {
        for (QWidget* w : QApplication::topLevelWidgets()) {
            auto* box = qobject_cast<QMessageBox*>(w);
            if (!box || !box->isVisible()) continue;
            question = box->text();
            for (const QAbstractButton* b : box->buttons()) answers << b->text();
            keep(*box, "file-dialog-overwrite.png");
            box->button(QMessageBox::No)->click();
            answer.stop();
        }
    });
    // The timer must be running before accept, because accept does not return until the question
    // has been answered.
    answer.start(10);
    // The accept slot is called by name; after "Nu" the dialog stays open, as isVisible confirms.
    QMetaObject::invokeMethod(dialog.get(), "accept");  // asks, and stays open on "Nu"
    EXPECT_EQ(question, "cadre.xlsx exista deja.\nDoriti sa il inlocuiti?");
    answers.sort();
    EXPECT_EQ(answers, (QStringList{"&Da", "&Nu"}));
    EXPECT_TRUE(dialog->isVisible());
    // The timer is stopped again in case no question ever appeared.
    answer.stop();
    dialog->hide();
}

TEST(TextBoxes, TheEditMenuIsRomanian)
{
    QLineEdit line;
    line.setText("text");
    // The caller owns the standard context menu, so unique_ptr deletes it.
    std::unique_ptr<QMenu> menu(line.createStandardContextMenu());
    QStringList items;
    for (const QAction* a : menu->actions())
        if (!a->isSeparator()) items << a->text().section('\t', 0, 0);
    EXPECT_EQ(items, (QStringList{"&Anulare", "&Refacere", "Dec&upare", "&Copiere", "&Lipire", "Stergere",
                                  "Selectare totala"}));
}

}  // namespace

// The program's own open dialog, started in a folder that does not exist (a new
// user without a desktop folder): it opens in the nearest folder that exists,
// with nothing typed in the name box.
TEST_F(FileDialog, AMissingStartFolderOpensTheNearestOneWithAnEmptyName)
{
    const std::shared_ptr<toolkit::Prompter> prompter = toolkit::makeDialogPrompter();
    const struct {
        std::filesystem::path start;
        // The folder each start should open: a missing Desktop and a missing folder inside it both
        // fall back to their nearest existing ancestor, the temporary folder.
        QString opens;
    } cases[] = {
        {folder.path().toStdString(), folder.path()},
        {std::filesystem::path(folder.path().toStdString()) / "Desktop", folder.path()},
        {std::filesystem::path(folder.path().toStdString()) / "Desktop" / "Inspectorat_", folder.path()},
    };
    for (const auto& c : cases) {
        // typed starts as a marker, so a dialog that never appears fails the empty-name check.
        QString opened, typed = "(no dialog)";
        QTimer look;
        // The dialog is modal inside openFile, so the timer inspects the active modal widget,
        // records its folder and name box, and rejects it.
        QObject::connect(&look, &QTimer::timeout, [&] {
            auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
            if (!dialog || !dialog->isVisible()) return;
            look.stop();
            opened = dialog->directory().absolutePath();
            const auto* name = dialog->findChild<QLineEdit*>("fileNameEdit");
            typed = name ? name->text() : "(no name box)";
            dialog->reject();
        });
        look.start(20);
        // After the reject, openFile returns an empty path.
        EXPECT_TRUE(prompter->openFile({{"dbf", "cadre.dbf"}}, "Open File", c.start).empty());
        EXPECT_EQ(opened.toStdString(), c.opens.toStdString()) << c.start;
        EXPECT_EQ(typed.toStdString(), "") << c.start;
    }
}
