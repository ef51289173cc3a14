// Browse mode and edit mode of Frmcad: which controls answer in each.
#include "staff/frmcad.h"

#include "runtime/failure.h"
#include "toolkit/settings.h"

namespace staff {

void Frmcad::setMode(bool editing)
{
    editMode_ = editing;
    toolkit::SetCloseAllowed(!editing);
    enable({"Tolb"}, !editing);
    enable({"BtSave", "BtCancel"}, editing);
    enable({"BtDis"}, !editing);
    enable({"brnume"}, !editing);
    form_.switchMode(window_, editing);
}

void Frmcad::ACTIVARE()
{
    runtime::OperationFrame frame("ACTIVARE");
    setMode(true);
    // Typing starts in the first control of the form (the focused list was
    // just disabled).
    control("Pfrcad").SetValue(1);
    control("CboRetea").SetFocus();
}

void Frmcad::DEACTIVARE()
{
    runtime::OperationFrame frame("DEACTIVARE");
    setMode(false);
}

}  // namespace staff
