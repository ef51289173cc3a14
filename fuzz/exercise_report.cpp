/*
 * Builds a small fixed "staff.dbf" in the current folder and runs a report definition over it on a
 * print surface that only counts drawn text. writeStaffTable lays out the header byte by byte,
 * with put writing its little-endian numbers, then appends three rows. exerciseDefinition needs
 * that file first: it opens STAFF once per workspace, rewinds it, and splits and reads the
 * definition. Layout runs only when reading yields values, and a report::Abandoned thrown on the
 * way ends the run quietly.
 */
#include "exercise_report.h"

#include "report/easyreport.h"
#include "report/extreport.h"
#include "report/failures.h"
#include "runtime/program_state.h"
#include "store/workspace.h"

#include <fstream>
#include <string>

namespace reportfuzz {

namespace {

// Accepts every call and draws nothing.
class NullSurface : public runtime::PrintSurface {
public:
    runtime::PrintState& printState() override { return state_; }
    bool isPreviewOpen() override { return false; }
    void messageBox(runtime::MessageKind, const std::string&, const std::string&) override {}
    void processMessages() override {}
    // Returns whatever setClosePermission last stored, false until then.
    bool closePermission() override { return permission_; }
    void setClosePermission(bool allowed) override { permission_ = allowed; }
    std::vector<std::string> printers() override { return {"PDF"}; }
    std::string choosePrinter() override { return "PDF"; }
    std::string defaultPrinter() override { return "PDF"; }
    runtime::PrinterSetup setPrinterProperties(const std::string& printer, const runtime::PrinterProperties&) override
    {
        return {1, printer, 1, false};
    }
    void initUserMessages() override {}
    void setJobName(const std::optional<std::string>&) override {}
    void startDoc(runtime::PrintContext, const std::string&) override {}
    void startPage(runtime::PrintContext) override {}
    void endPage(runtime::PrintContext) override {}
    void endDoc(runtime::PrintContext) override {}
    std::filesystem::path tempFolder() override { return "."; }
    runtime::PrintContext startPagePreview(runtime::PrintContext, const std::filesystem::path&) override { return 2; }
    bool endPagePreview(runtime::PrintContext) override { return true; }
    void showPreview() override {}
    void drawText(runtime::PrintContext, double, double, const std::string& text, const runtime::TextLook&) override
    {
        // Sums the byte length of every text drawn.
        drawn_ += text.size();
    }
    void drawImage(runtime::PrintContext, const std::string&, double, double, double, double, bool) override {}
    void drawLine(runtime::PrintContext, double, double, double, double, double, runtime::Rgb) override {}
    void drawRectangle(runtime::PrintContext, double, double, double, double, double, runtime::Rgb) override {}
    void drawRoundRectangle(runtime::PrintContext, double, double, double, double, double, runtime::Rgb) override {}

private:
    runtime::PrintState state_;
    bool permission_ = false;
    std::size_t drawn_ = 0;
};

// Writes the low `bytes` bytes of value, least significant first, so 193 with 2 bytes gives 0xC1
// then 0x00; at + bytes must not pass s.size().
void put(std::string& s, std::size_t at, unsigned value, int bytes)
{
    for (int i = 0; i < bytes; ++i)
        s[at + static_cast<std::size_t>(i)] = static_cast<char>(value >> (8 * i) & 0xFF);
}

}  // namespace

void writeStaffTable()
{
    struct F {
        const char* name;
        char type;
        int width, decimals;
    };
    const F fields[] = {{"NUME", 'C', 20, 0}, {"TOTALORE", 'N', 6, 2}, {"NASCUT", 'D', 8, 0}, {"CASAT", 'L', 1, 0}, {"CODSC", 'N', 6, 0}};
    // Each row is 41 characters (name 20, hours 6, date 8, flag 1, code 6); the second row leaves
    // its date blank.
    const char* rows[] = {"POPESCU ION          18.5019800215T   101", "BALAN ANA             4.00        F   101",
                          "IONESCU MIHAI        22.0019751102T   205"};
    // With five fields, headerLength is 32 + 160 + 1 = 193, and recordLength is 42 because one
    // byte precedes each row.
    const int count = 5, recordLength = 1 + 20 + 6 + 8 + 1 + 6, headerLength = 32 + 32 * count + 1;
    std::string file(static_cast<std::size_t>(headerLength), '\0');
    file[0] = 0x03;
    file[1] = 126;
    file[2] = 1;
    file[3] = 1;
    // The record count (3) sits at offset 4, the header length at 8 and the record length at 10.
    put(file, 4, 3, 4);
    put(file, 8, headerLength, 2);
    put(file, 10, recordLength, 2);
    for (int i = 0; i < count; ++i) {
        // Each field descriptor takes 32 bytes after the 32-byte header: name first, type at 11,
        // width at 16, decimals at 17.
        const std::size_t at = 32 + 32 * static_cast<std::size_t>(i);
        file.replace(at, std::char_traits<char>::length(fields[i].name), fields[i].name);
        file[at + 11] = fields[i].type;
        file[at + 16] = static_cast<char>(fields[i].width);
        file[at + 17] = static_cast<char>(fields[i].decimals);
    }
    // 0x0D closes the descriptor list in the header's last byte.
    file[static_cast<std::size_t>(headerLength) - 1] = 0x0D;
    for (const char* row : rows)
        file += std::string(" ") + row;
    // 0x1A marks the end of the data.
    file += '\x1a';
    std::ofstream("staff.dbf", std::ios::binary).write(file.data(), static_cast<std::streamsize>(file.size()));
}

void exerciseDefinition(std::string_view definition, store::Workspace& ws)
{
    // Reuses the area when STAFF is already open, so repeated calls on one workspace do not open
    // it twice.
    if (ws.areaOf("STAFF") == 0)
        ws.DBUSEAREA(true, "staff");
    ws.DBSELECTAREA("STAFF");
    // Starts every run from the top, whatever record an earlier definition left current.
    ws.DBGOTOP();
    runtime::ProgramState state;
    state.VSCOALA = "Liceul Teoretic";
    NullSurface surface;
    report::ReportServices services{ws, state, surface};
    // Only report::Abandoned is caught here; any other exception reaches the caller.
    try {
        const report::DefinitionText text(report::splitDefinition(definition));
        if (const auto values = report::readDefinitionText(text, services))
            report::EASYREPORT(*values, services);
    } catch (const report::Abandoned&) {
    }
}

}  // namespace reportfuzz
