#pragma once

#include <QDialog>

#include <functional>

class QListWidget;
class QPushButton;

namespace tevra {

struct AppContext;
class TfrmAutoExamCom;

// The model selection window "请选择设备型号": the models of DriType.dat; confirming
// switches the program to the selected model (SwitchModel), cancelling closes.
class TfrmSourceSelect : public QDialog {
    Q_OBJECT
  public:
    // `progress` is the main window's progress window (one of its own when null).
    TfrmSourceSelect(AppContext& ctx, TfrmAutoExamCom* progress, QWidget* parent);

    // Reads the list again from DriType.dat and selects Default/Select.
    void LoadModelList();
    // Confirm: true when the model was switched (the window then closes).
    bool btnConfirmClick();
    // Help topic 3 (F1 and the help button); replaced by the main window.
    std::function<void()> helpAction;

    QListWidget* DrvListBox() const { return DrvListBox_; }

  protected:
    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

  private:
    AppContext& ctx_;
    TfrmAutoExamCom* progress_;
    QListWidget* DrvListBox_ = nullptr;
    QPushButton* btnConfirm_ = nullptr;
    QPushButton* btnCancel_ = nullptr;
    QPushButton* btnHelp_ = nullptr;
};

}  // namespace tevra
