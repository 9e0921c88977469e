/*
 * A dialog listing the differences of a ParameterComparisonResult in a read-only table that
 * selects whole rows. showComparison stores the result, sets the caption and the file label, and
 * shows the RAM/EEPROM choice and the write button only when the comparison is against the drive;
 * it then refills the table. fillTable gives the first cell of each writable row a box, checked by
 * default, but only against the drive, and greys the rows that cannot be written. The write button
 * gathers the checked rows through checkedDifferences and hands them, with the chosen target, to
 * writeDifferences. The copy button puts ComparisonText on the clipboard.
 */
#include "parameters/TfrmParaCompare.h"

#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace tevra {

TfrmParaCompare::TfrmParaCompare(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("frmParaCompare"));
    setWindowFlag(Qt::Tool, true);
    setSizeGripEnabled(true);
    auto* layout = new QVBoxLayout(this);
    labCompareFiles_ = new QLabel(this);
    labCompareFiles_->setObjectName(QStringLiteral("labCompareFiles"));
    labCompareFiles_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    layout->addWidget(labCompareFiles_);

    sgCompare_ = new QTableWidget(this);
    sgCompare_->setObjectName(QStringLiteral("sgCompare"));
    sgCompare_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    sgCompare_->setSelectionBehavior(QAbstractItemView::SelectRows);
    sgCompare_->verticalHeader()->hide();
    sgCompare_->verticalHeader()->setDefaultSectionSize(20);
    sgCompare_->horizontalHeader()->setStretchLastSection(true);
    layout->addWidget(sgCompare_, 1);

    auto* buttons = new QHBoxLayout();
    buttons->addWidget(new QLabel(QStringLiteral(u"写入："), this));
    rbtnCompareRam_ = new QRadioButton(QStringLiteral("RAM"), this);
    rbtnCompareRam_->setObjectName(QStringLiteral("rbtnCompareRam"));
    rbtnCompareEeprom_ = new QRadioButton(QStringLiteral("EEPROM"), this);
    rbtnCompareEeprom_->setObjectName(QStringLiteral("rbtnCompareEeprom"));
    rbtnCompareRam_->setChecked(true);
    buttons->addWidget(rbtnCompareRam_);
    buttons->addWidget(rbtnCompareEeprom_);
    btnCompareWrite_ = new QPushButton(QStringLiteral(u"写入所选参数 &W"), this);
    btnCompareWrite_->setObjectName(QStringLiteral("btnCompareWrite"));
    btnCompareWrite_->setToolTip(
        QStringLiteral(u"把勾选参数的文件值写入驱动器（上电生效的参数只写入EEPROM）"));
    buttons->addWidget(btnCompareWrite_);
    buttons->addStretch(1);
    btnCompareCopy_ = new QPushButton(QStringLiteral(u"复制 &C"), this);
    btnCompareCopy_->setObjectName(QStringLiteral("btnCompareCopy"));
    btnCompareCopy_->setToolTip(QStringLiteral(u"把列表复制到剪贴板（以制表符分隔）"));
    buttons->addWidget(btnCompareCopy_);
    btnCompareClose_ = new QPushButton(QStringLiteral(u"关闭"), this);
    btnCompareClose_->setObjectName(QStringLiteral("btnCompareClose"));
    buttons->addWidget(btnCompareClose_);
    layout->addLayout(buttons);

    connect(btnCompareCopy_, &QPushButton::clicked, this, &TfrmParaCompare::copyToClipboard);
    connect(btnCompareClose_, &QPushButton::clicked, this, &QDialog::close);
    // Nothing happens when no row is checked or when the page has not set writeDifferences.
    connect(btnCompareWrite_, &QPushButton::clicked, this, [this] {
        const QVector<ParameterDifference> chosen = checkedDifferences();
        if (!chosen.isEmpty() && writeDifferences) {
            writeDifferences(chosen, eepromTarget());
        }
    });
    // Every toggle of a check box fires itemChanged, so the write button is re-evaluated;
    // fillTable blocks these signals while it creates items.
    connect(sgCompare_, &QTableWidget::itemChanged, this, [this] {
        btnCompareWrite_->setEnabled(result_.againstDrive() && !checkedDifferences().isEmpty());
    });
    resize(860, 420);
}

void TfrmParaCompare::showComparison(const ParameterComparisonResult& result, bool eeprom) {
    // The result is kept so that checkedDifferences and copyToClipboard work on exactly what is
    // shown.
    result_ = result;
    setWindowTitle(ComparisonCaption(static_cast<int>(result.differences.size())));
    const QString left = QDir::toNativeSeparators(result.leftFile);
    labCompareFiles_->setText(result.againstDrive()
                                  ? QStringLiteral(u"文件：%1    与驱动器当前值(RAM)比较").arg(left)
                                  : QStringLiteral(u"文件1：%1\n文件2：%2")
                                        .arg(left, QDir::toNativeSeparators(result.rightFile)));
    (eeprom ? rbtnCompareEeprom_ : rbtnCompareRam_)->setChecked(true);
    // For a file-to-file comparison there is no drive to write to, so the target choice and the
    // write button are hidden.
    for (QWidget* w :
         {static_cast<QWidget*>(rbtnCompareRam_), static_cast<QWidget*>(rbtnCompareEeprom_),
          static_cast<QWidget*>(btnCompareWrite_)}) {
        w->setVisible(result.againstDrive());
    }
    fillTable();
}

void TfrmParaCompare::fillTable() {
    // Without the blocker, each setItem and setCheckState would fire itemChanged and recompute the
    // checked list once per cell.
    const QSignalBlocker block(sgCompare_);
    const QStringList headers = ComparisonHeaders(result_.leftTitle, result_.rightTitle);
    // clear() deletes the old items and header labels before the new column and row counts are
    // set.
    sgCompare_->clear();
    sgCompare_->setColumnCount(static_cast<int>(headers.size()));
    sgCompare_->setHorizontalHeaderLabels(headers);
    sgCompare_->setRowCount(static_cast<int>(result_.differences.size()));
    for (int r = 0; r < result_.differences.size(); ++r) {
        const ParameterDifference& d = result_.differences[r];
        const QStringList row = ComparisonRow(d);
        for (int c = 0; c < row.size(); ++c) {
            auto* item = new QTableWidgetItem(row[c]);
            // Only column 0 carries the box, and it starts checked, so all writable differences
            // are preselected for writing.
            if (c == 0 && result_.againstDrive() && d.writable()) {
                item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
                item->setCheckState(Qt::Checked);
            }
            if (!d.writable()) {
                item->setForeground(QColor(0x80, 0x80, 0x80));
            }
            sgCompare_->setItem(r, c, item);
        }
    }
    const int widths[] = {60, 180, 90, 90, 130, 60, 90};
    for (int c = 0; c < 7; ++c) {
        sgCompare_->setColumnWidth(c, widths[c]);
    }
    // This is needed here because itemChanged was blocked during the fill and did not update the
    // button.
    btnCompareWrite_->setEnabled(result_.againstDrive() && !checkedDifferences().isEmpty());
}

QVector<ParameterDifference> TfrmParaCompare::checkedDifferences() const {
    QVector<ParameterDifference> out;
    // Table rows map by index to result_.differences; bounding by both counts keeps the two from
    // going out of step.
    for (int r = 0; r < result_.differences.size() && r < sgCompare_->rowCount(); ++r) {
        const QTableWidgetItem* item = sgCompare_->item(r, 0);
        // Rows without the checkable flag (not writable, or a file comparison) never count,
        // whatever their check state.
        if (item != nullptr && (item->flags() & Qt::ItemIsUserCheckable) &&
            item->checkState() == Qt::Checked) {
            out.append(result_.differences[r]);
        }
    }
    return out;
}

bool TfrmParaCompare::eepromTarget() const {
    return rbtnCompareEeprom_->isChecked();
}

void TfrmParaCompare::copyToClipboard() {
    QApplication::clipboard()->setText(
        ComparisonText(result_.differences, result_.leftTitle, result_.rightTitle));
}

}  // namespace tevra
