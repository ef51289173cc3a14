/*
 * Finds the texts in a Qt window that do not fit where they are drawn. cutTexts walks every
 * visible descendant, except those inside tool bars, status bars and tab bars. Each widget goes,
 * by its type, to one check that appends a message naming it. The checks measure the text with the
 * widget's font, against the room the style gives it, cut to the part its parent shows.
 * expectEveryTextWhole turns each message into a non-fatal test failure, so one run lists every
 * cut text in a window.
 */
#include "caption_check.h"

#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QCheckBox>
#include <QComboBox>
#include <QStyleOptionComboBox>
#include <QFontMetrics>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QStatusBar>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTabBar>
#include <QToolBar>
#include <QTreeView>
#include <QTableView>

#include <algorithm>
#include <climits>

namespace windowtest {

namespace {

QString shownText(QString text)
{
    // "&&" shows one ampersand; a single "&" marks the Alt letter and shows nothing.
    text.replace("&&", QString(QChar(0x1)));
    text.remove('&');
    text.replace(QChar(0x1), '&');
    return text;
}

std::string nameOf(const QWidget* widget, const QString& text)
{
    // For example "QLabel lblNume \"Nume\"": class, object name if set, then text if any.
    QString name = widget->metaObject()->className();
    if (!widget->objectName().isEmpty()) name += " " + widget->objectName();
    if (!text.isEmpty()) name += " \"" + text + "\"";
    return name.toStdString();
}

std::string sizeText(int width, int height)
{
    return std::to_string(width) + "x" + std::to_string(height);
}

// Laid out by Qt itself: sized to their texts.
bool laidOutByQt(const QWidget* widget)
{
    // Every ancestor is checked, not only the parent, so a widget nested anywhere under a tool bar
    // counts.
    for (const QWidget* w = widget->parentWidget(); w; w = w->parentWidget())
        if (qobject_cast<const QToolBar*>(w) || qobject_cast<const QStatusBar*>(w) ||
            qobject_cast<const QTabBar*>(w))
            return true;
    return false;
}

// The part of `rect` (in the widget's own coordinates) its parent shows.
QRect visiblePart(const QWidget* widget, const QRect& rect)
{
    const QWidget* parent = widget->parentWidget();
    if (!parent || widget->isWindow()) return rect;
    // The parent's own rectangle, moved into the widget's coordinates. A widget at x = 90 and 30
    // wide, in a parent 100 wide, keeps only its first 10 pixels.
    return rect & QRect(-widget->pos(), parent->size());
}

// The controls beside `widget` that its text may not run into.
bool isNeighbour(const QWidget* widget, const QWidget* other)
{
    // The widget itself, hidden widgets and separate windows are never neighbours.
    if (other == widget || !other->isVisible() || other->isWindow()) return false;
    // Frames are drawn around the controls beside them.
    if (qobject_cast<const QGroupBox*>(other)) return false;
    return !other->inherits("QStackedWidget") && !other->inherits("QTabBar") && !other->inherits("QToolBar") &&
           !other->inherits("QStatusBar") && !other->inherits("QMenuBar");
}

bool showsText(const QLabel* label)
{
    // Only labels with plain, non-blank text and no pixmap are measured; rich text and pictures
    // are skipped.
    return !label->text().trimmed().isEmpty() && label->textFormat() != Qt::RichText && label->pixmap().isNull();
}

// The room a label's text has, and the size its text takes there.
struct LabelText {
    QRect room;
    QSize needed;
};

LabelText textOf(const QLabel* label)
{
    const QRect room = visiblePart(label, label->contentsRect());
    // Word wrap makes boundingRect break lines at the room's width. The huge height leaves the
    // number of lines unbounded, so a long text shows up as too tall.
    const int flags = static_cast<int>(label->alignment()) | (label->wordWrap() ? Qt::TextWordWrap : 0);
    const QFontMetrics metrics(label->font());
    QSize needed = metrics.boundingRect(QRect(0, 0, room.width(), INT_MAX / 2), flags, label->text()).size();
    // The leading below the last line is no part of its letters, nor is the
    // lowest row of the line's height, which sits below the deepest descender.
    needed.rheight() -= metrics.leading() + 1;
    return {room, needed};
}

// Where the label's text is drawn, in its parent's coordinates.
QRect drawnText(const QLabel* label)
{
    const LabelText text = textOf(label);
    // The needed size, clipped to the room and placed by the label's alignment, then moved by the
    // label's position into its parent's coordinates.
    return QStyle::alignedRect(label->layoutDirection(), label->alignment(), text.needed.boundedTo(text.room.size()),
                               text.room)
        .translated(label->pos());
}

void checkLabel(const QLabel* label, std::vector<std::string>& cut)
{
    if (!showsText(label)) return;
    const QString text = label->text();
    const LabelText shown = textOf(label);
    // For example, a 15-pixel-high label that needs 80 pixels of width but has 70 gives "... needs
    // 80x15, has 70x15".
    if (shown.needed.width() > shown.room.width() || shown.needed.height() > shown.room.height())
        cut.push_back(nameOf(label, text) + " needs " + sizeText(shown.needed.width(), shown.needed.height()) +
                      ", has " + sizeText(shown.room.width(), shown.room.height()));

    // Its text may not run into a neighbour: into another label's text, under
    // a label above it that paints its background, or into any other control.
    const QWidget* parent = label->parentWidget();
    if (!parent || label->isWindow()) return;
    const QRect drawn = drawnText(label);
    bool above = false;
    // A parent's children are listed in the order they are painted, so `above` is set from the
    // label itself onwards: the children after it are drawn over it.
    for (const QObject* child : parent->children()) {
        if (child == label) above = true;
        const auto* other = qobject_cast<const QWidget*>(child);
        if (!other || !isNeighbour(label, other)) continue;
        QRect covers = other->geometry();
        QString otherText;
        if (const auto* otherLabel = qobject_cast<const QLabel*>(other)) {
            otherText = otherLabel->text();
            // A label drawn over this one with a filled background hides it over its whole
            // geometry. Otherwise only its drawn text counts, and a label with no text counts as
            // an empty rect that meets nothing.
            if (!above || !otherLabel->autoFillBackground())
                covers = showsText(otherLabel) ? drawnText(otherLabel) : QRect();
        }
        if (drawn.intersects(covers)) cut.push_back(nameOf(label, text) + " runs into " + nameOf(other, otherText));
    }
}

void checkButton(const QAbstractButton* button, std::vector<std::string>& cut)
{
    const QString text = shownText(button->text());
    if (text.trimmed().isEmpty()) return;
    // The option is filled as for painting the button, so subElementRect returns the room its
    // contents get.
    QStyleOptionButton option;
    option.initFrom(button);
    option.rect = visiblePart(button, button->rect());
    option.text = button->text();
    option.icon = button->icon();
    option.iconSize = button->iconSize();
    const QFontMetrics metrics(button->font());
    int needed = metrics.horizontalAdvance(text);
    QStyle::SubElement contents = QStyle::SE_PushButtonContents;
    // The contents rect of a check box or radio button already leaves out the indicator. A push
    // button's contents rect holds the icon too, so the icon's width plus 4 is added to the need.
    if (qobject_cast<const QCheckBox*>(button))
        contents = QStyle::SE_CheckBoxContents;
    else if (qobject_cast<const QRadioButton*>(button))
        contents = QStyle::SE_RadioButtonContents;
    else if (!button->icon().isNull())
        needed += button->iconSize().width() + 4;
    const QRect room = button->style()->subElementRect(contents, &option, button);
    // The text's height may exceed the room by up to 2 pixels before it counts as cut.
    if (needed > room.width() || metrics.height() > room.height() + 2)
        cut.push_back(nameOf(button, text) + " needs " + sizeText(needed, metrics.height()) + ", has " +
                      sizeText(room.width(), room.height()));
}

void checkFrame(const QGroupBox* frame, std::vector<std::string>& cut)
{
    const QString title = shownText(frame->title());
    if (title.trimmed().isEmpty()) return;
    // The title is drawn from a small indent, with a gap on each side.
    const int needed = QFontMetrics(frame->font()).horizontalAdvance(title) + 16;
    const int room = visiblePart(frame, frame->rect()).width();
    if (needed > room) cut.push_back(nameOf(frame, title) + " needs " + std::to_string(needed) + ", has " +
                                     std::to_string(room));
}

void checkList(const QAbstractItemView* view, std::vector<std::string>& cut)
{
    const QHeaderView* header = nullptr;
    if (const auto* table = qobject_cast<const QTableView*>(view))
        header = table->horizontalHeader();
    else if (const auto* tree = qobject_cast<const QTreeView*>(view))
        header = tree->header();
    const QString name = QString::fromStdString(nameOf(view, QString()));
    if (view->horizontalScrollBar()->isVisible())
        cut.push_back(name.toStdString() + " shows a horizontal scroll bar");
    if (!header || header->isHidden() || !view->model()) return;
    const QAbstractItemModel* model = view->model();
    // The header margin, counted on both sides of each caption.
    const int margin = 2 * view->style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, header);
    // The section sizes together wider than the viewport means the columns run past what the list
    // shows.
    if (header->length() > view->viewport()->width())
        cut.push_back(name.toStdString() + ": its columns take " + std::to_string(header->length()) +
                      " pixels of " + std::to_string(view->viewport()->width()));
    const QFontMetrics headerMetrics(header->font());
    // Each visible column's caption, plus margins, must fit its section. Hidden sections are
    // skipped.
    for (int column = 0; column < model->columnCount(); ++column) {
        if (header->isSectionHidden(column)) continue;
        const int width = header->sectionSize(column);
        const QString caption = model->headerData(column, Qt::Horizontal).toString();
        const int needed = headerMetrics.horizontalAdvance(caption) + margin;
        if (needed > width)
            cut.push_back(name.toStdString() + " column \"" + caption.toStdString() + "\" needs " +
                          std::to_string(needed) + ", has " + std::to_string(width));
    }
}

// A drop-down list shows each of its items whole, closed and open.
void checkCombo(const QComboBox* box, std::vector<std::string>& cut)
{
    const QFontMetrics metrics(box->font());
    QString longest;
    // The longest item is the widest in pixels, not in characters; on a tie the first one is kept.
    for (int i = 0; i < box->count(); ++i)
        if (metrics.horizontalAdvance(box->itemText(i)) > metrics.horizontalAdvance(longest)) longest = box->itemText(i);
    // A box with no items, or only empty ones, has nothing to check.
    if (longest.isEmpty()) return;
    const int needed = metrics.horizontalAdvance(longest);
    QStyleOptionComboBox option;
    option.initFrom(box);
    option.rect = visiblePart(box, box->rect());
    // Closed, the item shows in the edit field the style leaves beside the arrow.
    const int closed = box->style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, box).width();
    if (needed > closed)
        cut.push_back(nameOf(box, longest) + " needs " + std::to_string(needed) + ", has " + std::to_string(closed));
    const QAbstractItemView* list = box->view();
    // Open, the list is the box's width or the list's minimum width, whichever is larger. From it
    // come both frames, a scroll bar, and the focus margins plus 1 on each side. A box 120 wide,
    // with frame 1, scroll bar 16 and margin 2, leaves 120 - 2 - 16 - 6 = 96.
    const int open = std::max(box->width(), list->minimumWidth()) - 2 * list->frameWidth() -
                     list->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, list) -
                     2 * (list->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, list) + 1);
    if (needed > open)
        cut.push_back(nameOf(box, longest) + " open needs " + std::to_string(needed) + ", has " + std::to_string(open));
}

}  // namespace

std::vector<std::string> cutTexts(const QWidget* top)
{
    std::vector<std::string> cut;
    for (const QWidget* widget : top->findChildren<const QWidget*>()) {
        // isVisible is false when any ancestor is hidden, so pages not shown are not checked.
        if (!widget->isVisible() || laidOutByQt(widget)) continue;
        // Each widget gets at most one check, tried in this order.
        if (const auto* label = qobject_cast<const QLabel*>(widget))
            checkLabel(label, cut);
        else if (const auto* button = qobject_cast<const QAbstractButton*>(widget))
            checkButton(button, cut);
        else if (const auto* frame = qobject_cast<const QGroupBox*>(widget))
            checkFrame(frame, cut);
        else if (const auto* view = qobject_cast<const QAbstractItemView*>(widget))
            checkList(view, cut);
        else if (const auto* box = qobject_cast<const QComboBox*>(widget))
            checkCombo(box, cut);
    }
    return cut;
}

void expectEveryTextWhole(const QWidget* top, const std::string& window)
{
    // ADD_FAILURE does not stop the test, so every cut text is reported, each prefixed with the
    // window's name.
    for (const std::string& text : cutTexts(top)) ADD_FAILURE() << window << ": " << text;
}

}  // namespace windowtest
