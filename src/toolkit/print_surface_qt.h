// The print surface over Qt PrintSupport: the system's printers through the
// spooler (CUPS on Linux) and the PDF printer, the printer dialog through the
// prompter, preview pages recorded as files and the preview window.
#pragma once

#include <filesystem>
#include <functional>
#include <memory>

#include "runtime/print_surface.h"

namespace toolkit {

class JobProgress;

class PreviewWindow;

// The job name the spooler shows when the job gives none.
inline constexpr const char* kDefaultJobName = "Tarvelis";

class QtPrintSurface : public runtime::PrintSurface {
public:
    QtPrintSurface();
    ~QtPrintSurface() override;
    QtPrintSurface(const QtPrintSurface&) = delete;
    QtPrintSurface& operator=(const QtPrintSurface&) = delete;

    runtime::PrintState& printState() override;

    bool isPreviewOpen() override;
    void messageBox(runtime::MessageKind kind, const std::string& text, const std::string& title) override;
    void processMessages() override;
    bool closePermission() override;
    void setClosePermission(bool allowed) override;

    std::vector<std::string> printers() override;
    // The printer dialog. The PDF printer chosen here asks for its file when
    // a document is started on it.
    std::string choosePrinter() override;
    std::string defaultPrinter() override;
    runtime::PrinterSetup setPrinterProperties(const std::string& printer,
                                               const runtime::PrinterProperties& properties) override;
    void initUserMessages() override;

    void setJobName(const std::optional<std::string>& jobName) override;
    // On the PDF printer: the file chosen in the file dialog when the printer
    // came from the printer dialog (Cancel prints nothing), otherwise a new
    // file "Listare_<date>_<time>.pdf" in the working folder, named to the user
    // when the document ends.
    void startDoc(runtime::PrintContext printer, const std::string& jobName) override;
    void startPage(runtime::PrintContext printer) override;
    void endPage(runtime::PrintContext printer) override;
    void endDoc(runtime::PrintContext printer) override;
    // The document is dropped: the printer's job is cancelled, a PDF file
    // begun for it is removed.
    void abortDoc(runtime::PrintContext printer) override;

    void beginProgress() override;
    bool progress(int pages, bool counting) override;
    void endProgress() override;
    JobProgress& jobProgress();

    std::filesystem::path tempFolder() override;
    runtime::PrintContext startPagePreview(runtime::PrintContext printer, const std::filesystem::path& pageFile) override;
    bool endPagePreview(runtime::PrintContext page) override;
    void showPreview() override;

    void drawText(runtime::PrintContext dc, double yMm, double xMm, const std::string& text,
                  const runtime::TextLook& look) override;
    void drawImage(runtime::PrintContext dc, const std::string& file, double yMm, double xMm, double heightMm,
                   double widthMm, bool stretch) override;
    void drawLine(runtime::PrintContext dc, double y1Mm, double x1Mm, double y2Mm, double x2Mm, double penWidthMm,
                  runtime::Rgb color) override;
    void drawRectangle(runtime::PrintContext dc, double y1Mm, double x1Mm, double y2Mm, double x2Mm,
                       double penWidthMm, runtime::Rgb color) override;
    void drawRoundRectangle(runtime::PrintContext dc, double y1Mm, double x1Mm, double y2Mm, double x2Mm,
                            double penWidthMm, runtime::Rgb color) override;

    // The open preview, or null.
    PreviewWindow* previewWindow() const;
    // Runs once the preview is shown, before its loop waits for the user
    // (tests look at the preview and close it from here).
    void onPreviewShown(std::function<void(PreviewWindow&)> hook);
    // The PDF file the last document on the PDF printer went into.
    std::filesystem::path lastPdfFile() const;

private:
    void outline(runtime::PrintContext dc, int kind, double y1Mm, double x1Mm, double y2Mm, double x2Mm,
                 double penWidthMm, runtime::Rgb color);

    struct Impl;
    std::unique_ptr<Impl> d_;
};

}  // namespace toolkit
