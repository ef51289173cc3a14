// The version message of the menu item "Versiunea".
#pragma once

#include <string>

#include "shell/maker_contact.h"

namespace shell {

inline constexpr const char* kAboutTitle = "Informatii";

// Seven lines joined by carriage return and line feed: the program and its
// version, an empty line, the maker indented by eight spaces, the maker's
// telephone and e-mail, and whom the program serves.
std::string aboutText(const MakerContact& maker);

}  // namespace shell
