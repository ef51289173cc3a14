/*
 * Checks the code against today's date. A valid code passes without a question; otherwise the box
 * shows the trimmed code and the checker's reason, and the user's answer decides.
 */
#include "staff/cnp_question.h"

#include "runtime/clock.h"
#include "runtime/cnp.h"
#include "runtime/text.h"
#include "toolkit/dialogs.h"

namespace staff {

bool keepPersonalCode(const std::string& code)
{
    const runtime::CnpCheck check = runtime::checkCnp(code, runtime::Clock::today());
    if (check.valid) return true;
    const std::string question = "Codul numeric personal " + std::string(runtime::trimmed(code)) +
                                 " nu este valid (" + check.why + "). Salvati totusi?";
    return toolkit::MsgNoYes(question, "Atentie");
}

}  // namespace staff
