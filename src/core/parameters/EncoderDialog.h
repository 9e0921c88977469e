#pragma once

#include <QObject>
#include <QString>
#include <QStringList>
#include <QTimer>
#include <QVector>

#include <atomic>
#include <functional>
#include <memory>

#include "description/DriveDescription.h"
#include "parameters/ParameterFiles.h"
#include "parameters/ParameterPage.h"

namespace tevra {

class DriveLink;
class IniFile;
class ProgramFolders;
class ReadFailureReporter;
class UserDialogs;

// The encoder parameter window without its window: the parameters of \System\Encoder.ddt
// in a parameter grid written with the parameter page's own write rules (the hidden
// RAM/EEPROM choice starts on RAM), the encoder's read-only version Pr 0x1A0, the control
// codes that load the encoder's parameters into RAM (0x50) and store them in the encoder
// (0x51, and 0x52 a second later), and the ".edp" backup and import.
class EncoderDialog : public QObject {
    Q_OBJECT
  public:
    // The caption of the window, also of its warnings.
    static QString caption() { return QStringLiteral(u"通信方式编码器参数设置"); }

    EncoderDialog(DriveLink& link, UserDialogs& dialogs, ReadFailureReporter& readFailures,
                  bool administrator, QObject* parent = nullptr);

    // ReadEncoderDescription: the entries and the grid (headers "参数号", "参   数   名",
    // "  参数值", values "   未知").
    void SetEntries(ParameterList entries);
    ParameterPage& page() { return page_; }
    const ParameterPage& page() const { return page_; }
    // The grid's Pr numbers and their key texts (column 0), in row order.
    QVector<uint16_t> gridPrs() const;
    QStringList gridKeys() const;

    // btnWriteParaToRam: Pr 0x1A0 is refused with message 59; any other parameter is
    // written as the parameter page writes (a power-up parameter selects the hidden EEPROM
    // choice for the rest of the run). Then a refresh is requested.
    void WriteEncoderParameter();

    // chbxEncoderEEPROM: whether saving also sends 0x52 (checked, and hidden).
    bool keepInEncoder = true;
    // The two control-code buttons are disabled while their timer runs.
    bool loadEnabled() const { return loadEnabled_; }
    bool saveEnabled() const { return saveEnabled_; }
    // btnReadParaFromEnc: control code 0x50; acknowledged, the button is enabled again and a
    // refresh requested 1000 ms later; not acknowledged, message 8 (a failed read).
    void LoadFromEncoder();
    // btnWriteParaToEnc: control code 0x51; acknowledged, 1000 ms later 0x52 (when
    // keepInEncoder; not acknowledged, message 62), then the button is enabled again and a
    // refresh requested; 0x51 not acknowledged, message 62.
    void SaveToEncoder();
    // The delay between the control codes and what follows them (tests shorten it).
    int controlDelayMs = 1000;
    // The program's capture flag: while a capture runs every action is refused with message
    // 46, and a 0x52 that falls due waits until the capture has ended (the capture thread
    // has the port).
    const std::atomic<bool>* captureRunning = nullptr;

    // Set by the refresh item, after every write and import, by the control-code timers and
    // at every connect; the scheduler's order 12 serves it while the window is showing.
    bool EncoderRefreshRequested = false;
    void RequestRefresh() { EncoderRefreshRequested = true; }
    // Scheduler order 12: read every row, clear the flag, show the selected row again.
    void RunReadService();

    // BackupParaBtn and ImportParaBtn: the file dialog (start folders EncoderPraSavePath /
    // EncoderPraOpenPath, stored after success), the note editor or viewer, the checks, and
    // message 60 / 61.
    struct Files {
        IniFile* config = nullptr;
        const ProgramFolders* folders = nullptr;
        StatusProgress* progress = nullptr;
        FileChooser chooseFile;
        NoteEditor editNote;
        NoteViewer viewNote;
        std::function<DriveIdentityTexts()> identity;
        ConfirmedFileIdentity* confirmed = nullptr;
    };
    Files files;
    bool BackupEncoderParameters();
    bool ImportEncoderParameters();

  Q_SIGNALS:
    void buttonsChanged();
    // A control-code sequence ended (with or without success).
    void loadFinished(bool ok);
    void saveFinished(bool ok);

  private:
    bool refuseDisconnected();
    bool refuseDuringCapture();
    bool capturing() const { return captureRunning != nullptr && captureRunning->load(); }
    void finishSave();
    std::optional<uint16_t> selectedPr() const;

    DriveLink& link_;
    UserDialogs& dialogs_;
    ReadFailureReporter& readFailures_;
    // The window has no I/O panel: the page's stays without groups and registers.
    IoDefinition noIo_;
    RegisterEntry noOutputStatus_;
    ParameterPage page_;
    bool loadEnabled_ = true;
    bool saveEnabled_ = true;
};

}  // namespace tevra
