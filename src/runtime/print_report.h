// How a window prints a report definition: the program's entry hands each
// window EXTREPORT bound to its print surface, and the window calls it with
// the definition's name (<name>.rpt in the working folder) over its work
// areas as they stand.
#pragma once

#include <functional>
#include <string>

namespace runtime {

using PrintReport = std::function<void(const std::string& definition)>;

}  // namespace runtime
