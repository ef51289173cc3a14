/*
 * Helpers over the record store for combos and browses. RecordVisit depends on the order its
 * members are built and destroyed: the area is made current first, then its record is saved. The
 * record is restored while that area is still current, and only then is the previous area
 * restored.
 */
#include "toolkit/records.h"

#include "toolkit/entries.h"
#include "toolkit/qtext.h"
#include "toolkit/settings.h"

namespace toolkit::detail {

store::Workspace& workspaceOf(const WindowEntry& window)
{
    // A window's own workspace comes first, then the current one, then the default store.
    if (window.def.workspace) return *window.def.workspace;
    store::Workspace* ws = CurrentWorkspace();
    return ws ? *ws : store::workspace();
}

bool areaOpen(const store::Workspace& ws, const std::string& alias)
{
    // An empty alias never counts as open. An area number of 0 means the alias is not open.
    return !alias.empty() && ws.areaOf(alias) != 0;
}

RecordVisit::RecordVisit(store::Workspace& ws, const std::string& alias)
    : scope_(ws, alias), ws_(ws), saved_(ws.RECNO())
{
}

RecordVisit::~RecordVisit()
{
    // This runs before scope_ is destroyed, so the jump happens in the alias's area and not in the
    // area restored afterwards.
    ws_.DBGOTO(saved_);
}

QString cellText(const runtime::Value& value, const store::Field& field, const store::Workspace& ws)
{
    switch (field.type) {
    case 'N': return toQt(runtime::formatDecimal(runtime::numberOf(value), field.decimals));
    case 'L': return runtime::boolOf(value) ? "T" : "F";
    // Dates follow the workspace's date format.
    case 'D': return toQt(ws.DTOC(runtime::dateOf(value)));
    default: {
        std::string text = runtime::textOf(value);
        while (!text.empty() && text.back() == ' ') text.pop_back();
        return toQt(text);
    }
    }
}

}  // namespace toolkit::detail
