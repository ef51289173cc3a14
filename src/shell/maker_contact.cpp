/*
 * Supplies the maker's name, telephone and e-mail, each from an environment variable or, when that
 * is unset or empty, from a build-time default.
 */
#include "shell/maker_contact.h"

#include <cstdlib>

#ifndef TARVELIS_MAKER_NAME
#define TARVELIS_MAKER_NAME "Echipa Tarvelis"
#endif
#ifndef TARVELIS_MAKER_TELEPHONE
#define TARVELIS_MAKER_TELEPHONE "0000 000 000"
#endif
#ifndef TARVELIS_MAKER_EMAIL
#define TARVELIS_MAKER_EMAIL "tarvelis@example.org"
#endif

namespace shell {
namespace {

std::string fromEnvironment(const char* variable, const char* builtIn)
{
    const char* value = std::getenv(variable);
    // An empty variable counts as unset, so it cannot blank a line of the about text.
    return value != nullptr && *value != '\0' ? std::string(value) : std::string(builtIn);
}

}  // namespace

MakerContact makerContact()
{
    return {fromEnvironment("TARVELIS_MAKER_NAME", TARVELIS_MAKER_NAME),
            fromEnvironment("TARVELIS_MAKER_TELEPHONE", TARVELIS_MAKER_TELEPHONE),
            fromEnvironment("TARVELIS_MAKER_EMAIL", TARVELIS_MAKER_EMAIL)};
}

}  // namespace shell
