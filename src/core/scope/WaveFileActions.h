#pragma once

#include <QString>
#include <QStringList>

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

#include "parameters/ParameterFiles.h"
#include "scope/WaveFile.h"

namespace tevra {

class DriveLink;
class IniFile;
class ProgramFolders;
class ReadFailureReporter;
class StatusProgress;
class UserDialogs;
class WaveModel;

// What saving and importing wave files need around them.
struct WaveFileContext {
    WaveModel& model;
    IniFile& config;
    const ProgramFolders& folders;
    DriveLink& link;
    UserDialogs& dialogs;
    ReadFailureReporter& readFailures;
    StatusProgress& progress;
    FileChooser chooseFile;
    NoteEditor editNote;
    NoteViewer viewNote;
    // The model selected in the model list.
    QString selectedModel;
    DateTimeSource now = SystemDateTime();
};

// The drive's parameter words 0..511 for [PraVal], read with ReadWordReported and, when
// that fails, once more after 10 ms. Not connected: every value empty. A second failure
// ends the snapshot with the values read before it (failedAt names the word).
struct ParameterSnapshot {
    std::vector<std::optional<uint16_t>> values;
    std::optional<uint32_t> failedAt;
};
// The progress bar runs to 85 and steps after words 0, 6, 12, ...
ParameterSnapshot ReadParameterSnapshot(DriveLink& link, ReadFailureReporter& failures,
                                        StatusProgress& progress);

// The held received record as a wave file: the channels' names, source indexes, units and
// types, EachDotTime, and the samples of slots 0 .. savedLength() - 1 as received
// (BitSourceBuffer for a channel in bit mode). No parameters.
WaveFileData WaveFileFromModel(const WaveModel& model, const WaveFileIdentity& identity,
                               const QString& selectedModel, const QStringList& noteLines,
                               const QString& dateTime);

// The import note view "导入波形备注": date and time; the drive type and the name of each
// shown channel (in its colour, 0x00BBGGRR) when any is shown; "波形详细说明: " and the note
// lines with one empty line after them.
NoteViewContent WaveImportNoteContent(const WaveFileData& file,
                                      const std::array<bool, kWaveChannels>& shown,
                                      const std::array<int32_t, kWaveChannels>& colours);

// The question asked when the file's model differs from the selected one; nothing when
// they are equal (trimmed, without regard to case).
std::optional<QString> ModelMismatchQuestion(const QString& selectedModel,
                                             const QString& fileModel);

// SaveWaveBtn: file dialog, note editor, the parameter snapshot with its progress window,
// the file, message 47. The stored folder WaveSavePatch follows the file. False when
// cancelled or when the file is not complete (a failed snapshot still writes the wave and
// the parameters read before the failure, without the success message).
bool SaveWave(WaveFileContext& ctx, const WaveFileIdentity& identity);

// ImportWaveBtn: refuses at once when no received channel is on (message 52); then the
// file dialog; a missing file (49); the whole file parsed and checked before anything
// changes (50 for a refused file); the note view; the model question; then the samples go
// into the received channels that are on (ApplyReceivedWave), message 51, and the stored
// folder WaveOpenPatch follows the file. On success `importedFile` holds the file's name.
bool ImportWave(WaveFileContext& ctx, QString* importedFile = nullptr);

// Reads and checks a wave file for an import: message 49 when it does not exist, 50 when
// it is refused; nothing when either was shown.
std::optional<WaveFileData> ReadWaveFileChecked(const QString& fileName, UserDialogs& dialogs);

// The open and save dialogs of wave files ("波形文件(*.dwt)|*.dwt|*.*|*.*").
FileDialogRequest WaveFileDialog(bool save, const QString& title, const QString& startFolder);
// Creates the start folder, asks, adds ".dwt" to a name without an extension.
std::optional<QString> ChooseWaveFile(const FileChooser& chooseFile,
                                      const FileDialogRequest& request);

// Config.ini SystemSet folders: WaveSavePatch (default the program folder's "WaveSave\"),
// WaveOpenPatch and CompareWaveOpenPatch (same default).
QString WaveFolder(const IniFile& config, const ProgramFolders& folders, const QString& key);
void StoreWaveFolder(IniFile& config, const QString& key, const QString& fileName);

}  // namespace tevra
