/*
 * Builds a help window that shows local HTML pages in a text browser, with a hidden find bar and
 * keyboard shortcuts. The browser hands every clicked link to FollowLink. FollowLink scrolls
 * within the page, loads another local .html page, or passes anything else to OpenOnDesktop. The
 * find field's Return, the Next button and the Find Next and Find Previous keys all run FindNext,
 * which wraps round once. ShowHelpWindow reuses the help window a window already has, found by
 * object name, so a window never gets a second one.
 */
#include "app/help_window.h"

#include <QHBoxLayout>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShortcut>
#include <QTextBrowser>
#include <QTextCursor>
#include <QUrl>
#include <QVBoxLayout>

#include "app/desktop_opener.h"
#include "app/window_palette.h"
#include "platform/base/application.h"

// The window is top-level but has the main window as its parent, so it is found among that
// window's children and deleted with it.
HelpWindow::HelpWindow(QWidget* parent) : QWidget(parent, Qt::Window) {
    // FindHelpWindow looks the window up by this name; with another name, each call would create a
    // new help window.
    setObjectName(QStringLiteral("HelpWindow"));
    setWindowTitle(QString::fromStdString(Application.Title) + QStringLiteral(" Help"));
    // The help page is written for a light page, as the window is.
    setPalette(WindowPalette());
    browser_ = new QTextBrowser(this);
    // Every link comes to FollowLink: the browser itself would try to load
    // a web address as a file.
    browser_->setOpenLinks(false);
    connect(browser_, &QTextBrowser::anchorClicked, this, &HelpWindow::FollowLink);

    findBar_ = new QWidget(this);
    auto* label = new QLabel(QStringLiteral("&Find:"), findBar_);
    find_ = new QLineEdit(findBar_);
    label->setBuddy(find_);
    auto* next = new QPushButton(QStringLiteral("&Next"), findBar_);
    auto* bar = new QHBoxLayout(findBar_);
    bar->setContentsMargins(0, 0, 0, 0);
    bar->addWidget(label);
    bar->addWidget(find_, 1);
    bar->addWidget(next);
    findBar_->hide();
    connect(find_, &QLineEdit::returnPressed, this, [this] { FindNext(); });
    connect(next, &QPushButton::clicked, this, [this] { FindNext(); });

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(browser_, 1);
    layout->addWidget(findBar_);

    // Find shows the bar and selects the previous search text, so typing replaces it.
    auto* findKey = new QShortcut(QKeySequence::Find, this);
    connect(findKey, &QShortcut::activated, this, [this] {
        findBar_->show();
        find_->setFocus(Qt::ShortcutFocusReason);
        find_->selectAll();
    });
    auto* nextKey = new QShortcut(QKeySequence::FindNext, this);
    connect(nextKey, &QShortcut::activated, this, [this] { FindNext(); });
    auto* previousKey = new QShortcut(QKeySequence::FindPrevious, this);
    connect(previousKey, &QShortcut::activated, this, [this] { FindNext(true); });
    // Escape first hides the find bar and returns focus to the page. A second Escape closes the
    // window. With no delete-on-close set, closing only hides it, so ShowHelpWindow later reuses
    // it.
    auto* closeKey = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    connect(closeKey, &QShortcut::activated, this, [this] {
        if (findBar_->isVisible()) {
            findBar_->hide();
            browser_->setFocus();
        } else {
            close();
        }
    });
    resize(760, 560);
}

void HelpWindow::ShowPage(const QString& path) {
    browser_->setSource(QUrl::fromLocalFile(path));
}

bool HelpWindow::FindNext(bool backward) {
    const QString text = find_->text();
    // An empty search does nothing and reports not found.
    if (text.isEmpty())
        return false;
    const QTextDocument::FindFlags flags =
        backward ? QTextDocument::FindBackward : QTextDocument::FindFlags();
    // The search starts at the cursor. On a miss, the cursor moves to the start of the page (or to
    // the end when searching backward) and one more search runs. So a text anywhere in the page is
    // found, and a text found nowhere gives false after two tries.
    if (browser_->find(text, flags))
        return true;
    // Once more from the other end of the page.
    QTextCursor cursor = browser_->textCursor();
    cursor.movePosition(backward ? QTextCursor::End : QTextCursor::Start);
    browser_->setTextCursor(cursor);
    return browser_->find(text, flags);
}

void HelpWindow::FollowLink(const QUrl& link) {
    // The link is resolved against the current page, so a relative "other.html#part" names a file
    // beside the page.
    const QUrl target = browser_->source().resolved(link);
    // If the link points to the same file, only the fragment differs, so the page scrolls instead
    // of reloading.
    if (target.isLocalFile() && target.toLocalFile() == browser_->source().toLocalFile()) {
        browser_->scrollToAnchor(target.fragment());
        return;
    }
    // Only .html files load in the browser; other local files, such as a PDF, go to the desktop.
    if (target.isLocalFile() && target.toLocalFile().endsWith(QStringLiteral(".html"))) {
        browser_->setSource(target);
        return;
    }
    // Web pages, mail addresses and other documents are the desktop's.
    OpenOnDesktop(target.isLocalFile() ? target.toLocalFile() : target.toString());
}

HelpWindow* FindHelpWindow(QWidget* window) {
    // The class has no meta-object of its own: it is found by its name.
    return dynamic_cast<HelpWindow*>(
        window->findChild<QWidget*>(QStringLiteral("HelpWindow"), Qt::FindDirectChildrenOnly));
}

// The page is loaded, then the window is shown, raised and activated, so a reused window that is
// hidden or covered comes to the front.
HelpWindow* ShowHelpWindow(QWidget* window, const QString& path) {
    HelpWindow* help = FindHelpWindow(window);
    if (help == nullptr)
        help = new HelpWindow(window);
    help->ShowPage(path);
    help->show();
    help->raise();
    help->activateWindow();
    return help;
}
