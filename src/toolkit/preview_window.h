// _XKT_PRINTER_SHOWPREVIEW: the print preview. Shows the recorded pages of a
// job one at a time, with page navigation and zoom, prints them (printer
// dialog) and saves them as a PDF file. It is not modal: the windows usable
// before it opened stay usable (unless a modal window is open, in which case
// the preview sits above it).
#pragma once

#include <QSizeF>
#include <QWidget>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class QComboBox;
class QLabel;
class QScrollArea;
class QSpinBox;
class QPrinter;
class QAction;

namespace toolkit {

inline constexpr const char* kPreviewWindowName = "_XKT_PRINTER_SHOWPREVIEW";

// What the preview's own printing takes over from the job.
struct PreviewJob {
    std::vector<std::filesystem::path> pageFiles;  // in page order
    std::string printerName;                       // preselected in the printer dialog
    int copies = 1;
    bool collate = false;
    std::string jobName;
};

class PreviewWindow : public QWidget {
    Q_OBJECT
public:
    explicit PreviewWindow(PreviewJob job, QWidget* parent = nullptr);
    ~PreviewWindow() override;

    int pageCount() const { return static_cast<int>(job_.pageFiles.size()); }
    int currentPage() const { return current_; }  // from 0
    void goToPage(int page);                     // clamped to the pages
    void firstPage() { goToPage(0); }
    void previousPage() { goToPage(current_ - 1); }
    void nextPage() { goToPage(current_ + 1); }
    void lastPage() { goToPage(pageCount() - 1); }

    // Zoom in percent of the paper's real size; the fit modes follow the window.
    void setZoomPercent(int percent);
    void fitPage();
    void fitWidth();
    void zoomIn();
    void zoomOut();
    double zoomFactor() const { return shownZoom_; }  // the zoom in force, 1.0 = real size

    // Tiparire: the printer dialog, then every page on the chosen printer
    // (the PDF printer asks for the file). False when cancelled or failed.
    bool PRINT();
    // Salvare PDF: the file dialog, then every page into that PDF file.
    bool SAVEPDF();
    // Every page onto a printer already set up; false when it cannot start.
    // ("Renunta" in its progress window stops it: printCancelled() is then true.)
    bool printTo(QPrinter& printer);
    bool printCancelled() const { return printCancelled_; }

signals:
    void closed();

protected:
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    enum class Fit { None, Page, Width };
    void buildToolbar();
    void loadPage();
    void render();
    void updateControls();

    PreviewJob job_;
    int current_ = 0;
    QSizeF paperMm_;  // of the page shown; every page stays on disk until drawn
    Fit fit_ = Fit::Width;
    int percent_ = 100;
    double shownZoom_ = 1.0;

    QScrollArea* scroll_ = nullptr;
    QLabel* sheet_ = nullptr;
    QSpinBox* pageBox_ = nullptr;
    QLabel* pageTotal_ = nullptr;
    QComboBox* zoomBox_ = nullptr;
    QAction* firstAction_ = nullptr;
    QAction* previousAction_ = nullptr;
    QAction* nextAction_ = nullptr;
    QAction* lastAction_ = nullptr;
    bool printCancelled_ = false;
};

}  // namespace toolkit
