#pragma once

#include <QDialog>

#include <memory>

#include "tools/EepromTool.h"

class QCheckBox;
class QLineEdit;
class QTableWidget;

namespace tevra {

struct AppContext;
class StatusProgress;

// The parameter check window "参数校验": the parameters whose three EEPROM images differ,
// their repair, and the parameter error record. The check and the record read are requests
// the scheduler serves while this window and the EEPROM tool are showing.
class TfrmCheckPara : public QDialog {
    Q_OBJECT
  public:
    TfrmCheckPara(AppContext& ctx, QWidget* tool);
    ~TfrmCheckPara() override;

    // "更新  &U" and "读   取 &R" raise the requests.
    void UpdataBtnClick() { checkRequested_ = true; }
    void ReadCheckoutParaBtnClick() { recordRequested_ = true; }
    bool checkRequested() const { return checkRequested_; }
    bool recordRequested() const { return recordRequested_; }
    // The scheduler's service: the check first, then the record read.
    void CheckService();

    // Repairs of the row in IndexLabdEdt.
    bool WriteBtnClick(int area);
    bool WriteNewBtnClick();
    bool ClearZeroBtnClick();

    ParameterCheck& check() { return check_; }
    // The highest parameter word the check covers (from the model's parameter list).
    uint16_t highestParameter() const { return highest_; }

  private:
    void showRows();
    int selectedIndex() const;
    void readHighest(const ParameterList& parameters);

    AppContext& ctx_;
    QWidget* tool_;
    std::unique_ptr<StatusProgress> status_;
    ParameterCheck check_;
    uint16_t highest_ = 255;
    bool checkRequested_ = false;
    bool recordRequested_ = false;
    int serviceId_ = -1;

    QTableWidget* CheckParaStrGrd_ = nullptr;
    QLineEdit* IndexLabdEdt_ = nullptr;
    QLineEdit* NewDataLabdEdt_ = nullptr;
    QLineEdit* FirstAdrLbldEdt_ = nullptr;
    QLineEdit* SecondAdrLbldEdt_ = nullptr;
    QLineEdit* ThirdAdrLbldEdt_ = nullptr;
    QCheckBox* DecChkBox_ = nullptr;
};

}  // namespace tevra
