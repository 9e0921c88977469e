#pragma once

#include <QWidget>

#include <array>
#include <memory>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableView;

namespace tevra {

struct AppContext;
class DebugPage;
class DriveLink;
class ParameterStatusWindow;
class UserDialogs;

// The internal debug page: the register list sgDebug with its search and RAM/DSP mode, the
// real-time monitor sgRealMonitor, the detail area of the selected register with its 32
// bits, and the register edit. Its serial service runs from the polling scheduler (order 6)
// while it is showing. The list is the program's one register directory (AppContext), so
// the oscilloscope resolves what this page lists.
class TframDebug : public QWidget {
    Q_OBJECT
  public:
    TframDebug(AppContext& ctx, QWidget* parent);
    ~TframDebug() override;

    DebugPage& page() { return *page_; }

    // The model changed: the register directory was refilled, the list is rebuilt.
    void ModelChanged();

    // The page's actions.
    void GoClick();
    void MoniTypeButClick();
    void ChangeClick();
    void MoniClrBtnClick();

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void buildListSide(QWidget* side);
    void buildMonitorSide(QWidget* side);
    QWidget* buildDetailArea(QWidget* parent);
    QWidget* buildEditArea(QWidget* parent);
    void showSelection(int row);
    void showDetail();
    void showEditTexts();
    void refillHistory();
    void deleteHistoryEntry(int index);
    void applyColumnWidths();

    AppContext& ctx_;
    std::unique_ptr<DriveLink> ownLink_;
    std::unique_ptr<UserDialogs> dialogs_;
    std::unique_ptr<ParameterStatusWindow> status_;
    std::unique_ptr<DebugPage> page_;
    int serviceId_ = -1;

    QTableView* sgDebug_ = nullptr;
    QTableView* sgRealMonitor_ = nullptr;
    QComboBox* cbxQuery_ = nullptr;
    QPushButton* Go_ = nullptr;
    QPushButton* MoniTypeBut_ = nullptr;
    QPushButton* MoniClrBtn_ = nullptr;
    QLabel* DebugRegister_Lab_ = nullptr;
    QLabel* RegAddr_Lab_ = nullptr;
    QLabel* RegtypeLab_ = nullptr;
    QLabel* NowData_lab_ = nullptr;
    QLabel* NowDataDec_lab_ = nullptr;
    QCheckBox* QSWCk_ = nullptr;
    std::array<QLabel*, 32> bits_{};
    QLineEdit* ChangeData_ = nullptr;
    QLineEdit* ChangeDataDEC_ = nullptr;
    QPushButton* Change_ = nullptr;
};

}  // namespace tevra
