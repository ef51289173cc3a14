// The platform side of printing, as the print job TPRINT reaches it: printers
// and the printer dialog, printer properties, documents and pages on the
// printer or recorded as preview page files, the preview window, drawing in
// millimetres, message boxes, and the two event-loop services the report layout
// uses (letting pending window messages through, the close permission).
//
// Implemented over Qt by toolkit/; tests of the report layer use a recording
// surface. Texts are the stored Windows-1250 bytes; the implementation converts
// them for display. Positions and sizes are millimetres from the paper's
// top-left corner; the implementation places them on its device.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace runtime {

// The stop message of a print job started while a preview is open.
inline constexpr const char* kPreviewPending = "Previzualizarea unei listari este deschisa; inchideti-o mai intai.";

// A drawing context (a printer's or a recorded preview page's); 0 is none.
using PrintContext = std::uint64_t;

// Leave the printer's own setting of a property as it is.
inline constexpr int keepPrinterSetting = -999;

struct Rgb {
    int red = 0, green = 0, blue = 0;  // 0 to 255 each
    friend bool operator==(const Rgb&, const Rgb&) = default;
};

// _XKT_PRINTER_SETPRINTERPROPERTIES arguments after the printer name, in the
// order passed; keepPrinterSetting leaves a property as the printer has it.
struct PrinterProperties {
    int orientation = keepPrinterSetting;  // 1 portrait, 2 landscape
    int paperCode = keepPrinterSetting;    // Windows paper code (DMPAPER_*): 9 A4, 1 Letter, ...
    int paperLength = keepPrinterSetting;
    int paperWidth = keepPrinterSetting;
    int copies = keepPrinterSetting;
    int defaultSource = keepPrinterSetting;
    int quality = keepPrinterSetting;
    int color = keepPrinterSetting;
    int duplex = keepPrinterSetting;
    int collate = keepPrinterSetting;
    friend bool operator==(const PrinterProperties&, const PrinterProperties&) = default;
};

// The result of setting a printer up: {printer context, printer name, copies,
// collate}. context 0: the printer could not be set up (the surface has then
// shown its own warning).
struct PrinterSetup {
    PrintContext context = 0;
    std::string printerName;
    int copies = 1;
    bool collate = false;
};

// The one print state of the program, shared by the print job and the preview.
// The print job writes it; the preview (showPreview) and the preview's own
// printing read it.
struct PrintState {
    PrintContext drawingContext = 0;         // where drawing operations go
    PrintContext previewPrinterContext = 0;  // the printer the preview prints to
    std::string printerName;
    int copies = 1;
    bool collate = false;
    bool previewMode = false;                // pages are recorded instead of printed
    std::string jobStamp;                    // time of day in hundredths of a second, 8 digits
    int pageCount = 0;                       // recorded preview pages
    std::optional<std::string> jobName;      // none: the surface's default name
};

// Font and look of one text (_XKT_PRINTER_H_PRINT).
struct TextLook {
    std::string fontName;   // e.g. "courier new"
    double pointSize = 10;
    Rgb color;
    bool bold = false;
    bool italic = false;
    bool underline = false;
    bool strikeout = false;
};

enum class MessageKind {
    Info,  // MsgInfo: information icon, OK
    Stop,  // MsgStop: stop icon, OK
};

class PrintSurface {
public:
    virtual ~PrintSurface() = default;

    // ---- the print state shared with the preview
    virtual PrintState& printState() = 0;

    // ---- messages and the event loop
    // _ISWINDOWDEFINED("_XKT_PRINTER_SHOWPREVIEW"): true while a preview is open.
    virtual bool isPreviewOpen() = 0;
    // MsgInfo / MsgStop: returns when the box is dismissed. An empty title is no title.
    virtual void messageBox(MessageKind kind, const std::string& text, const std::string& title) = 0;
    // PROCESSMESSAGES: dispatches every message waiting in the queue, then returns.
    virtual void processMessages() = 0;
    // The toolkit's close permission: whether windows may be closed.
    virtual bool closePermission() = 0;
    virtual void setClosePermission(bool allowed) = 0;

    // ---- printers
    // APRINTERS: names of the installed printers (a PDF printer always among them).
    virtual std::vector<std::string> printers() = 0;
    // GETPRINTER: the printer dialog (printers sorted by name, the default one
    // preselected, OK and Cancel). The chosen name, "" on Cancel.
    virtual std::string choosePrinter() = 0;
    // GETDEFAULTPRINTER.
    virtual std::string defaultPrinter() = 0;
    // _XKT_PRINTER_SETPRINTERPROPERTIES.
    virtual PrinterSetup setPrinterProperties(const std::string& printer, const PrinterProperties& properties) = 0;
    // _XKT_PRINTER_INITUSERMESSAGES: the preview's texts ready in the current language.
    virtual void initUserMessages() = 0;

    // ---- documents and pages, direct mode
    // _XKT_PRINTER_SETJOBNAME: none stores the surface's default name.
    virtual void setJobName(const std::optional<std::string>& jobName) = 0;
    // _XKT_PRINTER_STARTDOC, _STARTPAGE, _ENDPAGE, _ENDDOC on a printer context.
    virtual void startDoc(PrintContext printer, const std::string& jobName) = 0;
    virtual void startPage(PrintContext printer) = 0;
    virtual void endPage(PrintContext printer) = 0;
    virtual void endDoc(PrintContext printer) = 0;  // the document goes to the spooler

    // ---- preview mode
    // GETTEMPFOLDER: the system's temporary folder.
    virtual std::filesystem::path tempFolder() = 0;
    // _XKT_PRINTER_STARTPAGE_PREVIEW: a drawing context that records one page,
    // as large as the printer's page, into pageFile; 0 when it cannot.
    virtual PrintContext startPagePreview(PrintContext printer, const std::filesystem::path& pageFile) = 0;
    // _XKT_PRINTER_ENDPAGE_PREVIEW: the page file is complete; false when it
    // could not be written whole (a full disk, a folder gone).
    virtual bool endPagePreview(PrintContext page) = 0;
    // _XKT_PRINTER_SHOWPREVIEW: shows the recorded pages named by the print
    // state (tempFolder / jobStamp + "_xkt_print_preview_" + 4-digit page +
    // ".Emf", pages 0 to pageCount - 1), lets the user print them, deletes the
    // page files when closed; returns when the preview is closed (a nested loop).
    virtual void showPreview() = 0;

    // ---- a long job's progress (none by default)
    // A job is being laid out; from about a second on, the surface shows what
    // it is doing, with a way to stop it.
    virtual void beginProgress() {}
    // `pages` laid out so far (`counting`: the pages are being counted before
    // they are drawn). False once the user has asked to stop the job.
    virtual bool progress(int pages, bool counting)
    {
        (void)pages;
        (void)counting;
        return true;
    }
    virtual void endProgress() {}
    // Ends a document started on a printer without printing it; by default
    // the document is ended as usual.
    virtual void abortDoc(PrintContext printer) { endDoc(printer); }

    // ---- drawing (millimetres from the paper's top-left corner)
    // _XKT_PRINTER_H_PRINT: the text's top-left corner at (x, y), transparent background.
    virtual void drawText(PrintContext dc, double yMm, double xMm, const std::string& text, const TextLook& look) = 0;
    // _XKT_PRINTER_H_IMAGE: the picture in the box, keeping its proportions
    // (stretch false), clipped to the box. A file that cannot be read draws nothing.
    virtual void drawImage(PrintContext dc, const std::string& file, double yMm, double xMm,
                           double heightMm, double widthMm, bool stretch) = 0;
    // _XKT_PRINTER_H_LINE, _H_RECTANGLE, _H_ROUNDRECTANGLE: solid, pen width in mm.
    virtual void drawLine(PrintContext dc, double y1Mm, double x1Mm, double y2Mm, double x2Mm,
                          double penWidthMm, Rgb color) = 0;
    virtual void drawRectangle(PrintContext dc, double y1Mm, double x1Mm, double y2Mm, double x2Mm,
                               double penWidthMm, Rgb color) = 0;
    virtual void drawRoundRectangle(PrintContext dc, double y1Mm, double x1Mm, double y2Mm, double x2Mm,
                                    double penWidthMm, Rgb color) = 0;
};

// The file of preview page `page` (0-based) of the job `jobStamp` in `tempFolder`:
// stamp, "_xkt_print_preview_", the page as 4 digits with leading zeros, ".Emf".
inline std::filesystem::path previewPageFile(const std::filesystem::path& tempFolder,
                                             const std::string& jobStamp, int page)
{
    std::string number = std::to_string(page);
    if (number.size() < 4)
        number.insert(0, 4 - number.size(), '0');
    return tempFolder / (jobStamp + "_xkt_print_preview_" + number + ".Emf");
}

}  // namespace runtime
