/*
 * Wraps a QProgressDialog that stays hidden until step() decides to show it, or that is shown from
 * the constructor when showNow is set. The one-second delay is counted from construction. Each
 * shown step scales the progress to thousandths, repaints, and reports a cancel the user may have
 * clicked while events were processed.
 */
#include "toolkit/progress_box.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QProgressDialog>

#include "toolkit/qtext.h"

namespace toolkit {

using detail::toQt;

struct ProgressBox::Impl {
    QProgressDialog dialog;
    QElapsedTimer clock;
    bool shown = false;
};

ProgressBox::ProgressBox(const std::string& title, const std::string& text) : ProgressBox(title, text, Options{}) {}

ProgressBox::ProgressBox(const std::string& title, const std::string& text, const Options& options)
    : impl_(std::make_unique<Impl>())
{
    QProgressDialog& d = impl_->dialog;
    // Parented to the active window and keeping its own flags, so it opens over that window.
    d.setParent(QApplication::activeWindow(), d.windowFlags());
    d.setWindowTitle(toQt(title));
    d.setLabelText(toQt(text));
    d.setCancelButtonText(toQt(options.cancel));
    d.setWindowModality(Qt::ApplicationModal);
    // Qt's own delayed showing is turned off, so step() alone decides when the box appears.
    d.setMinimumDuration(0);
    // Without these, reaching the maximum would hide or reset the box before the work ends.
    d.setAutoClose(false);
    d.setAutoReset(false);
    d.hide();
    impl_->clock.start();
    if (options.showNow) {
        impl_->shown = true;
        d.setMaximum(1000);
        d.setValue(0);
        d.show();
        // Painted now: the work that follows may not let the windows paint for a while.
        QApplication::processEvents();
    }
}

ProgressBox::~ProgressBox() = default;

bool ProgressBox::step(long done, long total)
{
    QProgressDialog& d = impl_->dialog;
    // Work that is already complete never makes the box appear, however long it took.
    if (!impl_->shown && impl_->clock.elapsed() >= 1000 && done < total) {
        impl_->shown = true;
        d.show();
    }
    if (impl_->shown) {
        // Qt's ranges are int: the steps are scaled to thousandths.
        d.setMaximum(1000);
        // For example, 37 of 200 gives 37*1000/200 = 185. A total of zero shows the box as full.
        d.setValue(total > 0 ? static_cast<int>(done * 1000 / total) : 1000);
        QApplication::processEvents();
    }
    // Cancel is checked even while hidden, so a cancel clicked earlier still ends the work.
    return !d.wasCanceled();
}

void ProgressBox::say(const std::string& text)
{
    impl_->dialog.setLabelText(toQt(text));
    if (impl_->shown) QApplication::processEvents();
}

bool ProgressBox::wasShown() const { return impl_->shown; }

}  // namespace toolkit
