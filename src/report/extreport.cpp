/*
 * Turns a report definition file into ReportValues and hands them to EASYREPORT. readDefinition
 * loads <name>.rpt whole and splits it into lines; readDefinitionText looks up each REPORT
 * keyword, evaluates the entries that are expressions against the services' workspace and state,
 * and checks their types. A wrong type goes through fail(), which throws Abandoned if the handler
 * returns, while a missing file, fields or widths show an information box and yield no values.
 * EXTREPORT runs both steps inside an operation frame and ends quietly on Abandoned.
 */
#include "report/extreport.h"

#include "report/easyreport.h"
#include "report/expression.h"
#include "report/failures.h"
#include "report/paper_size.h"
#include "runtime/failure.h"
#include "runtime/text.h"

#include <filesystem>
#include <fstream>
#include <iterator>

namespace report {

namespace {

// Title of every information box shown from here.
const std::string kInformation = "Information";

// Builds a fresh Env over the services' workspace and state, and parses the text again on each
// call.
Item evaluated(const std::string& text, ReportServices& services)
{
    Env env{services.ws, services.state};
    return evaluate(text, env);
}

// An entry that must give a list: its elements.
Array evaluatedArray(const std::string& text, const char* keyword, ReportServices& services)
{
    // A non-array result, such as "x" for FIELDS, raises an ARG failure named after the keyword.
    Item item = evaluated(text, services);
    if (!item.isArray())
        fail(runtime::gen::ARG, 1099, keyword);
    return item.array();
}

double numberAt(const Array& list, std::size_t i, const char* keyword)
{
    // An index past the end fails just as a wrong type does, so an IMAGE box needs all five
    // elements.
    if (i >= list.size() || !list[i].isNumber())
        fail(runtime::gen::ARG, 1099, keyword);
    return list[i].value();
}

}  // namespace

// Entries are read in a fixed order and the first bad one stops the run through fail(); only empty
// FIELDS or WIDTHS end it with a message and no values.
std::optional<ReportValues> readDefinitionText(const DefinitionText& def, ReportServices& services)
{
    ReportValues v;

    const std::string title = def.leadato("REPORT", "TITLE", "");
    if (!title.empty()) {
        const Item t = evaluated(title, services);
        if (!t.isText())
            fail(runtime::gen::ARG, 1099, "TITLE");
        v.title = t.text();
    }

    v.upperHeaders = evaluatedArray(def.leadatoh("{}", 1), "HEADERS", services);
    v.lowerHeaders = evaluatedArray(def.leadatoh("{}", 2), "HEADERS", services);

    const std::string fields = def.leadato("REPORT", "FIELDS", "{}");
    // An empty FIELDS text shows an information box and returns no values; every column evaluated
    // from it must be text.
    if (fields.empty()) {
        services.surface.messageBox(runtime::MessageKind::Info, "Fields not defined", kInformation);
        return std::nullopt;
    }
    v.fields = evaluatedArray(fields, "FIELDS", services);
    for (const Item& column : v.fields)
        if (!column.isText())
            fail(runtime::gen::ARG, 1099, "FIELDS");

    const std::string widths = def.leadato("REPORT", "WIDTHS", "{}");
    if (widths.empty()) {
        services.surface.messageBox(runtime::MessageKind::Info, "Widths not defined", kInformation);
        return std::nullopt;
    }
    // Width elements are not type-checked here.
    v.widths = evaluatedArray(widths, "WIDTHS", services);

    // TOTALS and NFORMATS are evaluated only when present; otherwise the ReportValues defaults
    // remain.
    if (const std::string totals = def.leadato("REPORT", "TOTALS", ""); !totals.empty())
        v.totals = evaluatedArray(totals, "TOTALS", services);
    if (const std::string pictures = def.leadato("REPORT", "NFORMATS", ""); !pictures.empty())
        v.numberPictures = evaluatedArray(pictures, "NFORMATS", services);

    // A definition without LPP prints 58 lines per page, the layout's own
    // default, rather than one detail line per page.
    if (const std::string lpp = def.leadato("REPORT", "LPP", ""); !lpp.empty())
        v.linesPerPage = leadingNumber(lpp);
    // CPL defaults to empty text and LMARGIN to "0", both turned into numbers by leadingNumber.
    v.charsPerLine = leadingNumber(def.leadato("REPORT", "CPL", ""));
    v.leftMargin = leadingNumber(def.leadato("REPORT", "LMARGIN", "0"));

    // PAPERSIZE defaults to the letter name; an empty value, like DMPAPER_USER, leaves paperCode
    // as it is.
    const std::string paper = def.leadato("REPORT", "PAPERSIZE", "DMPAPER_LETTER");
    // DMPAPER_USER (a size of the user's own) leaves the printer's paper as it is.
    if (!paper.empty() && paper != "DMPAPER_USER")
        v.paperCode = paperCode(paper);

    v.workArea = def.leadato("REPORT", "WORKAREA", "");

    v.dosMode = def.leadatologic("REPORT", "DOSMODE", false);
    v.preview = def.leadatologic("REPORT", "PREVIEW", false);
    v.selectPrinter = def.leadatologic("REPORT", "SELECT", false);
    v.imageEveryPage = def.leadatologic("REPORT", "MULTIPLE", false);
    def.leadatologic("REPORT", "NOFIXED", false);  // read, no effect on the output

    // The image and its corners come first from the image line; an IMAGE entry that evaluates to
    // {file, row1, col1, row2, col2}, such as {"logo.bmp", 1, 1, 5, 20}, replaces all five.
    v.imageFile = clean(def.leaimage(""));
    v.imageRow1 = leadingNumber(def.learowi(1));
    v.imageCol1 = leadingNumber(def.leacoli(1));
    v.imageRow2 = leadingNumber(def.learowi(2));
    v.imageCol2 = leadingNumber(def.leacoli(2));
    if (const std::string image = def.leadato("DEFINE REPORT", "IMAGE", ""); !image.empty()) {
        const Array box = evaluatedArray(image, "IMAGE", services);
        if (box.empty() || !box[0].isText())
            fail(runtime::gen::ARG, 1099, "IMAGE");
        v.imageFile = box[0].text();
        v.imageRow1 = numberAt(box, 1, "IMAGE");
        v.imageCol1 = numberAt(box, 2, "IMAGE");
        v.imageRow2 = numberAt(box, 3, "IMAGE");
        v.imageCol2 = numberAt(box, 4, "IMAGE");
    }

    // GROUPED BY is kept as raw text, not evaluated here.
    v.groupBy = def.leadato("REPORT", "GROUPED BY", "");
    v.groupLabel = clean(def.leadato("REPORT", "HEADRGRP", ""));
    v.landscape = def.leadatologic("REPORT", "LANDSCAPE", false);

    v.wrapText = def.leadatologic("REPORT", "WRAPTEXT", false);
    // NORECORDS must evaluate to text.
    if (const std::string empty = def.leadato("REPORT", "NORECORDS", ""); !empty.empty()) {
        const Item text = evaluated(empty, services);
        if (!text.isText())
            fail(runtime::gen::ARG, 1099, "NORECORDS");
        v.noRecords = text.text();
    }
    if (const std::string relation = def.leadato("REPORT", "RELATION", ""); !relation.empty()) {
        // The last " INTO " is found in an upper-cased copy and its position cuts the original, so
        // case in the key and target is kept: "custno into Orders" gives key "custno" and target
        // "Orders". A missing INTO or an empty side fails with SYNTAX.
        const std::string upper = runtime::upperCase(relation);
        const auto into = upper.rfind(" INTO ");
        if (into != std::string::npos) {
            v.relationKey = std::string(runtime::trimmed(std::string_view(relation).substr(0, into)));
            v.relationInto = std::string(runtime::trimmed(std::string_view(relation).substr(into + 6)));
        }
        if (v.relationKey.empty() || v.relationInto.empty())
            fail(runtime::gen::SYNTAX, 1449, "RELATION " + relation);
    }
    return v;
}

std::optional<ReportValues> readDefinition(const std::string& name, ReportServices& services)
{
    // The file is <name>.rpt relative to the current directory; the error_code overload keeps a
    // bad path from throwing, and anything that is not a regular file gets the not-found box.
    const std::filesystem::path file = name + ".rpt";
    std::error_code ec;
    if (!std::filesystem::is_regular_file(file, ec)) {
        services.surface.messageBox(runtime::MessageKind::Info, "(" + name + ".rpt)  File not found", kInformation);
        return std::nullopt;
    }
    // Read whole in binary so line endings reach splitDefinition unchanged.
    std::ifstream in(file, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    return readDefinitionText(DefinitionText(splitDefinition(bytes)), services);
}

void EXTREPORT(const std::string& name, ReportServices& services)
{
    // Only Abandoned is caught; any other exception leaves EXTREPORT.
    runtime::OperationFrame frame("EXTREPORT");
    try {
        if (const auto values = readDefinition(name, services))
            EASYREPORT(*values, services);
    } catch (const Abandoned&) {
        // The failure has reached the handler, which chose to go on: the report stops here.
    }
}

}  // namespace report
