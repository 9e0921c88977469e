/*
 * Writes the values of a parameter backup file into the drive's EEPROM images and keeps a text log
 * of each import. ImportParameterValues walks Pr 0 .. lastPr once: it reads each value from the
 * file's [PraVal] section, skips barred numbers, writes through WriteEepromImages16 and verifies
 * by reading back every image. ImportLog gathers the lines and writes the whole file at each end
 * of that walk. ImportLastWord gives callers the last word to import when the last parameter is
 * 32-bit.
 */
#include "parameters/ParameterImport.h"

#include <QDir>
#include <QFileInfo>

#include "ini/IniFile.h"
#include "link/DriveLink.h"
#include "parameters/EepromImages.h"
#include "parameters/ParameterValues.h"
#include "parameters/StatusProgress.h"
#include "shell/ProgramFolders.h"
#include "shell/TipMessages.h"
#include "shell/UserDialogs.h"
#include "text/Numbers.h"
#include "text/TextFile.h"
#include "text/TextUtil.h"

namespace tevra {

DateTimeSource SystemDateTime() {
    return [] { return QDateTime::currentDateTime(); };
}

QString DateTimeText(const QDateTime& when) {
    return when.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
}

QString ImportLogPath(const ProgramFolders& folders) {
    return folders.programPath(QStringLiteral("Log\\LoadPara.log"));
}

namespace {

// The log file as a growing list of lines, saved in one piece.
class ImportLog {
  public:
    // Creates the log folder and loads any earlier log. It then adds an empty line so this
    // import's block stands apart from the previous one; an absent or empty log starts without
    // that line.
    explicit ImportLog(QString path) : path_(std::move(path)) {
        QDir().mkpath(QFileInfo(path_).absolutePath());
        if (std::optional<QStringList> existing = readTextLines(path_)) {
            lines_ = *existing;
        }
        if (!lines_.isEmpty()) {
            lines_.append(QString());
        }
    }
    void append(const QString& line) { lines_.append(line); }
    // Rewrites the whole file with every line, old and new, so lines appended after the last save
    // are written only by a later save.
    void save() { writeTextLines(path_, lines_); }

  private:
    QString path_;
    QStringList lines_;
};

bool IsBarred(const TNoImportPr& barred, uint32_t pr) {
    // Only the first Count numbers are checked, but never more than Numbers holds, so a Count
    // larger than the array cannot read past it.
    const int count = std::min<int>(barred.Count, static_cast<int>(barred.Numbers.size()));
    for (int i = 0; i < count; ++i) {
        if (barred.Numbers[i] == pr) {
            return true;
        }
    }
    return false;
}

// Replaces every "%s" of a message with the value, such as the Pr number of a failed write.
QString Substitute(QString text, const QString& value) {
    return text.replace(QStringLiteral("%s"), value);
}

}  // namespace

uint32_t ImportLastWord(const ParameterList& entries, uint32_t lastPr) {
    const int index = FindParameterIndex(entries, lastPr);
    // Example: lastPr 0x14F with a 32-bit type gives 0x150, so the high word is imported too; an
    // unlisted or 16-bit lastPr gives lastPr itself.
    if (index >= 0 && WriteWidthOf(entries[index].TypeName) == WriteWidth::DoubleWord) {
        return lastPr + 1;
    }
    return lastPr;
}

bool ImportParameterValues(DriveLink& link, const QString& fileName, uint32_t lastPr,
                           const TNoImportPr& barred, const ProgramFolders& folders,
                           UserDialogs& dialogs, StatusProgress& progress,
                           const DateTimeSource& now) {
    // Twenty-six slashes on each side frame the heading line of this import's block.
    const QString slashes(26, QLatin1Char('/'));
    ImportLog log(ImportLogPath(folders));
    log.append(slashes + DateTimeText(now()) + QStringLiteral(u"  导入参数") + slashes);
    // The full name, also when the caller gave one relative to the working folder.
    log.append(QStringLiteral(u"参数文件：") + QFileInfo(fileName).absoluteFilePath());
    log.append(QStringLiteral(u"导入长度：") + PrNumberText(lastPr));

    progress.showStatus(QStringLiteral(u"导入备份参数..."));
    progress.showProgressBar(static_cast<int>(lastPr));

    const IniFile file(fileName);
    const QString section = QStringLiteral("PraVal");
    for (uint32_t pr = 0; pr <= lastPr; ++pr) {
        progress.stepProgressBar();
        const QString key = PrNumberText(pr);
        const std::optional<QString> text = file.value(section, key);
        // A missing key and a text that is not a 32-bit integer both stop the import here; the
        // parameters before it are already written.
        const std::optional<int32_t> given = text ? parseInt32(trimText(*text)) : std::nullopt;
        if (!given) {
            const QString line =
                QStringLiteral(u"参数值错误，导入失败，截止参数号：") + key + QStringLiteral(u"。");
            log.append(line);
            log.save();
            progress.hideProgressBar();
            progress.closeStatus();
            dialogs.showMessage(line, caption::error(), MessageIcon::Error);
            return false;
        }
        // The barred check comes after the value check, so a barred number still stops the import
        // when its value is missing or not a number.
        if (IsBarred(barred, pr)) {
            log.append(QStringLiteral(u"Pr%1，未导入").arg(key));
            continue;
        }
        // Only the low 16 bits are sent: -1 becomes 0xFFFF, and 70000 (0x11170) becomes 0x1170.
        const auto value = static_cast<uint16_t>(static_cast<uint32_t>(*given) & 0xFFFF);
        if (!WriteEepromImages16(link, pr, value)) {
            progress.hideProgressBar();
            progress.closeStatus();
            log.append(QStringLiteral(u"写EEPROM出错，参数导入失败，截止参数号：%1。").arg(key));
            log.save();
            dialogs.showMessage(Substitute(TipMessages()[18], key), caption::error(),
                                MessageIcon::Error);
            return false;
        }
        // All three images are read back; a read that fails has not confirmed the value.
        bool verified = true;
        // Every image is read even after an earlier read failed or differed, because the read runs
        // before verified is tested.
        for (int image = 0; image < 3; ++image) {
            uint16_t back = 0;
            const bool read = link.ReadEepromWord(EepromImageAddress(image, pr), back);
            verified = verified && read && back == value;
        }
        if (!verified) {
            progress.hideProgressBar();
            progress.closeStatus();
            log.append(QStringLiteral(u"参数校验出错，导入失败，截止参数号：%1。").arg(key));
            log.save();
            dialogs.showMessage(TipMessages()[34], caption::error(), MessageIcon::Error);
            return false;
        }
    }
    progress.hideProgressBar();
    progress.closeStatus();
    log.append(QStringLiteral(u"参数导入成功。"));
    log.save();
    return true;
}

}  // namespace tevra
