#pragma once

#include <QAbstractTableModel>
#include <QDialog>

#include <vector>

#include "link/WriteRecord.h"

class QComboBox;
class QLabel;
class QPushButton;
class QTableView;

namespace tevra {

// The entries of the write record as a table: time, information number, serial number,
// requester, transaction, address, value, outcome; failed writes in red.
class WriteRecordModel : public QAbstractTableModel {
    Q_OBJECT
  public:
    using QAbstractTableModel::QAbstractTableModel;
    void setEntries(std::vector<WriteRecordEntry> entries);
    const std::vector<WriteRecordEntry>& entries() const { return entries_; }

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

  private:
    std::vector<WriteRecordEntry> entries_;
};

// The viewer of Log/DriveWrites.log ("写入记录"): every write to a drive with its outcome,
// for all drives or the one chosen in cbxDrive. Reads the file when shown and on 刷新.
class TfrmDriveWrites : public QDialog {
    Q_OBJECT
  public:
    TfrmDriveWrites(QWidget* parent, QString recordPath);

    // Reads the file again, keeping the chosen drive when it is still in the record.
    void Reload();
    // Shows only the drive with this serial number (empty: every drive).
    void SelectDrive(const QString& serialNumber);

    WriteRecordModel& model() { return model_; }

  protected:
    void showEvent(QShowEvent* event) override;

  private:
    void applyFilter();

    QString path_;
    std::vector<WriteRecordEntry> all_;
    WriteRecordModel model_;
    QComboBox* cbxDrive_ = nullptr;
    QPushButton* btnRefresh_ = nullptr;
    QLabel* labCount_ = nullptr;
    QTableView* sgWrites_ = nullptr;
};

}  // namespace tevra
