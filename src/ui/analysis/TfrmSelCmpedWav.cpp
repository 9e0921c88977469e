/*
 * Implements a modal picker of the four channels to compare. It holds only the check boxes and
 * hands its three buttons to onConfirm, onLeave and onHelp. The owner reads checked(), clears the
 * boxes and closes the dialog. Spontaneous close requests are ignored, F1 goes to onHelp when it
 * is set, and other keys go to QDialog.
 */
#include "analysis/TfrmSelCmpedWav.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPushButton>
#include <QVBoxLayout>

namespace tevra {

TfrmSelCmpedWav::TfrmSelCmpedWav(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("frmSelCmpedWav"));
    setWindowTitle(QStringLiteral(u"选择比较波形"));
    auto* layout = new QVBoxLayout(this);
    grbxCmpWve_ = new QGroupBox(this);
    grbxCmpWve_->setObjectName(QStringLiteral("grbxCmpWve"));
    auto* row = new QHBoxLayout(grbxCmpWve_);
    for (int n = 0; n < 4; ++n) {
        auto* box = new QCheckBox(QStringLiteral("CH%1").arg(n + 1), grbxCmpWve_);
        box->setObjectName(QStringLiteral("chbxCWve1_%1").arg(n + 1));
        row->addWidget(box);
        boxes_[n] = box;
    }
    layout->addWidget(grbxCmpWve_);

    auto* buttons = new QHBoxLayout;
    auto* import = new QPushButton(QStringLiteral(u"确认"), this);
    import->setObjectName(QStringLiteral("ImportBtn"));
    import->setToolTip(QStringLiteral(u"打开比较波形。"));
    auto* exit = new QPushButton(QStringLiteral(u"取消"), this);
    exit->setObjectName(QStringLiteral("spbtnExit"));
    exit->setToolTip(QStringLiteral(u"退出比较模式。"));
    auto* help = new QPushButton(QStringLiteral(u"帮助"), this);
    help->setObjectName(QStringLiteral("btnHelp"));
    buttons->addWidget(import);
    buttons->addWidget(exit);
    buttons->addWidget(help);
    layout->addLayout(buttons);
    // call skips an unset callback. Each lambda reads the member when clicked, so callbacks set
    // after construction are used.
    auto call = [](const std::function<void()>& fn) {
        if (fn) {
            fn();
        }
    };
    connect(import, &QPushButton::clicked, this, [this, call] { call(onConfirm); });
    connect(exit, &QPushButton::clicked, this, [this, call] { call(onLeave); });
    connect(help, &QPushButton::clicked, this, [this, call] { call(onHelp); });
}

std::array<bool, 4> TfrmSelCmpedWav::checked() const {
    // A snapshot of the boxes at the time of the call, in channel order.
    std::array<bool, 4> out{};
    for (int n = 0; n < 4; ++n) {
        out[n] = boxes_[n]->isChecked();
    }
    return out;
}

void TfrmSelCmpedWav::clearBoxes() {
    for (QCheckBox* b : boxes_) {
        b->setChecked(false);
    }
}

void TfrmSelCmpedWav::closeEvent(QCloseEvent* event) {
    // Alt+F4 does nothing: the buttons decide.
    if (event->spontaneous()) {
        event->ignore();
        return;
    }
    // Closes from code, such as the owner's close(), reach the base handler.
    QDialog::closeEvent(event);
}

void TfrmSelCmpedWav::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_F1 && onHelp) {
        onHelp();
        return;
    }
    // Escape is not swallowed here and reaches QDialog's own handling.
    QDialog::keyPressEvent(event);
}

}  // namespace tevra
