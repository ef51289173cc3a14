/*
 * Thin free functions that pass each request to whatever prompter() returns, so callers never
 * choose between the real dialogs and another Prompter. Each message function fixes its BoxKind.
 * Only MsgYesNo and MsgNoYes hand back the box's answer; the other message functions drop it.
 */
#include "toolkit/dialogs.h"

namespace toolkit {

void MsgBox(const std::string& text, const std::string& title)
{
    prompter().messageBox(BoxKind::Plain, text, title);
}

void MsgInfo(const std::string& text, const std::string& title)
{
    prompter().messageBox(BoxKind::Info, text, title);
}

void MsgStop(const std::string& text, const std::string& title)
{
    prompter().messageBox(BoxKind::Stop, text, title);
}

void MsgExclamation(const std::string& text, const std::string& title)
{
    prompter().messageBox(BoxKind::Exclamation, text, title);
}

bool MsgYesNo(const std::string& text, const std::string& title)
{
    // True only when the user picks Yes; Yes is the default button, so Enter answers Yes.
    return prompter().messageBox(BoxKind::YesNo, text, title);
}

bool MsgNoYes(const std::string& text, const std::string& title)
{
    // Same result rule as MsgYesNo, only the default button differs.
    return prompter().messageBox(BoxKind::NoYes, text, title);
}

std::string InputBox(const std::string& prompt, const std::string& title)
{
    return prompter().inputBox(prompt, title);
}

std::filesystem::path GetFile(const std::vector<FileFilter>& filters, const std::string& title,
                              const std::filesystem::path& folder)
{
    // With the real prompter, `folder` is narrowed to its nearest existing folder, and Cancel
    // gives an empty path.
    return prompter().openFile(filters, title, folder);
}

std::filesystem::path GetDesktopFolder()
{
    return prompter().desktopFolder();
}

std::filesystem::path GetDocumentsFolder()
{
    return prompter().documentsFolder();
}

std::filesystem::path GetFolder(const std::string& title, const std::filesystem::path& folder)
{
    return prompter().chooseFolder(title, folder);
}

void ShellOpen(const std::string& file)
{
    prompter().shellOpen(file);
}

void OpenManual(const std::string& file, const HelpPages& pages)
{
    prompter().openManual(file, pages);
}

std::string GetPrinter(const std::vector<std::string>& printers, const std::string& preselected)
{
    return prompter().choosePrinter(printers, preselected);
}

void ShowFatalBox(const std::string& text, const std::string& title)
{
    // The Fatal kind gives a stop icon, one OK button and application-wide modality; its return
    // value means nothing and is dropped.
    prompter().messageBox(BoxKind::Fatal, text, title);
}

}  // namespace toolkit
