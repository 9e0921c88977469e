#pragma once

#include <QDialog>

#include <functional>

#include "parameters/ParameterComparison.h"

class QLabel;
class QPushButton;
class QRadioButton;
class QTableWidget;

namespace tevra {

// The parameter comparison: the parameters whose values differ between a backup file and
// the drive (or a second file), with a check box on each row whose file value can be
// written, the copy of the list to the clipboard, and the write of the checked rows into
// the drive by the parameter page's rules. The logic is in parameters/ParameterComparison.h.
class TfrmParaCompare : public QDialog {
    Q_OBJECT
  public:
    explicit TfrmParaCompare(QWidget* parent = nullptr);

    // Shows a comparison; `eepromTarget` preselects the write target as the page has it.
    void showComparison(const ParameterComparisonResult& result, bool eepromTarget);
    const ParameterComparisonResult& comparison() const { return result_; }

    // The differences whose boxes are checked.
    QVector<ParameterDifference> checkedDifferences() const;
    bool eepromTarget() const;

    // Writes the checked rows (set by the page: the write, then a new comparison with the
    // drive, which this window then shows).
    std::function<void(const QVector<ParameterDifference>&, bool eepromTarget)> writeDifferences;

    // btnCompareCopy "复制": the list as tab-separated text on the clipboard.
    void copyToClipboard();

  private:
    void fillTable();

    ParameterComparisonResult result_;
    QLabel* labCompareFiles_ = nullptr;
    QTableWidget* sgCompare_ = nullptr;
    QRadioButton* rbtnCompareRam_ = nullptr;
    QRadioButton* rbtnCompareEeprom_ = nullptr;
    QPushButton* btnCompareWrite_ = nullptr;
    QPushButton* btnCompareCopy_ = nullptr;
    QPushButton* btnCompareClose_ = nullptr;
};

}  // namespace tevra
