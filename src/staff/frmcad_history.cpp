// The staff window's Istoric: the selected teacher's history in its own window.
#include "staff/frmcad.h"
#include "staff/frmistoric.h"

#include "runtime/failure.h"
#include "runtime/text.h"

namespace staff {

void Frmcad::ISTORIC()
{
    runtime::OperationFrame frame("ISTORIC");
    // With no teacher selected there is no history to show.
    if (control("brnume").Value().number() == 0) return;
    BROWSECHANGE();
    Frmistoric frmIstoric(ws_, std::string(runtime::trimmed(state_.VCNP.value_or(""))), state_.VCODSC.value_or(0),
                          state_.VNUME.value_or(""), print_);
    frmIstoric.ISTORIC();
    ws_.DBSELECTAREA("cadre");
}

}  // namespace staff
