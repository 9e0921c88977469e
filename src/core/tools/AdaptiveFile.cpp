/*
 * Moves the 24 adaptive values between the drive's EEPROM and a text backup. FormatAdaptiveFile
 * and ParseAdaptiveFile turn values into lines and lines back into values, and ReadAdaptiveValues
 * reads the values word by word over the link. AdaptiveBackup reads every value before it writes
 * the file. AdaptiveImport checks the whole file and asks once; only then does it queue all 48
 * word writes in a WriteChain and run them. Both first pass the same refusal checks.
 */
#include "tools/AdaptiveFile.h"

#include <QFileInfo>

#include "link/DriveLink.h"
#include "shell/TipMessages.h"
#include "shell/UserDialogs.h"
#include "text/Numbers.h"
#include "text/TextFile.h"
#include "text/TextUtil.h"
#include "tools/WriteChain.h"

namespace tevra {
namespace {

// The first line of a backup. Parsing compares it with the trimmed first line, ignoring case.
const QString kHeader = QStringLiteral("[Adaptive]");

// Opening text shared by the failed-read message and the failed-write message.
QString readErrorText() {
    return QStringLiteral(u"读EEPROM错误，错误代码：0x789A！");
}

// Shows the reason and returns true when nothing may be sent. The missing connection is checked
// before the running capture.
bool refused(DriveLink& link, UserDialogs& dialogs, bool captureRunning) {
    if (!link.isConnected()) {
        dialogs.showMessage(TipMessages()[2], caption::information(), MessageIcon::Error);
        return true;
    }
    if (captureRunning) {
        dialogs.showMessage(TipMessages()[46], caption::information(), MessageIcon::Information);
        return true;
    }
    return false;
}

}  // namespace

// Writes the header, then one line per value as 8 upper-case hex digits, 25 lines in all; for
// example 0x1234 becomes "00001234".
QStringList FormatAdaptiveFile(const AdaptiveValues& values) {
    QStringList lines{kHeader};
    for (uint32_t v : values) {
        lines << hexText(v, 8);
    }
    return lines;
}

AdaptiveParse ParseAdaptiveFile(const QStringList& lines) {
    AdaptiveParse p;
    // The line count is checked before the header. Either failure marks the file damaged and
    // leaves it with no values and no badLine.
    if (lines.size() != adaptive::kCount + 1 || !equalsNoCase(trimView(lines.at(0)), kHeader)) {
        p.damaged = true;
        return p;
    }
    AdaptiveValues values{};
    for (int k = 0; k < adaptive::kCount; ++k) {
        const QStringView text = trimView(lines.at(k + 1));
        const auto v = text.size() <= 8 ? parseHex32(text) : std::nullopt;
        if (!v) {
            p.badLine = k + 2;
            return p;
        }
        values[static_cast<size_t>(k)] = *v;
    }
    p.values = values;
    return p;
}

std::optional<AdaptiveValues> ReadAdaptiveValues(DriveLink& link, uint32_t* failedAddress) {
    AdaptiveValues values{};
    for (int k = 0; k < adaptive::kCount; ++k) {
        uint16_t low = 0;
        uint16_t high = 0;
        // `at` holds the address being read, so whichever of the two reads fails is the one
        // reported. A failed high read for k = 2 reports 0x649.
        uint32_t at = adaptive::lowAddress(k);
        bool ok = link.ReadEepromWord(at, low);
        if (ok) {
            at = adaptive::highAddress(k);
            ok = link.ReadEepromWord(at, high);
        }
        if (!ok) {
            if (failedAddress) {
                *failedAddress = at;
            }
            return std::nullopt;
        }
        // The high word goes on top: high 0x1234 and low 0x5678 give 0x12345678.
        values[static_cast<size_t>(k)] = (static_cast<uint32_t>(high) << 16) | low;
    }
    return values;
}

bool AdaptiveBackup(DriveLink& link, const QString& path, UserDialogs& dialogs,
                    bool captureRunning) {
    if (refused(link, dialogs, captureRunning)) {
        return false;
    }
    uint32_t failedAt = 0;
    // A failed read returns before writeTextLines is called, so a partial backup is never written.
    const auto values = ReadAdaptiveValues(link, &failedAt);
    if (!values) {
        dialogs.showMessage(
            readErrorText() +
                QStringLiteral(u"\n读取EEPROM 0x%1失败，文件未保存。").arg(hexText(failedAt, 4)),
            caption::error(), MessageIcon::Error);
        return false;
    }
    QString error;
    if (!writeTextLines(path, FormatAdaptiveFile(*values), &error)) {
        dialogs.showMessage(QStringLiteral(u"备份失败，文件未能保存：%1\n%2").arg(path, error),
                            caption::error(), MessageIcon::Error);
        return false;
    }
    dialogs.showMessage(QStringLiteral(u"操作成功，数据已备份！"), caption::information(),
                        MessageIcon::Information);
    return true;
}

bool AdaptiveImport(DriveLink& link, const QString& path, UserDialogs& dialogs,
                    bool captureRunning) {
    if (refused(link, dialogs, captureRunning)) {
        return false;
    }
    const auto lines = readTextLines(path);
    // A file that cannot be read is reported the same way as a damaged one.
    const AdaptiveParse parsed = lines ? ParseAdaptiveFile(*lines) : AdaptiveParse{{}, true, 0};
    if (parsed.damaged) {
        dialogs.showMessage(QStringLiteral(u"文件损坏，数据被禁止导入！"), caption::information(),
                            MessageIcon::Error);
        return false;
    }
    // A file that is not damaged but has no values has a bad line, named by badLine.
    if (!parsed.values) {
        dialogs.showMessage(QStringLiteral(u"数据格式出错，操作被终止，请检查文件是否损坏！\n"
                                           u"第%1行不是十六进制数。")
                                .arg(parsed.badLine),
                            caption::error(), MessageIcon::Error);
        return false;
    }
    if (!dialogs.askYesNo(QStringLiteral(u"将把文件%1中的24个自适应参数写入EEPROM(0x063F-0x069F)"
                                         u"，确认写入吗？")
                              .arg(QFileInfo(path).fileName()),
                          caption::information(), MessageIcon::Information)) {
        return false;
    }
    WriteChain chain;
    for (int k = 0; k < adaptive::kCount; ++k) {
        const uint32_t v = (*parsed.values)[static_cast<size_t>(k)];
        // Each value queues its low word, then its high word, in ascending address order:
        // 0x12345678 puts 0x5678 at lowAddress(k) and 0x1234 at highAddress(k).
        chain.eeprom(adaptive::lowAddress(k), static_cast<uint16_t>(v & 0xFFFF));
        chain.eeprom(adaptive::highAddress(k), static_cast<uint16_t>(v >> 16));
    }
    const WriteChain::Result r = chain.run(link);
    if (!r.ok) {
        // r.written is the count of words the chain reported as written before it stopped.
        dialogs.showMessage(readErrorText() + QLatin1Char('\n') + r.failure +
                                QStringLiteral(u"（已写入%1个字）").arg(r.written),
                            caption::error(), MessageIcon::Error);
        return false;
    }
    dialogs.showMessage(QStringLiteral(u"操作成功，数据已导入！"), caption::information(),
                        MessageIcon::Information);
    return true;
}

}  // namespace tevra
