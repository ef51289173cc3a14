// Finds the Alt letters a window gives to more than one command: the letters
// of its buttons, tool buttons, check boxes and menu titles count together,
// the items of each of its menus among themselves.
#pragma once

#include <map>
#include <string>
#include <vector>

class QWidget;

namespace windowtest {

// The letter after a single "&" of a caption, in capitals; 0 when none.
char16_t altLetter(const std::string& caption);

// Every caption of the window that has a letter, as shown with its "&"
// ("St&ergere"), by letter: buttons, tool buttons, check boxes and menu
// titles under the window's key, each menu's items under the menu's title.
std::map<std::string, std::map<char16_t, std::vector<std::string>>> lettersOf(const QWidget* top);

// One line per letter given to two captions of one window or one menu.
std::vector<std::string> sharedLetters(const QWidget* top);

// Adds a test failure for each line `sharedLetters` finds, under the window's name.
void expectLettersOfTheirOwn(const QWidget* top, const std::string& window);

}  // namespace windowtest
