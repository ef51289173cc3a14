// Text helpers on stored single-byte text, shared by every layer.
#pragma once

#include <string>
#include <string_view>

namespace runtime {

// Without leading and trailing blanks.
std::string_view trimmed(std::string_view s);
// Without trailing blanks (a stored C value's padding).
std::string_view trimmedRight(std::string_view s);
// Without leading blanks.
std::string_view trimmedLeft(std::string_view s);
// Without leading and trailing blanks and tabs (lines of source files).
std::string_view trimmedWhitespace(std::string_view s);
// a-z turned into A-Z; every other byte as it is.
char upperCase(char c);
std::string upperCase(std::string_view s);
// A-Z turned into a-z; every other byte as it is.
char lowerCase(char c);
std::string lowerCase(std::string_view s);
// Letters of Windows-1250 text in capitals: a-z and the accented small
// letters (ă â î ş ţ, á ö č ...); ß, which has no capital, and every other
// byte as it is. For text typed by the user; names of fields, tables and
// files keep upperCase.
char upperCaseLetter(char c);
std::string upperCaseLetters(std::string_view s);
// The reverse: capitals of Windows-1250 text in small letters.
char lowerCaseLetter(char c);
// Equal once a-z are turned into A-Z (names of fields and tables).
bool sameIgnoringCase(std::string_view a, std::string_view b);

}  // namespace runtime
