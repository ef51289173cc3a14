#include "toolkit/records.h"

#include "toolkit/qtext.h"
#include "toolkit/settings.h"

namespace toolkit::detail {

store::Workspace& workspaceInUse()
{
    store::Workspace* ws = CurrentWorkspace();
    return ws ? *ws : store::workspace();
}

bool areaOpen(const std::string& alias)
{
    return !alias.empty() && workspaceInUse().areaOf(alias) != 0;
}

RecordVisit::RecordVisit(store::Workspace& ws, const std::string& alias)
    : scope_(ws, alias), ws_(ws), saved_(ws.RECNO())
{
}

RecordVisit::~RecordVisit()
{
    ws_.DBGOTO(saved_);
}

Datum datumOf(const runtime::Value& value, const store::Workspace& ws)
{
    if (runtime::isText(value)) return Datum(runtime::textOf(value));
    if (runtime::isNumber(value)) return Datum(runtime::numberOf(value));
    if (runtime::isBool(value)) return Datum(runtime::boolOf(value));
    if (runtime::isDate(value)) return Datum(ws.DTOC(runtime::dateOf(value)));
    return Datum();
}

QString cellText(const runtime::Value& value, const store::Field& field, const store::Workspace& ws)
{
    switch (field.type) {
    case 'N': return toQt(runtime::formatDecimal(runtime::numberOf(value), field.decimals));
    case 'L': return runtime::boolOf(value) ? "T" : "F";
    case 'D': return toQt(ws.DTOC(runtime::dateOf(value)));
    default: {
        std::string text = runtime::textOf(value);
        while (!text.empty() && text.back() == ' ') text.pop_back();
        return toQt(text);
    }
    }
}

}  // namespace toolkit::detail
