// Text between our Windows-1250 strings and Qt's strings (internal).
#pragma once

#include <QFont>
#include <QString>
#include <string>

namespace toolkit {
struct Font;
}

namespace toolkit::detail {

QString toQt(const std::string& cp1250);
std::string fromQt(const QString& text);

QFont qtFont(const Font& font);

// Lower-case form of a window or control name, for matching without regard to case.
std::string foldName(const std::string& name);

}  // namespace toolkit::detail
