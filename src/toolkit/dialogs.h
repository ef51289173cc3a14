// The message boxes, the input box, the file dialog, the desktop folder and
// the shell call as the windows use them. All go through the prompter.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "toolkit/prompter.h"

namespace toolkit {

// title "" when the box has none.
void MsgBox(const std::string& text, const std::string& title = "");
void MsgInfo(const std::string& text, const std::string& title = "");
void MsgStop(const std::string& text, const std::string& title = "");
void MsgExclamation(const std::string& text, const std::string& title = "");
bool MsgYesNo(const std::string& text, const std::string& title = "");
// The same question with No as the default button (Enter and Escape answer No).
bool MsgNoYes(const std::string& text, const std::string& title = "");

std::string InputBox(const std::string& prompt, const std::string& title = "");

std::filesystem::path GetFile(const std::vector<FileFilter>& filters, const std::string& title,
                              const std::filesystem::path& folder);
std::filesystem::path GetDesktopFolder();
std::filesystem::path GetDocumentsFolder();
// The folder dialog starting in `folder`; empty on Cancel.
std::filesystem::path GetFolder(const std::string& title, const std::filesystem::path& folder);

void ShellOpen(const std::string& file);

// Opens the compiled manual `file` (the system's help viewer on Windows; a
// help window of ours over `pages` elsewhere).
void OpenManual(const std::string& file, const HelpPages& pages);

// The printer dialog; "" on Cancel.
std::string GetPrinter(const std::vector<std::string>& printers, const std::string& preselected);

// The failure handler's box: stop icon, one OK button, modal to the whole
// program; returns when the user closes it.
void ShowFatalBox(const std::string& text, const std::string& title);

}  // namespace toolkit
