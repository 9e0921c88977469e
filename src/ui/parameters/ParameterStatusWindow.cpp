/*
 * Implements the status and progress interface on one TfrmSystMes message window, which is found
 * or created the first time it is needed. The last text is kept so that showProgressBar can show
 * it again together with the bar. Step counts are scaled against the maximum onto a bar that runs
 * from 0 to 1000.
 */
#include "parameters/ParameterStatusWindow.h"

#include <QLabel>
#include <QProgressBar>

#include "shell/TfrmAutoExamCom.h"

namespace tevra {

ParameterStatusWindow::ParameterStatusWindow(QWidget* owner) : owner_(owner) {}

TfrmSystMes* ParameterStatusWindow::window() {
    if (window_) {
        return window_;
    }
    // A TfrmSystMes that already exists under the owner's top-level window is reused; a new one is
    // made only when none is found, parented to that top window, or to nothing when there is no
    // owner.
    QWidget* top = owner_ != nullptr ? owner_->window() : nullptr;
    if (top != nullptr) {
        window_ = top->findChild<TfrmSystMes*>();
    }
    if (!window_) {
        window_ = new TfrmSystMes(top);
    }
    return window_;
}

void ParameterStatusWindow::showStatus(const QString& text) {
    text_ = text;
    window()->showText(text, false);
}

void ParameterStatusWindow::setStatusText(const QString& text) {
    text_ = text;
    TfrmSystMes* w = window();
    w->label()->setText(text);
    w->repaint();
}

void ParameterStatusWindow::showProgressBar(int maximum) {
    maximum_ = maximum;
    position_ = 0;
    TfrmSystMes* w = window();
    w->showText(text_, true);
    w->setProgress(0);
}

void ParameterStatusWindow::stepProgressBar() {
    ++position_;
    // The position is scaled to thousandths and capped: with a maximum of 400, step 3 gives
    // 3*1000/400 = 7, steps past the maximum stay at 1000, and a maximum of 0 or less shows the
    // bar full at once.
    const int value = maximum_ > 0 ? std::min(1000, position_ * 1000 / maximum_) : 1000;
    // Repaint only when the bar moves: a long loop of thousands of steps would otherwise
    // spend its time painting the same picture.
    TfrmSystMes* w = window();
    if (value != w->progressBar()->value()) {
        w->setProgress(value);
    }
}

void ParameterStatusWindow::hideProgressBar() {
    // Hiding and closing do nothing if no window was ever fetched; unlike the other calls they
    // never create one.
    if (window_) {
        window_->progressBar()->hide();
    }
}

void ParameterStatusWindow::closeStatus() {
    if (window_) {
        window_->hide();
    }
}

}  // namespace tevra
