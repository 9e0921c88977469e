#pragma once

#include <QColor>
#include <QFont>
#include <QString>

#include <initializer_list>

#include "shell/UserDialogs.h"

class QLabel;
class QPushButton;
class QToolButton;
class QWidget;

namespace tevra::wave_page {

// The small widgets the wave page is built from.

// Message boxes when the program gave the page none (tools and tests without a shell).
class MessageBoxDialogs : public UserDialogs {
  public:
    void showMessage(const QString& text, const QString& caption, MessageIcon icon) override;
    bool askYesNo(const QString& text, const QString& caption, MessageIcon icon) override;
};

QToolButton* toolButton(const QString& name, const QString& text, QWidget* parent,
                        bool checkable = false);
// A button that takes the focus only by Tab, with its hint.
QPushButton* pushButton(const QString& name, const QString& text, const QString& hint,
                        QWidget* parent);
// A sunken pane of a status bar.
QLabel* statusPane(const QString& name, const QString& text, QWidget* parent);
// A row of panes; a width of 0 lets that pane take the rest of the row.
QWidget* statusBar(const QString& name, QWidget* parent, std::initializer_list<QLabel*> panes,
                   std::initializer_list<int> widths);
void setTextColor(QWidget* w, const QColor& color);
// The widget's font at 8 points.
QFont smallFont(const QWidget* w);

}  // namespace tevra::wave_page
