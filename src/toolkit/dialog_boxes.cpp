#include "toolkit/dialog_boxes.h"

#include <QCoreApplication>
#include <QInputDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QTranslator>

#include "toolkit/qtext.h"
#include "toolkit/text_input_filter.h"

namespace toolkit::detail {

namespace {

QString titleOf(const std::string& title)
{
    return title.empty() ? QString(kProgramName) : toQt(title);
}

}  // namespace

std::unique_ptr<QMessageBox> messageBoxFor(BoxKind kind, const std::string& text, const std::string& title,
                                           QWidget* parent)
{
    auto box = std::make_unique<QMessageBox>(parent);
    box->setText(toQt(text));
    box->setWindowTitle(titleOf(title));
    switch (kind) {
    case BoxKind::Plain: box->setIcon(QMessageBox::NoIcon); break;
    case BoxKind::Info: box->setIcon(QMessageBox::Information); break;
    case BoxKind::Stop: box->setIcon(QMessageBox::Critical); break;
    case BoxKind::Exclamation: box->setIcon(QMessageBox::Warning); break;
    case BoxKind::YesNo:
    case BoxKind::YesNoDefaultNo: box->setIcon(QMessageBox::Question); break;
    case BoxKind::Fatal:
        box->setIcon(QMessageBox::Critical);
        box->setWindowModality(Qt::ApplicationModal);
        break;
    }
    if (kind == BoxKind::YesNo || kind == BoxKind::YesNoDefaultNo) {
        box->setStandardButtons(QMessageBox::Yes | QMessageBox::No);
        box->setDefaultButton(kind == BoxKind::YesNo ? QMessageBox::Yes : QMessageBox::No);
    } else {
        box->setStandardButtons(QMessageBox::Ok);
    }
    return box;
}

std::unique_ptr<QInputDialog> inputBoxFor(const std::string& prompt, const std::string& title, QWidget* parent)
{
    auto box = std::make_unique<QInputDialog>(parent);
    box->setInputMode(QInputDialog::TextInput);
    box->setWindowTitle(titleOf(title));
    box->setLabelText(toQt(prompt));
    // Wide enough for its title and a name to be typed.
    box->setMinimumWidth(360);
    // What is typed there meets the rules of every box.
    if (auto* line = box->findChild<QLineEdit*>()) {
        line->setMaxLength(32767);
        line->setValidator(new TextValidator({}, line));
    }
    return box;
}

bool installDialogTranslation(QTranslator& translator)
{
    if (!translator.load(QStringLiteral(":/translations/qt_ro.qm"))) return false;
    return QCoreApplication::installTranslator(&translator);
}

}  // namespace toolkit::detail
