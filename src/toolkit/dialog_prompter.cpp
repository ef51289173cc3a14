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

#include "toolkit/qtext.h"

namespace toolkit {
namespace {

using detail::fromQt;
using detail::toQt;

QString pathToQt(const std::filesystem::path& path)
{
    return QString::fromStdU16String(path.u16string());
}

std::filesystem::path pathFromQt(const QString& path)
{
    return std::filesystem::path(path.toStdU16String());
}

class DialogPrompter : public Prompter {
public:
    bool messageBox(BoxKind kind, const std::string& text, const std::string& title) override
    {
        QMessageBox box(QApplication::activeWindow());
        box.setText(toQt(text));
        box.setWindowTitle(toQt(title));
        switch (kind) {
        case BoxKind::Plain: box.setIcon(QMessageBox::NoIcon); break;
        case BoxKind::Info: box.setIcon(QMessageBox::Information); break;
        case BoxKind::Stop: box.setIcon(QMessageBox::Critical); break;
        case BoxKind::Exclamation: box.setIcon(QMessageBox::Warning); break;
        case BoxKind::YesNo: box.setIcon(QMessageBox::Question); break;
        case BoxKind::Fatal:
            box.setIcon(QMessageBox::Critical);
            box.setWindowModality(Qt::ApplicationModal);
            break;
        }
        if (kind == BoxKind::YesNo) {
            box.setStandardButtons(QMessageBox::Yes | QMessageBox::No);
            box.setDefaultButton(QMessageBox::Yes);
            return box.exec() == QMessageBox::Yes;
        }
        box.setStandardButtons(QMessageBox::Ok);
        box.exec();
        return true;
    }

    std::string inputBox(const std::string& prompt, const std::string& title) override
    {
        bool ok = false;
        const QString text = QInputDialog::getText(QApplication::activeWindow(), toQt(title), toQt(prompt),
                                                   QLineEdit::Normal, QString(), &ok);
        return ok ? fromQt(text) : std::string();
    }

    std::filesystem::path openFile(const std::vector<FileFilter>& filters, const std::string& title,
                                   const std::filesystem::path& folder) override
    {
        QStringList lines;
        for (const FileFilter& filter : filters)
            lines << toQt(filter.description) + " (" + toQt(filter.pattern) + ")";
        const QString chosen = QFileDialog::getOpenFileName(QApplication::activeWindow(), toQt(title),
                                                            pathToQt(folder), lines.join(";;"));
        return chosen.isEmpty() ? std::filesystem::path() : pathFromQt(chosen);
    }

    std::filesystem::path saveFile(const std::vector<FileFilter>& filters, const std::string& title,
                                   const std::filesystem::path& suggested) override
    {
        QStringList lines;
        for (const FileFilter& filter : filters)
            lines << toQt(filter.description) + " (" + toQt(filter.pattern) + ")";
        const QString chosen = QFileDialog::getSaveFileName(QApplication::activeWindow(), toQt(title),
                                                            pathToQt(suggested), lines.join(";;"));
        return chosen.isEmpty() ? std::filesystem::path() : pathFromQt(chosen);
    }

    std::string choosePrinter(const std::vector<std::string>& printers, const std::string& preselected) override
    {
        QStringList names;
        int current = 0;
        for (const std::string& name : printers) {
            if (name == preselected) current = static_cast<int>(names.size());
            names << toQt(name);
        }
        bool ok = false;
        const QString chosen = QInputDialog::getItem(QApplication::activeWindow(), "Alegere imprimanta", "Imprimanta:", names,
                                                     current, false, &ok);
        return ok ? fromQt(chosen) : std::string();
    }

    std::filesystem::path desktopFolder() override
    {
        return pathFromQt(QStandardPaths::writableLocation(QStandardPaths::DesktopLocation));
    }

    void shellOpen(const std::string& file) override
    {
        const QString name = toQt(file);
        const QFileInfo info(name);
        if (info.exists()) {
            QDesktopServices::openUrl(QUrl::fromLocalFile(info.absoluteFilePath()));
            return;
        }
        // A program known by name only ("calc.exe"): started directly, no shell.
        QProcess::startDetached(name, {});
    }
};

}  // namespace

std::shared_ptr<Prompter> makeDialogPrompter()
{
    return std::make_shared<DialogPrompter>();
}

}  // namespace toolkit
