// The column headers of the register workbooks: the captions the staff window
// and the subjects window show for the fields (the field name where a field
// has no caption of its own).
#pragma once

#include <string>
#include <string_view>

namespace exchange {

// The header of `field` (upper case) of `table` ("cadre" or "discipline").
std::string workbookHeader(std::string_view table, std::string_view field);

}  // namespace exchange
