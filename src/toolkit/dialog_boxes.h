// The message and input boxes the real prompter shows, built apart from
// showing them so that their titles and buttons can be looked at (internal).
#pragma once

#include <memory>
#include <string>

#include "toolkit/prompter.h"

class QInputDialog;
class QMessageBox;
class QTranslator;
class QWidget;

namespace toolkit::detail {

// The program's name: the title of a box declared without one, and the name
// the system shows for any other window without a title.
inline constexpr const char* kProgramName = "Tarvelis";

// Texts are Windows-1250. The standard buttons read as the installed
// translation of Qt's texts says (Romanian in the program).
std::unique_ptr<QMessageBox> messageBoxFor(BoxKind kind, const std::string& text, const std::string& title,
                                           QWidget* parent);
std::unique_ptr<QInputDialog> inputBoxFor(const std::string& prompt, const std::string& title, QWidget* parent);

// Loads the Romanian texts of Qt's dialogs, built into the toolkit, into
// `translator` and installs it; false when they could not be loaded.
bool installDialogTranslation(QTranslator& translator);

}  // namespace toolkit::detail
