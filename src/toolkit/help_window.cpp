/*
 * Builds and keeps at most one non-modal help window over a folder of HTML pages: a contents list
 * read from an HTML Help sitemap beside a QTextBrowser with Back, Forward and Contents buttons.
 * ShowHelpWindow builds the window only while the static QPointer is null; later calls just show
 * and raise it, so the pages passed then are not used. Buttons and list clicks all navigate by
 * setting the browser's source. The browser's sourceChanged then runs followPage, which retitles
 * the window and marks the matching contents row.
 */
#include "toolkit/help_window.h"

#include <QFile>
#include <QHBoxLayout>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QRegularExpression>
#include <QScreen>
#include <QSplitter>
#include <QTextBrowser>
#include <QUrl>
#include <QVBoxLayout>

#include "toolkit/qtext.h"

namespace toolkit {

namespace {

using detail::toQt;

// A page of the folder as a URL: qrc: for pages built into the program.
QUrl pageUrl(const QString& folder, const QString& page)
{
    // A folder starting with ':' is a Qt resource path: ':/help' and 'a.htm' give
    // 'qrc:/help/a.htm'.
    if (folder.startsWith(':')) return QUrl("qrc" + folder + "/" + page);
    return QUrl::fromLocalFile(folder + "/" + page);
}

struct ContentsEntry {
    QString name;
    QString page;
};

// The entries of an HTML Help sitemap in their order (nesting is not kept).
std::vector<ContentsEntry> readContents(const QString& file)
{
    QFile in(file);
    if (!in.open(QIODevice::ReadOnly)) return {};
    const QString text = toQt(in.readAll().toStdString());
    // Static, so each pattern is compiled once. The lazy .*? keeps each match to a single object,
    // and DotMatchesEverything lets an object span lines.
    static const QRegularExpression object(R"re(<object[^>]*text/sitemap[^>]*>(.*?)</object>)re",
                                           QRegularExpression::CaseInsensitiveOption |
                                               QRegularExpression::DotMatchesEverythingOption);
    // Only double-quoted pairs with name before value are recognised; other param forms are
    // skipped.
    static const QRegularExpression param(R"re(<param\s+name\s*=\s*"([^"]*)"\s+value\s*=\s*"([^"]*)")re",
                                          QRegularExpression::CaseInsensitiveOption);
    std::vector<ContentsEntry> entries;
    for (auto objects = object.globalMatch(text); objects.hasNext();) {
        ContentsEntry entry;
        const QString body = objects.next().captured(1);
        for (auto params = param.globalMatch(body); params.hasNext();) {
            const auto p = params.next();
            // Within one object, a later Name or Local param replaces an earlier one.
            if (p.captured(1).compare("Name", Qt::CaseInsensitive) == 0) entry.name = p.captured(2);
            if (p.captured(1).compare("Local", Qt::CaseInsensitive) == 0) entry.page = p.captured(2);
        }
        // Objects lacking either a name or a page are dropped, so they never become list rows.
        if (!entry.name.isEmpty() && !entry.page.isEmpty()) entries.push_back(entry);
    }
    return entries;
}

class HelpWindow : public QWidget {
public:
    explicit HelpWindow(const HelpPages& pages)
    {
        setObjectName("HelpWindow");
        // Deleting on close nulls the QPointer in helpWindow, so the next ShowHelpWindow builds a
        // fresh window.
        setAttribute(Qt::WA_DeleteOnClose);
        setWindowTitle("Manual");
        folder_ = QString::fromStdU16String(pages.folder.generic_u16string());

        auto* back = new QPushButton("&Inapoi", this);
        auto* forward = new QPushButton("I&nainte", this);
        auto* home = new QPushButton("&Cuprins", this);
        back->setObjectName("Inapoi");
        forward->setObjectName("Inainte");
        home->setObjectName("Cuprins");
        auto* buttons = new QHBoxLayout;
        buttons->addWidget(back);
        buttons->addWidget(forward);
        buttons->addWidget(home);
        buttons->addStretch(1);

        contents_ = new QListWidget(this);
        contents_->setObjectName("contents");
        browser_ = new QTextBrowser(this);
        browser_->setObjectName("page");
        browser_->setOpenLinks(true);
        browser_->setOpenExternalLinks(false);
        auto* split = new QSplitter(this);
        split->addWidget(contents_);
        split->addWidget(browser_);
        // Only the page pane grows as the window widens; 280 and 620 are just the starting split.
        split->setStretchFactor(1, 1);
        split->setSizes({280, 620});

        auto* layout = new QVBoxLayout(this);
        layout->addLayout(buttons);
        layout->addWidget(split, 1);

        if (!pages.contents.empty()) {
            for (const ContentsEntry& entry : readContents(folder_ + "/" + toQt(pages.contents))) {
                auto* item = new QListWidgetItem(entry.name, contents_);
                // The full URL is stored in the item so that clicks and followPage work with the
                // same form of address.
                item->setData(Qt::UserRole, pageUrl(folder_, entry.page));
            }
        }
        // With no sitemap, or none of its entries usable, the list is hidden and the page takes
        // the whole width.
        if (contents_->count() == 0) contents_->hide();

        start_ = pageUrl(folder_, toQt(pages.start));
        connect(back, &QPushButton::clicked, browser_, &QTextBrowser::backward);
        connect(forward, &QPushButton::clicked, browser_, &QTextBrowser::forward);
        connect(home, &QPushButton::clicked, browser_, [this] { browser_->setSource(start_); });
        connect(browser_, &QTextBrowser::backwardAvailable, back, &QWidget::setEnabled);
        connect(browser_, &QTextBrowser::forwardAvailable, forward, &QWidget::setEnabled);
        // Activation and a single click both open the entry.
        connect(contents_, &QListWidget::itemActivated, browser_,
                [this](QListWidgetItem* item) { browser_->setSource(item->data(Qt::UserRole).toUrl()); });
        connect(contents_, &QListWidget::itemClicked, browser_,
                [this](QListWidgetItem* item) { browser_->setSource(item->data(Qt::UserRole).toUrl()); });
        connect(browser_, &QTextBrowser::sourceChanged, this, [this](const QUrl& url) { followPage(url); });
        // Disabled until the browser reports history; backwardAvailable and forwardAvailable keep
        // the buttons in step from then on.
        back->setEnabled(false);
        forward->setEnabled(false);
        browser_->setSource(start_);
        // Applies the title and the contents mark for the start page at once, rather than relying
        // only on the signal.
        followPage(browser_->source());
        resize(900, 650);
    }

private:
    // The window title follows the page, and the contents mark it.
    void followPage(const QUrl& url)
    {
        const QString title = browser_->documentTitle();
        setWindowTitle(title.isEmpty() ? QString("Manual") : title);
        // Anchors are dropped, so 'a.htm#part' still marks the row of 'a.htm'.
        const QUrl page = url.adjusted(QUrl::RemoveFragment);
        for (int i = 0; i < contents_->count(); ++i) {
            if (contents_->item(i)->data(Qt::UserRole).toUrl() == page) {
                // Blocking the list's signals means selecting the row sends nothing back into
                // navigation.
                const QSignalBlocker quiet(contents_);
                contents_->setCurrentRow(i);
                break;
            }
        }
    }

    QString folder_;
    QUrl start_;
    QListWidget* contents_ = nullptr;
    QTextBrowser* browser_ = nullptr;
};

QPointer<HelpWindow>& helpWindow()
{
    static QPointer<HelpWindow> window;
    return window;
}

}  // namespace

void ShowHelpWindow(const HelpPages& pages)
{
    QPointer<HelpWindow>& window = helpWindow();
    if (!window) {
        window = new HelpWindow(pages);
        // Centred on its screen's available area only when first built; a window that already
        // exists keeps its place.
        if (QScreen* screen = window->screen()) {
            const QRect area = screen->availableGeometry();
            window->move(area.center() - window->rect().center());
        }
    }
    window->show();
    window->raise();
    window->activateWindow();
}

void CloseHelpWindow()
{
    // close() also deletes the window through WA_DeleteOnClose.
    if (helpWindow()) helpWindow()->close();
}

}  // namespace toolkit
