// The Romanian alphabetical order of Windows-1250 text:
//   A a Ă ă Â â B b C c ... I i Î î J j ... S s Ş ş T t Ţ ţ U u ... Z z
// each capital beside its small letter, an accented letter of another
// language (Á, Ö, Č, ...) right after its plain letter, and the blank, the
// digits and the signs before every letter.
#pragma once

#include <string>
#include <string_view>

namespace runtime {

// The place of a byte in that order. Every byte has its own place, so two
// texts have equal keys only when they are equal, and a key's leading part is
// the key of the text's leading part.
unsigned char alphabeticalWeight(unsigned char byte);

// The key of a text: one weight per byte; keys compared byte by byte
// (memcmp) compare their texts in alphabetical order.
void alphabeticalKey(std::string_view text, char* out);
std::string alphabeticalKey(std::string_view text);

}  // namespace runtime
