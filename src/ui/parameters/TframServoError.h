#pragma once

#include <QWidget>

#include <memory>

class QTableView;

namespace tevra {

class AlarmPage;
struct AppContext;
struct ModelSnapshot;

// The alarm page: the drive's alarm codes and which are active, in the grid sgServoError
// (shown in TfrmSvoErr). Its alarm service (scheduler order 8) runs whatever window is
// open and drives the main window's alarm lamp and btnError caption through
// AlarmPage::indicatorChanged.
class TframServoError : public QWidget {
    Q_OBJECT
  public:
    TframServoError(AppContext& ctx, QWidget* parent);
    ~TframServoError() override;

    AlarmPage& page() { return *page_; }
    QTableView* grid() const { return sgServoError_; }

    // Another model was selected: its alarm section refills the grid.
    void ModelChanged(const ModelSnapshot& model);

  private:
    void layoutGrid();
    void showGridColours(bool connected);

    AppContext& ctx_;
    std::unique_ptr<AlarmPage> page_;
    QTableView* sgServoError_ = nullptr;
    int serviceId_ = -1;
};

}  // namespace tevra
