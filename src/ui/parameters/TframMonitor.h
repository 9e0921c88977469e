#pragma once

#include <QWidget>

#include <memory>

#include "description/DriveDescription.h"

class QTableView;

namespace tevra {

struct AppContext;
class MonitorPage;
struct ModelSnapshot;

// The monitor page: live values with their units in the grid sgMonitor (shown in
// TfrmMoni). Its values are read by the scheduler's monitor service (order 9) while it is
// showing; the lists are rebuilt when another model is selected.
class TframMonitor : public QWidget {
    Q_OBJECT
  public:
    TframMonitor(AppContext& ctx, QWidget* parent);
    ~TframMonitor() override;

    MonitorPage& page() { return *page_; }
    QTableView* grid() const { return sgMonitor_; }

    // Another model was selected: the administrator's list is read again from it, and
    // either list takes the new model's register addresses and types.
    void ModelChanged(const ModelSnapshot& model);

  protected:
    void resizeEvent(QResizeEvent* event) override;

  private:
    void loadItems();
    void layoutGrid();
    void showGridColours(bool connected);

    AppContext& ctx_;
    std::unique_ptr<MonitorPage> page_;
    // The user's list as read from the system description, before matching.
    MonitorList userEntries_;
    QTableView* sgMonitor_ = nullptr;
    int serviceId_ = -1;
};

}  // namespace tevra
