// The boxes of the real prompter: their titles and their buttons, which read
// in Romanian through the translation of Qt's texts the toolkit installs.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QInputDialog>
#include <QMessageBox>
#include <QPushButton>

#include "toolkit/dialog_boxes.h"

namespace {

using toolkit::BoxKind;
using toolkit::detail::inputBoxFor;
using toolkit::detail::messageBoxFor;

// An empty title shows the application's name instead, and each listed button must exist with its
// translated text.
TEST(DialogBoxes, MessageBoxesHaveRomanianButtonsAndTheProgramsNameWhenUntitled)
{
    struct Case {
        BoxKind kind;
        std::string title;
        const char* shownTitle;
        std::vector<std::pair<QMessageBox::StandardButton, const char*>> buttons;
        // NoButton means the case does not check a default button.
        QMessageBox::StandardButton defaultButton = QMessageBox::NoButton;
    };
    const Case cases[] = {
        {BoxKind::YesNo, "", "Tarvelis", {{QMessageBox::Yes, "&Da"}, {QMessageBox::No, "&Nu"}}, QMessageBox::Yes},
        {BoxKind::NoYes, "Atentie", "Atentie", {{QMessageBox::Yes, "&Da"}, {QMessageBox::No, "&Nu"}},
         QMessageBox::No},
        {BoxKind::Exclamation, "", "Tarvelis", {{QMessageBox::Ok, "OK"}}},
        {BoxKind::Plain, "Eroare", "Eroare", {{QMessageBox::Ok, "OK"}}},
        {BoxKind::Stop, "Atentie", "Atentie", {{QMessageBox::Ok, "OK"}}},
        {BoxKind::Fatal, "Program Error", "Program Error", {{QMessageBox::Ok, "OK"}}},
    };
    for (const Case& c : cases) {
        const auto box = messageBoxFor(c.kind, "Text", c.title, nullptr);
        EXPECT_EQ(box->windowTitle(), c.shownTitle);
        // Comparing counts ensures no button beyond the listed ones is present.
        EXPECT_EQ(box->buttons().size(), static_cast<qsizetype>(c.buttons.size())) << c.shownTitle;
        for (const auto& [which, text] : c.buttons) {
            ASSERT_NE(box->button(which), nullptr) << text;
            EXPECT_EQ(box->button(which)->text(), text);
        }
        if (c.defaultButton != QMessageBox::NoButton) {
            EXPECT_EQ(box->defaultButton(), box->button(c.defaultButton)) << c.shownTitle;
        }
    }
    // The title shown for an untitled box is this application name.
    EXPECT_EQ(QCoreApplication::applicationName(), "Tarvelis");
    // The question before a replacement answers No to Enter.
    const auto yesNo = messageBoxFor(BoxKind::YesNo, "Text", "", nullptr);
    EXPECT_EQ(yesNo->defaultButton(), yesNo->button(QMessageBox::Yes));
    const auto noYes = messageBoxFor(BoxKind::NoYes, "Text", "", nullptr);
    EXPECT_EQ(noYes->defaultButton(), noYes->button(QMessageBox::No));
    EXPECT_EQ(noYes->buttons().size(), 2);
}

TEST(DialogBoxes, TheInputBoxReadsOkAndAnulare)
{
    // An empty title again gives the application's name as the window title.
    const auto box = inputBoxFor("Introduceti cat cunoasteti din nume:", "", nullptr);
    box->show();
    EXPECT_EQ(box->windowTitle(), "Tarvelis");
    EXPECT_EQ(box->labelText(), "Introduceti cat cunoasteti din nume:");
    // QInputDialog gives no direct access to its buttons, so the button box is found among its
    // children.
    const auto* buttons = box->findChild<QDialogButtonBox*>();
    ASSERT_NE(buttons, nullptr);
    EXPECT_EQ(buttons->button(QDialogButtonBox::Ok)->text(), "OK");
    EXPECT_EQ(buttons->button(QDialogButtonBox::Cancel)->text(), "Anulare");
    box->hide();
}

}  // namespace
