#pragma once

#include <QString>
#include <QStringList>

#include <array>
#include <cstdint>
#include <optional>

#include "description/DescriptionResult.h"
#include "description/MaintenanceToolSection.h"
#include "ini/IniFile.h"
#include "tools/GainFile.h"

namespace tevra {

class DriveLink;
class StatusProgress;
class UserDialogs;

// EEPROM layout of the gain data: the motor record (7 words and an unused eighth) and the
// 16 × 8 gain table.
namespace gain_eeprom {
inline constexpr uint32_t kMotorRecord = 0x1C00;
inline constexpr uint32_t kTable = 0x1C40;
inline uint32_t motorWord(int k) {
    return kMotorRecord + 2 * static_cast<uint32_t>(k);
}
inline uint32_t tableWord(int row, int column) {
    return kTable + 16 * static_cast<uint32_t>(row) + 2 * static_cast<uint32_t>(column);
}
}  // namespace gain_eeprom

// The gain adjustment tool without its window: the gain file's models, the selected model
// (read and checked in full when it is selected), the drive's motor record, the blink of the
// drive's motor label, and the write of a model into the drive.
class GainTool {
  public:
    // Reads the model names of a gain file (Gain.dat); an empty file leaves no models.
    void LoadGainFile(IniFile gainFile);
    const QStringList& modelNames() const { return names_; }

    // ModelCbBx_DChange: reads the model at `index` of the names (none for -1). A model that
    // fails to read stays selected with its error and cannot be written.
    void SelectModel(int index);
    int selectedIndex() const { return selectedIndex_; }
    // The selected model when it read without fault.
    const GainModel* selectedModel() const;
    // Why the selected model cannot be written (empty when it can).
    QString selectedError() const;
    // The file group's texts; every text "未知" when no valid model is selected.
    GainInfoTexts fileTexts() const;

    // The parameters that receive Jr and Kt ([MaintenanceTool] of the model description).
    void setToolDefinition(const MaintenanceToolDefinition& tools) { tools_ = tools; }
    const MaintenanceToolDefinition& toolDefinition() const { return tools_; }

    // ShowDriveGainInfo: reads the eight words at 0x1C00..0x1C0E; a word whose read failed
    // stays unknown and every text built from it shows "未知". Returns whether all 8 read.
    bool ReadDriveGainInfo(DriveLink& link);
    const std::array<std::optional<uint16_t>, 8>& driveWords() const { return driveWords_; }
    // The drive group's texts (all "未知" until the drive was read).
    GainInfoTexts driveTexts() const;

    // Set by a write, served (and cleared) by the scheduler's refresh service.
    bool DriveInfoRequested = false;

    // The blink of the drive's matching-motor label: a counter 0..51 per service tick,
    // back to 0 after 50; red while above 25, fuchsia otherwise.
    void BlinkStep();
    bool blinkRed() const { return blinkCounter_ > 25; }
    int blinkCounter() const { return blinkCounter_; }

    // WriEepromBtnClick: refuses without a connection (message 2, caption "警告"), during a
    // capture (message 46) and without a valid model ("请选择机型！", or the model's fault);
    // asks once with what will be written; then writes the table (128 words), the motor
    // record (7 words) and Jr and Kt into their parameters (RAM and the three EEPROM
    // images), each part read back before the next starts and the whole stopping at the
    // first failure; reports message 40 or 41 with the failure. Sets DriveInfoRequested
    // when anything was written. Returns whether everything was written and read back.
    bool WriteGainToDrive(DriveLink& link, UserDialogs& dialogs, StatusProgress& progress,
                          bool captureRunning);

    // The question asked before the write.
    QString WriteQuestion() const;

  private:
    QStringList names_;
    IniFile file_;
    int selectedIndex_ = -1;
    std::optional<DescriptionResult<GainModel>> selected_;
    MaintenanceToolDefinition tools_;
    std::array<std::optional<uint16_t>, 8> driveWords_{};
    int blinkCounter_ = 0;
};

}  // namespace tevra
