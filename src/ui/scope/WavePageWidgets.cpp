/*
 * Builds the small Qt widgets the wave page is made of, each with its object name set, and
 * supplies message boxes for when the page was given no dialogs. Each builder creates its widget
 * under the given parent and returns it. statusBar moves the finished panes into one row, and the
 * widths decide which panes are fixed and which stretch.
 */
#include "scope/WavePageWidgets.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QToolButton>

namespace tevra::wave_page {

void MessageBoxDialogs::showMessage(const QString& text, const QString& caption, MessageIcon icon) {
    // Error maps to Critical and Warning to Warning; every other icon shows as Information.
    QMessageBox box(icon == MessageIcon::Error     ? QMessageBox::Critical
                    : icon == MessageIcon::Warning ? QMessageBox::Warning
                                                   : QMessageBox::Information,
                    caption, text);
    box.exec();
}

// The icon is ignored and Qt's standard question box is used; only a Yes answer returns true, and
// any other way of closing the box counts as no.
bool MessageBoxDialogs::askYesNo(const QString& text, const QString& caption, MessageIcon) {
    return QMessageBox::question(nullptr, caption, text) == QMessageBox::Yes;
}

QToolButton* toolButton(const QString& name, const QString& text, QWidget* parent, bool checkable) {
    auto* b = new QToolButton(parent);
    b->setObjectName(name);
    b->setText(text);
    b->setCheckable(checkable);
    b->setToolButtonStyle(Qt::ToolButtonTextOnly);
    return b;
}

QPushButton* pushButton(const QString& name, const QString& text, const QString& hint,
                        QWidget* parent) {
    auto* b = new QPushButton(text, parent);
    b->setObjectName(name);
    b->setToolTip(hint);
    b->setFocusPolicy(Qt::TabFocus);
    return b;
}

QLabel* statusPane(const QString& name, const QString& text, QWidget* parent) {
    auto* l = new QLabel(text, parent);
    l->setObjectName(name);
    l->setFrameShape(QFrame::Panel);
    l->setFrameShadow(QFrame::Sunken);
    l->setContentsMargins(3, 0, 3, 0);
    return l;
}

// Widths pair with panes by position. With widths {120, 0}, the first pane is fixed at 120 pixels
// and the second stretches over the rest of the row, kept at least 10 pixels wide.
QWidget* statusBar(const QString& name, QWidget* parent, std::initializer_list<QLabel*> panes,
                   std::initializer_list<int> widths) {
    auto* bar = new QWidget(parent);
    bar->setObjectName(name);
    auto* row = new QHBoxLayout(bar);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(1);
    auto w = widths.begin();
    for (QLabel* pane : panes) {
        pane->setParent(bar);
        if (*w > 0) {
            pane->setFixedWidth(*w);
            row->addWidget(pane);
        } else {
            pane->setMinimumWidth(10);
            row->addWidget(pane, 1);
        }
        ++w;
    }
    return bar;
}

void setTextColor(QWidget* w, const QColor& color) {
    QPalette pal = w->palette();
    pal.setColor(QPalette::WindowText, color);
    pal.setColor(QPalette::ButtonText, color);
    w->setPalette(pal);
}

QFont smallFont(const QWidget* w) {
    QFont f = w->font();
    f.setPointSize(8);
    return f;
}

}  // namespace tevra::wave_page
