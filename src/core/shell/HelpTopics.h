#pragma once

#include <QObject>
#include <QString>
#include <QStringList>

#include "shell/ProgramFolders.h"

namespace tevra {

// The help topic table: 51 entries, 0 to 24 filled with the topic file names.
inline constexpr int kHelpTopicCount = 51;
const QString& HelpTopic(int index);  // empty for an unused or out-of-range index

// Finds the programs that can show a help page, best first: the desktop's opener
// (xdg-open), then common browsers. Each entry is the absolute path of an executable.
QStringList FindHelpViewers();

// The help page of a topic, Help/<topic> in the program folder, and the message for a page
// that is not there (empty when it is).
QString HelpPagePath(const ProgramFolders& folders, const QString& topic);
QString MissingHelpPageMessage(const ProgramFolders& folders, const QString& topic);

// Shows help pages with the system's viewers. A viewer is started for the page and judged
// by its end: one that ends with an error (the desktop's opener or sensible-browser with no
// browser to hand the page to, a program that cannot be run) hands the page to the next;
// one that ends well, or is still running after kSettleMs (a browser showing the page),
// has shown it. Viewers outlive the program. Without a viewer that shows the page,
// failed() lets the program show it itself.
class HelpLauncher : public QObject {
    Q_OBJECT
  public:
    static constexpr int kSettleMs = 2000;

    explicit HelpLauncher(QStringList viewers, QObject* parent = nullptr);

    // Starts showing `page` (an absolute path); returns at once, the outcome is signalled.
    void open(const QString& page);

  Q_SIGNALS:
    void opened(const QString& page, const QString& viewer);
    void failed(const QString& page);

  private:
    void tryViewer(const QString& page, int index);

    QStringList viewers_;
};

}  // namespace tevra
