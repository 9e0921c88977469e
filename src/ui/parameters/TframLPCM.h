#pragma once

#include <QWidget>

#include <array>
#include <memory>

#include "parameters/IplcPage.h"

class QGroupBox;
class QLineEdit;
class QListWidget;
class QPushButton;
class QRadioButton;
class QTableView;
class QTextEdit;

namespace tevra {

struct AppContext;
class DialogReadFailures;
class ParameterStatusWindow;

// The iPLC page: the segment list lbLPCMTitle and the segment parameter grid
// sgLPCMSectPara with the description and value boxes of the selected parameter, the
// system and origin-search groups of labelled edits, and the control word group
// gbxCtrlWord of the selected segment. Its services run from the polling scheduler
// (order 11) while it is showing.
class TframLPCM : public QWidget {
    Q_OBJECT
  public:
    TframLPCM(AppContext& ctx, QWidget* parent);
    ~TframLPCM() override;

    IplcPage& page() { return *page_; }

    // The buttons' actions.
    void btnSetSectLPCMParaClick();
    void btnSetLPCMCoffParaClick();
    void btnSetFindORGClick();
    void btnSetSectLPCMCtrlWordClick();

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    QWidget* buildSegmentSide();
    QWidget* buildGroupSide();
    QGroupBox* buildControlWordGroup(QWidget* parent);
    void showSelection();
    void showDetails();
    void showFields();
    void showControlWord();
    void showTargets();
    void takeFields();
    void takeControlWord();
    void showColours(bool connected);

    AppContext& ctx_;
    std::unique_ptr<DialogReadFailures> readFailures_;
    std::unique_ptr<ParameterStatusWindow> status_;
    std::unique_ptr<IplcPage> page_;
    int serviceId_ = -1;
    bool syncing_ = false;

    QListWidget* lbLPCMTitle_ = nullptr;
    QTableView* sgLPCMSectPara_ = nullptr;
    QTextEdit* reLPCMHint_ = nullptr;
    QLineEdit* edtCurrPara_ = nullptr;
    QLineEdit* ParValEdit_ = nullptr;
    QRadioButton* writeRAM_ = nullptr;
    QRadioButton* WriteEEPROM_ = nullptr;
    QPushButton* btnSetSectLPCMPara_ = nullptr;
    std::array<QLineEdit*, kIplcFieldCount> fieldEdits_{};
    QRadioButton* rbtnWriteRAMLPCMCoff_ = nullptr;
    QRadioButton* rbtnWriteEEPROMLPCMCoff_ = nullptr;
    QPushButton* btnSetLPCMCoffPara_ = nullptr;
    QRadioButton* rbtnLPCMFindORGRAM_ = nullptr;
    QRadioButton* rbtnLPCMFindORGEEPROM_ = nullptr;
    QPushButton* btnSetFindORG_ = nullptr;
    QGroupBox* gbxCtrlWord_ = nullptr;
    std::array<QRadioButton*, 4> rbtnTigMod_{};
    std::array<QRadioButton*, 2> rbtnStartupOutPutMod_{};
    std::array<QRadioButton*, 2> rbtnEndOutPutMod_{};
    std::array<QRadioButton*, 2> rbtnStopSignal_{};
    std::array<QRadioButton*, 5> rbtnOrientationMod_{};
    QRadioButton* rbtnWriteRAMCtrlWord_ = nullptr;
    QRadioButton* rbtnWriteEEPROMCtrlWord_ = nullptr;
    QPushButton* btnSetSectLPCMCtrlWord_ = nullptr;
};

}  // namespace tevra
