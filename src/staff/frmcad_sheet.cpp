// The record sheet of the selected teacher (TIP): 26 lines from the cadre
// record, written into the scratch table tempca one line per record and
// printed with the report definition "reptmpca".
#include <algorithm>

#include "runtime/failure.h"
#include "runtime/text.h"
#include "runtime/value.h"
#include "staff/frmcad.h"

namespace staff {

namespace {

enum class Line { Text, Number, Year, Separator, AboveNorm };

struct SheetLine {
    Line kind;
    const char* field;
};

// Line k of the sheet is kSheet[k - 1].
const SheetLine kSheet[26] = {
    {Line::Text, "POSTUL"},     {Line::Text, "ALTERNATIV"}, {Line::Text, "CULTE"},      {Line::Text, "NUME"},
    {Line::Text, "CNP"},        {Line::Text, "NATIONALIT"}, {Line::Text, "LOCULNAST"},  {Line::Text, "NIVELSTUD"},
    {Line::Text, "MODINCAD"},   {Line::Text, "NRINCADR"},   {Line::Number, "VECHIME"},  {Line::Text, "GRADDID"},
    {Line::Year, "ANGRAD"},   {Line::Text, "SPECCURS"},   {Line::Year, "ANCURS"},   {Line::Text, "CALIFICATI"},
    {Line::Text, "LIMBISTR"},   {Line::Text, "ADRESA"},     {Line::Text, "TELEFON"},    {Line::Text, "LOCSOT"},
    {Line::Number, "NRCOPII"},  {Line::Separator, nullptr}, {Line::Number, "NROREN"},   {Line::Number, "TOTALORE"},
    {Line::AboveNorm, nullptr}, {Line::Text, "OBS"},
};

const char* const kSeparator = "------------------------------------------";

// Decimals of a field of the current area; 0 when it is missing (reading it raises).
int decimalsOf(store::Workspace& ws, const char* field)
{
    const int pos = ws.FIELDPOS(field);
    return pos ? ws.fields()[static_cast<std::size_t>(pos - 1)].decimals : 0;
}

// A number as the sheet's reader writes it: a comma before the decimals and a
// point between thousands (2.504,00).
std::string romanianNumber(double value, int decimals)
{
    const std::string plain = runtime::formatDecimal(value, decimals);
    const auto point = plain.find('.');
    std::string whole = plain.substr(0, point);
    const std::size_t digitsFrom = !whole.empty() && whole.front() == '-' ? 1 : 0;
    for (std::size_t at = whole.size(); at > digitsFrom + 3; at -= 3)
        whole.insert(at - 3, 1, '.');
    return point == std::string::npos ? whole : whole + ',' + plain.substr(point + 1);
}

// Makes cadre current again and removes VSCOALA however TIP ends.
class SheetRun {
public:
    SheetRun(store::Workspace& ws, runtime::ProgramState& state) : ws_(ws), state_(state) {}
    ~SheetRun()
    {
        state_.VSCOALA.reset();
        ws_.DBSELECTAREA("cadre");
    }
    SheetRun(const SheetRun&) = delete;
    SheetRun& operator=(const SheetRun&) = delete;

private:
    store::Workspace& ws_;
    runtime::ProgramState& state_;
};

}  // namespace

void Frmcad::TIP()
{
    runtime::OperationFrame frame("TIP");
    SheetRun run(ws_, state_);
    state_.VSCOALA = control("CboRetea").DisplayValue();

    ws_.DBSELECTAREA("cadre");
    // The norm and the total as their lines show them, for the hours above the norm.
    double shown[std::size(kSheet)] = {};
    int shownDecimals[std::size(kSheet)] = {};
    for (std::size_t k = 0; k < std::size(kSheet); ++k) {
        const SheetLine& line = kSheet[k];
        switch (line.kind) {
        case Line::Text:
            A[k] = std::string(runtime::trimmed(runtime::textOf(ws_.FIELDGET(line.field))));
            break;
        case Line::Number:
            shownDecimals[k] = decimalsOf(ws_, line.field);
            shown[k] = runtime::parseNumber(
                runtime::formatDecimal(runtime::numberOf(ws_.FIELDGET(line.field)), shownDecimals[k]));
            A[k] = romanianNumber(shown[k], shownDecimals[k]);
            break;
        case Line::Year: {
            // A year not given (0) is left blank, not printed as 0.
            const double year = runtime::numberOf(ws_.FIELDGET(line.field));
            A[k] = year == 0 ? std::string{} : runtime::formatDecimal(year, decimalsOf(ws_, line.field));
            break;
        }
        case Line::Separator:
            A[k] = kSeparator;
            break;
        case Line::AboveNorm: {
            // Total minus norm as the two lines above read, 0 below the norm:
            // the same rule as the hours above the norm of the teachers' list.
            const int decimals = std::max(shownDecimals[22], shownDecimals[23]);
            const double above = shown[23] - shown[22];
            A[k] = romanianNumber(above < 0 ? 0 : above, decimals);
            break;
        }
        }
    }

    if (!ws_.DBUSEAREA(true, "tempca")) return;
    // Lines past the last record of tempca are dropped.
    for (const std::optional<std::string>& place : A) {
        if (place) ws_.FIELDPUT("F2", *place);
        ws_.DBSKIP(1);
    }
    ws_.DBGOTOP();
    if (print_) print_("reptmpca");
    ws_.DBSELECTAREA("tempca");
    ws_.DBCLOSEAREA();
}

}  // namespace staff
