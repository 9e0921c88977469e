#pragma once

#include <QHash>
#include <QVector>
#include <QWidget>

#include <memory>

#include "description/DriveDescription.h"
#include "tools/ZeroDrift.h"

class QCheckBox;
class QPushButton;
class QTableWidget;
class QTextEdit;

namespace tevra {

struct AppContext;
struct ModelSnapshot;
class StatusProgress;

// The zero-drift page (shown in TfrmZero): the calibration entries of the system
// description with their parameter and live register value, a description of the selected
// entry, and the correction of the selected row.
class TframZeroDriftCorrection : public QWidget {
    Q_OBJECT
  public:
    TframZeroDriftCorrection(AppContext& ctx, QWidget* parent);
    ~TframZeroDriftCorrection() override;

    // The [...Zero] entries of the system description.
    const ZeroList& entries() const { return entries_; }
    const QVector<ZeroDriftRow>& rows() const { return rows_; }
    // Shows the description of row `row` (0-based) and selects it.
    void SelectRow(int row);
    int selectedRow() const { return selected_; }
    // btnConnect "校正".
    ZeroDriftResult btnConnectClick();
    // The scheduler's service: both live columns of every row.
    void ZeroDriftService();

  private:
    void rebuild(const ZeroList& entries, const RegisterList& registers,
                 const ParameterList& parameters);

    AppContext& ctx_;
    std::unique_ptr<StatusProgress> status_;
    ZeroList entries_;
    QVector<ZeroDriftRow> rows_;
    QHash<uint16_t, ParameterEntry> parameters_;
    int selected_ = -1;
    int serviceId_ = -1;

    QTableWidget* sgZero_ = nullptr;
    QTextEdit* rveParaDescription_ = nullptr;
    QPushButton* btnConnect_ = nullptr;
    QCheckBox* chbxEEPROM_ = nullptr;
};

}  // namespace tevra
