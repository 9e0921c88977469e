#pragma once

#include <QDialog>

namespace tevra {

// The About box "关于": versions and dates in a table of static cells, and the program
// folder in use (the executable's, one given on the command line, or the per-user folder
// of an installed program).
class TfrmAbout : public QDialog {
    Q_OBJECT
  public:
    TfrmAbout(QWidget* parent, const QString& programFolder);
};

}  // namespace tevra
