#pragma once
// The program's help window: the help page in a text browser of its own, so
// that no web browser is needed. Links within the help are followed there,
// other links go to the desktop; Ctrl+F finds a text in the page.
#include <QWidget>

class QLineEdit;
class QTextBrowser;

class HelpWindow : public QWidget {
  public:
    explicit HelpWindow(QWidget* parent);

    void ShowPage(const QString& path);
    QTextBrowser* Browser() const { return browser_; }
    QLineEdit* FindField() const { return find_; }
    // Finds the text of the find field after the selection, from the top
    // again at the end; backward with `backward`. False when it is nowhere.
    bool FindNext(bool backward = false);

  private:
    void FollowLink(const QUrl& link);

    QTextBrowser* browser_ = nullptr;
    QWidget* findBar_ = nullptr;
    QLineEdit* find_ = nullptr;
};

// Shows the help window of `window` (one per window) at the page `path`.
HelpWindow* ShowHelpWindow(QWidget* window, const QString& path);
// The help window of `window`, when one was opened.
HelpWindow* FindHelpWindow(QWidget* window);
