// A print surface that records every call with its arguments, for the tests
// of the print job and the layout. Answers (printers, the dialog's choice, a
// preview still open, the set-up result) are set by the test.
#pragma once

#include "runtime/print_surface.h"

#include <string>
#include <vector>

namespace reporttest {

struct SurfaceCall {
    std::string op;                  // the operation's name, e.g. "drawText"
    runtime::PrintContext dc = 0;    // context passed, where there is one
    double y = 0, x = 0;             // drawText, drawImage; first corner of lines and frames
    double y2 = 0, x2 = 0;           // second corner of lines and frames
    double height = 0, width = 0;    // drawImage
    double pen = 0;
    bool flag = false;               // drawImage stretch, setClosePermission
    std::string text;                // text, file, printer, job name, page file, message
    std::string title;               // messageBox
    runtime::MessageKind kind = runtime::MessageKind::Info;
    runtime::TextLook look;
    runtime::Rgb color;
    runtime::PrinterProperties properties;
};

// One text line as the layout printed it: its grid row (from y), text and look.
struct PrintedText {
    double row = 0;
    double column = 0;
    std::string text;
    double size = 0;
    bool bold = false;
};

class RecordingSurface : public runtime::PrintSurface {
public:
    // ---- answers
    bool previewOpen = false;
    long pagesRecorded = -1;  // pages whose files are written whole; -1: every one
    std::vector<std::string> installed{"PDF", "Laser"};
    std::string chosen = "Laser";          // the dialog's choice; "" is Cancel
    std::string defaultName = "PDF";
    runtime::PrintContext setupContext = 77;  // 0: the printer cannot be set up
    std::string temp = "/tmp/previews";
    bool permission = false;

    std::vector<SurfaceCall> calls;
    runtime::PrintState state;

    // Calls named `op`, in order.
    std::vector<SurfaceCall> named(const std::string& op) const;
    // Every text drawn, page by page (pages split at startPage / startPagePreview).
    std::vector<std::vector<PrintedText>> pages() const;
    // The names of every call, in order.
    std::vector<std::string> ops() const;

    runtime::PrintState& printState() override { return state; }
    bool isPreviewOpen() override;
    void messageBox(runtime::MessageKind kind, const std::string& text, const std::string& title) override;
    void processMessages() override;
    bool closePermission() override;
    void setClosePermission(bool allowed) override;
    std::vector<std::string> printers() override;
    std::string choosePrinter() override;
    std::string defaultPrinter() override;
    runtime::PrinterSetup setPrinterProperties(const std::string& printer,
                                               const runtime::PrinterProperties& properties) override;
    void initUserMessages() override;
    void setJobName(const std::optional<std::string>& jobName) override;
    void startDoc(runtime::PrintContext printer, const std::string& jobName) override;
    void startPage(runtime::PrintContext printer) override;
    void endPage(runtime::PrintContext printer) override;
    void endDoc(runtime::PrintContext printer) override;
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

private:
    SurfaceCall& record(std::string op, runtime::PrintContext dc = 0);
    runtime::PrintContext nextPage_ = 1000;
    std::size_t endedPages_ = 0;
};

}  // namespace reporttest
