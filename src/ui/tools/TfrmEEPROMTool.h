#pragma once

#include <QDialog>
#include <QVector>

#include <functional>
#include <memory>

class QCheckBox;
class QLineEdit;
class QPushButton;
class QTableWidget;

namespace tevra {

struct AppContext;
class StatusProgress;
class TfrmCheckPara;

// The EEPROM tool "存储器工具": single words, the dump grid, the parameter check window and
// the adaptive filter backup and import.
class TfrmEEPROMTool : public QDialog {
    Q_OBJECT
  public:
    TfrmEEPROMTool(AppContext& ctx, QWidget* parent);
    ~TfrmEEPROMTool() override;

    // The file dialogs of the adaptive buttons: (save, title, start) -> chosen path or
    // empty. Replaceable for tests.
    std::function<QString(bool save, const QString& start)> chooseFile;

    bool WriteEEPRomBtnClick();
    bool ReadEEPROMBtnClick();
    bool ReadAllEEPROMBtnClick();
    void CheckBtnClick();
    bool btnAdaBakClick();
    bool btnAdaImpClick();
    // A click on a dump cell puts its byte address into the address field.
    void dumpCellClicked(int row, int column);

    TfrmCheckPara* checkWindow() const { return check_; }
    QTableWidget* EPROStrGrid() const { return EPROStrGrid_; }

  private:
    void showDump();
    void setRowCount(int rows);

    AppContext& ctx_;
    std::unique_ptr<StatusProgress> status_;
    TfrmCheckPara* check_ = nullptr;
    QVector<uint16_t> dumpWords_;

    QTableWidget* EPROStrGrid_ = nullptr;
    QLineEdit* LabeledEdit2_ = nullptr;
    QLineEdit* LabeledEdit3_ = nullptr;
    QLineEdit* LabeledEdit4_ = nullptr;
    QLineEdit* I2cAdrLabEdit_ = nullptr;
    QCheckBox* showTypeCK_ = nullptr;
};

}  // namespace tevra
