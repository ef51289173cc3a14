/*
 * Opens cadre only when its file exists and the area opens. It marks deleted every undeleted blank
 * record, packs only if one was marked, then closes the area.
 */
#include "staff/blank_teachers.h"

#include <filesystem>

namespace staff {

void removeBlankTeachers(store::Workspace& ws)
{
    std::error_code error;
    if (!std::filesystem::exists("cadre.dbf", error) || !ws.DBUSEAREA(false, "cadre"))
        return;
    bool found = false;
    ws.DBEVAL(
        [&] {
            ws.DBDELETE();
            found = true;
        },
        [&] { return !ws.DELETED() && ws.recordBlank(); });
    if (found)
        ws.DBPACK();
    ws.DBCLOSEAREA();
}

}  // namespace staff
