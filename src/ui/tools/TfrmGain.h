#pragma once

#include <QDialog>

#include <memory>

#include "tools/GainTool.h"

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QPushButton;

namespace tevra {

struct AppContext;
class StatusProgress;

// The gain adjustment window "增益调整": the drive's motor record beside the gain file's
// data of the chosen motor, and the write of that motor into the drive.
class TfrmGain : public QDialog {
    Q_OBJECT
  public:
    TfrmGain(AppContext& ctx, QWidget* parent);
    ~TfrmGain() override;

    // Reads Gain.dat of the temporary folder again (after the gain file was saved), keeping
    // the selected model when it still exists.
    void ReloadGainFile();
    // ModelCbBx_DChange.
    void ModelCbBx_DChange();
    // WriEepromBtnClick.
    bool WriEepromBtnClick();
    // The two scheduler services: blink (every tick while showing) and the drive refresh.
    void BlinkService();
    void RefreshService();

    GainTool& tool() { return tool_; }
    bool openAfterConnecting() const;

  private:
    void showFileInfo();
    void showDriveInfo();

    AppContext& ctx_;
    GainTool tool_;
    std::unique_ptr<StatusProgress> status_;
    int serviceIds_[2] = {-1, -1};
    bool filling_ = false;

    QGroupBox* CurrentGainInfoGrp_ = nullptr;
    QGroupBox* FileGainInfoGrp_ = nullptr;
    QLabel* JRLab_D_ = nullptr;
    QLabel* KtLab_D_ = nullptr;
    QLabel* InLab_D_ = nullptr;
    QLabel* EncLab_D_ = nullptr;
    QLabel* FitMotLab_D_ = nullptr;
    QLabel* JRLab_ = nullptr;
    QLabel* KtLab_ = nullptr;
    QLabel* InLab_ = nullptr;
    QLabel* EncLab_ = nullptr;
    QLabel* FitMotLab_ = nullptr;
    QComboBox* ModelCbBx_D_ = nullptr;
    QPushButton* WriEepromBtn_ = nullptr;
    QPushButton* btnClose_ = nullptr;
    QCheckBox* AutoChBox_ = nullptr;
};

}  // namespace tevra
