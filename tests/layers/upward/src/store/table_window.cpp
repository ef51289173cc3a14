// A store file that reaches up into the toolkit: the layer check must refuse it.
#include "store/table.h"
#include "runtime/text.h"
#include "toolkit/window.h"
#include <QString>
