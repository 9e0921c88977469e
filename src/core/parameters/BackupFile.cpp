/*
 * Builds and parses the header of a parameter backup. MakeBackupHeader fills a BackupHeader from
 * identity texts, and BackupHeaderLines turns it into the lines up to "[PraVal]". BackupValueLine
 * formats each value line, and BackupFileBytes encodes the joined lines. For reading,
 * ReadBackupFileInfo collects the keys from a parsed IniFile, and SplitNoteLines undoes
 * JoinNoteLines on its ParaNote value.
 */
#include "parameters/BackupFile.h"

#include <algorithm>

#include "ini/IniFile.h"
#include "parameters/ParameterValues.h"
#include "text/Gbk.h"
#include "text/TextUtil.h"

namespace tevra {

BackupHeader MakeBackupHeader(const DriveIdentityTexts& identity, const QString& dateTime,
                              const QStringList& noteLines, const QString& lastConfirmedDriveType) {
    BackupHeader h;
    // DriType and BottomSoftTy are trimmed, but HardType keeps DriTypeLab as it came, and ParaVer
    // repeats the software version. ParaStrAdr and PraLen keep their defaults "0000" and 511.
    h.DriType = trimText(identity.ModelName);
    h.DateTime = dateTime;
    h.NoteLines = noteLines;
    h.BottomSoftTy = trimText(identity.DriTypeLab);
    h.BottomSoftVer = identity.SoftVerLab;
    h.BottomSoftUseID = identity.DriUseIDLab;
    h.BottomSoftNote = identity.SoftNoteLab;
    h.BottomSoftDate = identity.SoftDateLab;
    h.ParDrvID = lastConfirmedDriveType;
    h.HardType = identity.DriTypeLab;
    h.ParaVer = identity.SoftVerLab;
    return h;
}

QStringList BackupHeaderLines(const BackupHeader& h) {
    return {
        QStringLiteral("[ParaNote]"),
        QStringLiteral("DriType=") + h.DriType,
        QStringLiteral("DateTime=") + h.DateTime,
        QStringLiteral("ParaNote=") + JoinNoteLines(h.NoteLines),
        QStringLiteral("LineNum=") + QString::number(h.NoteLines.size()),
        QStringLiteral("[BottomSoft]"),
        QStringLiteral("BottomSoftTy=") + h.BottomSoftTy,
        QStringLiteral("BottomSoftVer=") + h.BottomSoftVer,
        QStringLiteral("BottomSoftUseID=") + h.BottomSoftUseID,
        QStringLiteral("BottomSoftNote=") + h.BottomSoftNote,
        QStringLiteral("BottomSoftDate=") + h.BottomSoftDate,
        QStringLiteral("[ID]"),
        QStringLiteral("ParDrvID=") + h.ParDrvID,
        QStringLiteral("HardType=") + h.HardType,
        QStringLiteral("ParaVer=") + h.ParaVer,
        QStringLiteral("ParaStrAdr=") + h.ParaStrAdr,
        QStringLiteral("PraLen=") + QString::number(h.PraLen),
        QStringLiteral("[PraVal]"),
    };
}

QString BackupValueLine(uint32_t pr, uint16_t value) {
    return PrNumberText(pr) + QLatin1Char('=') + QString::number(value);
}

QByteArray BackupFileBytes(const QStringList& lines) {
    return toGbk(joinLinesCrLf(lines));
}

QString JoinNoteLines(const QStringList& lines) {
    QString out;
    for (const QString& line : lines) {
        // Example: {"a", "b"} gives "%a%b%", and an empty list gives "%".
        out += QLatin1Char('%');
        out += line;
    }
    out += QLatin1Char('%');
    return out;
}

QStringList SplitNoteLines(const QString& value, int lineCount) {
    // Only the first kMaxNoteChars characters count; once the "%" marks are used up every
    // further piece is empty, so a LineNum far beyond them (a damaged file) adds no more
    // than the default count of empty lines, and never more than kMaxNoteLines.
    const QStringView note = QStringView(value).left(kMaxNoteChars);
    const qsizetype marks = note.count(u'%');
    // Example: lineCount 3 gives 4 pieces. lineCount 5000 with 3 marks gives min(5000, 100, 1000)
    // + 1 = 101 pieces: the first two with text and the rest empty. Any lineCount below 0 gives no
    // pieces at all.
    const qsizetype pieces =
        std::min<qsizetype>(
            {qsizetype(lineCount), std::max<qsizetype>(marks, 100), qsizetype(kMaxNoteLines)}) +
        1;
    QStringList out;
    if (pieces <= 0) {
        return out;
    }
    out.reserve(pieces);
    // Piece i is the text between the (i + 1)th and the (i + 2)th mark.
    qsizetype mark = note.indexOf(u'%');
    while (out.size() < pieces) {
        const qsizetype next = mark < 0 ? -1 : note.indexOf(u'%', mark + 1);
        // Once no further mark exists, mark becomes -1 and every later piece is an empty string.
        out.append(next < 0 ? QString() : note.sliced(mark + 1, next - mark - 1).toString());
        mark = next;
    }
    return out;
}

BackupFileInfo ReadBackupFileInfo(const IniFile& file) {
    const QString note = QStringLiteral("ParaNote");
    const QString soft = QStringLiteral("BottomSoft");
    const QString id = QStringLiteral("ID");
    BackupFileInfo info;
    info.DateTime = file.readString(note, QStringLiteral("DateTime"));
    info.DriType = file.readString(note, QStringLiteral("DriType"));
    info.ParaNote = file.readString(note, QStringLiteral("ParaNote"));
    // The third argument is used when the key is absent, matching the BackupFileInfo defaults:
    // LineNum 100 and, below, ParaStrAdr "A5A5". ParDrvID and PraLen are not read.
    info.LineNum = file.readInt(note, QStringLiteral("LineNum"), 100);
    info.BottomSoftTy = file.readString(soft, QStringLiteral("BottomSoftTy"));
    info.BottomSoftVer = file.readString(soft, QStringLiteral("BottomSoftVer"));
    info.BottomSoftUseID = file.readString(soft, QStringLiteral("BottomSoftUseID"));
    info.BottomSoftNote = file.readString(soft, QStringLiteral("BottomSoftNote"));
    info.BottomSoftDate = file.readString(soft, QStringLiteral("BottomSoftDate"));
    info.HardType = file.readString(id, QStringLiteral("HardType"));
    info.ParaStrAdr = file.readString(id, QStringLiteral("ParaStrAdr"), QStringLiteral("A5A5"));
    info.ParaVer = file.readString(id, QStringLiteral("ParaVer"));
    return info;
}

}  // namespace tevra
