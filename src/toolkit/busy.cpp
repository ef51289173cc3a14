/*
 * Signals a long step with a wait cursor and, when asked at once or once progress comes after a
 * second, a modal progress box without a cancel button. State holds the texts, the timer started
 * at construction and the box. The cursor is set only when a QApplication exists, and that flag
 * also gates progress, so without one nothing is shown. The destructor removes the box before
 * restoring the cursor.
 */
#include "toolkit/busy.h"

#include <QApplication>
#include <QFontMetrics>
#include <algorithm>
#include <QElapsedTimer>
#include <QProgressDialog>

#include "toolkit/paint_shown.h"
#include "toolkit/qtext.h"

namespace toolkit {

void PaintNow()
{
    // Only a QApplication has windows to paint; without one this does nothing.
    if (qobject_cast<QApplication*>(QCoreApplication::instance()))
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

struct Busy::State {
    QString text;
    QString title;
    QElapsedTimer started;
    std::unique_ptr<QProgressDialog> box;
    bool cursor = false;
};

Busy::Busy(const std::string& text, const std::string& title, bool showNow) : state_(std::make_unique<State>())
{
    state_->text = detail::toQt(text);
    state_->title = detail::toQt(title);
    state_->started.start();
    if (qobject_cast<QApplication*>(QCoreApplication::instance())) {
        QApplication::setOverrideCursor(Qt::WaitCursor);
        state_->cursor = true;
        if (showNow) {
            showBox();
            state_->box->setRange(0, 0);  // no progress to tell: a busy bar
            detail::paintShown(state_->box.get());
        }
    }
}

void Busy::showBox()
{
    state_->box = std::make_unique<QProgressDialog>(state_->text, QString(), 0, 1000, QApplication::activeWindow());
    state_->box->setWindowTitle(state_->title);
    state_->box->setWindowModality(Qt::ApplicationModal);
    state_->box->setMinimumDuration(0);
    state_->box->setCancelButton(nullptr);
    // Wide enough for its title to be read whole.
    const int titleWidth = state_->box->fontMetrics().horizontalAdvance(state_->title);
    // A title 300 pixels wide makes the box at least 500 wide.
    state_->box->setMinimumWidth(std::max(state_->box->sizeHint().width(), titleWidth + 200));
    state_->box->show();
}

void Busy::say(const std::string& text)
{
    state_->text = detail::toQt(text);
    if (state_->box) {
        state_->box->setLabelText(state_->text);
        // repaint paints the new text at once instead of waiting for the event loop.
        state_->box->repaint();
    }
}

Busy::~Busy()
{
    state_->box.reset();
    if (state_->cursor)
        QApplication::restoreOverrideCursor();
}

void Busy::progress(double fraction)
{
    if (!state_->cursor)
        return;
    // The box appears on the first progress call after more than 1000 ms; a step that ends sooner
    // shows only the cursor.
    if (!state_->box && state_->started.elapsed() > 1000)
        showBox();
    if (state_->box) {
        // A fraction of 0.25 sets 250 of the range 0 to 1000; events are processed so the box
        // paints, while user input is held back.
        state_->box->setValue(static_cast<int>(fraction * 1000));
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    }
}

}  // namespace toolkit
