/*
 * Runs the compare-wave confirm flow. ConfirmCompare copies the checked boxes into the compare
 * channels' on flags. It stops early while a capture runs or when no box is checked; otherwise it
 * asks for a file and passes it to ImportCompareWave. ImportCompareWave reads the file, shows a
 * note of the checked channels in their compare colours and may ask about a model mismatch. A
 * cancel or a No at any step calls LeaveCompareMode, a file that fails to read returns Failed
 * without leaving compare mode, and only an Imported result applies the wave and stores the
 * folder.
 */
#include "analysis/CompareWave.h"

#include <algorithm>

#include "scope/WaveFileActions.h"
#include "scope/WaveFileApply.h"
#include "scope/WaveModel.h"
#include "shell/TipMessages.h"
#include "shell/UserDialogs.h"

namespace tevra {

namespace {

// Config key for the remembered compare-file folder: WaveFolder reads it for the dialog's start
// folder, and StoreWaveFolder writes it after a successful import.
const QString kFolderKey = QStringLiteral("CompareWaveOpenPatch");

}  // namespace

void LeaveCompareMode(WaveModel& model) {
    for (CompareChannel& c : model.Compare) {
        c.ZeroLine = kZeroLineOff;
        c.On = false;
    }
    model.WaveModeFlags[1] = false;
}

CompareOutcome ImportCompareWave(WaveFileContext& ctx, const QString& fileName,
                                 const std::array<bool, kWaveChannels>& checked) {
    WaveModel& model = ctx.model;
    const std::optional<WaveFileData> file = ReadWaveFileChecked(fileName, ctx.dialogs);
    if (!file) {
        return CompareOutcome::Failed;
    }
    // Each channel's compare colour is collected so the note can show every checked channel in the
    // colour it will be drawn in.
    std::array<int32_t, kWaveChannels> colours{};
    for (int n = 0; n < kWaveChannels; ++n) {
        colours[n] = model.Compare[n].Color;
    }
    // A null viewNote skips the note step; a false return from it counts as a cancel.
    if (ctx.viewNote && !ctx.viewNote(WaveImportNoteContent(*file, checked, colours))) {
        LeaveCompareMode(model);
        return CompareOutcome::Left;
    }
    // The question is only asked when ModelMismatchQuestion returns one, so matching models go
    // straight to the apply step.
    if (const std::optional<QString> question =
            ModelMismatchQuestion(ctx.selectedModel, file->Model);
        question &&
        !ctx.dialogs.askYesNo(*question, caption::information(), MessageIcon::Information)) {
        LeaveCompareMode(model);
        return CompareOutcome::Left;
    }
    ApplyCompareWave(model, *file, checked, ctx.config);
    return CompareOutcome::Imported;
}

CompareOutcome ConfirmCompare(WaveFileContext& ctx, const std::array<bool, kWaveChannels>& checked,
                              bool captureRunning, QString* importedFile) {
    WaveModel& model = ctx.model;
    // The on flags are written before the capture check, so the boxes take effect even when
    // nothing is imported.
    for (int n = 0; n < kWaveChannels; ++n) {
        model.Compare[n].On = checked[n];
    }
    if (captureRunning) {
        return CompareOutcome::Nothing;
    }
    if (std::find(checked.begin(), checked.end(), true) == checked.end()) {
        return CompareOutcome::NoneChecked;
    }
    const std::optional<QString> chosen = ChooseWaveFile(
        ctx.chooseFile, WaveFileDialog(false, QStringLiteral(u"导入比较波形"),
                                       WaveFolder(ctx.config, ctx.folders, kFolderKey)));
    if (!chosen) {
        LeaveCompareMode(model);
        return CompareOutcome::Left;
    }
    const CompareOutcome outcome = ImportCompareWave(ctx, *chosen, checked);
    // The folder and the file name are stored only on Imported; a cancel or a failed read leaves
    // the remembered folder unchanged.
    if (outcome == CompareOutcome::Imported) {
        StoreWaveFolder(ctx.config, kFolderKey, *chosen);
        if (importedFile) {
            *importedFile = *chosen;
        }
    }
    return outcome;
}

}  // namespace tevra
