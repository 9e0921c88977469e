#pragma once

#include <QObject>
#include <QString>
#include <QStringList>

#include <atomic>
#include <cstdint>

#include "debug/RegisterDirectory.h"
#include "debug/RegisterMonitor.h"
#include "debug/SearchHistory.h"
#include "parameters/ParameterGridModel.h"
#include "shell/ProgramFolders.h"

namespace tevra {

class DriveLink;
class IniFile;
class StatusProgress;
class UserDialogs;

// The register shown in the detail area of the debug page: DebugRegister_Lab (name),
// RegAddr_Lab (address text), RegtypeLab (type name), NowData_lab (HEX), NowDataDec_lab
// (DEC) and the bit labels BIT31..BIT0.
struct RegisterDetail {
    QString name;
    QString address;
    QString type;
    QString hex;
    QString dec;
    uint32_t bits = 0;
};

// The internal debug page without its window: the register list (grid sgDebug, built from
// the program's one RegisterDirectory), the search, the detail area of the selected
// register, the real-time monitor, the register edit, and the service the polling
// scheduler runs while the page is showing.
class DebugPage : public QObject {
    Q_OBJECT
  public:
    enum ListColumn { Address = 0, Name = 1, Type = 2, Hex = 3, Dec = 4 };

    DebugPage(DriveLink& link, UserDialogs& dialogs, RegisterDirectory& directory,
              ProgramFolders folders, const std::atomic<bool>& captureRunning,
              QObject* parent = nullptr);

    RegisterDirectory& directory() { return directory_; }
    ParameterGridModel& list() { return list_; }
    const ParameterGridModel& list() const { return list_; }
    RegisterMonitor& monitor() { return monitor_; }
    const RegisterMonitor& monitor() const { return monitor_; }
    SearchHistory& history() { return history_; }

    // Header row and one row per register of the directory, HEX and DEC empty.
    void FillRegisterGrid();
    // The directory was refilled from another model's description: the list is rebuilt
    // and its first register selected.
    void Reload();

    // MoniTypeBut: RAM mode <-> DSP mode of the directory. The selected row stays when it
    // still exists (else row 1) and the detail area shows it. Back in RAM mode the model's
    // rows keep their values; the rows DSP mode adds are read by the next service when the
    // link is up.
    void MoniTypeButClick();
    QString modeButtonText() const { return directory_.modeButtonText(); }

    // The selected row of the list (1.. when there are registers, else 0).
    int selectedRow() const { return selectedRow_; }
    // A click on a row, a search or a mode switch: selects the row and shows its register
    // in the detail area with the last values the list holds for it.
    void SelectRow(int row);
    const RegisterDetail& detail() const { return detail_; }
    // The list's hint for a row: its five cells joined by three blanks.
    QString listHint(int row) const;

    // GoClick: the next register whose name contains the text (see searchRegister).
    void Find(const QString& text);

    // The monitor's double-clicks and MoniClrBtn.
    int AddToMonitor(int listRow);
    bool RemoveFromMonitor(int monitorRow);
    void ClearMonitor();

    // QSWCk: Float32 values as numbers.
    bool qFormat() const { return qFormat_; }
    void setQFormat(bool on) { qFormat_ = on; }

    // The edit area: ChangeData (HEX) and ChangeDataDEC (DEC). Setting one field updates
    // the other as the key release of that field does.
    const QString& changeHex() const { return changeHex_; }
    const QString& changeDec() const { return changeDec_; }
    void setChangeHex(const QString& text);
    void setChangeDec(const QString& text);
    // Change "确认修改 &P": writes the DEC value into the selected register.
    void ChangeClick();

    // Set at each connect; cleared by a RefreshRegisterList that read every usable row.
    bool RegisterListRefreshPending = false;
    // Reads rows 1..count - 1 of the list with ReadWord into HEX and DEC (16-bit words).
    // Rows whose address cannot be used are skipped; the first failed read adds 1 to
    // LinkFailureCount and ends the pass, leaving the flag set.
    void RefreshRegisterList(StatusProgress* progress);
    // Reads the monitored rows and the selected register by their types.
    void MonitorRegisters();
    // Scheduler order 6 (page showing): MonitorRegisters, then RefreshRegisterList while
    // the flag is set.
    void RunService(StatusProgress* progress);

    // Config.ini: the monitor list (section RealMoniReg) and, on save, DebugRegSel
    // (section Systemset), the selected row.
    void LoadSettings(const IniFile& config);
    void SaveSettings(IniFile& config) const;

  Q_SIGNALS:
    void listRebuilt();
    void selectionChanged(int row);
    void detailChanged();
    void editTextsChanged();
    void modeChanged();
    void monitorChanged();

  private:
    void appendDirectoryRows(int from);
    bool listStartsWithDirectory() const;
    void setDetailValue(const QString& hex, const QString& dec);

    DriveLink& link_;
    UserDialogs& dialogs_;
    RegisterDirectory& directory_;
    ProgramFolders folders_;
    const std::atomic<bool>& captureRunning_;
    ParameterGridModel list_;
    RegisterMonitor monitor_;
    SearchHistory history_;
    int selectedRow_ = 0;
    RegisterDetail detail_;
    bool qFormat_ = false;
    QString changeHex_ = QStringLiteral("0000");
    QString changeDec_ = QStringLiteral("0000");
};

// The bits the detail area shows for a HEX text: "0x" and hexadecimal digits read as a
// number, 0 for any other text.
uint32_t registerBitsOf(const QString& hexText);

// Column widths of the two grids for their widths W (FrameResize): the monitor shows only
// the name and DEC, the list all five columns. HEX and DEC are 65 wide unless the texts
// they show need more (hexWidth, decWidth); the name column gives up the difference.
struct DebugColumnWidths {
    int monitor[5];
    int list[5];
};
DebugColumnWidths debugColumnWidths(int monitorWidth, int listWidth, int hexWidth = 65,
                                    int decWidth = 65);

}  // namespace tevra
