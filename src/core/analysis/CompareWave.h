#pragma once

#include <QString>

#include <array>

#include "scope/WaveBuffers.h"

namespace tevra {

class WaveModel;
struct WaveFileContext;

// The compare wave: a saved wave file laid over the received wave in up to four compare
// channels, each with its own name, unit, type, zero line and time base.

enum class CompareOutcome {
    Nothing,      // a capture runs: nothing happens
    NoneChecked,  // no channel box checked: the balloon (message 53), the shift tool closes
    Left,         // the file dialog or the note view was cancelled, or the model question
                  // answered No: compare mode was left (LeaveCompareMode)
    Failed,       // the file is missing or was refused (message shown); compare mode stays
    Imported,     // compare mode is on with the checked channels of the file
};

// "确认" of the compare dialog: the compare on flags from the boxes, then the open dialog
// (CompareWaveOpenPatch), the file's checks before anything changes, the note view of the
// checked channels, the model question, and ApplyCompareWave. On success the stored folder
// follows the file and `importedFile` holds its name.
CompareOutcome ConfirmCompare(WaveFileContext& ctx, const std::array<bool, kWaveChannels>& checked,
                              bool captureRunning, QString* importedFile = nullptr);

// ImportCompareWave for a chosen file (the steps after the file dialog).
CompareOutcome ImportCompareWave(WaveFileContext& ctx, const QString& fileName,
                                 const std::array<bool, kWaveChannels>& checked);

// Every compare zero line hidden, the on flags cleared, compare mode off.
void LeaveCompareMode(WaveModel& model);

}  // namespace tevra
