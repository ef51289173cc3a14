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

Datum datumOf(const store::Value& value, const store::Workspace& ws)
{
    if (store::isText(value)) return Datum(store::textOf(value));
    if (store::isNumber(value)) return Datum(store::numberOf(value));
    if (store::isBool(value)) return Datum(store::boolOf(value));
    if (store::isDate(value)) return Datum(ws.DTOC(store::dateOf(value)));
    return Datum();
}

QString cellText(const store::Value& value, const store::Field& field, const store::Workspace& ws)
{
    switch (field.type) {
    case 'N': return toQt(store::formatDecimal(store::numberOf(value), field.decimals));
    case 'L': return store::boolOf(value) ? "T" : "F";
    case 'D': return toQt(ws.DTOC(store::dateOf(value)));
    default: {
        std::string text = store::textOf(value);
        while (!text.empty() && text.back() == ' ') text.pop_back();
        return toQt(text);
    }
    }
}

}  // namespace toolkit::detail
