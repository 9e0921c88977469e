#pragma once

#include <QTextBrowser>
#include <QWidget>

class QPushButton;

namespace tevra {

class ProgramFolders;
class UserDialogs;

// The help pages as a rich-text browser: local pages are read in the character set their
// <meta> names (the help pages are GBK, as the other files of the drives).
class HelpBrowser : public QTextBrowser {
    Q_OBJECT
  public:
    explicit HelpBrowser(QWidget* parent = nullptr);
    QVariant loadResource(int type, const QUrl& name) override;
};

// The program's own help window, for a machine where no browser can be started: the page
// with its links working, back and forward, and the contents page.
class TfrmHelp : public QWidget {
    Q_OBJECT
  public:
    explicit TfrmHelp(QWidget* parent = nullptr);

    // Shows `page` (an absolute path) and brings the window to the front.
    void showPage(const QString& page);
    HelpBrowser* browser() const { return HelpText_; }

  private:
    void showTitle();

    HelpBrowser* HelpText_ = nullptr;
    QPushButton* btnBack_ = nullptr;
    QPushButton* btnForward_ = nullptr;
    QPushButton* btnContents_ = nullptr;
};

// Opens a help topic (a file name of the help topic table) for the user: a page that is not
// there is reported with a message; otherwise the system's viewers are tried (HelpLauncher)
// and, when none shows the page, it opens in the program's help window, one window for the
// whole program, belonging to the window of `from`. `viewers` replaces the system's list.
void OpenHelpTopic(const ProgramFolders& folders, UserDialogs& dialogs, const QString& topic,
                   QWidget* from);
void OpenHelpTopic(const ProgramFolders& folders, UserDialogs& dialogs, const QString& topic,
                   QWidget* from, const QStringList& viewers);
// The program's help window, when it has been opened.
TfrmHelp* HelpWindow();

}  // namespace tevra
