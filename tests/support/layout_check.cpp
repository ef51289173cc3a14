/*
 * Compares each control of a toolkit window with its own declaration. For each part a control
 * declares (rectangle, font, caption), the value is read back from its widget, and any difference
 * becomes a gtest failure naming the control. Parts a control leaves undeclared are not checked.
 */
#include "layout_check.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QGroupBox>
#include <QLabel>
#include <QWidget>

#include "runtime/cp1250.h"
#include "toolkit/widgets.h"

namespace windowtest {

namespace {

// The caption a widget shows, in the tables' encoding.
std::string captionOf(const QWidget* widget)
{
    // Widgets other than labels, buttons and group boxes leave this empty, so a caption declared
    // on them is compared with an empty text.
    QString text;
    if (auto* label = qobject_cast<const QLabel*>(widget))
        text = label->text();
    else if (auto* button = qobject_cast<const QAbstractButton*>(widget))
        text = button->text();
    else if (auto* frame = qobject_cast<const QGroupBox*>(widget))
        text = frame->title();
    // toStdString gives UTF-8, which is converted so it compares with the declared caption's
    // encoding.
    return runtime::cp1250FromUtf8(text.toStdString());
}

}  // namespace

void expectAsDeclared(const toolkit::Window& window)
{
    for (const toolkit::Control& control : window.controls()) {
        const toolkit::Declared declared = control.declared();
        const QWidget* widget = toolkit::widgetOf(control);
        const std::string name = control.name();
        if (declared.rect) {
            const toolkit::Rect& r = *declared.rect;
            // Relative to the parent, so the declared coordinates are taken from the client area
            // or the tab page, not the screen.
            const QRect at = widget->geometry();  // from its parent: the client area or the tab control
            EXPECT_EQ(at.x(), r.x) << name;
            EXPECT_EQ(at.y(), r.y) << name;
            // A drop-down list is widened for its longest item where its row has room.
            if (control.kind() == toolkit::Kind::Combo) {
                EXPECT_GE(at.width(), r.width) << name;
            } else {
                EXPECT_EQ(at.width(), r.width) << name;
                EXPECT_EQ(at.height(), r.height) << name;
            }
        }
        if (declared.font) {
            EXPECT_EQ(widget->font().family().toStdString(), declared.font->name) << name;
            EXPECT_EQ(widget->font().pointSize(), declared.font->size) << name;
            EXPECT_EQ(widget->font().bold(), declared.font->bold) << name;
        }
        if (declared.caption) EXPECT_EQ(captionOf(widget), *declared.caption) << name;
    }
}

}  // namespace windowtest
