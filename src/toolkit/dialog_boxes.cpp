#include "toolkit/dialog_boxes.h"

#include <algorithm>

#include <QApplication>
#include <QCoreApplication>
#include <QFontMetrics>
#include <QStyle>
#include <QInputDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QTranslator>

#include "toolkit/qtext.h"
#include "toolkit/text_input_filter.h"

namespace toolkit::detail {

namespace {

// Icon, the buttons of a title bar and the gaps between them.
constexpr int kTitleBarExtras = 130;
// Enough for a name to be typed.
constexpr int kInputWidth = 360;

QString titleOf(const std::string& title)
{
    return title.empty() ? QString(kProgramName) : toQt(title);
}

// The width a box needs for the system to show its title whole: the title in
// the bold face title bars commonly use, beside the window's icon and its
// buttons.
int titleBarWidth(const QString& title)
{
    QFont font = QApplication::font();
    font.setBold(true);
    return QFontMetrics(font).horizontalAdvance(title) + kTitleBarExtras;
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
    case BoxKind::NoYes: box->setIcon(QMessageBox::Question); break;
    case BoxKind::Fatal:
        box->setIcon(QMessageBox::Critical);
        box->setWindowModality(Qt::ApplicationModal);
        break;
    }
    if (kind == BoxKind::YesNo || kind == BoxKind::NoYes) {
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
    // What is typed there meets the rules of every box.
    if (auto* line = box->findChild<QLineEdit*>()) {
        // The dialog's layout sizes it from its contents: the line is made wide
        // enough for the box to show its title whole and a name to be typed.
        const int margins = box->style()->pixelMetric(QStyle::PM_LayoutLeftMargin) +
                            box->style()->pixelMetric(QStyle::PM_LayoutRightMargin);
        line->setMinimumWidth(std::max(kInputWidth, titleBarWidth(box->windowTitle())) - margins);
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
