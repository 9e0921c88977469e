#pragma once

#include <QDialog>

#include <array>
#include <functional>

class QCheckBox;
class QGroupBox;

namespace tevra {

// "选择比较波形": which channels of a wave file to lay over the received wave. "确认"
// chooses the file and imports it, "取消" leaves compare mode. Modal.
class TfrmSelCmpedWav : public QDialog {
    Q_OBJECT
  public:
    explicit TfrmSelCmpedWav(QWidget* parent);

    std::array<bool, 4> checked() const;
    void clearBoxes();
    // The channel group, where the balloon of an empty choice points.
    QGroupBox* channelGroup() const { return grbxCmpWve_; }

    // ImportBtn and spbtnExit; the owner decides when the dialog closes.
    std::function<void()> onConfirm;
    std::function<void()> onLeave;
    std::function<void()> onHelp;

  protected:
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

  private:
    QGroupBox* grbxCmpWve_ = nullptr;
    std::array<QCheckBox*, 4> boxes_{};
};

}  // namespace tevra
