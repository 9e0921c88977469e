#pragma once

#include <QDialog>

#include <array>
#include <functional>

#include "analysis/AuxiliaryTraces.h"

class QCheckBox;
class QComboBox;
class QPushButton;

namespace tevra {

class IniFile;
class UpDown;
class UserDialogs;
class WaveModel;

// The channel dialog of the integral traces ("选择积分通道", TfrmInteg) and of the
// derivative traces ("选择求导通道", TfrmDerivative): a box and a range per channel,
// "确认" shows the checked traces, "取消" leaves the mode. Modeless, on top.
class AuxiliaryChannelDialog : public QDialog {
    Q_OBJECT
  public:
    AuxiliaryChannelDialog(AuxiliaryKind kind, WaveModel& model, AuxiliaryTraces& traces,
                           const IniFile& config, UserDialogs& dialogs, QWidget* parent);

    AuxiliaryKind kind() const { return kind_; }
    // Shows the dialog with the boxes of the traces that are on.
    void showDialog();
    // "确认": false (and the dialog stays open) when nothing is checked and the mode is off.
    bool confirm();
    // "取消", and the popup menu's leave item.
    void leave();

    std::function<void()> onHelp;
    // The error balloon at a range combo.
    std::function<void(QWidget* control, const QString& text)> balloon;

  Q_SIGNALS:
    // The traces, their zero lines or ranges changed: repaint.
    void changed();

  protected:
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

  private:
    void rangeChosen(int channel, int index);

    AuxiliaryKind kind_;
    WaveModel& model_;
    AuxiliaryTraces& traces_;
    const IniFile& config_;
    UserDialogs& dialogs_;
    std::array<QCheckBox*, 4> boxes_{};
    std::array<QComboBox*, 4> ranges_{};
    std::array<UpDown*, 4> upDowns_{};
    bool updating_ = false;
};

class TfrmInteg : public AuxiliaryChannelDialog {
    Q_OBJECT
  public:
    TfrmInteg(WaveModel& model, AuxiliaryTraces& traces, const IniFile& config,
              UserDialogs& dialogs, QWidget* parent)
        : AuxiliaryChannelDialog(AuxiliaryKind::Integral, model, traces, config, dialogs, parent) {}
};

class TfrmDerivative : public AuxiliaryChannelDialog {
    Q_OBJECT
  public:
    TfrmDerivative(WaveModel& model, AuxiliaryTraces& traces, const IniFile& config,
                   UserDialogs& dialogs, QWidget* parent)
        : AuxiliaryChannelDialog(AuxiliaryKind::Derivative, model, traces, config, dialogs,
                                 parent) {}
};

}  // namespace tevra
