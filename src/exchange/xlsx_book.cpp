/*
 * Writes an .xlsx workbook in one pass through ZipWriter. State gathers the XML of one row of the
 * open sheet and flushes it into the sheet's zip part whenever the row number changes. The sheet's
 * head (dimension, frozen pane, column widths) is known only when the sheet ends, so it goes into
 * room reserved at the start of the part. The calls must come in order: addSheet, then cells in
 * rising rows, then close. The first failure is kept as a Romanian reason and turns every later
 * write into a no-op. close finishes the last sheet, writes the workbook, relationship,
 * content-type and style parts, and removes the file if anything failed.
 */
#include "exchange/xlsx_book.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <system_error>
#include <vector>

#include "exchange/sheet_xml.h"
#include "exchange/zip_writer.h"
#include "runtime/day_number.h"

namespace exchange {

namespace {

// Rows and columns are zero-based here, so a valid row runs from 0 to kRows - 1.
constexpr int kRows = 1048576, kColumns = 16384;  // what a sheet holds
// writeCp1250 compares the byte count against this limit; Windows-1250 uses one byte per
// character.
constexpr std::size_t kMostCharacters = 32767;    // in a cell
const char* const kTooLong = "un text are mai mult de 32767 de caractere, cat incap intr-o celula Excel";

// Cell styles, as listed in styles.xml.
constexpr int kBold = 1, kDate = 2, kNumbers = 3, kBoldNumbers = 8;

const char* const kNamespaces =
    "xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\" "
    "xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\"";
const char* const kDeclaration = "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n";

// The position of each cellXfs entry is the style index that the k* constants and number() use.
// The count of 13 is 3 fixed styles plus 2 fonts × 5 number formats.
std::string stylesXml()
{
    std::string out = kDeclaration;
    out += "<styleSheet xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\">"
           "<numFmts count=\"4\"><numFmt numFmtId=\"164\" formatCode=\"dd/mm/yyyy\"/>"
           "<numFmt numFmtId=\"165\" formatCode=\"0.0\"/><numFmt numFmtId=\"166\" formatCode=\"0.000\"/>"
           "<numFmt numFmtId=\"167\" formatCode=\"0.0000\"/></numFmts>"
           "<fonts count=\"2\"><font><sz val=\"11\"/><name val=\"Calibri\"/><family val=\"2\"/></font>"
           "<font><b/><sz val=\"11\"/><name val=\"Calibri\"/><family val=\"2\"/></font></fonts>"
           "<fills count=\"2\"><fill><patternFill patternType=\"none\"/></fill>"
           "<fill><patternFill patternType=\"gray125\"/></fill></fills>"
           "<borders count=\"1\"><border><left/><right/><top/><bottom/><diagonal/></border></borders>"
           "<cellStyleXfs count=\"1\"><xf numFmtId=\"0\" fontId=\"0\" fillId=\"0\" borderId=\"0\"/></cellStyleXfs>"
           "<cellXfs count=\"13\"><xf numFmtId=\"0\" fontId=\"0\" fillId=\"0\" borderId=\"0\" xfId=\"0\"/>"
           "<xf numFmtId=\"0\" fontId=\"1\" fillId=\"0\" borderId=\"0\" xfId=\"0\" applyFont=\"1\"/>"
           "<xf numFmtId=\"164\" fontId=\"0\" fillId=\"0\" borderId=\"0\" xfId=\"0\" applyNumberFormat=\"1\"/>";
    // "0" and "0.00" are built in (1 and 2); the other decimals are ours.
    const int formats[] = {1, 165, 2, 166, 167};
    // Appends styles 3 to 7 in the plain font and then 8 to 12 in bold, each run covering 0 to 4
    // decimals. For example, bold with 2 decimals is 8 + 2 = 10, which uses format 2, "0.00".
    for (const int font : {0, 1})
        for (const int format : formats)
            out += "<xf numFmtId=\"" + std::to_string(format) + "\" fontId=\"" + std::to_string(font) +
                   "\" fillId=\"0\" borderId=\"0\" xfId=\"0\" applyNumberFormat=\"1\"" +
                   (font ? " applyFont=\"1\"/>" : "/>");
    out += "</cellXfs><cellStyles count=\"1\"><cellStyle name=\"Normal\" xfId=\"0\" builtinId=\"0\"/></cellStyles>"
           "</styleSheet>";
    return out;
}

// Days since 30 December 1899, as the spreadsheet counts them: it holds a
// 29 February 1900 that never was, so the days before March 1900 count one less.
long serialOf(runtime::Date d)
{
    // For example, 1 March 1900 is 61 days after the base and stays 61, while 28 February 1900 is
    // 60 days after and becomes 59.
    const long serial = runtime::dayNumber(d) - runtime::dayNumber(runtime::Date{1899, 12, 30});
    return serial < 61 ? serial - 1 : serial;
}

// Used only for years before 1900, in the same dd/mm/yyyy order as the date style. The 40-byte
// buffer fits any three int fields.
std::string dateText(runtime::Date d)
{
    char text[40];
    std::snprintf(text, sizeof text, "%02d/%02d/%04d", d.day, d.month, d.year);
    return text;
}

// A column width as the file holds it: characters of the default font's
// digits, with the cell's margins.
double storedWidth(double characters)
{
    // Uses a 7-pixel digit and 5 pixels of margins. For 10 characters: floor(70.5) + 5 = 75
    // pixels, and floor(75 / 7 × 256) / 256 = 10.7109375. For 0.5 characters: floor(6.5) = 6
    // pixels, stored as 0.85546875.
    constexpr double digit = 7, margins = 5;
    const double pixels = characters < 1 ? std::floor(characters * (digit + margins) + 0.5)
                                         : std::floor(characters * digit + 0.5) + margins;
    return std::floor(pixels / digit * 256) / 256;
}

void appendDouble(std::string& out, double value)
{
    char text[32];
    // Gives the shortest text that reads back as the same double, and 32 bytes hold any such text.
    const auto done = std::to_chars(text, text + sizeof text, value);
    out.append(text, done.ptr);
}

// A name is rejected when it is empty, starts or ends with an apostrophe, is longer than 31 UTF-16
// units, or contains any of []:*?/\.
bool validSheetName(const std::string& name)
{
    if (name.empty() || name.front() == '\'' || name.back() == '\'' || utf16Length(name) > 31)
        return false;
    return name.find_first_of("[]:*?/\\") == std::string::npos;
}

}  // namespace

struct XlsxBook::State {
    struct Sheet {
        std::string name;
        // Set by autofilter on the open sheet. writeBookParts turns it into the hidden filter
        // name, and endSheet writes it as the sheet's autoFilter element.
        std::string filter;  // A1:AI4, or empty
    };
    // A cell's XML in rowXml: "<c", its reference when it does not follow
    // the cell before it, then its body.
    struct Cell {
        int column;
        // body is where a cell's content starts after its "<c" and optional reference, and end is
        // one past its closing tag. flushRow can therefore copy body..end under a reference
        // computed afresh when the row is reordered.
        std::size_t begin, body, end;
    };

    std::filesystem::path file;
    ZipWriter zip;
    // The first failure message, in Romanian; close reports it.
    std::string reason;
    bool closed = false;
    std::vector<Sheet> sheets;

    // The sheet being written.
    bool sheetOpen = false;
    // The zip part is begun at the first row flushed, so that its reserve can be sized from the
    // columns met by then.
    bool partStarted = false;
    bool frozen = false;
    // row is the row now being gathered, and -1 before any cell is written. lastRow and lastColumn
    // are the extents that sheetBeginning writes as the sheet's dimension.
    int row = -1, lastRow = -1, lastColumn = -1;
    int previousColumn = -1;  // of the row's last cell written
    bool rising = true;       // the row's cells came in the order of their columns
    // Pairs of column and width in characters, in the order they were set; sheetBeginning sorts
    // them.
    std::vector<std::pair<int, double>> widths;
    // Text of row + 1, the 1-based number used in the row element and in cell references.
    std::string rowNumber;
    std::string rowXml;
    std::vector<Cell> cells;
    // Scratch buffer for the reordered row; it is reused so that each flush does not allocate it
    // again.
    std::string ordered;
    ColumnNames columns;

    // ZipWriter creates the file as soon as it is constructed.
    explicit State(const std::filesystem::path& f) : file(f), zip(f) {}

    // A failure here or in the zip stops all further writing.
    bool failed() const { return !reason.empty() || zip.failed(); }
    // Keeps the first reason only, since later failures usually follow from it.
    void fail(const std::string& why)
    {
        if (reason.empty())
            reason = why;
    }

    // Opens a cell of the current sheet; false when it is not to be written.
    bool startCell(int r, int column)
    {
        // A failure or the lack of an open sheet makes every cell write a silent no-op, so callers
        // need not check after each call.
        if (failed() || !sheetOpen)
            return false;
        if (r < 0 || r >= kRows) {
            fail("foaia " + sheets.back().name + " are mai multe randuri decat incap intr-o foaie Excel (" +
                 std::to_string(kRows) + ")");
            return false;
        }
        if (column < 0 || column >= kColumns) {
            fail("foaia " + sheets.back().name + " are mai multe coloane decat incap intr-o foaie Excel (" +
                 std::to_string(kColumns) + ")");
            return false;
        }
        if (r != row) {
            // Rows may skip forward but never go back; a cell for row 1 after one for row 2 fails
            // the workbook.
            if (r < row) {
                fail("randurile foii " + sheets.back().name + " nu au venit in ordine");
                return false;
            }
            // flushRow runs before row and rowNumber change, because it writes the old row's
            // number and its references.
            flushRow();
            row = r;
            rowNumber = std::to_string(r + 1);
        }
        lastRow = std::max(lastRow, r);
        lastColumn = std::max(lastColumn, column);
        cells.push_back({column, rowXml.size(), 0, 0});
        rowXml += "<c";
        // For example, with columns 0, 1 and 3 in row 5, only column 3 gets r="…5". The first cell
        // at column 0 needs none because previousColumn starts at -1.
        if (column != previousColumn + 1)
            appendReference(rowXml, column);
        cells.back().body = rowXml.size();
        // A repeated or earlier column sets rising to false for the rest of the row, and flushRow
        // then reorders the row.
        rising = rising && column > previousColumn;
        previousColumn = column;
        return true;
    }

    // A cell without its reference is the one after the cell before it: the
    // reference is written only where a column is skipped, which keeps the
    // sheet's XML a quarter shorter.
    void appendReference(std::string& out, int column)
    {
        out += " r=\"";
        // Relies on rowNumber still holding the row being flushed.
        out += columns.name(column);
        out += rowNumber;
        out += '"';
    }
    void endCell() { cells.back().end = rowXml.size(); }

    void flushRow()
    {
        // A row that received no cells writes no row element.
        if (cells.empty())
            return;
        if (!partStarted)
            startPart();
        zip.write("<row r=\"");
        zip.write(rowNumber);
        zip.write("\">");
        // When the cells came in rising columns, their XML is already in order and is written as
        // it is.
        if (rising)
            zip.write(rowXml);
        else {
            // The last write to a cell is the one that stays.
            std::stable_sort(cells.begin(), cells.end(), [](const Cell& a, const Cell& b) { return a.column < b.column; });
            ordered.clear();
            int before = -1;
            for (std::size_t i = 0; i < cells.size(); ++i) {
                const Cell& c = cells[i];
                if (i + 1 < cells.size() && cells[i + 1].column == c.column)
                    continue;
                ordered += "<c";
                if (c.column != before + 1)
                    appendReference(ordered, c.column);
                ordered.append(rowXml, c.body, c.end - c.body);
                before = c.column;
            }
            zip.write(ordered);
        }
        zip.write("</row>");
        rowXml.clear();
        cells.clear();
        // Resets the per-row order tracking so that the next row starts from column -1 again.
        previousColumn = -1;
        rising = true;
    }

    // The sheet's beginning (its frozen row and its widths) is known only
    // once its rows are written: room is kept for it, as much as the widths
    // of the columns met so far can take.
    void startPart()
    {
        partStarted = true;
        // Room is 1024 bytes plus 64 per column. For 35 columns that is 1024 + 64 × 35 = 3264
        // bytes. If sheetBeginning later exceeds this room, endPart fails the workbook.
        const std::size_t columnsMet = static_cast<std::size_t>(std::max(lastColumn, widestColumn()) + 1);
        // N is sheets.size(), the 1-based index of the current sheet, which matches the part names
        // that writeBookParts lists.
        zip.beginPart("xl/worksheets/sheet" + std::to_string(sheets.size()) + ".xml", 1024 + 64 * columnsMet);
        zip.write("<sheetData>");
    }

    int widestColumn() const
    {
        // Returns -1 when no widths were set, so that only lastColumn counts.
        int most = -1;
        for (const auto& [column, width] : widths)
            most = std::max(most, column);
        return most;
    }

    std::string sheetBeginning()
    {
        std::string out = kDeclaration;
        out += "<worksheet ";
        out += kNamespaces;
        out += "><dimension ref=\"A1";
        // A sheet with no cells, or only A1, keeps the bare ref "A1"; otherwise the ref spans to
        // the last row and column met.
        if (lastRow >= 0 && (lastRow > 0 || lastColumn > 0))
            out += ":" + columns.name(lastColumn) + std::to_string(lastRow + 1);
        out += "\"/><sheetViews><sheetView ";
        // Only the first sheet is selected, because sheets.size() is 1 while it is being written.
        if (sheets.size() == 1)
            out += "tabSelected=\"1\" ";
        out += "workbookViewId=\"0\"";
        if (frozen)
            out += "><pane ySplit=\"1\" topLeftCell=\"A2\" activePane=\"bottomLeft\" state=\"frozen\"/>"
                   "<selection pane=\"bottomLeft\"/></sheetView>";
        else
            out += "/>";
        out += "</sheetViews><sheetFormatPr defaultRowHeight=\"15\"/>";
        if (!widths.empty()) {
            // Widths are written in column order, whatever order columnWidth received them in.
            std::sort(widths.begin(), widths.end());
            out += "<cols>";
            for (const auto& [column, characters] : widths) {
                out += "<col min=\"" + std::to_string(column + 1) + "\" max=\"" + std::to_string(column + 1) +
                       "\" width=\"";
                appendDouble(out, storedWidth(characters));
                out += "\" customWidth=\"1\"/>";
            }
            out += "</cols>";
        }
        return out;
    }

    void endSheet()
    {
        // Safe to call when no sheet is open; addSheet and close both call it.
        if (!sheetOpen)
            return;
        sheetOpen = false;
        // A failed sheet is left unfinished; close then skips the book parts and removes the file.
        if (failed())
            return;
        flushRow();
        // A sheet with no cells still gets a complete part.
        if (!partStarted)
            startPart();
        zip.write("</sheetData>");
        if (!sheets.back().filter.empty())
            zip.write("<autoFilter ref=\"" + sheets.back().filter + "\"/>");
        zip.write("<pageMargins left=\"0.7\" right=\"0.7\" top=\"0.75\" bottom=\"0.75\" header=\"0.3\" "
                  "footer=\"0.3\"/></worksheet>");
        // The beginning, now complete, is written over the reserved room at the part's start.
        zip.endPart(sheetBeginning());
    }

    // Sheet i gets sheetId and rId i + 1, and styles gets the rId after the last sheet. These
    // numbers must match the part names chosen in startPart.
    void writeBookParts()
    {
        std::string types = kDeclaration;
        types += "<Types xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\">"
                 "<Default Extension=\"rels\" ContentType=\"application/vnd.openxmlformats-package.relationships+xml\"/>"
                 "<Default Extension=\"xml\" ContentType=\"application/xml\"/>"
                 "<Override PartName=\"/xl/workbook.xml\" "
                 "ContentType=\"application/vnd.openxmlformats-officedocument.spreadsheetml.sheet.main+xml\"/>"
                 "<Override PartName=\"/xl/styles.xml\" "
                 "ContentType=\"application/vnd.openxmlformats-officedocument.spreadsheetml.styles+xml\"/>";
        std::string book = kDeclaration;
        book += "<workbook ";
        book += kNamespaces;
        book += "><bookViews><workbookView/></bookViews><sheets>";
        std::string relations = kDeclaration;
        relations += "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">";
        std::string names;
        for (std::size_t i = 0; i < sheets.size(); ++i) {
            const std::string n = std::to_string(i + 1);
            types += "<Override PartName=\"/xl/worksheets/sheet" + n +
                     ".xml\" ContentType=\"application/vnd.openxmlformats-officedocument.spreadsheetml.worksheet+xml\"/>";
            std::string escapedName;
            appendAttribute(escapedName, sheets[i].name);
            book += "<sheet name=\"" + escapedName + "\" sheetId=\"" + n + "\" r:id=\"rId" + n + "\"/>";
            relations += "<Relationship Id=\"rId" + n +
                         "\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/worksheet\" "
                         "Target=\"worksheets/sheet" + n + ".xml\"/>";
            // A filter also needs the hidden _FilterDatabase name, with a quoted sheet name and
            // absolute references. For sheet cadre and filter A1:AI4 the range is
            // 'cadre'!$A$1:$AI$4, and localSheetId is the zero-based i.
            if (!sheets[i].filter.empty()) {
                std::string quoted;
                // An apostrophe inside a quoted sheet name is written twice.
                for (const char c : sheets[i].name)
                    quoted += c == '\'' ? std::string("''") : std::string(1, c);
                const std::string& f = sheets[i].filter;
                const std::size_t colon = f.find(':');
                auto absolute = [](std::string_view ref) {
                    // Splits a reference at its first digit, so that the column letters and the
                    // row number each get a "$".
                    const std::size_t digits = ref.find_first_of("0123456789");
                    return "$" + std::string(ref.substr(0, digits)) + "$" + std::string(ref.substr(digits));
                };
                std::string range = "'" + quoted + "'!" + absolute(std::string_view(f).substr(0, colon)) + ":" +
                                    absolute(std::string_view(f).substr(colon + 1));
                names += "<definedName name=\"_xlnm._FilterDatabase\" localSheetId=\"" + std::to_string(i) +
                         "\" hidden=\"1\">";
                appendAttribute(names, range);
                names += "</definedName>";
            }
        }
        types += "</Types>";
        book += "</sheets>";
        if (!names.empty())
            book += "<definedNames>" + names + "</definedNames>";
        book += "</workbook>";
        relations += "<Relationship Id=\"rId" + std::to_string(sheets.size() + 1) +
                     "\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/styles\" "
                     "Target=\"styles.xml\"/></Relationships>";

        // The book parts are small and fully known, so they are written without a reserve.
        auto part = [&](const std::string& name, const std::string& content) {
            zip.beginPart(name);
            zip.write(content);
            zip.endPart();
        };
        part("[Content_Types].xml", types);
        part("_rels/.rels", std::string(kDeclaration) +
                                "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
                                "<Relationship Id=\"rId1\" "
                                "Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/officeDocument\" "
                                "Target=\"xl/workbook.xml\"/></Relationships>");
        part("xl/workbook.xml", book);
        part("xl/_rels/workbook.xml.rels", relations);
        part("xl/styles.xml", stylesXml());
    }

    void appendStyle(int style)
    {
        rowXml += " s=\"";
        // Writes at most two digits, which is enough for styles 0 to 12.
        if (style >= 10)
            rowXml += static_cast<char>('0' + style / 10);
        rowXml += static_cast<char>('0' + style % 10);
        rowXml += '"';
    }

    // Opens a text cell up to its text; false when nothing more is to be written.
    bool startText(int r, int column, std::string_view value, int style)
    {
        // An empty unstyled text writes no cell at all. An empty styled one becomes a self-closing
        // cell, so that its style still shows.
        if (value.empty() && style == 0)
            return false;
        if (!startCell(r, column))
            return false;
        if (style)
            appendStyle(style);
        if (value.empty()) {
            rowXml += "/>";
            endCell();
            return false;
        }
        rowXml += needsPreserve(value) ? " t=\"inlineStr\"><is><t xml:space=\"preserve\">" : " t=\"inlineStr\"><is><t>";
        return true;
    }

    void endText()
    {
        rowXml += "</t></is></c>";
        endCell();
    }

    void writeCp1250(int r, int column, std::string_view value)
    {
        // The length is checked before the cell is opened, so a text that is too long leaves no
        // partial cell behind.
        if (value.size() > kMostCharacters) {
            fail(kTooLong);
            return;
        }
        if (!startText(r, column, value, 0))
            return;
        appendEscapedCp1250(rowXml, value);
        endText();
    }

    void writeText(int r, int column, std::string_view value, int style)
    {
        if (!startText(r, column, value, style))
            return;
        const TextCheck check = appendEscaped(rowXml, value);
        // On failure the cell stays unclosed, but failed() stops all later writes and close then
        // removes the file.
        if (check != TextCheck::Fine) {
            fail(check == TextCheck::TooLong ? kTooLong : "un text nu este scris corect (UTF-8)");
            return;
        }
        endText();
    }

    void writeNumber(int r, int column, double value, int style)
    {
        // NaN and infinities fail the workbook instead of writing a value that the spreadsheet
        // could not read.
        if (!std::isfinite(value)) {
            fail("un numar nu poate fi scris (nu are o valoare finita)");
            return;
        }
        if (!startCell(r, column))
            return;
        appendStyle(style);
        rowXml += "><v>";
        char digits[32];
        // Whole values below 1e15 are written through long long, so that 1e14 comes out as
        // 100000000000000 instead of 1e+14.
        const bool whole = std::fabs(value) < 1e15 && value == std::trunc(value);
        const auto done = whole ? std::to_chars(digits, digits + sizeof digits, static_cast<long long>(value))
                                : std::to_chars(digits, digits + sizeof digits, value);
        rowXml.append(digits, done.ptr);
        rowXml += "</v></c>";
        endCell();
    }
};

XlsxBook::XlsxBook(const std::filesystem::path& file) : state_(std::make_unique<State>(file)) {}

XlsxBook::~XlsxBook()
{
    // A workbook dropped without close is abandoned, and its partial file is removed.
    if (!state_->closed)
        abandon();
}

void XlsxBook::addSheet(const std::string& name)
{
    State& s = *state_;
    // Finishing the previous sheet first means its part is complete before the new sheet's part
    // can begin.
    s.endSheet();
    if (s.failed())
        return;
    if (!validSheetName(name)) {
        s.fail("numele de foaie \"" + name + "\" nu poate fi folosit intr-un fisier Excel");
        return;
    }
    // Duplicate names are found with sameSheetName, not with plain equality.
    for (const State::Sheet& other : s.sheets)
        if (sameSheetName(other.name, name)) {
            s.fail("foaia \"" + name + "\" apare de doua ori");
            return;
        }
    s.sheets.push_back({name, {}});
    s.sheetOpen = true;
    s.partStarted = false;
    s.frozen = false;
    // Resets the per-sheet state. rowXml and cells are already empty, because endSheet flushed
    // them.
    s.row = s.lastRow = s.lastColumn = s.previousColumn = -1;
    s.rising = true;
    s.widths.clear();
}

void XlsxBook::header(int row, int column, std::string_view text) { boldText(row, column, text); }

void XlsxBook::text(int row, int column, std::string_view text) { state_->writeText(row, column, text, 0); }

void XlsxBook::textCp1250(int row, int column, std::string_view text) { state_->writeCp1250(row, column, text); }

void XlsxBook::boldText(int row, int column, std::string_view text) { state_->writeText(row, column, text, kBold); }

void XlsxBook::number(int row, int column, double value, int decimals, bool bold)
{
    // decimals is clamped to 0 to 4. For example, 7 decimals without bold becomes style 3 + 4 = 7,
    // format "0.0000".
    state_->writeNumber(row, column, value, (bold ? kBoldNumbers : kNumbers) + std::clamp(decimals, 0, 4));
}

void XlsxBook::date(int row, int column, runtime::Date value)
{
    // Days before 1900 are no dates to a spreadsheet: they stay as text.
    if (value.year < 1900)
        state_->writeText(row, column, dateText(value), 0);
    else
        state_->writeNumber(row, column, static_cast<double>(serialOf(value)), kDate);
}

// Applies to the open sheet and is read only in endSheet, so it may come at any point before the
// next addSheet.
void XlsxBook::freezeTopRow() { state_->frozen = true; }

void XlsxBook::autofilter(int lastRow, int lastColumn)
{
    State& s = *state_;
    if (!s.sheetOpen || s.failed())
        return;
    if (lastRow < 0 || lastRow >= kRows || lastColumn < 0 || lastColumn >= kColumns) {
        s.fail("filtrul foii " + s.sheets.back().name + " trece de marginile unei foi Excel");
        return;
    }
    // The arguments are zero-based. For example, lastRow 3 gives a range that ends on row 4.
    s.sheets.back().filter = "A1:" + s.columns.name(lastColumn) + std::to_string(lastRow + 1);
}

void XlsxBook::columnWidth(int column, double characters)
{
    State& s = *state_;
    if (!s.sheetOpen || s.failed())
        return;
    // The negated range test also rejects NaN.
    if (column < 0 || column >= kColumns || !(characters >= 0 && characters <= 255)) {
        s.fail("latimea unei coloane nu poate fi scrisa");
        return;
    }
    // Setting a width again for the same column replaces the earlier width.
    for (auto& [c, width] : s.widths)
        if (c == column) {
            width = characters;
            return;
        }
    s.widths.emplace_back(column, characters);
}

void XlsxBook::abandon()
{
    State& s = *state_;
    // Calling abandon again, or after a successful close, does nothing.
    if (s.closed)
        return;
    s.closed = true;
    s.zip.abandon();
    std::error_code ec;
    // Only a regular file is removed, and errors are ignored through ec.
    if (std::filesystem::is_regular_file(s.file, ec))
        std::filesystem::remove(s.file, ec);
}

bool XlsxBook::close(std::string& reason)
{
    State& s = *state_;
    // A second close reports an error instead of writing the file again.
    if (s.closed) {
        reason = "fisierul a fost deja inchis";
        return false;
    }
    s.endSheet();
    // The book parts are written only when every sheet ended without failure.
    if (!s.failed())
        s.writeBookParts();
    if (!s.failed() && s.zip.finish()) {
        s.closed = true;
        return true;
    }
    // The workbook's own reason comes before the zip's reason, because it is usually the cause.
    reason = !s.reason.empty() ? s.reason : s.zip.reason();
    abandon();
    return false;
}

}  // namespace exchange
