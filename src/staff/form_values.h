// Conversions between field values and control values of the staff form.
#pragma once

#include <string>
#include <string_view>

#include "runtime/value.h"
#include "toolkit/datum.h"

namespace staff {

// Blanks removed at both ends.
std::string trimBlanks(std::string_view text);

// The value of a drop-down list over a text field as the field takes it: a
// list without a choice (its table is empty) gives blank text.
runtime::Value choiceText(const toolkit::Datum& value);

}  // namespace staff
