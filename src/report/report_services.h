// What a report run reaches beyond its definition file: the work areas, the
// program-wide variables and the print surface, handed down by the program's entry.
#pragma once

#include "runtime/print_surface.h"
#include "runtime/program_state.h"
#include "store/workspace.h"

namespace report {

struct ReportServices {
    store::Workspace& ws;
    const runtime::ProgramState& state;
    runtime::PrintSurface& surface;
};

}  // namespace report
