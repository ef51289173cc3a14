// The report engine and the toolkit stand side by side: neither includes the other.
#include "report/tprint.h"
#include "toolkit/print_surface_qt.h"
