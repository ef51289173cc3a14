// The progress of a long print job: from about a second after the job began,
// a small window tells how many pages are ready and offers "Renunta", which
// stops the job. Events reach it while the layout lets window messages through.
#pragma once

#include <QElapsedTimer>
#include <QPointer>

class QProgressDialog;

namespace toolkit {

class JobProgress {
public:
    JobProgress();
    ~JobProgress();
    JobProgress(const JobProgress&) = delete;
    JobProgress& operator=(const JobProgress&) = delete;

    void begin();
    // False once "Renunta" was pressed.
    bool update(int pages, bool counting);
    void end();

    // How long a job runs before the window shows (tests set 0).
    void setDelayMs(int ms) { delayMs_ = ms; }
    // The window while it shows, or null.
    QProgressDialog* dialog() const;

private:
    QElapsedTimer clock_;
    QPointer<QProgressDialog> dialog_;
    int delayMs_ = 1000;
    int shownPages_ = -1;
    bool shownCounting_ = false;
    bool running_ = false;
    bool cancelled_ = false;
};

}  // namespace toolkit
