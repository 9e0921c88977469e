/*
 * A frameless, always-on-top tool window with three checkable buttons that choose what a waveform
 * drag moves: only the compare waveform, only the received waveform, or both. The buttons share
 * one parent and are auto-exclusive, so checking one unchecks the others; mode() and setMode()
 * read and set the mode through whichever button is checked. The constructor moves the window to a
 * saved position when one exists, and saveSettings writes x and y back under the same section.
 * Arrow keys and W/A/S/D move the window 10 pixels, and Shift+T or Ctrl+T toggles it.
 */
#include "shell/TfrmTool.h"

#include <QButtonGroup>
#include <QGroupBox>
#include <QKeyEvent>
#include <QToolButton>
#include <QVBoxLayout>

#include "shell/AppContext.h"
#include "shell/WindowDragger.h"
#include "shell/WindowPlacement.h"
#include "shell/WindowPlacer.h"

namespace tevra {
namespace {

// The same section name is used to read the position in the constructor and to write Top and Left
// in saveSettings, so the two must stay equal.
const QString kSection = QStringLiteral("frmTool");

// Auto-exclusive buttons under the same parent (group_) act as one radio group: clicking a checked
// button leaves it checked, so once one button is checked, one always stays checked.
QToolButton* makeButton(QWidget* parent, const char* name, const QString& text,
                        const QString& hint) {
    auto* b = new QToolButton(parent);
    b->setObjectName(QString::fromLatin1(name));
    b->setText(text);
    b->setToolTip(hint);
    b->setCheckable(true);
    b->setAutoExclusive(true);
    b->setToolButtonStyle(Qt::ToolButtonTextOnly);
    b->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    // The buttons never take the keyboard focus, so that the arrow keys reach the window
    // (a focused exclusive button would use them to move between the buttons).
    b->setFocusPolicy(Qt::NoFocus);
    return b;
}

}  // namespace

TfrmTool::TfrmTool(AppContext& ctx, QWidget* parent)
    : QWidget(parent, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint), ctx_(ctx) {
    setObjectName(QStringLiteral("frmTool"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(2, 2, 2, 2);
    group_ = new QGroupBox(QStringLiteral(u"波形位移"), this);
    group_->setObjectName(QStringLiteral("gbxShift"));
    new WindowDragger(group_, this);
    auto* g = new QVBoxLayout(group_);
    spbtnCmpWve_ = makeButton(group_, "spbtnCmpWve", QStringLiteral(u"比较波形"),
                              QStringLiteral(u"只拖动比较波形。"));
    rpbtnRece_ = makeButton(group_, "rpbtnRece", QStringLiteral(u"接收波形"),
                            QStringLiteral(u"只拖动接收波形"));
    spbtnNone_ = makeButton(group_, "spbtnNone", QStringLiteral(u"无限制"),
                            QStringLiteral(u"没有限制，即同时拖动接收波形和比较波形。"));
    // Checking this button at start means mode() returns Unrestricted before the user clicks
    // anything.
    spbtnNone_->setChecked(true);
    g->addWidget(spbtnCmpWve_);
    g->addWidget(rpbtnRece_);
    g->addWidget(spbtnNone_);
    layout->addWidget(group_);
    // The window is sized to its buttons before it is first shown, so the placer centres and fits
    // it at its real size.
    adjustSize();
    // move() sets WA_Moved, and WindowPlacer then keeps this saved position instead of centring
    // the window on its first show; with nothing saved, the window is centred.
    if (const auto saved = ReadWindowPosition(ctx_.config, kSection)) {
        move(*saved);
    }
}

// The buttons are checked in order, and Unrestricted is the fallback when neither of the first two
// is checked.
TfrmTool::ShiftMode TfrmTool::mode() const {
    if (spbtnCmpWve_->isChecked()) {
        return ShiftMode::CompareOnly;
    }
    if (rpbtnRece_->isChecked()) {
        return ShiftMode::ReceivedOnly;
    }
    return ShiftMode::Unrestricted;
}

void TfrmTool::setMode(ShiftMode mode) {
    switch (mode) {
        case ShiftMode::CompareOnly:
            spbtnCmpWve_->setChecked(true);
            break;
        case ShiftMode::ReceivedOnly:
            rpbtnRece_->setChecked(true);
            break;
        case ShiftMode::Unrestricted:
            spbtnNone_->setChecked(true);
            break;
    }
}

void TfrmTool::toggleVisible() {
    setVisible(!isVisible());
}

void TfrmTool::saveSettings() {
    // A window that was never shown or moved still sits at (0, 0). In that case nothing is
    // written, and the value saved earlier is kept.
    if (!WindowPlacer::hasPosition(this)) {
        return;
    }
    ctx_.config.writeInt(kSection, QStringLiteral("Top"), y());
    ctx_.config.writeInt(kSection, QStringLiteral("Left"), x());
}

// Each movement key sets a non-null step; for example, D moves a window at (100, 50) to (110, 50).
// Any other key leaves step null and goes to QWidget's handler.
void TfrmTool::keyPressEvent(QKeyEvent* event) {
    QPoint step;
    switch (event->key()) {
        case Qt::Key_Left:
        case Qt::Key_A:
            step = {-10, 0};
            break;
        case Qt::Key_Up:
        case Qt::Key_W:
            step = {0, -10};
            break;
        case Qt::Key_Right:
        case Qt::Key_D:
            step = {10, 0};
            break;
        case Qt::Key_Down:
        case Qt::Key_S:
            step = {0, 10};
            break;
        case Qt::Key_T:
            // T without Shift or Ctrl leaves step null, so the key is passed on like any other.
            if (event->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier)) {
                toggleVisible();
                return;
            }
            break;
        default:
            break;
    }
    if (!step.isNull()) {
        move(pos() + step);
        return;
    }
    QWidget::keyPressEvent(event);
}

}  // namespace tevra
