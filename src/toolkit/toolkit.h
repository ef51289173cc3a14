// The windowing layer as the windows use it.
#pragma once

#include "toolkit/control.h"
#include "toolkit/control_defs.h"
#include "toolkit/datum.h"
#include "toolkit/dialogs.h"
#include "toolkit/misuse.h"
#include "toolkit/settings.h"
#include "toolkit/style.h"
#include "toolkit/form.h"
#include "toolkit/stored_value.h"
#include "toolkit/window.h"
#include "toolkit/window_class.h"
