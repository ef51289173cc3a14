/*
 * Checks a PDF file's tail. It reads at most the last 1024 bytes and requires them to end with
 * %%EOF after any trailing spaces and line breaks. It then parses the number after the last
 * startxref and checks that the four bytes at that offset read 'xref'.
 */
#include "toolkit/pdf_whole.h"

#include <algorithm>
#include <charconv>
#include <fstream>
#include <string>

namespace toolkit::detail {

bool wholePdf(const std::filesystem::path& file)
{
    std::ifstream in(file, std::ios::binary | std::ios::ate);
    if (!in) return false;
    const std::streamoff size = in.tellg();
    const std::streamoff tailSize = std::min<std::streamoff>(size, 1024);
    std::string tail(static_cast<std::size_t>(tailSize), '\0');
    in.seekg(size - tailSize);
    if (!in.read(tail.data(), tailSize)) return false;
    // When the tail is all blanks, find_last_not_of gives npos, and npos + 1 wraps to 0, erasing
    // the whole tail.
    tail.erase(tail.find_last_not_of(" \r\n") + 1);
    if (!tail.ends_with("%%EOF")) return false;
    const auto keyword = tail.rfind("startxref");
    if (keyword == std::string::npos) return false;
    // Skips the nine letters of 'startxref'.
    std::size_t at = keyword + 9;
    while (at < tail.size() && (tail[at] == '\r' || tail[at] == '\n' || tail[at] == ' ')) ++at;
    long long offset = -1;
    const auto [end, error] = std::from_chars(tail.data() + at, tail.data() + tail.size(), offset);
    // offset + 4 > size rejects a table that would start too close to the end for its four-letter
    // keyword to fit.
    if (error != std::errc() || end == tail.data() + at || offset < 0 || offset + 4 > size) return false;
    std::string xref(4, '\0');
    in.seekg(offset);
    return in.read(xref.data(), 4) && xref == "xref";
}

}  // namespace toolkit::detail
