// A prompter for tests: records what was shown and answers from a script.
#pragma once

#include <deque>
#include <filesystem>
#include <string>
#include <vector>

#include "toolkit/prompter.h"

namespace toolkit {

class ScriptedPrompter : public Prompter {
public:
    struct Shown {
        std::string what;   // "MsgBox", "MsgInfo", "MsgStop", "MsgExclamation", "MsgYesNo",
                            // "Fatal", "InputBox", "GetFile", "PutFile", "GetFolder", "GetPrinter", "ShellOpen",
                            // "OpenManual"
        std::string text;   // text, prompt, folder, preselected printer or file
                            // (OpenManual: the file, with the pages' start page
                            // as its title)
        std::string title;
    };

    // Answers are taken in order; with the script empty a yes/no box answers
    // No, an input box "" and a file or printer dialog Cancel.
    void answerYesNo(bool yes) { yesNo_.push_back(yes); }
    void answerInput(std::string text) { inputs_.push_back(std::move(text)); }
    void answerFile(std::filesystem::path file) { files_.push_back(std::move(file)); }
    void answerSaveFile(std::filesystem::path file) { saveFiles_.push_back(std::move(file)); }
    void answerFolder(std::filesystem::path folder) { folders_.push_back(std::move(folder)); }
    void answerPrinter(std::string name) { printers_.push_back(std::move(name)); }
    void setDesktop(std::filesystem::path folder) { desktop_ = std::move(folder); }
    void setDocuments(std::filesystem::path folder) { documents_ = std::move(folder); }

    const std::vector<Shown>& shown() const { return shown_; }
    void clear() { shown_.clear(); }

    bool messageBox(BoxKind kind, const std::string& text, const std::string& title) override;
    std::string inputBox(const std::string& prompt, const std::string& title) override;
    std::filesystem::path openFile(const std::vector<FileFilter>& filters, const std::string& title,
                                   const std::filesystem::path& folder) override;
    std::filesystem::path saveFile(const std::vector<FileFilter>& filters, const std::string& title,
                                   const std::filesystem::path& suggested) override;
    std::string choosePrinter(const std::vector<std::string>& printers, const std::string& preselected) override;
    std::filesystem::path desktopFolder() override { return desktop_; }
    std::filesystem::path documentsFolder() override { return documents_; }
    std::filesystem::path chooseFolder(const std::string& title, const std::filesystem::path& folder) override;
    void shellOpen(const std::string& file) override;
    void openManual(const std::string& file, const HelpPages& pages) override;

private:
    std::vector<Shown> shown_;
    std::deque<bool> yesNo_;
    std::deque<std::string> inputs_;
    std::deque<std::filesystem::path> files_;
    std::deque<std::filesystem::path> saveFiles_;
    std::deque<std::filesystem::path> folders_;
    std::deque<std::string> printers_;
    std::filesystem::path desktop_;
    std::filesystem::path documents_;
};

}  // namespace toolkit
