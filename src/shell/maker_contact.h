// Who made the program and how to reach them, as the About box shows it.
#pragma once

#include <string>

namespace shell {

struct MakerContact {
    std::string name;
    std::string telephone;
    std::string email;
};

// The values built in (compile definitions TARVELIS_MAKER_NAME,
// TARVELIS_MAKER_TELEPHONE, TARVELIS_MAKER_EMAIL), each replaced by the
// environment variable of the same name when that is set and not empty.
MakerContact makerContact();

}  // namespace shell
