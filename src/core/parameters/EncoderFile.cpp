/*
 * Writes and imports encoder parameter files and remembers their folders. A backup asks for a note
 * and checks the target and the link. It then reads every listed Pr from the drive and only then
 * writes the whole file, so a failed read leaves no file. An import confirms the file's identity
 * and builds a complete write plan from "[PraVal]" before touching the drive, then writes the
 * planned values in order. The open and save folders are kept under separate keys of "SystemSet",
 * falling back to the program's PraSave folder.
 */
#include "parameters/EncoderFile.h"

#include <QFileInfo>
#include <QThread>

#include "ini/IniFile.h"
#include "link/DriveLink.h"
#include "parameters/ParameterValues.h"
#include "shell/ProgramFolders.h"
#include "shell/TipMessages.h"
#include "shell/UserDialogs.h"
#include "text/Numbers.h"
#include "text/TextFile.h"
#include "text/TextUtil.h"

namespace tevra {
namespace {

const QString kSystemSet = QStringLiteral("SystemSet");

QString FolderOf(const QString& fileName) {
    QString folder = QFileInfo(fileName).absolutePath();
    // The stored folder always ends in "/": "C:/data/enc.edp" gives "C:/data/".
    if (!folder.endsWith(QLatin1Char('/'))) {
        folder += QLatin1Char('/');
    }
    return folder;
}

QString StoredFolder(const IniFile& config, const ProgramFolders& folders, const QString& key) {
    const QString v = trimText(config.readString(kSystemSet, key));
    // A blank or whitespace-only stored value counts as unset.
    return v.isEmpty() ? folders.programPath(QStringLiteral("PraSave\\")) : v;
}

// The Pr number of a grid key: "pr" removed (any case), trimmed, hexadecimal.
std::optional<uint16_t> KeyPr(const QString& key) {
    const auto v = parseHex32(trimText(removeAllNoCase(key, u"pr")));
    if (!v || *v > 0xFFFF) {
        return std::nullopt;
    }
    return static_cast<uint16_t>(*v);
}

}  // namespace

QStringList EncoderFileLines(const BackupHeader& h,
                             const QVector<std::pair<uint16_t, uint16_t>>& values) {
    // Unlike BackupHeaderLines, blank lines separate the sections and ParaStrAdr is fixed to
    // "1A0". PraLen is the number of value lines and comes after "[PraVal]".
    QStringList lines = {
        QStringLiteral("[ParaNote]"),
        QStringLiteral("DriType=") + h.DriType,
        QStringLiteral("DateTime=") + h.DateTime,
        QStringLiteral("ParaNote=") + JoinNoteLines(h.NoteLines),
        QStringLiteral("LineNum=") + QString::number(h.NoteLines.size()),
        QString(),
        QStringLiteral("[BottomSoft]"),
        QStringLiteral("BottomSoftTy=") + h.BottomSoftTy,
        QStringLiteral("BottomSoftVer=") + h.BottomSoftVer,
        QStringLiteral("BottomSoftUseID=") + h.BottomSoftUseID,
        QStringLiteral("BottomSoftNote=") + h.BottomSoftNote,
        QStringLiteral("BottomSoftDate=") + h.BottomSoftDate,
        QString(),
        QStringLiteral("[ID]"),
        QStringLiteral("ParDrvID=") + h.ParDrvID,
        QStringLiteral("HardType=") + h.HardType,
        QStringLiteral("ParaVer=") + h.ParaVer,
        QStringLiteral("ParaStrAdr=1A0"),
        QString(),
        QStringLiteral("[PraVal]"),
        QStringLiteral("PraLen=") + QString::number(values.size()),
    };
    for (const auto& [pr, value] : values) {
        lines.append(BackupValueLine(pr, value));
    }
    return lines;
}

bool BackupEncoderParameters(ParameterFileContext& ctx, const QString& fileName,
                             const QVector<uint16_t>& prs, const DriveIdentityTexts& identity,
                             const QString& lastConfirmedDriveType, const NoteEditor& editNote) {
    // The note comes first: cancelling the editor returns false before any check, message or drive
    // access.
    const std::optional<QStringList> note = editNote(QString::fromUtf16(kParameterNotePrompt));
    if (!note) {
        return false;
    }
    if (!CanWriteFile(fileName)) {
        ctx.dialogs.showMessage(FileWriteFailureText(fileName, QString()), caption::error(),
                                MessageIcon::Error);
        return false;
    }
    if (!ctx.link.isConnected()) {
        ctx.dialogs.showMessage(TipMessages()[2], caption::information(), MessageIcon::Error);
        return false;
    }
    QVector<std::pair<uint16_t, uint16_t>> values;
    values.reserve(prs.size());
    for (const uint16_t pr : prs) {
        uint16_t value = 0;
        bool read = ctx.link.ReadWordReported(pr, value, ctx.readFailures);
        if (!read) {
            // Each Pr gets one retry 10 ms after a failed read; a second failure stops the backup
            // before any file is written.
            QThread::msleep(10);
            read = ctx.link.ReadWordReported(pr, value, ctx.readFailures);
        }
        if (!read) {
            ctx.dialogs.showMessage(QStringLiteral(u"通信出错！参数号: ") + PrNumberText(pr) +
                                        QStringLiteral(u",参数备份失败！请稍候重试！"),
                                    caption::information(), MessageIcon::Error);
            return false;
        }
        values.append({pr, value});
    }
    const BackupHeader header =
        MakeBackupHeader(identity, DateTimeText(ctx.now()), *note, lastConfirmedDriveType);
    QString error;
    if (!writeFileAtomically(fileName, BackupFileBytes(EncoderFileLines(header, values)), &error)) {
        ctx.dialogs.showMessage(FileWriteFailureText(fileName, error), caption::error(),
                                MessageIcon::Error);
        return false;
    }
    return true;
}

EncoderImportPlan PlanEncoderImport(const IniFile& file, const QStringList& gridKeys) {
    EncoderImportPlan plan;
    const QString section = QStringLiteral("PraVal");
    for (const QString& key : gridKeys) {
        const std::optional<uint16_t> pr = KeyPr(key);
        // The version Pr is never written, even when the file holds a value for it.
        if (!pr || *pr == kEncoderVersionPr) {
            continue;
        }
        // The file is looked up under the trimmed grid key text, so its keys must match the grid's
        // column-0 texts. A key that is missing or blank in the file is skipped, and that
        // parameter is left as it is.
        const QString text = trimText(file.readString(section, trimText(key)));
        if (text.isEmpty()) {
            continue;
        }
        const std::optional<int64_t> v = parseInt64(text);
        // Both signed and unsigned 16-bit texts are accepted: -1 and 65535 both become 0xFFFF. Any
        // value out of range or not a number empties the plan, so such a file writes nothing; the
        // message shows at most 40 characters of the value.
        if (!v || *v < -32768 || *v > 65535) {
            plan.writes.clear();
            plan.error = QStringLiteral(u"编码器参数文件数值错误，参数号: %1，数值: %2")
                             .arg(PrNumberText(*pr), text.left(40));
            return plan;
        }
        plan.writes.append({*pr, static_cast<uint16_t>(*v & 0xFFFF)});
    }
    return plan;
}

bool ImportEncoderFile(ParameterFileContext& ctx, const QString& fileName,
                       const QStringList& gridKeys, const DriveIdentityTexts& identity,
                       ConfirmedFileIdentity& confirmed, const NoteViewer& viewNote) {
    const IniFile file(fileName);
    if (!ConfirmParameterFileImport(ctx, ReadBackupFileInfo(file), kEncoderFileStart, identity,
                                    confirmed, viewNote)) {
        return false;
    }
    const EncoderImportPlan plan = PlanEncoderImport(file, gridKeys);
    if (!plan.error.isEmpty()) {
        ctx.dialogs.showMessage(plan.error, caption::error(), MessageIcon::Error);
        return false;
    }
    // The link is checked after the confirmation and the plan, just before the first write.
    if (!ctx.link.isConnected()) {
        ctx.dialogs.showMessage(TipMessages()[2], caption::information(), MessageIcon::Error);
        return false;
    }
    for (const auto& [pr, value] : plan.writes) {
        // Writing stops at the first failure, and values already written stay in the drive.
        if (!ctx.link.WriteWord(pr, value)) {
            ctx.dialogs.showMessage(QStringLiteral(u"通信出错！参数号: ") + PrNumberText(pr) +
                                        QStringLiteral(u",参数导入失败！请稍候重试！"),
                                    caption::error(), MessageIcon::Error);
            return false;
        }
    }
    return true;
}

QString EncoderPraOpenPath(const IniFile& config, const ProgramFolders& folders) {
    return StoredFolder(config, folders, QStringLiteral("EncoderPraOpenPath"));
}

QString EncoderPraSavePath(const IniFile& config, const ProgramFolders& folders) {
    return StoredFolder(config, folders, QStringLiteral("EncoderPraSavePath"));
}

void StoreEncoderPraOpenPath(IniFile& config, const QString& fileName) {
    // Only the folder is stored, not the file name, and the open and save folders are kept apart.
    config.writeString(kSystemSet, QStringLiteral("EncoderPraOpenPath"), FolderOf(fileName));
}

void StoreEncoderPraSavePath(IniFile& config, const QString& fileName) {
    config.writeString(kSystemSet, QStringLiteral("EncoderPraSavePath"), FolderOf(fileName));
}

}  // namespace tevra
