/*
 * Builds Qt main windows from window definitions and manages their life. define creates the
 * widget, the client area and the registry entry. Show or Activate places the window, displays it
 * and runs on-init. releaseEntry runs on-release and schedules the widget's deletion. A shared
 * WindowEntry carries all the state: handles hold it weakly and check it through liveWindow, while
 * the WindowWidget holds it strongly until Qt deletes the widget. The declared outer size becomes
 * an inner size once the frame is known, and controls with stretch factors move from their
 * declared rects as the client area resizes.
 */
#include "toolkit/window.h"

#include <QApplication>
#include <QCloseEvent>
#include <QEventLoop>
#include <QKeyEvent>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPixmap>
#include <QScreen>
#include <QStatusBar>
#include <QStyle>
#include <QTimer>
#include <QWindowStateChangeEvent>
#include <algorithm>

#include "runtime/failure.h"
#include "toolkit/browse_view.h"
#include "toolkit/combo_binding.h"
#include "toolkit/dialogs.h"
#include "toolkit/entries.h"
#include "toolkit/misuse.h"
#include "toolkit/paint_shown.h"
#include "toolkit/picture_file.h"
#include "toolkit/qtext.h"
#include "toolkit/settings.h"
#include "toolkit/window_widget.h"

namespace toolkit {

using detail::ControlEntry;
using detail::WindowEntry;
using detail::toQt;

namespace detail {

// Gives the window its declared outer size and position.
void applyGeometry(WindowEntry& entry)
{
    QWidget* w = entry.widget;
    const Rect r = entry.def.rect;
    // The outer size minus the frame decoration: a 640x480 rect with a 16x39 frame gives an inner
    // 624x441, never below 1x1.
    const QSize frame = w->frameGeometry().size() - w->geometry().size();
    const QSize inner(std::max(1, r.width - frame.width()), std::max(1, r.height - frame.height()));
    // setFixedSize pins a window that is not resizable, so the user cannot drag its edges.
    if (entry.def.resizable)
        w->resize(inner);
    else
        w->setFixedSize(inner);
    // move() on a top-level widget places its frame, so x and y stay the declared outer position.
    w->move(r.x, r.y);
    // While this is false, changeEvent reapplies the declared size on the first un-maximise.
    entry.outerSizeApplied = true;
    // Activating the layout sizes the client now, so the size recorded next is the client area at
    // the declared outer size.
    if (w->layout()) w->layout()->activate();
    // This is the baseline for placeStretched. With the client still at this size, the call below
    // puts every stretched control at its declared rect.
    if (entry.client) entry.declaredClient = entry.client->size();
    placeStretched(entry);
}

// Controls that follow the window's resizing, placed for the client area's
// size now against its size at the declared outer size.
void placeStretched(WindowEntry& entry)
{
    // Until applyGeometry has recorded a baseline, resizes leave the controls alone.
    if (!entry.client || !entry.declaredClient.isValid()) return;
    const int dw = entry.client->width() - entry.declaredClient.width();
    const int dh = entry.client->height() - entry.declaredClient.height();
    for (const auto& control : entry.controls) {
        const Stretch& s = control->stretch;
        if (!control->widget || !control->declaredRect ||
            (s.moveX == 0 && s.moveY == 0 && s.growX == 0 && s.growY == 0))
            continue;
        const Rect r = *control->declaredRect;
        // Each factor scales the growth. With dw 100, moveX 0.5 shifts x by 50 and growX 1 widens
        // the control by 100. The products are truncated toward zero, and width and height never
        // drop below 10.
        control->widget->setGeometry(r.x + static_cast<int>(dw * s.moveX), r.y + static_cast<int>(dh * s.moveY),
                                     std::max(10, r.width + static_cast<int>(dw * s.growX)),
                                     std::max(10, r.height + static_cast<int>(dh * s.growY)));
    }
}

// The widget holds the entry strongly, so the entry outlives every handle until Qt deletes this
// widget.
WindowWidget::WindowWidget(std::shared_ptr<WindowEntry> entry) : entry_(std::move(entry)) {}

// released is set first, so any handle that reaches the window during teardown is reported by
// liveWindow as undefined.
WindowWidget::~WindowWidget()
{
    // The controls go while their entries still stand.
    entry_->released = true;
    delete takeCentralWidget();
}

void WindowWidget::closeForRelease()
{
    // The flag makes closeEvent accept, so close() hides the window without the permission check
    // or a second release.
    releasing_ = true;
    close();
}

void WindowWidget::closeEvent(QCloseEvent* event)
{
    if (releasing_) {
        event->accept();
        return;
    }
    // A user's close is ignored, so Qt leaves the window shown. If the close is allowed, Release
    // then closes it through closeForRelease.
    event->ignore();
    if (!CloseAllowed()) {
        MsgStop("Close not allowed");
        return;
    }
    Window(entry_).Release();
}

void WindowWidget::keyPressEvent(QKeyEvent* event)
{
    // Escape reaches the window when the control that has the focus leaves it.
    const bool escape = event->key() == Qt::Key_Escape && !(event->modifiers() & ~Qt::KeypadModifier);
    // Only plain Escape runs onEscape (the keypad modifier aside), and never once release has
    // begun. Any other key goes to QMainWindow.
    if (escape && entry_->def.onEscape && !entry_->released && !entry_->releasing) {
        event->accept();
        runAction(entry_->def.onEscape);
        return;
    }
    QMainWindow::keyPressEvent(event);
}

void WindowWidget::changeEvent(QEvent* event)
{
    QMainWindow::changeEvent(event);
    if (event->type() != QEvent::WindowStateChange || releasing_) return;
    // Some window managers (openbox) show every box whatever the window asks
    // for; a box the window was declared without then does nothing.
    Qt::WindowStates refused;
    if (!entry_->def.minimizeBox) refused |= Qt::WindowMinimized;
    if (!entry_->def.maximizeBox && !entry_->maximizeOnShow) refused |= Qt::WindowMaximized | Qt::WindowFullScreen;
    // The refused states are cleared on a zero-delay timer, after this notification returns. A
    // window that is to be maximised on show keeps maximising even without the box.
    if (windowState() & refused)
        QTimer::singleShot(0, this, [this, refused] { setWindowState(windowState() & ~refused); });

    // Only Show's maximised path leaves this false, and applyGeometry sets it again, so the fix
    // below runs at most once.
    if (entry_->outerSizeApplied) return;
    const auto* change = static_cast<QWindowStateChangeEvent*>(event);
    const Qt::WindowStates notNormal = Qt::WindowMaximized | Qt::WindowMinimized | Qt::WindowFullScreen;
    // The fix acts only on a change from maximised straight into the normal state.
    if (!(change->oldState() & Qt::WindowMaximized) || (windowState() & notNormal)) return;
    // Shown maximised at first: un-maximised, it takes its declared outer
    // size, now that its frame is known.
    QPointer<WindowWidget> self = this;
    // The QPointer covers a widget deleted before the timer fires, and the state is checked again
    // at that point.
    QTimer::singleShot(0, this, [self] {
        if (self && !(self->windowState() & (Qt::WindowMaximized | Qt::WindowMinimized | Qt::WindowFullScreen)))
            applyGeometry(*self->entry_);
    });
}

bool WindowWidget::eventFilter(QObject* watched, QEvent* event)
{
    // This filter is installed on the client in define. The toolbar follows the client's width,
    // and the stretched controls follow its size.
    if (event->type() == QEvent::Resize && watched == entry_->client) {
        if (entry_->toolbar) entry_->toolbar->setFixedWidth(entry_->client->width());
        placeStretched(*entry_);
    }
    return QMainWindow::eventFilter(watched, event);
}

std::shared_ptr<WindowEntry> liveWindow(const std::weak_ptr<WindowEntry>& window, const char* operation)
{
    auto entry = window.lock();
    // Each handle operation that needs a live window comes through here with its operation name. A
    // handle whose window is gone or released is misuse.
    if (!entry || entry->released) reportMisuse(operation, "Window not defined.");
    return entry;
}

std::shared_ptr<ControlEntry> newControl(WindowEntry& window, const std::string& name, Kind kind,
                                         const char* operation)
{
    // Controls are keyed by folded name, so two names that fold alike count as a duplicate within
    // one window.
    const std::string folded = foldName(name);
    if (window.byName.count(folded))
        reportMisuse(operation, "Control " + name + " Of " + window.def.name + " Already defined.");
    auto entry = std::make_shared<ControlEntry>();
    entry->name = name;
    entry->kind = kind;
    entry->window = &window;
    // Each control is kept twice: in controls, in declaration order, for controls() and Show's
    // refills, and in byName for lookups.
    window.controls.push_back(entry);
    window.byName[folded] = entry;
    return entry;
}

QChar mnemonicOf(const std::string& caption)
{
    // Finds the first single ampersand followed by a character. "Save && &Exit" skips the literal
    // "&&" and returns 'E', and "&open" returns 'O'. With no such ampersand, or only one at the
    // end, the result is the null QChar.
    for (std::size_t k = 0; k + 1 < caption.size(); ++k) {
        if (caption[k] != '&') continue;
        if (caption[k + 1] == '&') {
            ++k;
            continue;
        }
        return toQt(caption.substr(k + 1, 1)).at(0).toUpper();
    }
    return {};
}

}  // namespace detail

namespace {

Qt::WindowFlags flagsFor(const WindowDef& def)
{
    // CustomizeWindowHint shows only the hints listed here. The title bar always appears, and the
    // close box only with the system menu.
    Qt::WindowFlags flags = Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint;
    if (def.systemMenu) flags |= Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;
    if (def.minimizeBox) flags |= Qt::WindowMinimizeButtonHint;
    if (def.maximizeBox) flags |= Qt::WindowMaximizeButtonHint;
    return flags;
}

QIcon iconFor(const std::string& file)
{
    const QString name = detail::pictureFile(file);
    // An icon file is used only when a name is given and the file exists.
    if (!file.empty() && QFileInfo::exists(name)) return QIcon(name);
#ifdef Q_OS_WIN
    // No icon of its own: Windows shows its default application icon.
    return QIcon();
#else
    // The desktop's generic application icon, else Qt's own for a window without one.
    return QIcon::fromTheme("application-x-executable",
                            QApplication::style()->standardIcon(QStyle::SP_TitleBarMenuButton));
#endif
}

void centerOnScreen(QWidget* w)
{
    // A widget not yet on a screen uses the primary screen. With no screen at all, the window
    // stays where it is.
    QScreen* screen = w->screen() ? w->screen() : QGuiApplication::primaryScreen();
    if (!screen) return;
    const QRect area = screen->availableGeometry();
    const QSize outer = w->frameGeometry().size();
    // Centres the outer frame in the available area: a 640x480 frame on 0,0,1920x1040 lands at
    // 640,280.
    w->move(area.x() + (area.width() - outer.width()) / 2, area.y() + (area.height() - outer.height()) / 2);
}

void releaseEntry(const std::shared_ptr<WindowEntry>& entry);

}  // namespace

Window Window::define(const WindowDef& def)
{
    runtime::OperationFrame frame("DEFINE WINDOW");
    detail::ensureEventFilter();
    if (detail::findWindow(def.name)) reportMisuse("DEFINE WINDOW", "Window " + def.name + " already defined.");

    auto entry = std::make_shared<WindowEntry>();
    entry->def = def;
    auto* widget = new detail::WindowWidget(entry);
    entry->widget = widget;
    // Closing never deletes the widget. releaseEntry schedules its deletion with deleteLater.
    widget->setAttribute(Qt::WA_DeleteOnClose, false);
    widget->setWindowFlags(flagsFor(def));
    widget->setWindowTitle(toQt(def.title));
    widget->setWindowIcon(iconFor(def.icon));
    widget->setFont(detail::qtFont(Font{}));
    entry->client = new QWidget(widget);
    entry->client->installEventFilter(widget);
    widget->setCentralWidget(entry->client);
    // This placement is provisional, because the rect is an outer size. applyGeometry corrects for
    // the frame at Show.
    widget->resize(def.rect.width, def.rect.height);
    widget->move(def.rect.x, def.rect.y);
    // The registry keeps definition order. A main window's release and releaseAllWindows walk it
    // newest first.
    detail::windows().push_back(entry);
    return Window(entry);
}

std::string Window::name() const
{
    return detail::liveWindow(window_, "GETWINDOW")->def.name;
}

Menu Window::menu(const std::string& caption)
{
    auto entry = detail::liveWindow(window_, "DEFINE MENU");
    // A Menu refers to its popup by index into menus, so popups are only ever appended.
    entry->menus.push_back(entry->widget->menuBar()->addMenu(toQt(caption)));
    return Menu(entry, static_cast<int>(entry->menus.size()) - 1);
}

Menu& Menu::item(const std::string& caption, Action action)
{
    auto entry = detail::liveWindow(window_, "DEFINE MENU");
    QAction* item = entry->menus.at(static_cast<std::size_t>(index_))->addAction(toQt(caption));
    QObject::connect(item, &QAction::triggered, item, [action] { detail::runAction(action); });
    return *this;
}

Menu& Menu::separator()
{
    auto entry = detail::liveWindow(window_, "DEFINE MENU");
    entry->menus.at(static_cast<std::size_t>(index_))->addSeparator();
    return *this;
}

Toolbar Window::toolbar(const std::string& name, ToolbarDef def)
{
    auto entry = detail::liveWindow(window_, "DEFINE TOOLBAR");
    auto control = detail::newControl(*entry, name, Kind::Toolbar, "DEFINE TOOLBAR");
    // The bar sits at the client's top-left and spans its width. eventFilter keeps that width in
    // step with the client.
    auto* bar = new QFrame(entry->client);
    bar->setFrameStyle(def.sunken ? (QFrame::Panel | QFrame::Sunken) : QFrame::NoFrame);
    auto* layout = new QHBoxLayout(bar);
    layout->setContentsMargins(1, 1, 1, 1);
    layout->setSpacing(0);
    layout->addStretch(1);
    bar->move(0, 0);
    bar->setFixedWidth(entry->client->width());
    // The height is the taller of button and image, plus the frame on both sides, plus 8. Buttons
    // of 22, images of 16 and a frame width of 2 give 34.
    bar->setFixedHeight(std::max(def.buttonHeight, def.imageHeight) + 2 * bar->frameWidth() + 8);
    control->toolbarDef = def;
    detail::attachWidget(*control, bar);
    entry->toolbar = bar;
    return Toolbar(Control(control), entry);
}

Control Window::statusBar(StatusBarDef def)
{
    auto entry = detail::liveWindow(window_, "DEFINE STATUSBAR");
    // The fixed name makes a second status bar in one window a duplicate-control misuse.
    auto control = detail::newControl(*entry, "StatusBar", Kind::StatusBar, "DEFINE STATUSBAR");
    QStatusBar* bar = entry->widget->statusBar();
    bar->setFont(detail::qtFont(def.font));
    bar->setSizeGripEnabled(false);
    for (const StatusPart& part : def.parts) {
        auto* label = new QLabel(toQt(part.text), bar);
        label->setFrameStyle(QFrame::Panel | QFrame::Sunken);
        // A part with a width is fixed and permanent at the right. Parts without one share the
        // rest of the bar, each with stretch 1.
        if (part.width > 0) {
            label->setFixedWidth(part.width);
            bar->addPermanentWidget(label, 0);
        } else {
            bar->addWidget(label, 1);
        }
    }
    detail::attachWidget(*control, bar);
    return Control(control);
}

Control Window::control(const std::string& name) const
{
    auto entry = detail::liveWindow(window_, "GETCONTROL");
    const auto found = entry->byName.find(detail::foldName(name));
    if (found == entry->byName.end())
        reportMisuse("GETCONTROL", "Control " + name + " Of " + entry->def.name + " not defined.");
    return Control(found->second);
}

bool Window::hasControl(const std::string& name) const
{
    auto entry = window_.lock();
    // Unlike control(), a missing or released window gives false here and is never misuse.
    return entry && !entry->released && entry->byName.count(detail::foldName(name)) != 0;
}

bool Window::defined() const
{
    auto entry = window_.lock();
    return entry && !entry->released;
}

std::vector<Control> Window::controls() const
{
    auto entry = detail::liveWindow(window_, "CONTROLS");
    std::vector<Control> result;
    for (const auto& control : entry->controls) result.emplace_back(control);
    return result;
}

void Window::Show()
{
    auto entry = detail::liveWindow(window_, "ACTIVATE");
    // shown is never cleared, so the work below runs once per definition.
    if (entry->shown) return;
    entry->shown = true;
    QWidget* w = entry->widget;
    // Every non-main window is modal. Each other shown, live and enabled window is disabled until
    // this one is released.
    if (!entry->def.main) {
        for (const auto& other : detail::windows()) {
            if (other == entry || !other->shown || other->released || !other->widget) continue;
            // Windows already disabled by an earlier modal window are skipped, so only that window
            // re-enables them.
            if (!other->widget->isEnabled()) continue;
            // Disabling a window takes the focus from its control; it comes back on release.
            entry->focusOfOthers.push_back(other->widget->focusWidget());
            other->widget->setEnabled(false);
            entry->disabledOthers.push_back(other->widget.data());
        }
        w->setWindowModality(Qt::ApplicationModal);
    }
    if (entry->maximizeOnShow) {
        // The size to come back to, as far as the frame is known before showing.
        w->winId();
        detail::applyGeometry(*entry);
        // Reset so that changeEvent applies the declared outer size again on the first
        // un-maximise, once the real frame is known.
        entry->outerSizeApplied = false;
        w->showMaximized();
    } else {
        w->show();
        // Applied after show(), when the frame can be measured. Centring comes last because it
        // uses the outer size.
        detail::applyGeometry(*entry);
        if (entry->centerOnShow) centerOnScreen(w);
    }
    w->activateWindow();
    // The frame and the controls are on the screen before the opening action
    // (which may read a large table) runs; the lists are filled after it.
    detail::paintShown(w);

    detail::runAction(entry->def.onInit);
    // on-init may itself release the window, and then no refills run.
    if (entry->released) return;
    // A copy of the control list is walked, so a change to entry->controls during a refill cannot
    // invalidate the iteration.
    const auto controls = entry->controls;
    for (const auto& control : controls) {
        if (control->combo) control->combo->refill();
        if (control->browse) control->browse->activate();
    }
}

void Window::Activate()
{
    auto entry = detail::liveWindow(window_, "ACTIVATE");
    // A window already shown is only raised, and this call does not wait for it.
    if (entry->shown) {
        entry->widget->activateWindow();
        return;
    }
    Show();
    if (entry->released) return;
    // Each new window's Activate nests its own event loop. releaseEntry quits it through
    // entry->loop, and only then does Activate return.
    QEventLoop loop;
    entry->loop = &loop;
    loop.exec();
    entry->loop = nullptr;
}

namespace {

void releaseEntry(const std::shared_ptr<WindowEntry>& entry)
{
    // A second release that starts during the first, for example from on-release, returns at once.
    if (entry->released || entry->releasing) return;
    entry->releasing = true;
    if (entry->def.main) {
        // A copy is needed because each nested release erases from the registry. The other windows
        // go newest first, before the main window's own on-release.
        auto all = detail::windows();
        for (auto it = all.rbegin(); it != all.rend(); ++it)
            if (*it != entry) releaseEntry(*it);
    }
    detail::runAction(entry->def.onRelease);  // its controls still answer
    entry->released = true;
    // Re-enables the windows this one disabled when it was shown, skipping any that have been
    // deleted.
    for (const auto& other : entry->disabledOthers)
        if (other) other->setEnabled(true);
    // Focus returns only to remembered controls that still exist and are enabled and visible.
    for (const auto& control : entry->focusOfOthers)
        if (control && control->isEnabled() && control->isVisible()) control->setFocus(Qt::OtherFocusReason);
    auto& all = detail::windows();
    all.erase(std::remove(all.begin(), all.end(), entry), all.end());
    if (entry->widget) {
        // Windows it owns that are none of ours (a preview) close first and
        // the loops they wait in end: their owners delete them then. Deleted as
        // its children, from inside their own loop, a preview took the heap
        // with it (an abort in Qt's exit handlers once main had returned).
        for (QWidget* owned : entry->widget->findChildren<QWidget*>())
            if (owned->isWindow() && owned->isVisible() && !dynamic_cast<detail::WindowWidget*>(owned))
                owned->close();
        // The accepted close hides the window without the permission check. deleteLater frees the
        // widget, and the entry it holds, once control is back in the event loop.
        entry->widget->closeForRelease();
        entry->widget->hide();
        entry->widget->deleteLater();
    }
    // Of the windows this one disabled, the last in registry order is activated.
    if (!entry->disabledOthers.empty() && entry->disabledOthers.back())
        entry->disabledOthers.back()->activateWindow();
    // Ends the event loop that Activate waits in, so that call returns.
    if (entry->loop) entry->loop->quit();
}

}  // namespace

void Window::Release()
{
    auto entry = window_.lock();
    // Unlike most handle calls, releasing an undefined or released window quietly does nothing.
    if (!entry || entry->released || entry->releasing) return;
    releaseEntry(entry);
}

void Window::Center()
{
    auto entry = detail::liveWindow(window_, "CENTER");
    entry->centerOnShow = true;
    // The flag is kept for a later Show, and a window already shown is centred at once.
    if (entry->shown) centerOnScreen(entry->widget);
}

void Window::Maximize()
{
    auto entry = detail::liveWindow(window_, "MAXIMIZE");
    // The flag also lets changeEvent accept maximising when the window has no maximise box.
    entry->maximizeOnShow = true;
    if (entry->shown) entry->widget->showMaximized();
}

bool Window::visible() const
{
    auto entry = window_.lock();
    return entry && !entry->released && entry->widget && entry->widget->isVisible();
}

bool Window::enabled() const
{
    auto entry = window_.lock();
    return entry && !entry->released && entry->widget && entry->widget->isEnabled();
}

bool Window::grabToPng(const std::filesystem::path& file) const
{
    auto entry = detail::liveWindow(window_, "GRAB");
    // The path goes through UTF-16 so that non-ASCII names are kept. The result says whether the
    // PNG was written.
    return entry->widget->grab().save(QString::fromStdU16String(file.u16string()), "PNG");
}

}  // namespace toolkit
