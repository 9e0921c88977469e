/*
 * Saves the held received wave to a .dwt file and imports one back into the received channels,
 * walking the user through a file dialog, a note editor or viewer, and message boxes. SaveWave
 * builds the file data from the WaveModel, then reads the drive's parameter words into it under a
 * progress bar before writing the file. ImportWave reads and checks the whole file with
 * ReadWaveFileChecked, shows its note, asks about a model mismatch and only then hands it to
 * ApplyReceivedWave. Both remember the folder of the chosen file in the SystemSet section of the
 * config, under WaveSavePatch or WaveOpenPatch.
 */
#include "scope/WaveFileActions.h"

#include <QDir>
#include <QFileInfo>
#include <QThread>

#include "ini/IniFile.h"
#include "link/DriveLink.h"
#include "parameters/StatusProgress.h"
#include "scope/BitMode.h"
#include "scope/WaveFileApply.h"
#include "scope/WaveModel.h"
#include "shell/ProgramFolders.h"
#include "shell/TipMessages.h"
#include "shell/UserDialogs.h"
#include "text/TextFile.h"
#include "text/TextUtil.h"

namespace tevra {

namespace {

// Config section that holds the remembered wave folders read by WaveFolder and written by
// StoreWaveFolder.
const QString kSystemSet = QStringLiteral("SystemSet");

NoteStyle style(StyleColour colour, bool bold = false) {
    NoteStyle s;
    s.colour = colour;
    s.bold = bold;
    return s;
}

// Absolute folder of a file with a trailing '/' added, so "/data/w/a.dwt" is stored as "/data/w/".
QString folderOf(const QString& fileName) {
    QString folder = QFileInfo(fileName).absolutePath();
    if (!folder.endsWith(QLatin1Char('/'))) {
        folder += QLatin1Char('/');
    }
    return folder;
}

// Both save and import end their status window this way before their final message is shown.
void closeStatus(StatusProgress& progress) {
    progress.hideProgressBar();
    progress.closeStatus();
}

}  // namespace

ParameterSnapshot ReadParameterSnapshot(DriveLink& link, ReadFailureReporter& failures,
                                        StatusProgress& progress) {
    // On a failure, values holds only the words read before it, so its size is below
    // kWaveFileParameterWords and failedAt is set.
    ParameterSnapshot s;
    s.values.reserve(kWaveFileParameterWords);
    for (uint32_t j = 0; j < uint32_t(kWaveFileParameterWords); ++j) {
        if (!link.isConnected()) {
            s.values.emplace_back();
        } else {
            uint16_t value = 0;
            bool read = link.ReadWordReported(j, value, failures);
            if (!read) {
                // A single retry after a short pause; the failure reporter is given both attempts.
                QThread::msleep(10);
                read = link.ReadWordReported(j, value, failures);
            }
            if (!read) {
                s.failedAt = j;
                return s;
            }
            s.values.emplace_back(value);
        }
        // Steps the bar at words 0, 6, 12, ..., which keeps the step count near the 85 the caller
        // sets.
        if (j % 6 == 0) {
            progress.stepProgressBar();
        }
    }
    return s;
}

WaveFileData WaveFileFromModel(const WaveModel& model, const WaveFileIdentity& identity,
                               const QString& selectedModel, const QStringList& noteLines,
                               const QString& dateTime) {
    WaveFileData d;
    d.Identity = identity;
    d.NoteLines = noteLines;
    d.DateTime = dateTime;
    d.Model = selectedModel;
    d.EachDotTime = model.EachDotTime;
    // A held length above the buffer size is cut to kWaveSlots, so the file never claims more
    // samples than a slot array has.
    const int length = std::min(model.savedLength(), kWaveSlots);
    for (int n = 0; n < kWaveChannels; ++n) {
        const WaveChannel& ch = model.Channels[n];
        d.Channels[n] = {trimText(ch.ChannelName), ch.SourceIndex, ch.ChannelUnit, ch.SampleType};
        const WaveSlots& slots = rawSamples(model, n);
        d.Samples[n].resize(size_t(length));
        for (int k = 0; k < length; ++k) {
            // Every channel is written whether or not it is on, using the raw slots that
            // rawSamples returns for it.
            d.Samples[n][size_t(k)] = WaveBuffers::loadSlot(slots[size_t(k)]);
        }
    }
    return d;
}

NoteViewContent WaveImportNoteContent(const WaveFileData& file,
                                      const std::array<bool, kWaveChannels>& shown,
                                      const std::array<int32_t, kWaveChannels>& colours) {
    NoteViewContent c;
    c.caption = QStringLiteral(u"导入波形备注");
    c.confirmHint = QStringLiteral(u"核对波形信息，点击确定波形将被导入。");
    c.cancelHint = QStringLiteral(u"取消当前操作。");
    const NoteStyle navy = style(StyleColour::Navy);
    c.lines.append({QStringLiteral(u"  日期及时间: "), trimText(file.DateTime), navy,
                    style(StyleColour::Teal, true)});
    // The drive type and channel names appear only when at least one channel is shown; the date
    // and the note are always there.
    if (std::find(shown.begin(), shown.end(), true) != shown.end()) {
        c.lines.append({QStringLiteral(u"驱动器类型: "), trimText(file.Model), navy,
                        style(StyleColour::Fuchsia, true)});
        for (int n = 0; n < kWaveChannels; ++n) {
            if (shown[n]) {
                NoteStyle value = style(StyleColour::Black, true);
                // The name is drawn in the channel's own colour, kept in the config's 0x00BBGGRR
                // form.
                value.storedColour = colours[n];
                c.lines.append({QStringLiteral(u" 波形%1名称: ").arg(n + 1), file.Channels[n].Name,
                                navy, value});
            }
        }
    }
    c.lines.append({QStringLiteral(u"波形详细说明: "), QString(), style(StyleColour::Purple, true),
                    style(StyleColour::Purple, true)});
    // An empty string is appended so the note always ends with one blank line, even when the file
    // has no note lines.
    for (const QString& line : file.NoteLines + QStringList{QString()}) {
        c.lines.append({line, QString(), style(StyleColour::Green), style(StyleColour::Green)});
    }
    return c;
}

std::optional<QString> ModelMismatchQuestion(const QString& selectedModel,
                                             const QString& fileModel) {
    const QString current = trimText(selectedModel);
    const QString other = trimText(fileModel);
    // Both names are trimmed and compared without case, so " ABC " and "abc" raise no question.
    if (equalsNoCase(current, other)) {
        return std::nullopt;
    }
    return QStringLiteral(u"当前驱动器型号：“%1”，导入波形型号：“%2”，型号不一致，是否继续？")
        .arg(current, other);
}

FileDialogRequest WaveFileDialog(bool save, const QString& title, const QString& startFolder) {
    FileDialogRequest r;
    r.save = save;
    r.title = title;
    r.fileName = QStringLiteral("*.dwt");
    r.filter = QStringLiteral(u"波形文件(*.dwt)|*.dwt|*.*|*.*");
    r.defaultExtension = QStringLiteral(".dwt");
    r.startFolder = trimText(startFolder);
    return r;
}

std::optional<QString> ChooseWaveFile(const FileChooser& chooseFile,
                                      const FileDialogRequest& request) {
    // The start folder is created first so the dialog can open in it even on a first run.
    QDir().mkpath(request.startFolder);
    // With no chooser set, the call is treated as a cancel.
    const std::optional<QString> chosen = chooseFile ? chooseFile(request) : std::nullopt;
    // A blank or whitespace-only answer also counts as cancelled.
    if (!chosen || trimText(*chosen).isEmpty()) {
        return std::nullopt;
    }
    return WithDefaultExtension(trimText(*chosen), QStringLiteral(".dwt"));
}

QString WaveFolder(const IniFile& config, const ProgramFolders& folders, const QString& key) {
    const QString v = trimText(config.readString(kSystemSet, key));
    // The stored default of the open folder names a Windows drive; such a folder does not
    // exist here, so the dialog starts in the wave folder of the program.
    if (v.isEmpty() || equalsNoCase(v, u"C:\\")) {
        return folders.programPath(QStringLiteral("WaveSave\\"));
    }
    return v;
}

void StoreWaveFolder(IniFile& config, const QString& key, const QString& fileName) {
    config.writeString(kSystemSet, key, folderOf(fileName));
}

bool SaveWave(WaveFileContext& ctx, const WaveFileIdentity& identity) {
    const QString savePatch = QStringLiteral("WaveSavePatch");
    const std::optional<QString> chosen = ChooseWaveFile(
        ctx.chooseFile, WaveFileDialog(true, QStringLiteral(u"保存波形"),
                                       WaveFolder(ctx.config, ctx.folders, savePatch)));
    if (!chosen) {
        return false;
    }
    const std::optional<QStringList> note =
        ctx.editNote ? ctx.editNote(QString::fromUtf16(kWaveNotePrompt)) : std::nullopt;
    if (!note) {
        return false;
    }
    const QString& fileName = *chosen;
    WaveFileData data =
        WaveFileFromModel(ctx.model, identity, ctx.selectedModel, *note, DateTimeText(ctx.now()));

    ctx.progress.showStatus(QStringLiteral(u"保存波形..."));
    // The bar's range of 85 matches the stepping in ReadParameterSnapshot.
    ctx.progress.showProgressBar(85);
    ParameterSnapshot snapshot = ReadParameterSnapshot(ctx.link, ctx.readFailures, ctx.progress);
    data.Parameters = std::move(snapshot.values);
    // A read failure is reported here, but the wave and the parameters read so far are still
    // written below.
    if (snapshot.failedAt) {
        ctx.dialogs.showMessage(QStringLiteral(u"通信出错，参数号: ") +
                                    hexText(*snapshot.failedAt) +
                                    QStringLiteral(u",参数备份失败，请稍候重试！"),
                                caption::information(), MessageIcon::Error);
    }
    QString error;
    // The bytes are built from the whole data, parameters included, and written in one step; error
    // receives the reason when the write fails.
    const bool written = writeFileAtomically(fileName, WaveFileBytes(data), &error);
    // The status window closes before any message, whether or not the write worked.
    closeStatus(ctx.progress);
    if (!written) {
        QString text = QStringLiteral(u"波形文件保存失败：") + QDir::toNativeSeparators(fileName);
        if (!error.isEmpty()) {
            text += QStringLiteral(u"（") + error + QStringLiteral(u"）");
        }
        ctx.dialogs.showMessage(text, caption::error(), MessageIcon::Error);
        return false;
    }
    // After a partial snapshot the file exists, but the folder is not remembered and no success
    // message is shown.
    if (snapshot.failedAt) {
        return false;
    }
    StoreWaveFolder(ctx.config, savePatch, fileName);
    ctx.dialogs.showMessage(TipMessages()[47], caption::information(), MessageIcon::Information);
    return true;
}

std::optional<WaveFileData> ReadWaveFileChecked(const QString& fileName, UserDialogs& dialogs) {
    const QFileInfo info(fileName);
    // A folder with the chosen name is treated like a missing file.
    if (!info.exists() || !info.isFile()) {
        dialogs.showMessage(TipMessages()[49], caption::error(), MessageIcon::Error);
        return std::nullopt;
    }
    const std::optional<QByteArray> bytes = readFileBytes(fileName);
    // A file that cannot be read is turned into an Empty refusal, so it ends in the same message
    // as a file the parser refuses.
    WaveFileResult parsed = bytes ? ParseWaveFile(*bytes)
                                  : WaveFileResult(WaveFileError{WaveFileRefusal::Empty, 0, 0, {}});
    if (auto* data = std::get_if<WaveFileData>(&parsed)) {
        return std::move(*data);
    }
    dialogs.showMessage(TipMessages()[50], caption::error(), MessageIcon::Error);
    return std::nullopt;
}

bool ImportWave(WaveFileContext& ctx, QString* importedFile) {
    WaveModel& model = ctx.model;
    // Importing needs somewhere to put the samples, so it is refused before any dialog opens.
    if (!model.anyChannelOn()) {
        ctx.dialogs.showMessage(TipMessages()[52], caption::information(),
                                MessageIcon::Information);
        return false;
    }
    const QString openPatch = QStringLiteral("WaveOpenPatch");
    const std::optional<QString> chosen = ChooseWaveFile(
        ctx.chooseFile, WaveFileDialog(false, QStringLiteral(u"导入波形文件"),
                                       WaveFolder(ctx.config, ctx.folders, openPatch)));
    if (!chosen) {
        return false;
    }
    const std::optional<WaveFileData> file = ReadWaveFileChecked(*chosen, ctx.dialogs);
    if (!file) {
        return false;
    }
    // The on-state and colour of each channel are copied so that the note view shows only channels
    // that can receive samples.
    std::array<bool, kWaveChannels> shown{};
    std::array<int32_t, kWaveChannels> colours{};
    for (int n = 0; n < kWaveChannels; ++n) {
        shown[n] = model.Channels[n].isOn();
        colours[n] = model.Channels[n].Color;
    }
    // Without a viewer the note is skipped; a viewer that returns false cancels the import.
    if (ctx.viewNote && !ctx.viewNote(WaveImportNoteContent(*file, shown, colours))) {
        return false;
    }
    const std::optional<QString> question = ModelMismatchQuestion(ctx.selectedModel, file->Model);
    if (question &&
        !ctx.dialogs.askYesNo(*question, caption::information(), MessageIcon::Information)) {
        return false;
    }

    ctx.progress.showStatus(QStringLiteral(u"处理波形数据..."));
    // Source indexes are taken from the file only when the models matched; a user who agrees to
    // continue after a mismatch keeps the current sources.
    ApplyReceivedWave(model, *file, ctx.config, !question.has_value());
    closeStatus(ctx.progress);
    StoreWaveFolder(ctx.config, openPatch, *chosen);
    // importedFile is written only on success, and only when the caller passed one.
    if (importedFile) {
        *importedFile = *chosen;
    }
    ctx.dialogs.showMessage(TipMessages()[51], caption::information(), MessageIcon::Information);
    return true;
}

}  // namespace tevra
