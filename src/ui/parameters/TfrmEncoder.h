#pragma once

#include <QDialog>

#include <memory>

#include "parameters/ParameterFiles.h"

class QCheckBox;
class QGroupBox;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTableView;
class QTextEdit;

namespace tevra {

struct AppContext;
class DialogReadFailures;
class EncoderDialog;
class TfrmBackupNote;
class TfrmImportNote;

// The window "通信方式编码器参数设置": the encoder parameters of \System\Encoder.ddt in the
// grid sgEncoderPara with the description and value boxes of the selected one, the
// control-code buttons that load the parameters from the encoder and save them into it,
// and the .edp backup and import. Created once, stays on top; its read service runs from
// the polling scheduler (order 12) while it is showing and a read is requested.
class TfrmEncoder : public QDialog {
    Q_OBJECT
  public:
    TfrmEncoder(AppContext& ctx, QWidget* parent);
    ~TfrmEncoder() override;

    EncoderDialog& dialog() { return *dialog_; }

    // The file dialog, the note editor and viewer, the identity of the connection page and
    // the file identity the parameter page remembers.
    void setFileChooser(FileChooser chooser);
    void setNoteEditor(NoteEditor editor);
    void setNoteViewer(NoteViewer viewer);
    void setIdentity(std::function<DriveIdentityTexts()> identity,
                     ConfirmedFileIdentity* confirmed);

  private:
    void buildGrid();
    void showDetails();
    void showSelection(int row);
    void showButtons();
    void showColours(bool connected);

    AppContext& ctx_;
    std::unique_ptr<DialogReadFailures> readFailures_;
    std::unique_ptr<EncoderDialog> dialog_;
    int serviceId_ = -1;
    bool syncing_ = false;

    QTableView* sgEncoderPara_ = nullptr;
    QTextEdit* reEncoderHint_ = nullptr;
    QLineEdit* edtCurrPara_ = nullptr;
    QLineEdit* ParValEdit_ = nullptr;
    QPushButton* btnWriteParaToRam_ = nullptr;
    QPushButton* btnReadParaFromEnc_ = nullptr;
    QPushButton* btnWriteParaToEnc_ = nullptr;
    QPushButton* BackupParaBtn_ = nullptr;
    QPushButton* ImportParaBtn_ = nullptr;
    QGroupBox* hiddenGroup_ = nullptr;
    QRadioButton* writeRAM_ = nullptr;
    QRadioButton* WriteEEPROM_ = nullptr;
    QCheckBox* chbxEncoderEEPROM_ = nullptr;
    TfrmBackupNote* backupNote_ = nullptr;
    TfrmImportNote* importNote_ = nullptr;
};

}  // namespace tevra
