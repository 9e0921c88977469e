#pragma once

#include <QDialog>

#include <deque>
#include <optional>

#include "description/MaintenanceToolSection.h"
#include "tools/VoltageCalibration.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace tevra {

struct AppContext;

// The voltage calibration window: the live parameters 4 and 6 with the voltage and its AD
// value, two measurements, the computed coefficient and zero, and their write.
class TfrmVolAndCurrZero : public QDialog {
    Q_OBJECT
  public:
    TfrmVolAndCurrZero(AppContext& ctx, QWidget* parent);
    ~TfrmVolAndCurrZero() override;

    bool FirstButClick();
    bool SecondButClick();
    // "计算": the result, or nothing (the rebuke shown) when it cannot be computed.
    std::optional<VoltageCoefficients> LastlyButClick();
    bool WriteButClick();
    bool btnClearZeroClick();
    // The scheduler's service.
    void VoltageService();

    const MaintenanceToolDefinition& toolDefinition() const { return tools_; }

  private:
    std::optional<int64_t> number(QLineEdit* edit);
    std::optional<uint16_t> registerAddress(const QString& name) const;

    AppContext& ctx_;
    MaintenanceToolDefinition tools_;
    std::optional<VoltageCoefficients> result_;
    std::deque<uint16_t> recentAd_;
    int serviceId_ = -1;

    QLabel* ZeroPLab_ = nullptr;
    QLabel* VolCofLab_ = nullptr;
    QLabel* NowVolLab_ = nullptr;
    QLabel* VoltageADLab_ = nullptr;
    QLabel* ADAvegValuLab_ = nullptr;
    QCheckBox* WriVolCBox_ = nullptr;
    QLineEdit* Voltage1Edit_ = nullptr;
    QLineEdit* FirstADRusltEdit_ = nullptr;
    QLineEdit* Voltage2Edit_ = nullptr;
    QLineEdit* SecADResultEdit_ = nullptr;
    QPushButton* FirstBut_ = nullptr;
    QPushButton* SecondBut_ = nullptr;
    QPushButton* LastlyBut_ = nullptr;
    QPushButton* WriteBut_ = nullptr;
    QLabel* calcoffiLab_ = nullptr;
    QLabel* CalZeroLab_ = nullptr;
};

}  // namespace tevra
