/*
 * Shows a delayed, application-modal busy dialog for a print job and tells the job when it is
 * cancelled. begin restarts the clock and clears the state. The job polls update with its page
 * count, and update builds the dialog only once delayMs_ has passed. end hides and deletes the
 * dialog, and the destructor calls end.
 */
#include "toolkit/job_progress.h"

#include <QApplication>
#include <QProgressDialog>

#include "runtime/counted.h"

namespace toolkit {

JobProgress::JobProgress() = default;

JobProgress::~JobProgress() { end(); }

void JobProgress::begin()
{
    // Ending first removes any dialog left from an earlier job.
    end();
    clock_.start();
    running_ = true;
    cancelled_ = false;
    // Set to -1 so that the first update with a non-negative count, once the dialog shows, always
    // sets the label.
    shownPages_ = -1;
}

bool JobProgress::update(int pages, bool counting)
{
    // Once cancelled, every later call returns false. Before begin or after end, the call returns
    // true.
    if (!running_ || cancelled_) return !cancelled_;
    if (!dialog_ && clock_.elapsed() >= delayMs_) {
        auto* window = new QProgressDialog(QApplication::activeWindow());
        window->setWindowTitle(QStringLiteral("Listare"));
        window->setCancelButtonText(QStringLiteral("Renunta"));
        // A 0..0 range turns the bar into a busy indicator, since no total is known.
        window->setRange(0, 0);
        window->setMinimumDuration(0);
        // With auto close and auto reset off, the dialog and its cancelled flag stay while update
        // reads them.
        window->setAutoClose(false);
        window->setAutoReset(false);
        window->setWindowModality(Qt::ApplicationModal);
        window->setMinimumWidth(360);
        dialog_ = window;
        window->show();
    }
    if (dialog_) {
        if (dialog_->wasCanceled()) {
            cancelled_ = true;
            return false;
        }
        if (pages != shownPages_ || counting != shownCounting_) {
            shownPages_ = pages;
            shownCounting_ = counting;
            dialog_->setLabelText(counting ? QStringLiteral("Se pregateste listarea: %1")
                                                 .arg(QString::fromStdString(runtime::counted(pages, runtime::nouns::kPagini)))
                                           : QStringLiteral("Pagini trimise: %1").arg(pages));
        }
    }
    return true;
}

void JobProgress::end()
{
    running_ = false;
    if (dialog_) {
        dialog_->hide();
        // Deleting nulls the QPointer, so dialog() then returns null and a second end does
        // nothing.
        delete dialog_.data();
    }
}

QProgressDialog* JobProgress::dialog() const { return dialog_; }

}  // namespace toolkit
