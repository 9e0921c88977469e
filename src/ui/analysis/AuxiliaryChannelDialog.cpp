/*
 * Builds and runs the channel picker for integral or derivative traces. It has four rows, each
 * with a check box, a range combo and an up-down, plus confirm, cancel and help buttons. The rows
 * read and write the shared AuxiliaryTraces for the dialog's kind, while ConfirmAuxiliary,
 * LeaveAuxiliary and SetAuxiliaryRange make the actual changes. The dialog emits changed after
 * each change that takes effect so its owner can repaint. The updating_ flag stops a combo index
 * set from code from being handled again as a user choice. Spontaneous closes and Escape are
 * swallowed, so the dialog closes through confirm and leave.
 */
#include "analysis/AuxiliaryChannelDialog.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPushButton>
#include <QVBoxLayout>

#include "scope/UpDown.h"
#include "scope/WaveModel.h"
#include "scope/WaveSettings.h"
#include "shell/TipMessages.h"
#include "shell/UserDialogs.h"

namespace tevra {

AuxiliaryChannelDialog::AuxiliaryChannelDialog(AuxiliaryKind kind, WaveModel& model,
                                               AuxiliaryTraces& traces, const IniFile& config,
                                               UserDialogs& dialogs, QWidget* parent)
    : QDialog(parent, Qt::Tool | Qt::WindowStaysOnTopHint),
      kind_(kind),
      model_(model),
      traces_(traces),
      config_(config),
      dialogs_(dialogs) {
    // The kind only picks object names, the title, box captions and tooltips; every other
    // behaviour is shared.
    const bool integral = kind == AuxiliaryKind::Integral;
    setObjectName(integral ? QStringLiteral("frmInteg") : QStringLiteral("frmDerivative"));
    setWindowTitle(integral ? QStringLiteral(u"选择积分通道") : QStringLiteral(u"选择求导通道"));
    setModal(false);

    auto* layout = new QVBoxLayout(this);
    auto* grid = new QGridLayout;
    // Each lambda below captures its row number n, so each row's signals act on their own channel.
    for (int n = 0; n < 4; ++n) {
        const QString digit = QString::number(n + 1);
        auto* box = new QCheckBox(
            integral ? QStringLiteral("CH") + digit : QStringLiteral("CH1.") + digit, this);
        box->setObjectName(
            (integral ? QStringLiteral("chbxIWve1_") : QStringLiteral("chbxDWve1_")) + digit);
        auto* range = new QComboBox(this);
        range->setObjectName(QStringLiteral("cmbRage1_") + digit);
        range->addItems(model_.RangeItems);
        range->setMinimumWidth(96);
        // The up-down spans the same indexes as the combo's items; with no items its maximum is
        // clamped to 0 instead of -1.
        auto* ud = new UpDown(0, std::max<int>(0, model_.RangeItems.size() - 1), this);
        ud->setObjectName(QStringLiteral("udRage1_") + digit);
        ud->setToolTip(QStringLiteral(u"波形1.%1Y轴移动通道").arg(n + 1));
        // User picks in the combo go to rangeChosen. Sets made while updating_ is raised are
        // skipped so they are not handled twice: these come from the up-down or from reverting a
        // refused choice.
        connect(range, &QComboBox::currentIndexChanged, this, [this, n](int index) {
            if (!updating_) {
                rangeChosen(n, index);
            }
        });
        // A negative position is ignored. Otherwise the combo is moved with updating_ raised, so
        // its currentIndexChanged does not reach rangeChosen, and rangeChosen is then called once
        // directly.
        connect(ud, &UpDown::clicked, this, [this, n](int position) {
            if (position >= 0) {
                updating_ = true;
                ranges_[n]->setCurrentIndex(position);
                updating_ = false;
                rangeChosen(n, position);
            }
        });
        grid->addWidget(box, n, 0);
        grid->addWidget(range, n, 1);
        grid->addWidget(ud, n, 2);
        // The arrays are filled before the stored index is set, because that set can fire
        // currentIndexChanged and reach rangeChosen, which reads ranges_ and upDowns_ for this
        // row.
        boxes_[n] = box;
        ranges_[n] = range;
        upDowns_[n] = ud;
        // A stored RangeIndex of -1 leaves the combo showing no item, while the up-down is held at
        // 0.
        const int stored = traces_.channels(kind_)[n].RangeIndex;
        range->setCurrentIndex(stored);
        ud->setPosition(std::max(0, stored));
    }
    layout->addLayout(grid);

    auto* row = new QHBoxLayout;
    auto* open = new QPushButton(QStringLiteral(u"确认"), this);
    open->setObjectName(integral ? QStringLiteral("btnOpenInte") : QStringLiteral("btnOpenDeri"));
    open->setToolTip(integral ? QStringLiteral(u"打开积分波形。")
                              : QStringLiteral(u"打开求导波形。"));
    auto* cancel = new QPushButton(QStringLiteral(u"取消"), this);
    cancel->setObjectName(QStringLiteral("btnCancle"));
    cancel->setToolTip(integral ? QStringLiteral(u"退出积分模式。")
                                : QStringLiteral(u"退出求导模式。"));
    auto* help = new QPushButton(QStringLiteral(u"帮助"), this);
    help->setObjectName(QStringLiteral("btnHelp"));
    row->addWidget(open);
    row->addWidget(cancel);
    row->addWidget(help);
    layout->addLayout(row);
    // The bool returned by confirm is dropped by this connection; a refusal shows its own message.
    connect(open, &QPushButton::clicked, this, &AuxiliaryChannelDialog::confirm);
    connect(cancel, &QPushButton::clicked, this, &AuxiliaryChannelDialog::leave);
    connect(help, &QPushButton::clicked, this, [this] {
        if (onHelp) {
            onHelp();
        }
    });
}

// Only the check boxes are refreshed from the traces; the range rows keep what they last showed.
void AuxiliaryChannelDialog::showDialog() {
    for (int n = 0; n < 4; ++n) {
        boxes_[n]->setChecked(traces_.channels(kind_)[n].On);
    }
    show();
    raise();
    activateWindow();
}

bool AuxiliaryChannelDialog::confirm() {
    // Value-initialised, so any entries past the four boxes stay false.
    std::array<bool, kWaveChannels> checked{};
    for (int n = 0; n < 4; ++n) {
        checked[n] = boxes_[n]->isChecked();
    }
    // On refusal nothing is emitted and the dialog stays open; the error text depends on the kind.
    if (!ConfirmAuxiliary(traces_, kind_, model_, checked, config_)) {
        const QString text = kind_ == AuxiliaryKind::Integral
                                 ? TipMessages()[13]
                                 : QStringLiteral(u"请选择求导波形通道！");
        dialogs_.showMessage(text, caption::error(), MessageIcon::Error);
        return false;
    }
    // A close from code is not spontaneous, so closeEvent lets it through.
    close();
    Q_EMIT changed();
    return true;
}

void AuxiliaryChannelDialog::leave() {
    // The mode is cleared in the traces and model first, then every box is unchecked; changed is
    // emitted since there is no failure path.
    LeaveAuxiliary(traces_, kind_, model_);
    for (QCheckBox* b : boxes_) {
        b->setChecked(false);
    }
    close();
    Q_EMIT changed();
}

// On refusal the balloon, if set, points at the combo. The combo is then put back to the channel's
// stored RangeIndex with updating_ raised, so the revert does not call this again. On success the
// up-down follows the new index.
void AuxiliaryChannelDialog::rangeChosen(int channel, int index) {
    if (!SetAuxiliaryRange(traces_, kind_, channel, index, model_, config_)) {
        if (balloon) {
            balloon(ranges_[channel], rangeErrorText());
        }
        updating_ = true;
        ranges_[channel]->setCurrentIndex(traces_.channels(kind_)[channel].RangeIndex);
        updating_ = false;
        return;
    }
    upDowns_[channel]->setPosition(index);
    Q_EMIT changed();
}

void AuxiliaryChannelDialog::closeEvent(QCloseEvent* event) {
    // Alt+F4 and the title bar's close button do nothing: the buttons decide.
    if (event->spontaneous()) {
        event->ignore();
        return;
    }
    // Programmatic closes from confirm and leave reach the base handler.
    QDialog::closeEvent(event);
}

void AuxiliaryChannelDialog::keyPressEvent(QKeyEvent* event) {
    // F1 does nothing special when onHelp is unset; it falls through to QDialog.
    if (event->key() == Qt::Key_F1 && onHelp) {
        onHelp();
        return;
    }
    if (event->key() == Qt::Key_Escape) {
        return;  // no way out past the buttons
    }
    QDialog::keyPressEvent(event);
}

}  // namespace tevra
