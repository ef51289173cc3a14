/*
 * Builds the controls that a window or a tab page declares, each as a Qt widget registered with
 * the window's entry. Each builder first resolves its place through placeOf: the window's client
 * area, or a tab's widget and page. Most builders then call make, which creates the entry and the
 * widget, records the declared rectangle and registers the widget on its tab page. The builder
 * then applies fonts, captions and input rules, and wires signals to the entry's actions. A window
 * that is gone, or a tab name that is not a defined tab, is reported as misuse under the
 * operation's name.
 */
#include <QCheckBox>
#include <QComboBox>
#include <QFileInfo>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QShortcut>
#include <QTabWidget>
#include <QHeaderView>
#include <QStyledItemDelegate>
#include <QToolButton>
#include <QTreeWidget>

#include "runtime/failure.h"
#include "toolkit/browse_view.h"
#include "toolkit/chart_view.h"
#include "toolkit/combo_binding.h"
#include "toolkit/entries.h"
#include "toolkit/misuse.h"
#include "toolkit/number_mask.h"
#include "toolkit/picture_file.h"
#include "toolkit/qtext.h"
#include "toolkit/records.h"
#include "toolkit/text_input_filter.h"
#include "toolkit/type_ahead.h"
#include "toolkit/window.h"
#include "toolkit/window_widget.h"

namespace toolkit {

using detail::ControlEntry;
using detail::WindowEntry;
using detail::qtFont;
using detail::toQt;

namespace {

// A list whose texts wrap: each row as high as its cells' texts wrapped at
// their columns' widths (the view alone measures them unwrapped).
class WrappingRows : public QStyledItemDelegate {
public:
    explicit WrappingRows(QTreeView* view) : QStyledItemDelegate(view), view_(view) {}
    // The option's width is replaced by the column's present width, so a narrow column measures
    // taller wrapped text and its row grows to fit.
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        QStyleOptionViewItem wrapped = option;
        // A valid rectangle: the style wraps only within one.
        wrapped.rect = QRect(0, 0, view_->columnWidth(index.column()), std::max(1, option.rect.height()));
        return QStyledItemDelegate::sizeHint(wrapped, index);
    }

protected:
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override
    {
        QStyledItemDelegate::initStyleOption(option, index);
        // Painting now wraps each cell's text the same way sizeHint measured it.
        option->features |= QStyleOptionViewItem::WrapText;
    }

private:
    QTreeView* view_;
};

// Where a new control goes: the window's client area or a tab control, whose
// pages show and hide their controls as the tab changes.
struct Place {
    std::shared_ptr<WindowEntry> window;
    QWidget* parent = nullptr;
    ControlEntry* tab = nullptr;
    int page = 0;
};

Place placeOf(const std::weak_ptr<WindowEntry>& windowRef, const std::string& tabName, int page,
              const char* operation)
{
    // liveWindow is given the operation, which it uses for its report. A tab is looked up by its
    // folded name and must be a Tab control. The page number is stored unchecked.
    Place place;
    place.window = detail::liveWindow(windowRef, operation);
    place.parent = place.window->client;
    if (!tabName.empty()) {
        const auto found = place.window->byName.find(detail::foldName(tabName));
        if (found == place.window->byName.end() || found->second->kind != Kind::Tab)
            reportMisuse(operation, "Tab " + tabName + " Of " + place.window->def.name + " not defined.");
        place.tab = found->second.get();
        place.parent = place.tab->widget;
        place.page = page;
    }
    return place;
}

// Creates the control's entry, puts the widget at its place and registers it.
template <class W>
W* make(const Place& place, const std::string& name, Kind kind, Rect rect, const char* operation,
        std::shared_ptr<ControlEntry>& entry)
{
    // The widget's parent is the place's widget, either the client area or the tab widget itself,
    // so Qt deletes the widget along with that parent.
    entry = detail::newControl(*place.window, name, kind, operation);
    auto* widget = new W(place.parent);
    widget->setGeometry(rect.x, rect.y, rect.width, rect.height);
    entry->declaredRect = rect;
    entry->onTab = place.tab != nullptr;
    detail::attachWidget(*entry, widget);
    if (place.tab) {
        auto& pages = place.tab->pages;
        // A page outside 1 to pages.size() is not registered, so changes of tab never show or hide
        // that widget.
        if (place.page >= 1 && place.page <= static_cast<int>(pages.size()))
            pages[static_cast<std::size_t>(place.page - 1)].push_back(widget);
        auto* tabs = static_cast<QTabWidget*>(place.tab->widget.data());
        // The widget is visible only on its own page. For example, page 2 shows when the tab's
        // current index is 1.
        widget->setVisible(tabs->currentIndex() == place.page - 1);
        // Raised above the tab widget's other children, so the tab widget's page area does not
        // cover it.
        widget->raise();
    } else {
        widget->show();
    }
    return widget;
}

void setTextColour(QWidget* widget, const OptionalColour& colour)
{
    // An unset colour leaves the palette untouched. WindowText colours labels and check boxes;
    // Text colours the edit fields.
    if (!colour) return;
    QPalette palette = widget->palette();
    palette.setColor(QPalette::WindowText, QColor(colour->red, colour->green, colour->blue));
    palette.setColor(QPalette::Text, QColor(colour->red, colour->green, colour->blue));
    widget->setPalette(palette);
}

void noTabStop(QWidget* widget, bool tabStop)
{
    // With click focus the control leaves the Tab key's order but can still be focused by the
    // mouse.
    if (!tabStop) widget->setFocusPolicy(Qt::ClickFocus);
}

// Runs the entry's `operation` whenever `widget` emits `signal`.
template <class W, class Signal>
void runOn(W* widget, Signal signal, ControlEntry& entry, Action ControlEntry::*operation)
{
    ControlEntry* raw = &entry;
    // The connection uses the widget as its context, so it ends when the widget is deleted. The
    // action is read through the member pointer on each emission, so an action set on the entry
    // later still takes effect.
    QObject::connect(widget, signal, widget, [raw, operation] { detail::runEvent(*raw, raw->*operation); });
}

// The events of a text or number box.
template <class Def>
void takeBoxEvents(ControlEntry& entry, const Def& def)
{
    entry.onLostFocus = def.onLostFocus;
    entry.onGotFocus = def.onGotFocus;
    entry.onChange = def.onChange;
}

// A push button with a tooltip whose click runs its operation.
void clickable(QPushButton* w, ControlEntry& entry, const std::string& tooltip, Action onClick)
{
    // Not auto-default, so pressing Enter in a dialog does not press this button.
    w->setAutoDefault(false);
    if (!tooltip.empty()) w->setToolTip(toQt(tooltip));
    entry.onClick = std::move(onClick);
    runOn(w, &QPushButton::clicked, entry, &ControlEntry::onClick);
}

}  // namespace

Control Container::label(const std::string& name, Rect rect, LabelDef def)
{
    const char* op = "DEFINE LABEL";
    std::shared_ptr<ControlEntry> entry;
    auto* w = make<QLabel>(placeOf(window_, tabName_, page_, op), name, Kind::Label, rect, op, entry);
    w->setText(toQt(def.caption));
    entry->declaredCaption = def.caption;
    w->setFont(qtFont(def.font));
    entry->declaredFont = def.font;
    // A transparent label fills no background, so whatever lies behind it shows through.
    w->setAutoFillBackground(!def.transparent);
    w->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    // Top-left alignment with word wrap makes a long caption flow down the declared rectangle.
    w->setWordWrap(true);
    setTextColour(w, def.colour);
    return Control(entry);
}

Control Container::button(const std::string& name, Rect rect, ButtonDef def)
{
    const char* op = "DEFINE BUTTON";
    std::shared_ptr<ControlEntry> entry;
    auto* w = make<QPushButton>(placeOf(window_, tabName_, page_, op), name, Kind::Button, rect, op, entry);
    w->setText(toQt(def.caption));
    entry->declaredCaption = def.caption;
    w->setFont(qtFont(def.font));
    entry->declaredFont = def.font;
    clickable(w, *entry, def.tooltip, def.onClick);
    return Control(entry);
}

Control Container::imageButton(const std::string& name, Rect rect, ImageButtonDef def)
{
    const char* op = "DEFINE BUTTON";
    std::shared_ptr<ControlEntry> entry;
    auto* w = make<QPushButton>(placeOf(window_, tabName_, page_, op), name, Kind::ImageButton, rect, op, entry);
    const QPixmap picture(detail::pictureFile(def.picture));
    if (!picture.isNull()) {
        w->setIcon(QIcon(picture));
        // The icon fills the button less 6 pixels each way, and at least 1 pixel. For example, a
        // 40 by 30 button gets a 34 by 24 icon.
        w->setIconSize(QSize(std::max(1, rect.width - 6), std::max(1, rect.height - 6)));
    }
    clickable(w, *entry, def.tooltip, def.onClick);
    return Control(entry);
}

Control Container::frame(const std::string& name, Rect rect, FrameDef def)
{
    const char* op = "DEFINE FRAME";
    std::shared_ptr<ControlEntry> entry;
    auto* w = make<QGroupBox>(placeOf(window_, tabName_, page_, op), name, Kind::Frame, rect, op, entry);
    w->setTitle(toQt(def.caption));
    entry->declaredCaption = def.caption;
    w->setFont(qtFont(def.font));
    entry->declaredFont = def.font;
    // Drawn around controls declared beside it: behind them and not catching clicks.
    w->setAttribute(Qt::WA_TransparentForMouseEvents);
    w->setFocusPolicy(Qt::NoFocus);
    w->lower();
    return Control(entry);
}

Control Container::textBox(const std::string& name, Rect rect, TextBoxDef def)
{
    const char* op = "DEFINE TEXTBOX";
    std::shared_ptr<ControlEntry> entry;
    auto* w = make<QLineEdit>(placeOf(window_, tabName_, page_, op), name, Kind::TextBox, rect, op, entry);
    w->setFont(qtFont(def.font));
    entry->declaredFont = def.font;
    // The length counts stored characters, which the validator keeps.
    w->setMaxLength(32767);
    // The validator enforces upper case and the declared length; 32767 is QLineEdit's own default
    // limit.
    w->setValidator(new detail::TextValidator({.upperCase = def.upperCase, .maxLength = def.maxLength}, w));
    noTabStop(w, def.tabStop);
    takeBoxEvents(*entry, def);
    // textEdited fires only for the user's edits, so setting the value below does not run
    // onChange.
    runOn(w, &QLineEdit::textEdited, *entry, &ControlEntry::onChange);
    Control control(entry);
    if (!def.value.empty()) control.SetValue(def.value);
    return control;
}

Control Container::numberBox(const std::string& name, Rect rect, NumberBoxDef def)
{
    const char* op = "DEFINE TEXTBOX";
    std::shared_ptr<ControlEntry> entry;
    auto* w = make<QLineEdit>(placeOf(window_, tabName_, page_, op), name, Kind::NumberBox, rect, op, entry);
    const detail::NumberMask mask = detail::NumberMask::parse(def.mask);
    entry->decimals = mask.decimals;
    w->setFont(qtFont(def.font));
    entry->declaredFont = def.font;
    w->setAlignment(Qt::AlignRight);
    w->setValidator(new detail::NumberValidator(mask.whole, mask.decimals, w));
    noTabStop(w, def.tabStop);
    takeBoxEvents(*entry, def);
    runOn(w, &QLineEdit::textEdited, *entry, &ControlEntry::onChange);
    Control control(entry);
    // A number box's value is always set, unlike a text box's, which is set only when it is not
    // empty.
    control.SetValue(def.value);
    return control;
}

Control Container::editBox(const std::string& name, Rect rect, EditBoxDef def)
{
    const char* op = "DEFINE EDITBOX";
    std::shared_ptr<ControlEntry> entry;
    auto* w = make<detail::EditBoxWidget>(placeOf(window_, tabName_, page_, op), name, Kind::EditBox, rect, op, entry);
    w->setRules({.multiLine = true, .maxLength = def.maxLength});
    w->setFont(qtFont(def.font));
    entry->declaredFont = def.font;
    // An ever-present vertical bar, no horizontal bar, and wrapping at the widget's width: long
    // lines wrap instead of scrolling sideways.
    w->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    w->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    w->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    // Tab moves the focus instead of inserting a tab character.
    w->setTabChangesFocus(true);
    noTabStop(w, def.tabStop);
    entry->onChange = def.onChange;
    ControlEntry* raw = entry.get();
    // textChanged also fires when code sets the text. Requiring focus limits onChange to the
    // user's typing, so the SetValue below does not run it.
    QObject::connect(w, &QPlainTextEdit::textChanged, w, [w, raw] {
        if (w->hasFocus()) detail::runEvent(*raw, raw->onChange);
    });
    Control control(entry);
    if (!def.value.empty()) control.SetValue(def.value);
    return control;
}

Control Container::checkBox(const std::string& name, Rect rect, CheckBoxDef def)
{
    const char* op = "DEFINE CHECKBOX";
    std::shared_ptr<ControlEntry> entry;
    auto* w = make<QCheckBox>(placeOf(window_, tabName_, page_, op), name, Kind::CheckBox, rect, op, entry);
    w->setText(toQt(def.caption));
    entry->declaredCaption = def.caption;
    w->setFont(qtFont(def.font));
    entry->declaredFont = def.font;
    w->setChecked(def.value);
    noTabStop(w, def.tabStop);
    entry->onChange = def.onChange;
    // clicked, unlike toggled, is not emitted by setChecked, so a state set by code does not run
    // onChange.
    runOn(w, &QCheckBox::clicked, *entry, &ControlEntry::onChange);
    return Control(entry);
}

Control Container::comboBox(const std::string& name, Rect rect, ComboDef def)
{
    const char* op = "DEFINE COMBOBOX";
    std::shared_ptr<ControlEntry> entry;
    const Place place = placeOf(window_, tabName_, page_, op);
    auto* w = make<QComboBox>(place, name, Kind::Combo, rect, op, entry);
    w->setFont(qtFont(def.font));
    entry->declaredFont = def.font;
    w->setEditable(false);
    w->setView(new detail::TypeAheadListView(w));
    // The declared height is the height with the list open.
    const int closedHeight = std::min(rect.height, w->sizeHint().height());
    w->setGeometry(rect.x, rect.y, rect.width, closedHeight);
    const int rowHeight = std::max(1, QFontMetrics(w->font()).height() + 2);
    // Example: a declared height of 200 with a 24-pixel hint gives a box 24 high. With a font 14
    // high, each row is 16, so (200 - 24) / 16 = 11 items show when the list is open.
    w->setMaxVisibleItems(std::max(1, (rect.height - closedHeight) / rowHeight));
    noTabStop(w, def.tabStop);
    entry->onLostFocus = def.onLostFocus;
    entry->onGotFocus = def.onGotFocus;
    // The binding takes the declared value as its remembered record number. The box holds no items
    // until the binding's refill reads the table.
    entry->combo = std::make_unique<detail::ComboBinding>(detail::workspaceOf(*place.window, op), w, def.workArea, def.itemField, def.valueField, def.value);
    ControlEntry* raw = entry.get();
    // Every change of index, except those made while the binding blocks signals, updates the
    // remembered record. onChange runs only on activated, that is, on a choice the user makes.
    QObject::connect(w, &QComboBox::currentIndexChanged, w, [raw](int index) { raw->combo->chosenByUser(index); });
    if (def.onChange)
        QObject::connect(w, &QComboBox::activated, w, [action = def.onChange](int) { detail::runAction(action); });
    return Control(entry);
}

Control Container::chart(const std::string& name, Rect rect, ChartDef def)
{
    const char* op = "DEFINE CHART";
    std::shared_ptr<ControlEntry> entry;
    auto* w = make<detail::ChartView>(placeOf(window_, tabName_, page_, op), name, Kind::Chart, rect, op, entry);
    w->setToolTip(toQt(def.tooltip));
    return Control(entry);
}

Control Container::list(const std::string& name, Rect rect, ListDef def)
{
    const char* op = "DEFINE LIST";
    std::shared_ptr<ControlEntry> entry;
    auto* w = make<QTreeWidget>(placeOf(window_, tabName_, page_, op), name, Kind::List, rect, op, entry);
    w->setFont(qtFont(def.font));
    entry->declaredFont = def.font;
    w->setRootIsDecorated(false);
    // Rows have uniform heights only when the list does not wrap; wrapped rows differ in height,
    // as WrappingRows measures them.
    w->setUniformRowHeights(!def.wrap);
    w->setWordWrap(def.wrap);
    if (def.wrap) {
        w->setTextElideMode(Qt::ElideNone);
        w->setItemDelegate(new WrappingRows(w));
        // A column that changes width (the last follows the list's) wraps its texts again.
        QObject::connect(w->header(), &QHeaderView::sectionResized, w, [w] { w->doItemsLayout(); });
    }
    w->setAllColumnsShowFocus(true);
    w->setSelectionMode(QAbstractItemView::SingleSelection);
    w->setEditTriggers(QAbstractItemView::NoEditTriggers);
    w->setColumnCount(static_cast<int>(def.columns.size()));
    QStringList captions;
    for (const Column& c : def.columns) captions << toQt(c.caption);
    w->setHeaderLabels(captions);
    for (std::size_t c = 0; c < def.columns.size(); ++c)
        w->setColumnWidth(static_cast<int>(c), def.columns[c].width);
    w->header()->setStretchLastSection(true);
    noTabStop(w, def.tabStop);
    entry->onChange = def.onChange;
    // onClick holds the double-click action. It runs on itemActivated, which Qt emits on a double
    // click or on Enter, depending on the platform.
    entry->onClick = def.onDblClick;
    ControlEntry* raw = entry.get();
    // currentItemChanged also fires for changes made by code, so onChange runs for those too.
    QObject::connect(w, &QTreeWidget::currentItemChanged, w, [raw] { detail::runEvent(*raw, raw->onChange); });
    QObject::connect(w, &QTreeWidget::itemActivated, w, [raw] { detail::runEvent(*raw, raw->onClick); });
    return Control(entry);
}

Control Container::browse(const std::string& name, Rect rect, BrowseDef def)
{
    const char* op = "DEFINE BROWSE";
    const Place place = placeOf(window_, tabName_, page_, op);
    // Built without make because BrowseView needs the definition and the entry when it is
    // constructed. The steps of make are repeated below: geometry, declared rectangle, tab flag,
    // registration, page and visibility.
    auto entry = detail::newControl(*place.window, name, Kind::Browse, op);
    auto* view = new detail::BrowseView(place.parent, def, entry.get());
    view->setGeometry(rect.x, rect.y, rect.width, rect.height);
    entry->declaredRect = rect;
    entry->declaredFont = def.font;
    entry->onTab = place.tab != nullptr;
    detail::attachWidget(*entry, view);
    entry->browse = view;
    entry->onChange = def.onChange;
    entry->onClick = def.onDblClick;
    entry->onDelete = def.onDelete;
    entry->onLostFocus = def.onLostFocus;
    entry->onGotFocus = def.onGotFocus;
    if (place.tab) {
        auto& pages = place.tab->pages;
        if (place.page >= 1 && place.page <= static_cast<int>(pages.size()))
            pages[static_cast<std::size_t>(place.page - 1)].push_back(view);
        view->setVisible(static_cast<QTabWidget*>(place.tab->widget.data())->currentIndex() == place.page - 1);
        view->raise();
    } else {
        view->show();
    }
    // Filled when its window shows (after the window's opening action) or is
    // refreshed, not here: the area may not yet stand as the list will show it.
    view->records().prepare();
    return Control(entry);
}

Tab Container::tab(const std::string& name, Rect rect, TabDef def)
{
    const char* op = "DEFINE TAB";
    std::shared_ptr<ControlEntry> entry;
    auto* w = make<QTabWidget>(placeOf(window_, tabName_, page_, op), name, Kind::Tab, rect, op, entry);
    w->setFont(qtFont(def.font));
    entry->declaredFont = def.font;
    // Each page is an empty widget. Controls placed on a page are children of the tab widget and
    // are shown or hidden by the handler below.
    for (const std::string& caption : def.pages) w->addTab(new QWidget(w), toQt(caption));
    // One list of widgets per page, filled by make as controls are added with a page number.
    entry->pages.resize(def.pages.size());
    entry->onChange = def.onChange;
    ControlEntry* raw = entry.get();
    // On a change of tab, each registered widget is shown only if its page matches the new index,
    // and then onChange runs. Deleted widgets are skipped because their pointers have become null.
    QObject::connect(w, &QTabWidget::currentChanged, w, [raw](int index) {
        for (std::size_t page = 0; page < raw->pages.size(); ++page)
            for (const auto& widget : raw->pages[page])
                if (widget) widget->setVisible(static_cast<int>(page) == index);
        detail::runEvent(*raw, raw->onChange);
    });
    return Tab(Control(entry), window_);
}

Container Tab::page(int number)
{
    // Controls built through the returned container go on page `number` of this tab, which is
    // found again by its name.
    return Container(window_, name(), number);
}

Control Toolbar::button(const std::string& name, ToolButtonDef def)
{
    const char* op = "DEFINE TOOLBUTTON";
    auto window = detail::liveWindow(window_, op);
    std::shared_ptr<detail::ControlEntry> bar = entry();
    auto control = detail::newControl(*window, name, Kind::ToolButton, op);
    const ToolbarDef& shape = bar->toolbarDef;

    auto* button = new QToolButton(bar->widget);
    const QPixmap picture(detail::pictureFile(def.picture));
    // A picture that does not load raises an open error naming the file and the button. The OS
    // code differs according to whether the file exists.
    if (picture.isNull()) {
        runtime::OperationFrame frame(op);
        runtime::Error error = runtime::Error::make(runtime::gen::OPEN, "BASE", 6001);
        error.fileName = def.picture;
        error.operation = name;
        error.osCode = QFileInfo::exists(detail::pictureFile(def.picture)) ? 0 : 2;
        runtime::raise(error);
    } else {
        button->setIcon(QIcon(picture));
    }
    button->setText(toQt(def.caption));
    button->setIconSize(QSize(shape.imageWidth, shape.imageHeight));
    button->setToolButtonStyle(shape.captionRight ? Qt::ToolButtonTextBesideIcon : Qt::ToolButtonTextUnderIcon);
    button->setAutoRaise(shape.flat);
    button->setFocusPolicy(Qt::NoFocus);
    // With autoSize the button keeps at least the declared height and sizes itself otherwise;
    // without it, both sides are fixed.
    if (shape.autoSize)
        button->setMinimumHeight(shape.buttonHeight);
    else
        button->setFixedSize(shape.buttonWidth, shape.buttonHeight);
    if (!def.tooltip.empty()) button->setToolTip(toQt(def.tooltip));
    if (!def.key.empty()) {
        // The shortcut belongs to the window widget, so it works wherever the window's focus is.
        // It clicks the button only while the button is enabled.
        auto* key = new QShortcut(QKeySequence(toQt(def.key)), window->widget.data());
        QObject::connect(key, &QShortcut::activated, button, [button] {
            if (button->isEnabled()) button->click();
        });
    }
    auto* layout = static_cast<QHBoxLayout*>(bar->widget->layout());
    // Inserted before the layout's last item, so buttons keep the order in which they are defined
    // and that item stays at the end.
    layout->insertWidget(layout->count() - 1, button);

    detail::attachWidget(*control, button);
    control->toolbar = bar.get();
    control->shortcut = detail::mnemonicOf(def.caption);
    control->onClick = def.onClick;
    bar->toolButtons.push_back(control.get());
    // Connected last, once the entry holds its click action and is registered with the toolbar.
    runOn(button, &QToolButton::clicked, *control, &ControlEntry::onClick);
    return Control(control);
}

}  // namespace toolkit
