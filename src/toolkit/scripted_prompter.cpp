/*
 * A test prompter that records every dialog it is asked for in shown_ as a name and two texts. It
 * answers each dialog from its own queue, taking the front item. When a queue is empty it answers
 * as if the user pressed Cancel or No. File-type filters and the printer list are ignored; only
 * the folder, the suggested file or the preselected printer is recorded.
 */
#include "toolkit/scripted_prompter.h"

namespace toolkit {
namespace {
const char* boxName(BoxKind kind)
{
    switch (kind) {
    case BoxKind::Plain: return "MsgBox";
    case BoxKind::Info: return "MsgInfo";
    case BoxKind::Stop: return "MsgStop";
    case BoxKind::Exclamation: return "MsgExclamation";
    case BoxKind::YesNo: return "MsgYesNo";
    case BoxKind::Fatal: return "Fatal";
    case BoxKind::YesNoDefaultNo: return "MsgYesNoDefaultNo";
    }
    // Reached only for a kind not named in the switch.
    return "MsgBox";
}
}  // namespace

bool ScriptedPrompter::messageBox(BoxKind kind, const std::string& text, const std::string& title)
{
    shown_.push_back({boxName(kind), text, title});
    // Boxes that are not questions always answer as if OK was pressed. Questions take the next
    // scripted answer, and No once the script runs out.
    if (kind != BoxKind::YesNo && kind != BoxKind::YesNoDefaultNo) return true;
    if (yesNo_.empty()) return false;
    const bool yes = yesNo_.front();
    yesNo_.pop_front();
    return yes;
}

std::string ScriptedPrompter::inputBox(const std::string& prompt, const std::string& title)
{
    shown_.push_back({"InputBox", prompt, title});
    // An empty queue gives "", the same as Cancel or Escape.
    if (inputs_.empty()) return "";
    std::string text = std::move(inputs_.front());
    inputs_.pop_front();
    return text;
}

std::filesystem::path ScriptedPrompter::openFile(const std::vector<FileFilter>&, const std::string& title,
                                                 const std::filesystem::path& folder)
{
    // The starting folder is recorded as the text, so tests can check where the dialog opened.
    shown_.push_back({"GetFile", folder.string(), title});
    if (files_.empty()) return {};
    std::filesystem::path file = std::move(files_.front());
    files_.pop_front();
    return file;
}

std::filesystem::path ScriptedPrompter::saveFile(const std::vector<FileFilter>&, const std::string& title,
                                                 const std::filesystem::path& suggested)
{
    shown_.push_back({"PutFile", suggested.string(), title});
    if (saveFiles_.empty()) return {};
    std::filesystem::path file = std::move(saveFiles_.front());
    saveFiles_.pop_front();
    return file;
}

std::string ScriptedPrompter::choosePrinter(const std::vector<std::string>&, const std::string& preselected)
{
    // An empty queue returns "", meaning Cancel, and the document prints nothing.
    shown_.push_back({"GetPrinter", preselected, ""});
    if (printers_.empty()) return "";
    std::string name = std::move(printers_.front());
    printers_.pop_front();
    return name;
}

void ScriptedPrompter::shellOpen(const std::string& file)
{
    shown_.push_back({"ShellOpen", file, ""});
}

void ScriptedPrompter::openManual(const std::string& file, const HelpPages& pages)
{
    // The start page is recorded as the folder joined with the start page, with forward slashes on
    // every platform.
    shown_.push_back({"OpenManual", file, (pages.folder / pages.start).generic_string()});
}

}  // namespace toolkit
