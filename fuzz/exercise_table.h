// Puts a table file made of arbitrary bytes through every kind of use the
// program makes of a table. Shared by the fuzz target and the regression tests.
#pragma once

#include <string_view>

namespace storefuzz {

// Works in the current folder (files "in.dbf", "dst.dbf" and "k.ntx" are
// replaced). Failures go to the installed handler, which should answer Default.
void exerciseTable(std::string_view bytes);

}  // namespace storefuzz
