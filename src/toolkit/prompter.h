// Every message box, input box, file dialog, printer dialog and shell call of
// the program goes through the installed prompter. The program installs the
// real dialogs (makeDialogPrompter, dialog_prompter.h); tests install a
// ScriptedPrompter (scripted_prompter.h).
#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace toolkit {

enum class BoxKind {
    Plain,        // MsgBox: no icon, one OK button
    Info,         // MsgInfo
    Stop,         // MsgStop
    Exclamation,  // MsgExclamation
    YesNo,        // MsgYesNo: question, Yes and No
    NoYes,        // MsgNoYes: question, Yes and No, No the default (before a replacement)
    Fatal,        // the failure handler's box: stop icon, modal to the whole program
};

// One line of a file dialog's type list, e.g. {"Tabele", "*.dbf"}.
struct FileFilter {
    std::string description {};
    std::string pattern {};
};

// A manual's pages as HTML, for a help window of our own.
struct HelpPages {
    // The folder of the pages; ":/name" for pages built into the program.
    std::filesystem::path folder {};
    // The contents file (HTML Help sitemap, .hhc) in the folder; "" for none.
    std::string contents {};
    // The page shown first, relative to the folder.
    std::string start {};
};

// Texts are Windows-1250, as everywhere at the toolkit's interface.
class Prompter {
public:
    virtual ~Prompter() = default;

    // Waits until the box is closed; true for Yes (YesNo) and for OK.
    virtual bool messageBox(BoxKind kind, const std::string& text, const std::string& title) = 0;

    // The typed text, "" on Cancel or Escape.
    virtual std::string inputBox(const std::string& prompt, const std::string& title) = 0;

    // The chosen file, empty on Cancel.
    virtual std::filesystem::path openFile(const std::vector<FileFilter>& filters,
                                           const std::string& title,
                                           const std::filesystem::path& folder) = 0;

    // The file dialog for saving: the chosen file, empty on Cancel. `suggested`
    // names the folder and file the dialog starts with.
    virtual std::filesystem::path saveFile(const std::vector<FileFilter>& filters, const std::string& title,
                                           const std::filesystem::path& suggested) = 0;

    // The current user's desktop folder.
    virtual std::filesystem::path desktopFolder() = 0;
    // The current user's documents folder.
    virtual std::filesystem::path documentsFolder() = 0;

    // The folder dialog: the chosen folder, empty on Cancel.
    virtual std::filesystem::path chooseFolder(const std::string& title, const std::filesystem::path& folder)
    {
        (void)title;
        (void)folder;
        return {};
    }

    // The printer dialog: the printers (already in the order to show), one
    // preselected, OK and Cancel. The chosen name, "" on Cancel.
    virtual std::string choosePrinter(const std::vector<std::string>& printers, const std::string& preselected) = 0;

    // Opens a file or starts a program with its default action (show command 5,
    // owner the active window). The result is not reported.
    virtual void shellOpen(const std::string& file) = 0;

    // Opens the compiled manual `file`: on Windows with the system's help
    // viewer (as shellOpen); elsewhere, where the shell knows no viewer for
    // it, in a help window over the same manual's HTML pages.
    virtual void openManual(const std::string& file, const HelpPages& pages)
    {
        (void)pages;
        shellOpen(file);
    }
};

// Installs the prompter every dialog goes through and returns the previous one.
std::shared_ptr<Prompter> installPrompter(std::shared_ptr<Prompter> prompter);

// The installed prompter; the real dialogs when none was installed.
Prompter& prompter();

}  // namespace toolkit
