/*
 * Writes the title on one line, then the text, and flushes through std::endl.
 */
#include "shell/error_box.h"

#include <iostream>

namespace shell {

void StandardErrorBox::show(const std::string& text, const std::string& title)
{
    std::cerr << title << "\n" << text << std::endl;
}

}  // namespace shell
