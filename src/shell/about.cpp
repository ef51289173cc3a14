/*
 * Builds the version message from seven fixed lines, three of them filled from the maker contact,
 * and joins them with CR LF.
 */
#include "shell/about.h"

#include <array>

#ifndef TARVELIS_VERSION
#define TARVELIS_VERSION "1.0"
#endif

namespace shell {

std::string aboutText(const MakerContact& maker)
{
    const std::array<std::string, 7> lines = {
        std::string("Tarvelis, versiunea ") + TARVELIS_VERSION,
        "",
        "        Realizat de " + maker.name,
        "Telefon: " + maker.telephone,
        "E-mail: " + maker.email,
        "Evidenta cadrelor didactice pentru",
        "Inspectoratul Scolar al Judetului Valdora",
    };
    std::string text;
    for (std::size_t i = 0; i < lines.size(); ++i)
        text += (i == 0 ? "" : "\r\n") + lines[i];
    return text;
}

}  // namespace shell
