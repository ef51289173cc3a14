// The box of a long step: shown at once when asked, saying what is done now,
// and gone with the step; otherwise only a wait cursor for the first second.
#include <gtest/gtest.h>

#include <QApplication>
#include <QProgressDialog>

#include "toolkit/busy.h"

namespace {

QProgressDialog* shownBox()
{
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* box = qobject_cast<QProgressDialog*>(w); box && box->isVisible()) return box;
    return nullptr;
}

TEST(Busy, ABoxShownAtOnceSaysWhatTheStepDoesAndGoesWithIt)
{
    {
        toolkit::Busy busy("Se compacteaza tabela discipline...", "Actualizarea cadrelor didactice", true);
        QProgressDialog* box = shownBox();
        ASSERT_NE(box, nullptr);
        EXPECT_EQ(box->labelText(), "Se compacteaza tabela discipline...");
        EXPECT_EQ(box->windowTitle(), "Actualizarea cadrelor didactice");
        EXPECT_GT(box->width(), box->fontMetrics().horizontalAdvance(box->windowTitle()));
        busy.say("Se compacteaza tabela cadre...");
        EXPECT_EQ(box->labelText(), "Se compacteaza tabela cadre...");
    }
    EXPECT_EQ(shownBox(), nullptr);
    {
        toolkit::Busy busy("Se citeste...", "Titlu");
        busy.progress(0.5);
        EXPECT_EQ(shownBox(), nullptr);  // not before a second has passed
        busy.say("Se scrie...");
        EXPECT_EQ(shownBox(), nullptr);
    }
}

}  // namespace
