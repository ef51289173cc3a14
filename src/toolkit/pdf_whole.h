// Whether a PDF file that was just written is whole: a disk that ran out of
// room while it was written cuts it short without the writer noticing.
#pragma once

#include <filesystem>

namespace toolkit::detail {

// True when the file ends with its trailer ("startxref", the offset, "%%EOF")
// and that offset, inside the file, starts its cross-reference table.
bool wholePdf(const std::filesystem::path& file);

}  // namespace toolkit::detail
