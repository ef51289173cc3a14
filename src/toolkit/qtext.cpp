/*
 * Converts text one unit at a time between Windows-1250 bytes and Qt's UTF-16 through the
 * runtime's code-page tables. It also builds QFonts and case-folds names.
 */
#include "toolkit/qtext.h"

#include <algorithm>

#include "runtime/cp1250.h"
#include "toolkit/style.h"
#include "runtime/text.h"

namespace toolkit::detail {

QString toQt(const std::string& cp1250)
{
    QString out;
    out.reserve(static_cast<qsizetype>(cp1250.size()));
    // Each byte becomes exactly one UTF-16 unit, so the QString is as long as the input.
    for (char c : cp1250) out += QChar(static_cast<char16_t>(runtime::codePointFromCp1250(static_cast<unsigned char>(c))));
    return out;
}

std::string fromQt(const QString& text)
{
    std::string out;
    out.reserve(static_cast<std::size_t>(text.size()));
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar ch = text.at(i);
        // A surrogate pair becomes one '?', so the result has one byte per character, not per
        // UTF-16 unit.
        if (ch.isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate()) {
            ++i;  // outside the basic plane: 1250 has none of these
            out += '?';
        } else {
            out += runtime::cp1250FromCodePoint(ch.unicode());
        }
    }
    return out;
}

QFont qtFont(const Font& font)
{
    QFont f(toQt(font.name));
    // Size is taken in points.
    f.setPointSize(font.size);
    f.setBold(font.bold);
    return f;
}

std::string foldName(const std::string& name)
{
    return runtime::lowerCase(name);
}

}  // namespace toolkit::detail
