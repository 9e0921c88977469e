/*
 * Carries out the parameter page's file actions: backing up drive parameters into a .dpm file,
 * importing one into the drive, viewing a .dpm or .dwt file's values in the grid, and starting a
 * comparison. Each ParameterFileButtons action checks the link as needed and asks for a file
 * through chooseDpmFile. It then runs the matching free function and, on success, stores the
 * file's folder in the config's SystemSet section. The free functions share a ParameterFileContext
 * holding the link, dialogs, status window, folders, clock and read-failure record. Import and
 * view each show a note dialog built by ImportNoteContent or ViewNoteContent, and write the drive
 * identity into ConfirmedFileIdentity once that note is accepted.
 */
#include "parameters/ParameterFiles.h"

#include <QDir>
#include <QFileInfo>
#include <QStringDecoder>
#include <QThread>

#include "ini/IniFile.h"
#include "link/DriveLink.h"
#include "parameters/ParameterGridModel.h"
#include "parameters/ParameterValues.h"
#include "parameters/StatusProgress.h"
#include "shell/ProgramFolders.h"
#include "shell/TipMessages.h"
#include "shell/UserDialogs.h"
#include "text/Gbk.h"
#include "text/Numbers.h"
#include "text/TextFile.h"
#include "text/TextUtil.h"

namespace tevra {
namespace {

// Fills the "%s" marks of a message text in order.
QString FillMarks(QString text, std::initializer_list<QString> values) {
    // Each value replaces the first remaining "%s", so "A %s B %s" with {x, y} gives "A x B y".
    // Extra values are ignored and extra marks are left in the text.
    for (const QString& v : values) {
        const qsizetype at = text.indexOf(QStringLiteral("%s"));
        if (at < 0) {
            break;
        }
        text.replace(at, 2, v);
    }
    return text;
}

NoteStyle Style(StyleColour colour, bool bold = false, bool underline = false) {
    NoteStyle s;
    s.colour = colour;
    s.bold = bold;
    s.underline = underline;
    return s;
}

// Hides the bar and then closes the status window; the failure paths below that have shown a
// status use it before their message box.
void CloseStatus(StatusProgress& progress) {
    progress.hideProgressBar();
    progress.closeStatus();
}

// The text of a wave file value that was stored as UTF-8; empty when it is not UTF-8.
QString DecodedUtf8(const QString& value) {
    // The value is turned back into GBK bytes, and those bytes are decoded as UTF-8. Any invalid
    // sequence makes the result empty.
    QStringDecoder decoder(QStringDecoder::Utf8);
    const QString text = decoder.decode(toGbk(value));
    return decoder.hasError() ? QString() : text;
}

bool HasExtension(const QString& fileName, const QString& extension) {
    // Compares the last suffix without regard to case, so "a.DPM" matches "dpm".
    return QFileInfo(fileName).suffix().compare(extension, Qt::CaseInsensitive) == 0;
}

// A wave file names its keys with a channel number; plain names are read first.
QString WaveIdValue(const IniFile& file, const QString& key, const QString& numberedKey) {
    const QString id = QStringLiteral("ID");
    // An optional that holds a value wins, even an empty one; only an absent plain key falls back
    // to the numbered key.
    if (std::optional<QString> v = file.value(id, key)) {
        return *v;
    }
    return file.readString(id, numberedKey);
}

QString FolderOf(const QString& fileName) {
    // Gives the absolute folder with a trailing slash: "C:/data/x.dpm" gives "C:/data/".
    QString folder = QFileInfo(fileName).absolutePath();
    if (!folder.endsWith(QLatin1Char('/'))) {
        folder += QLatin1Char('/');
    }
    return folder;
}

QString DefaultPraFolder(const ProgramFolders& folders) {
    return folders.programPath(QStringLiteral("PraSave\\"));
}

}  // namespace

bool CanWriteFile(const QString& fileName) {
    const QFileInfo info(fileName);
    // An existing path must be a writable regular file. A new path needs an existing, writable
    // folder.
    if (info.exists()) {
        return info.isFile() && info.isWritable();
    }
    const QFileInfo dir(info.absolutePath());
    return dir.isDir() && dir.isWritable();
}

QString FileWriteFailureText(const QString& fileName, const QString& cause) {
    // Shows the name with native separators, and adds the cause in full-width parentheses only
    // when a cause is given.
    QString text = QStringLiteral(u"参数文件保存失败：") + QDir::toNativeSeparators(fileName);
    if (!cause.isEmpty()) {
        text += QStringLiteral(u"（") + cause + QStringLiteral(u"）");
    }
    return text;
}

bool BackupParameters(ParameterFileContext& ctx, const QString& fileName,
                      const DriveIdentityTexts& identity, const QString& lastConfirmedDriveType,
                      const NoteEditor& editNote) {
    // The note is asked for first, so cancelling it returns before any check, status window or
    // file.
    const std::optional<QStringList> note = editNote(QString::fromUtf16(kParameterNotePrompt));
    if (!note) {
        return false;
    }
    // Checked before the long read, so an unwritable target is reported without reading any
    // parameter.
    if (!CanWriteFile(fileName)) {
        ctx.dialogs.showMessage(FileWriteFailureText(fileName, QString()), caption::error(),
                                MessageIcon::Error);
        return false;
    }
    QStringList lines = BackupHeaderLines(
        MakeBackupHeader(identity, DateTimeText(ctx.now()), *note, lastConfirmedDriveType));

    ctx.progress.showStatus(QStringLiteral(u"参数备份..."));
    // The bar has kBackupLastPr steps, but the loop reads kBackupLastPr + 1 words, from 0 through
    // kBackupLastPr, each stepping once.
    ctx.progress.showProgressBar(static_cast<int>(kBackupLastPr));
    if (!ctx.link.isConnected()) {
        // A file with a header and no values is no backup.
        CloseStatus(ctx.progress);
        ctx.dialogs.showMessage(TipMessages()[2], caption::error(), MessageIcon::Error);
        return false;
    }
    lines.reserve(lines.size() + static_cast<qsizetype>(kBackupLastPr) + 1);
    for (uint32_t pr = 0; pr <= kBackupLastPr; ++pr) {
        uint16_t value = 0;
        // Each word gets one retry after a 10 ms pause, and both attempts pass ctx.readFailures
        // along.
        bool read = ctx.link.ReadWordReported(pr, value, ctx.readFailures);
        if (!read) {
            QThread::msleep(10);
            read = ctx.link.ReadWordReported(pr, value, ctx.readFailures);
        }
        // A second failure abandons the whole backup: the lines gathered so far are dropped and no
        // file is written.
        if (!read) {
            CloseStatus(ctx.progress);
            ctx.dialogs.showMessage(QStringLiteral(u"通信出错！参数号: ") + PrNumberText(pr) +
                                        QStringLiteral(u",参数备份失败！请稍候重试！"),
                                    caption::information(), MessageIcon::Error);
            return false;
        }
        lines.append(BackupValueLine(pr, value));
        ctx.progress.stepProgressBar();
    }
    QString error;
    // The file is written in one call, only after every word was read.
    const bool written = writeFileAtomically(fileName, BackupFileBytes(lines), &error);
    CloseStatus(ctx.progress);
    if (!written) {
        ctx.dialogs.showMessage(FileWriteFailureText(fileName, error), caption::error(),
                                MessageIcon::Error);
    }
    return written;
}

NoteViewContent ImportNoteContent(const BackupFileInfo& info) {
    NoteViewContent c;
    c.caption = QStringLiteral(u"导入参数备注");
    c.confirmHint = QStringLiteral(u"核对参数信息，点击确定参数将被导入。");
    c.cancelHint = QStringLiteral(u"取消当前操作。");
    const NoteStyle heading = Style(StyleColour::Purple, true);
    const NoteStyle label = Style(StyleColour::Black);
    const NoteStyle value = Style(StyleColour::Blue, false, true);
    // Each line pairs a label with its trimmed value and two styles; heading lines have an empty
    // value.
    auto add = [&](const QString& l, const QString& v, NoteStyle ls, NoteStyle vs) {
        c.lines.append({l, trimText(v), ls, vs});
    };
    add(QStringLiteral(u"底层软件信息："), QString(), heading, Style(StyleColour::Teal, true));
    add(QStringLiteral(u"信息号："), info.BottomSoftTy, label, value);
    add(QStringLiteral(u"版本："), info.BottomSoftVer, label, value);
    add(QStringLiteral(u"应用类型："), info.BottomSoftUseID, label, value);
    // Shows α in the software note as a plain a; the copy leaves info unchanged.
    add(QStringLiteral(u"备注："), QString(info.BottomSoftNote).replace(u'α', u'a'), label, value);
    add(QStringLiteral(u"升级日期："), info.BottomSoftDate, label, value);
    add(QStringLiteral(u"备份信息："), QString(), heading, Style(StyleColour::Blue));
    add(QStringLiteral(u"备份时间："), info.DateTime, label, value);
    add(QStringLiteral(u"型号："), info.DriType, label, value);
    add(QStringLiteral(u"详细说明："), QString(), heading, Style(StyleColour::Green, true));
    // The note's lines follow the fixed fields as label-only lines.
    const QStringList note = info.noteLines();
    c.lines.reserve(c.lines.size() + note.size());
    for (const QString& line : note) {
        add(line, QString(), Style(StyleColour::Green), Style(StyleColour::Purple, true));
    }
    return c;
}

NoteViewContent ViewNoteContent(const BackupFileInfo& info, const QString& fileName,
                                const QString& dwtDriveType) {
    NoteViewContent c;
    c.caption = QStringLiteral(u"查看参数备注");
    const NoteStyle navy = Style(StyleColour::Navy);
    auto add = [&](const QString& l, const QString& v, NoteStyle ls, NoteStyle vs) {
        c.lines.append({l, trimText(v), ls, vs});
    };
    QString driveType;
    // The drive type comes from the file info for .dpm and from the wave ID section for .dwt; any
    // other extension leaves it empty.
    if (HasExtension(fileName, QStringLiteral("dpm"))) {
        driveType = info.DriType;
    } else if (HasExtension(fileName, QStringLiteral("dwt"))) {
        driveType = dwtDriveType;
    }
    add(QStringLiteral(u"参数备注: "), QString(), navy, Style(StyleColour::Teal, true));
    add(QStringLiteral(u"日期及时间: "), info.DateTime, navy, Style(StyleColour::Teal, true));
    add(QStringLiteral(u"驱动器类型: "), driveType, navy, Style(StyleColour::Fuchsia, true));
    add(QStringLiteral(u"详细说明: "), QString(), Style(StyleColour::Purple, true),
        Style(StyleColour::Purple, true));
    const QStringList note = info.noteLines();
    c.lines.reserve(c.lines.size() + note.size());
    for (const QString& line : note) {
        add(line, QString(), Style(StyleColour::Green), Style(StyleColour::Purple, true));
    }
    return c;
}

bool ConfirmParameterFileImport(ParameterFileContext& ctx, const BackupFileInfo& info,
                                uint32_t startAddress, const DriveIdentityTexts& identity,
                                ConfirmedFileIdentity& confirmed, const NoteViewer& viewNote) {
    // The file's identity comes first: a file of another drive, or no backup at all, is
    // refused before its note is split and shown.
    const QString driveType = trimText(identity.DriTypeLab);
    const QString fileType = trimText(info.HardType);
    // Trimmed texts are compared without regard to case. The message gets the connected drive's
    // type first and the file's type second.
    if (!equalsNoCase(fileType, driveType)) {
        CloseStatus(ctx.progress);
        ctx.dialogs.showMessage(FillMarks(TipMessages()[15], {driveType, fileType}),
                                caption::error(), MessageIcon::Error);
        return false;
    }
    // The file's start address is hexadecimal text; an unparsable value is refused just like a
    // mismatch.
    const std::optional<uint32_t> start = parseHex32(trimText(info.ParaStrAdr));
    if (!start || *start != startAddress) {
        CloseStatus(ctx.progress);
        ctx.dialogs.showMessage(TipMessages()[16], caption::error(), MessageIcon::Error);
        return false;
    }
    if (!viewNote(ImportNoteContent(info))) {
        return false;
    }
    // Recorded once the note is accepted and before the version question, so confirmed is updated
    // even when that question is then declined.
    confirmed.DriveType = identity.DriTypeLab;
    confirmed.Version = identity.SoftVerLab;

    const QString version = trimText(identity.SoftVerLab);
    const QString fileVersion = trimText(info.ParaVer);
    // A version mismatch only asks a question: yes lets the import go on.
    if (!equalsNoCase(fileVersion, version) &&
        !ctx.dialogs.askYesNo(FillMarks(TipMessages()[17], {version, fileVersion}),
                              caption::information(), MessageIcon::Information)) {
        CloseStatus(ctx.progress);
        return false;
    }
    return true;
}

bool ImportParameterFile(ParameterFileContext& ctx, const QString& fileName, uint32_t lastPr,
                         const TNoImportPr& barred, const DriveIdentityTexts& identity,
                         ConfirmedFileIdentity& confirmed, const NoteViewer& viewNote) {
    const IniFile file(fileName);
    // A start address of 0 is the only one accepted here.
    if (!ConfirmParameterFileImport(ctx, ReadBackupFileInfo(file), 0, identity, confirmed,
                                    viewNote)) {
        return false;
    }
    // The link is checked again after the dialogs, right before values are sent.
    if (!ctx.link.isConnected()) {
        CloseStatus(ctx.progress);
        return false;
    }
    return ImportParameterValues(ctx.link, fileName, lastPr, barred, ctx.folders, ctx.dialogs,
                                 ctx.progress, ctx.now);
}

bool ViewParameterFile(ParameterFileContext& ctx, const QString& fileName, ParameterGridModel& grid,
                       const DriveIdentityTexts& identity, ConfirmedFileIdentity& confirmed,
                       const NoteViewer& viewNote) {
    const IniFile file(fileName);
    const BackupFileInfo info = ReadBackupFileInfo(file);
    const bool dpm = HasExtension(fileName, QStringLiteral("dpm"));
    const bool dwt = HasExtension(fileName, QStringLiteral("dwt"));
    // Only .dwt files read the drive type from the wave ID section; for other files it stays
    // empty.
    const QString dwtDriveType =
        dwt ? WaveIdValue(file, QStringLiteral("DriverType"), QStringLiteral("Driver1Type"))
            : QString();
    if (!viewNote(ViewNoteContent(info, fileName, dwtDriveType))) {
        return false;
    }
    // Recorded as soon as the note is accepted, before any .dwt identity question.
    confirmed.DriveType = identity.DriTypeLab;
    confirmed.Version = identity.SoftVerLab;

    if (dwt) {
        const QString hardType =
            WaveIdValue(file, QStringLiteral("HardType"), QStringLiteral("HardType1"));
        const QString paraVer =
            WaveIdValue(file, QStringLiteral("ParaVer"), QStringLiteral("ParaVer1"));
        // The file may hold its identity as UTF-8; a second round compares the decoded
        // texts, and only when decoding changed them (the same question is not asked twice).
        struct Round {
            QString hardType;
            QString paraVer;
        };
        const Round decoded{DecodedUtf8(hardType), DecodedUtf8(paraVer)};
        const Round rounds[2] = {{hardType, paraVer}, decoded};
        for (int i = 0; i < 2; ++i) {
            const Round& r = rounds[i];
            // Round two skips a question whose decoded text equals the raw text. Text that decodes
            // unchanged is therefore asked about at most once.
            const bool repeatType = i == 1 && r.hardType == hardType;
            const bool repeatVersion = i == 1 && r.paraVer == paraVer;
            if (!repeatType && !equalsNoCase(r.hardType, identity.DriTypeLab) &&
                !ctx.dialogs.askYesNo(
                    FillMarks(TipMessages()[19], {identity.DriTypeLab, r.hardType}),
                    caption::information(), MessageIcon::Information)) {
                return false;
            }
            if (!repeatVersion && !equalsNoCase(r.paraVer, identity.SoftVerLab) &&
                !ctx.dialogs.askYesNo(
                    FillMarks(TipMessages()[20], {identity.SoftVerLab, r.paraVer}),
                    caption::information(), MessageIcon::Information)) {
                return false;
            }
        }
    }

    // Row 0 is the header, so rows 1 through last are filled and the bar gets last steps.
    const int last = grid.gridRowCount() - 1;
    ctx.progress.showStatus(QStringLiteral(u"查看备分参数..."));
    ctx.progress.showProgressBar(last);
    const QString section = QStringLiteral("PraVal");
    const QString unknown = QString::fromUtf16(kUnknownValueText);
    for (int r = 1; r <= last; ++r) {
        ctx.progress.stepProgressBar();
        // For any other extension the bar still runs, but no cell changes.
        if (dpm || dwt) {
            // Column 0 holds the Pr key. Column 2 gets the file's value, or the unknown text when
            // the key is empty or not in the file.
            const QString key = trimText(grid.cell(r, 0));
            const QString value = key.isEmpty() ? unknown : file.readString(section, key, unknown);
            grid.setCell(r, 2, GridValueText(trimText(value)));
        }
    }
    CloseStatus(ctx.progress);
    return true;
}

uint32_t LastGridPrNumber(const ParameterGridModel& grid) {
    // Removes every "Pr" from the last row's number without regard to case and parses the rest as
    // hex, so "Pr1A0" gives 0x1A0. An unparsable cell gives the fallback 0x14F.
    const QString text = trimText(removeAllNoCase(grid.cell(grid.gridRowCount() - 1, 0), u"Pr"));
    const std::optional<uint32_t> pr = parseHex32(text);
    return pr ? *pr : 0x14F;
}

QString WithDefaultExtension(const QString& fileName, const QString& extension) {
    // Empty names and names that already have any suffix stay as they are; "backup" with ".dpm"
    // becomes "backup.dpm".
    if (fileName.isEmpty() || !QFileInfo(fileName).suffix().isEmpty()) {
        return fileName;
    }
    return fileName + extension;
}

QString PraOpenPath(const IniFile& config, const ProgramFolders& folders) {
    // A blank or whitespace-only setting falls back to the program's PraSave folder.
    const QString v =
        trimText(config.readString(QStringLiteral("SystemSet"), QStringLiteral("PraOpenPath")));
    return v.isEmpty() ? DefaultPraFolder(folders) : v;
}

QString PraSavePath(const IniFile& config, const ProgramFolders& folders) {
    const QString v =
        trimText(config.readString(QStringLiteral("SystemSet"), QStringLiteral("PraSavePath")));
    return v.isEmpty() ? DefaultPraFolder(folders) : v;
}

void StorePraOpenPath(IniFile& config, const QString& fileName) {
    // Stores the file's folder, not the file itself, so the next dialog opens beside it.
    config.writeString(QStringLiteral("SystemSet"), QStringLiteral("PraOpenPath"),
                       FolderOf(fileName));
}

void StorePraSavePath(IniFile& config, const QString& fileName) {
    config.writeString(QStringLiteral("SystemSet"), QStringLiteral("PraSavePath"),
                       FolderOf(fileName));
}

std::optional<QString> ParameterFileButtons::chooseDpmFile(const FileDialogRequest& request) {
    // The start folder is created first so the dialog can open in it. An empty choice counts as a
    // cancel.
    QDir().mkpath(request.startFolder);
    const std::optional<QString> chosen = chooseFile(request);
    if (!chosen || chosen->isEmpty()) {
        return std::nullopt;
    }
    return WithDefaultExtension(*chosen);
}

bool ParameterFileButtons::Backup(const DriveIdentityTexts& identity,
                                  const ConfirmedFileIdentity& confirmed) {
    if (!ctx.link.isConnected()) {
        ctx.dialogs.showMessage(TipMessages()[2], caption::error(), MessageIcon::Error);
        return false;
    }
    FileDialogRequest request;
    request.save = true;
    request.title = QStringLiteral(u"参数保存");
    // The suggested name is the trimmed drive type label with a .dpm extension.
    request.fileName = trimText(identity.DriTypeLab) + QStringLiteral(".dpm");
    request.filter = QStringLiteral(u"备份参数文件(*.dpm)|*.dpm|*.*|*.*");
    request.defaultExtension = QStringLiteral(".dpm");
    request.startFolder = PraSavePath(config, ctx.folders);
    const std::optional<QString> chosen = chooseDpmFile(request);
    if (!chosen) {
        return false;
    }
    const QString& fileName = *chosen;
    // confirmed.DriveType goes into the backup header as the last confirmed drive type.
    if (!BackupParameters(ctx, fileName, identity, confirmed.DriveType, editNote)) {
        return false;
    }
    // The folder is remembered only after a successful backup.
    StorePraSavePath(config, fileName);
    ctx.dialogs.showMessage(TipMessages()[48], caption::information(), MessageIcon::Information);
    return true;
}

bool ParameterFileButtons::Import(const ParameterGridModel& grid, const TNoImportPr& barred,
                                  const DriveIdentityTexts& identity,
                                  ConfirmedFileIdentity& confirmed) {
    if (!ctx.link.isConnected()) {
        ctx.dialogs.showMessage(TipMessages()[2], caption::error(), MessageIcon::Error);
        return false;
    }
    // The last Pr number is taken from the grid's last row. An administrator must confirm it in a
    // warning before a file is chosen.
    const uint32_t lastPr = LastGridPrNumber(grid);
    if (administrator && !ctx.dialogs.askYesNo(FillMarks(TipMessages()[31], {PrNumberText(lastPr)}),
                                               caption::information(), MessageIcon::Warning)) {
        return false;
    }
    FileDialogRequest request;
    request.title = QStringLiteral(u"导入备份参数");
    request.fileName = QStringLiteral("*.dpm");
    request.filter = QStringLiteral(u"参数文件(*.dpm)|*.dpm|*.*|*.*");
    request.defaultExtension = QStringLiteral(".dpm");
    request.startFolder = PraOpenPath(config, ctx.folders);
    const std::optional<QString> chosen = chooseDpmFile(request);
    if (!chosen) {
        return false;
    }
    const QString& fileName = *chosen;
    // With an entry list, ImportLastWord works out the last word from lastPr; without one, lastPr
    // itself is used.
    const uint32_t lastWord = entries != nullptr ? ImportLastWord(*entries, lastPr) : lastPr;
    if (!ImportParameterFile(ctx, fileName, lastWord, barred, identity, confirmed, viewNote)) {
        return false;
    }
    StorePraOpenPath(config, fileName);
    ctx.dialogs.showMessage(TipMessages()[33], caption::information(), MessageIcon::Information);
    return true;
}

std::optional<ParameterComparisonResult> ParameterFileButtons::Compare(const ParameterList& listed,
                                                                       const TNoImportPr& barred) {
    // The connection decides the mode. Connected, one file is compared against the drive; offline,
    // two files are chosen one after the other with the same dialog settings.
    const bool connected = ctx.link.isConnected();
    FileDialogRequest request;
    request.title = connected ? QStringLiteral(u"比较参数 - 与驱动器比较的参数文件")
                              : QStringLiteral(u"比较参数 - 第一个参数文件");
    request.fileName = QStringLiteral("*.dpm");
    request.filter = QStringLiteral(u"参数文件(*.dpm)|*.dpm|*.*|*.*");
    request.defaultExtension = QStringLiteral(".dpm");
    request.startFolder = PraOpenPath(config, ctx.folders);
    const std::optional<QString> first = chooseDpmFile(request);
    if (!first) {
        return std::nullopt;
    }
    std::optional<ParameterComparisonResult> result;
    if (connected) {
        result = CompareFileWithDrive(ctx.link, ctx.dialogs, ctx.progress, listed, barred, *first);
    } else {
        request.title = QStringLiteral(u"比较参数 - 第二个参数文件");
        const std::optional<QString> second = chooseDpmFile(request);
        if (!second) {
            return std::nullopt;
        }
        result = CompareFiles(listed, barred, *first, *second);
    }
    // The first file's folder is stored only when a comparison result exists.
    if (result) {
        StorePraOpenPath(config, *first);
    }
    return result;
}

bool ParameterFileButtons::View(ParameterGridModel& grid, const DriveIdentityTexts& identity,
                                ConfirmedFileIdentity& confirmed) {
    // Viewing needs the link closed. A connected user is asked first, and on yes the disconnect
    // callback is called when it is set.
    if (ctx.link.isConnected()) {
        if (!ctx.dialogs.askYesNo(TipMessages()[1], caption::information(),
                                  MessageIcon::Information)) {
            return false;
        }
        if (disconnect) {
            disconnect();
        }
    }
    FileDialogRequest request;
    request.title = QStringLiteral(u"查看备分参数");
    // This is the only dialog here that also offers .dwt wave files.
    request.filter = QStringLiteral(u"参数文件(*.dpm)|*.dpm|波形文件(*.dwt)|*.dwt|*.*|*.*");
    request.defaultExtension = QStringLiteral(".dpm");
    request.startFolder = PraOpenPath(config, ctx.folders);
    const std::optional<QString> chosen = chooseDpmFile(request);
    if (!chosen) {
        return false;
    }
    const QString& fileName = *chosen;
    if (!ViewParameterFile(ctx, fileName, grid, identity, confirmed, viewNote)) {
        return false;
    }
    StorePraOpenPath(config, fileName);
    return true;
}

}  // namespace tevra
