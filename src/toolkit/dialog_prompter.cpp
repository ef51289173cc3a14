/*
 * Implements the prompter with Qt's own dialogs, each parented to the active window and run
 * modally until the user answers. Texts go to and from Qt through toQt and fromQt, and paths
 * through UTF-16 so that no character of a file name is lost. A Cancel, a closed box or an empty
 * choice comes back as an empty string or an empty path, which callers read as no answer.
 * makeDialogPrompter hands out a new DialogPrompter behind the Prompter interface.
 */
#include "toolkit/dialog_prompter.h"

#include <QApplication>
#include <QDesktopServices>
#include <QFileDialog>
#include <QFileInfo>
#include <QInputDialog>
#include <QMessageBox>
#include <QProcess>
#include <QStandardPaths>
#include <QStringList>
#include <QUrl>

#include <filesystem>
#include <system_error>

#include "toolkit/dialog_boxes.h"
#include "toolkit/help_window.h"
#include "toolkit/qtext.h"

namespace toolkit {
namespace {

using detail::fromQt;
using detail::toQt;

QString pathToQt(const std::filesystem::path& path)
{
    // UTF-16 on both sides, so the path reaches Qt whole whatever the narrow encoding of the
    // program's texts.
    return QString::fromStdU16String(path.u16string());
}

std::filesystem::path pathFromQt(const QString& path)
{
    return std::filesystem::path(path.toStdU16String());
}

// The folder itself when it exists, else the nearest one above it that does:
// Qt's dialog, given a folder that does not exist, would open its parent with
// the missing folder's name typed in the name box.
std::filesystem::path nearestFolder(std::filesystem::path folder)
{
    std::error_code error;
    // The error_code form of is_directory does not throw; a folder that cannot be checked counts
    // as absent, and the walk goes on upward.
    while (!folder.empty() && !std::filesystem::is_directory(folder, error)) {
        // A path that is its own parent would loop forever, so it gives an empty path and the
        // dialog gets no starting folder; a relative name with no existing part also ends empty.
        if (folder == folder.parent_path()) return {};
        folder = folder.parent_path();
    }
    return folder;
}

class DialogPrompter : public Prompter {
public:
    bool messageBox(BoxKind kind, const std::string& text, const std::string& title) override
    {
        const auto box = detail::messageBoxFor(kind, text, title, QApplication::activeWindow());
        // For the two question kinds only Yes gives true, and No, Escape or closing gives false;
        // every other kind gives true however the box was closed.
        return box->exec() == QMessageBox::Yes || (kind != BoxKind::YesNo && kind != BoxKind::NoYes);
    }

    std::string inputBox(const std::string& prompt, const std::string& title) override
    {
        const auto box = detail::inputBoxFor(prompt, title, QApplication::activeWindow());
        // Cancel and an accepted empty line both give "".
        return box->exec() == QDialog::Accepted ? fromQt(box->textValue()) : std::string();
    }

    std::filesystem::path openFile(const std::vector<FileFilter>& filters, const std::string& title,
                                   const std::filesystem::path& folder) override
    {
        QStringList lines;
        // Each filter becomes one Qt name filter, e.g. description "Tables" and pattern "*.dbf"
        // give "Tables (*.dbf)"; the lines are joined with ";;", the separator Qt expects.
        for (const FileFilter& filter : filters)
            lines << toQt(filter.description) + " (" + toQt(filter.pattern) + ")";
        const QString chosen = QFileDialog::getOpenFileName(QApplication::activeWindow(), toQt(title),
                                                            pathToQt(nearestFolder(folder)), lines.join(";;"));
        return chosen.isEmpty() ? std::filesystem::path() : pathFromQt(chosen);
    }

    std::filesystem::path chooseFolder(const std::string& title, const std::filesystem::path& folder) override
    {
        // Unlike openFile, the starting folder is passed as given, not narrowed by nearestFolder.
        const QString chosen =
            QFileDialog::getExistingDirectory(QApplication::activeWindow(), toQt(title), pathToQt(folder));
        return chosen.isEmpty() ? std::filesystem::path() : pathFromQt(chosen);
    }

    std::filesystem::path saveFile(const std::vector<FileFilter>& filters, const std::string& title,
                                   const std::filesystem::path& suggested) override
    {
        QStringList lines;
        for (const FileFilter& filter : filters)
            lines << toQt(filter.description) + " (" + toQt(filter.pattern) + ")";
        // If `suggested` includes a file name, Qt opens in its folder with that file selected.
        const QString chosen = QFileDialog::getSaveFileName(QApplication::activeWindow(), toQt(title),
                                                            pathToQt(suggested), lines.join(";;"));
        return chosen.isEmpty() ? std::filesystem::path() : pathFromQt(chosen);
    }

    std::string choosePrinter(const std::vector<std::string>& printers, const std::string& preselected) override
    {
        QStringList names;
        // `current` stays 0 when `preselected` is not listed, so the first printer is offered;
        // when a name appears twice, the last match is the one preselected.
        int current = 0;
        for (const std::string& name : printers) {
            if (name == preselected) current = static_cast<int>(names.size());
            names << toQt(name);
        }
        bool ok = false;
        // Passing false makes the list non-editable, so only a listed name can come back; `ok`
        // stays false on Cancel.
        const QString chosen = QInputDialog::getItem(QApplication::activeWindow(), "Alegere imprimanta", "Imprimanta:", names,
                                                     current, false, &ok);
        return ok ? fromQt(chosen) : std::string();
    }

    std::filesystem::path desktopFolder() override
    {
        // writableLocation gives an empty string when the location cannot be determined, and that
        // becomes an empty path.
        return pathFromQt(QStandardPaths::writableLocation(QStandardPaths::DesktopLocation));
    }

    std::filesystem::path documentsFolder() override
    {
        return pathFromQt(QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation));
    }

    void shellOpen(const std::string& file) override
    {
        const QString name = toQt(file);
        const QFileInfo info(name);
        // An existing file or folder is handed to the desktop's associated program, made absolute
        // first because a file URL cannot hold a relative path.
        if (info.exists()) {
            QDesktopServices::openUrl(QUrl::fromLocalFile(info.absoluteFilePath()));
            return;
        }
        // A program known by name only ("calc.exe"): started directly, no shell.
        QProcess::startDetached(name, {});
    }

    void openManual(const std::string& file, const HelpPages& pages) override
    {
#ifdef _WIN32
        (void)pages;
        // On Windows the compiled manual goes to the system's viewer through shellOpen, and
        // `pages` is not used.
        shellOpen(file);
#else
        (void)file;
        // Elsewhere the pages are shown in the toolkit's own help window, and the file name is not
        // used.
        ShowHelpWindow(pages);
#endif
    }
};

}  // namespace

std::shared_ptr<Prompter> makeDialogPrompter()
{
    return std::make_shared<DialogPrompter>();
}

}  // namespace toolkit
