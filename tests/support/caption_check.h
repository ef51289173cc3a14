// Finds the texts a window shows cut: a label, button, check box, frame title
// or list column heading whose text does not fit its widget at the widget's
// font, a drop-down list's item that does not fit it closed or open, and a
// label whose text runs into a neighbouring control.
#pragma once

#include <string>
#include <vector>

class QWidget;

namespace windowtest {

// One line per text shown cut, naming the widget (its object name, or its
// text) and what it needs beside what it has; empty when every text is whole.
// Only widgets shown now are looked at; controls laid out by Qt itself (tool
// bars, status bar, tab bars) size themselves and are skipped.
std::vector<std::string> cutTexts(const QWidget* top);

// Adds a test failure for each text `cutTexts` finds, under the window's name.
void expectEveryTextWhole(const QWidget* top, const std::string& window);

}  // namespace windowtest
