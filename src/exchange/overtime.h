// The hours above the norm of every teacher, as the list of teachers and hours
// and the inspectorate file set bring them up to date before they use them.
#pragma once

#include "store/workspace.h"

namespace exchange {

// TOTALORE - NROREN to two decimals, or 0 when that is negative.
double hoursAboveNorm(double totalHours, double normHours);

// Stores hoursAboveNorm into NROREPN of every live record of the current area
// (cadre), from the first in its order; the area is left at its end.
void recomputeOvertime(store::Workspace& ws);

}  // namespace exchange
