/*
 * Write record viewer. Reload reads the whole record file into all_ and rebuilds the drive combo
 * from the serial numbers found in it. applyFilter then narrows all_ to the chosen drive in a
 * WriteRecordModel, which the table shows, and rewrites the count label. The combo's item data is
 * a serial number, empty for 全部驱动器, and that value is what FilterWriteRecord receives. The file is
 * read on each non-spontaneous show, on 刷新, and whenever a caller runs Reload.
 */
#include "shell/TfrmDriveWrites.h"

#include <QBrush>
#include <QColor>
#include <QComboBox>
#include <QDir>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QShowEvent>
#include <QTableView>
#include <QVBoxLayout>

namespace tevra {
namespace {

constexpr int kColumns = 8;

// An entry counts as failed unless its outcome begins with 成功, so an empty outcome also counts as
// a failure.
bool failed(const WriteRecordEntry& e) {
    return !e.outcome.startsWith(QStringLiteral(u"成功"));
}

}  // namespace

void WriteRecordModel::setEntries(std::vector<WriteRecordEntry> entries) {
    beginResetModel();
    entries_ = std::move(entries);
    endResetModel();
}

int WriteRecordModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(entries_.size());
}

int WriteRecordModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : kColumns;
}

QVariant WriteRecordModel::data(const QModelIndex& index, int role) const {
    // rowCount() with its default parent gives the top-level count, so an index past the end
    // yields an empty value.
    if (!index.isValid() || index.row() >= rowCount()) {
        return {};
    }
    const WriteRecordEntry& e = entries_[static_cast<size_t>(index.row())];
    if (role == Qt::DisplayRole) {
        // The order here fixes the column order and must match kHeaders. A valid index of this
        // model has a column below kColumns.
        const QString* fields[kColumns] = {
            &e.time,        &e.informationNumber, &e.serialNumber, &e.requester,
            &e.transaction, &e.address,           &e.value,        &e.outcome};
        return *fields[index.column()];
    }
    if (role == Qt::ForegroundRole && failed(e)) {
        return QBrush(QColor(Qt::red));
    }
    return {};
}

QVariant WriteRecordModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (role != Qt::DisplayRole) {
        return {};
    }
    if (orientation == Qt::Vertical) {
        // Row headers number the rows from 1.
        return section + 1;
    }
    static const char16_t* const kHeaders[kColumns] = {
        u"时间", u"驱动器信息号", u"系列号", u"请求者", u"操作", u"地址", u"数值", u"结果"};
    return section >= 0 && section < kColumns ? QString::fromUtf16(kHeaders[section]) : QVariant();
}

TfrmDriveWrites::TfrmDriveWrites(QWidget* parent, QString recordPath)
    : QDialog(parent), path_(std::move(recordPath)), model_(this) {
    setObjectName(QStringLiteral("frmDriveWrites"));
    setWindowTitle(QStringLiteral(u"写入记录"));
    setModal(false);
    auto* layout = new QVBoxLayout(this);
    auto* top = new QHBoxLayout;
    top->addWidget(new QLabel(QStringLiteral(u"驱动器:"), this));
    cbxDrive_ = new QComboBox(this);
    cbxDrive_->setObjectName(QStringLiteral("cbxDrive"));
    cbxDrive_->setMinimumWidth(260);
    top->addWidget(cbxDrive_);
    btnRefresh_ = new QPushButton(QStringLiteral(u"刷新"), this);
    btnRefresh_->setObjectName(QStringLiteral("btnRefresh"));
    top->addWidget(btnRefresh_);
    top->addStretch(1);
    labCount_ = new QLabel(this);
    labCount_->setObjectName(QStringLiteral("labCount"));
    top->addWidget(labCount_);
    layout->addLayout(top);

    sgWrites_ = new QTableView(this);
    sgWrites_->setObjectName(QStringLiteral("sgWrites"));
    sgWrites_->setModel(&model_);
    sgWrites_->setSelectionBehavior(QAbstractItemView::SelectRows);
    sgWrites_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    sgWrites_->setAlternatingRowColors(true);
    sgWrites_->verticalHeader()->setDefaultSectionSize(22);
    sgWrites_->horizontalHeader()->setStretchLastSection(true);
    layout->addWidget(sgWrites_, 1);

    auto* file = new QLabel(QDir::toNativeSeparators(path_), this);
    file->setObjectName(QStringLiteral("labRecordFile"));
    file->setTextInteractionFlags(Qt::TextSelectableByMouse);
    layout->addWidget(file);

    connect(btnRefresh_, &QPushButton::clicked, this, &TfrmDriveWrites::Reload);
    connect(cbxDrive_, &QComboBox::currentIndexChanged, this, [this] { applyFilter(); });
    resize(980, 520);
}

void TfrmDriveWrites::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // A spontaneous show comes from the window system, for example when a minimized window is
    // restored; only shows the program requests read the file again.
    if (!event->spontaneous()) {
        Reload();
    }
}

void TfrmDriveWrites::Reload() {
    QString error;
    auto entries = ReadWriteRecord(path_, &error);
    // A failed read leaves the table empty, and the error is written to the count label at the
    // end.
    all_ = entries ? std::move(*entries) : std::vector<WriteRecordEntry>{};
    // Remembered before clear() so the same drive can be selected again; an empty value means all
    // drives.
    const QString chosen = cbxDrive_->currentData().toString();
    {
        // Signals are blocked while the combo is refilled, so currentIndexChanged does not filter
        // once per added item; applyFilter runs once afterwards.
        const QSignalBlocker block(cbxDrive_);
        cbxDrive_->clear();
        cbxDrive_->addItem(QStringLiteral(u"全部驱动器"), QString());
        for (const RecordedDrive& d : RecordedDrives(all_)) {
            if (d.serialNumber.isEmpty()) {
                continue;  // not read; shown under every drive
            }
            // Example: serial A123 with information number 7 is shown as "A123  (7)"; without an
            // information number it is shown as just A123.
            const QString text = d.informationNumber.isEmpty()
                                     ? d.serialNumber
                                     : d.serialNumber + QStringLiteral("  (") +
                                           d.informationNumber + QStringLiteral(")");
            cbxDrive_->addItem(text, d.serialNumber);
        }
        const int at = cbxDrive_->findData(chosen);
        // A drive that is no longer in the record falls back to index 0, all drives.
        cbxDrive_->setCurrentIndex(at < 0 ? 0 : at);
    }
    applyFilter();
    // Set after applyFilter, because applyFilter writes the count and would otherwise overwrite
    // the error.
    if (!entries) {
        labCount_->setText(QStringLiteral(u"无法读取写入记录: ") + error);
    }
}

void TfrmDriveWrites::SelectDrive(const QString& serialNumber) {
    // The serial number is trimmed before the lookup, and an unknown one selects all drives.
    // setCurrentIndex already triggers applyFilter when the index changes; the explicit call
    // covers an unchanged index.
    const int at = serialNumber.isEmpty() ? 0 : cbxDrive_->findData(serialNumber.trimmed());
    cbxDrive_->setCurrentIndex(at < 0 ? 0 : at);
    applyFilter();
}

void TfrmDriveWrites::applyFilter() {
    model_.setEntries(FilterWriteRecord(all_, cbxDrive_->currentData().toString()));
    int failures = 0;
    for (const WriteRecordEntry& e : model_.entries()) {
        failures += failed(e) ? 1 : 0;
    }
    labCount_->setText(
        QStringLiteral(u"共 %1 次写入，失败 %2 次").arg(model_.entries().size()).arg(failures));
    sgWrites_->resizeColumnsToContents();
    sgWrites_->scrollToBottom();
}

}  // namespace tevra
