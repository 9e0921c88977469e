/*
 * Holds the EEPROM tool's work apart from its windows: parsing and formatting typed values, the
 * single-write question, the full dump, the check of each parameter's three images with its
 * repairs, and the parameter error record. Reads go one word at a time through
 * DriveLink::ReadEepromWord and stop at the first failure. Writes are queued in a WriteChain and
 * run only after ToolRefused lets them through and the user says yes. ParameterCheck keeps the
 * rows of its last Check, and a repair finds its row by index among them, so Check must run first.
 */
#include "tools/EepromTool.h"

#include <algorithm>

#include "link/DriveLink.h"
#include "parameters/EepromImages.h"
#include "parameters/StatusProgress.h"
#include "scope/SampleType.h"
#include "shell/TipMessages.h"
#include "shell/UserDialogs.h"
#include "text/Numbers.h"
#include "text/TextUtil.h"
#include "tools/WriteChain.h"

namespace tevra {

std::optional<uint16_t> ParseEepromHex(QStringView text) {
    const QStringView t = trimView(text);
    // Trimmed text that is empty or longer than 8 characters is refused before parsing. A value
    // over 0xFFFF is refused rather than cut, so "10000" fails while "0000FFFF" gives 0xFFFF.
    if (t.isEmpty() || t.size() > 8) {
        return std::nullopt;
    }
    const auto v = parseHex32(t);
    if (!v || *v > 0xFFFF) {
        return std::nullopt;
    }
    return static_cast<uint16_t>(*v);
}

std::optional<uint16_t> ParseEepromValue(QStringView text, bool decimal) {
    if (!decimal) {
        return ParseEepromHex(text);
    }
    const auto v = parseInt64(trimView(text));
    // Decimal input is parsed as a 64-bit number and kept only within 0..65535, so "-1" and
    // "65536" are refused.
    if (!v || *v < 0 || *v > 0xFFFF) {
        return std::nullopt;
    }
    return static_cast<uint16_t>(*v);
}

QString EepromValueText(uint16_t value, bool decimal) {
    return decimal ? QString::number(value) : hexText(value, 4);
}

QString EepromWriteQuestion(uint16_t address, uint16_t value) {
    QString text = TipMessages()[21];
    // Each replace takes the first "%s" that remains, so the address fills the first one. Address
    // 0x10 with value 300 gives "0x0010", then "300(0x012C)".
    text.replace(text.indexOf(QStringLiteral("%s")), 2, QStringLiteral("0x") + hexText(address, 4));
    text.replace(text.indexOf(QStringLiteral("%s")), 2,
                 QStringLiteral("%1(0x%2)").arg(value).arg(hexText(value, 4)));
    return text;
}

EepromDumpResult DumpEeprom(DriveLink& link, uint16_t endAddress, StatusProgress* progress) {
    EepromDumpResult r;
    // Reads words 0..n inclusive, n + 1 words in all. End 0x0FFF gives n = 0x7FF and reads
    // addresses 0x000 through 0xFFE, 2048 words; an odd end rounds down.
    const int n = endAddress / 2;
    if (progress) {
        progress->showStatus(QStringLiteral(u"正在读取..."));
        progress->showProgressBar(n);
    }
    // The result starts complete and becomes incomplete only at a failed read. The words read
    // before it are kept, and the failing address is recorded.
    r.complete = true;
    for (int k = 0; k <= n; ++k) {
        uint16_t w = 0;
        if (!link.ReadEepromWord(2 * static_cast<uint32_t>(k), w)) {
            r.complete = false;
            r.failedAddress = 2 * static_cast<uint32_t>(k);
            break;
        }
        r.words.append(w);
        if (progress) {
            progress->stepProgressBar();
        }
    }
    if (progress) {
        progress->hideProgressBar();
        progress->closeStatus();
    }
    return r;
}

int EepromDumpRows(qsizetype words) {
    // Eight words per row, rounded up, and never fewer than 512 rows. 2048 words need 256 rows but
    // get 512; 5000 words get 625.
    return std::max(512, static_cast<int>((words + 7) / 8));
}

uint32_t ImageMismatch::address(int area) const {
    return EepromImageAddress(area, pr);
}

uint16_t HighestParameterWord(const ParameterList& parameters) {
    if (parameters.isEmpty()) {
        return 255;
    }
    int highest = 0;
    for (const ParameterEntry& e : parameters) {
        // A two-word sample type, or kUnusedIq, also takes the next parameter number, so a wide
        // parameter 300 makes the highest 301. The result is capped at 0x1FF.
        const bool wide = sampleWords(e.TypeCode) == 2 || e.TypeCode == sample_type::kUnusedIq;
        highest = std::max(highest, e.PrNumber + (wide ? 1 : 0));
    }
    return static_cast<uint16_t>(std::min(highest, 0x1FF));
}

bool ParameterCheck::Check(DriveLink& link, uint16_t highest, StatusProgress* progress) {
    // All state is reset first, so rows from an earlier check never survive a new one, even one
    // that fails at once.
    rows_.clear();
    complete_ = false;
    failedAddress_ = 0;
    checkedTo_ = -1;
    if (progress) {
        progress->showStatus(QStringLiteral(u"正在检测.."));
        progress->showProgressBar(highest);
    }
    bool ok = true;
    for (int pr = 0; pr <= highest && ok; ++pr) {
        ImageMismatch m;
        m.pr = static_cast<uint16_t>(pr);
        for (int area = 0; area < 3; ++area) {
            // A failed read of any of the three areas drops this parameter before it can become a
            // row.
            if (!link.ReadEepromWord(m.address(area), m.values[static_cast<size_t>(area)])) {
                failedAddress_ = m.address(area);
                ok = false;
                break;
            }
        }
        if (!ok) {
            break;
        }
        // checkedTo_ is the last parameter read in full. It stays -1 when parameter 0 fails.
        checkedTo_ = pr;
        if (m.values[0] != m.values[1] || m.values[1] != m.values[2]) {
            // The index is taken before the append, so rows are numbered 1, 2, ... in the order
            // they are found.
            m.index = CheckCount();
            rows_.append(m);
        }
        if (progress) {
            progress->stepProgressBar();
        }
    }
    if (progress) {
        progress->hideProgressBar();
        progress->closeStatus();
    }
    complete_ = ok;
    return ok;
}

const ImageMismatch* ParameterCheck::row(int index) const {
    // Valid indexes run from 1 to rows_.size(). Zero, negative values and anything past the last
    // row give null.
    if (index < 1 || index >= CheckCount()) {
        return nullptr;
    }
    return &rows_[index - 1];
}

// Here area runs 1..3, one more than the 0..2 that ImageMismatch::address takes.
bool ParameterCheck::RepairFromArea(DriveLink& link, UserDialogs& dialogs, int index, int area,
                                    bool captureRunning) {
    return repair(link, dialogs, index, std::nullopt, area, captureRunning,
                  QStringLiteral(u"修改参数成功！"));
}

bool ParameterCheck::RepairWithValue(DriveLink& link, UserDialogs& dialogs, int index,
                                     uint16_t value, bool captureRunning,
                                     const QString& successText) {
    return repair(link, dialogs, index, value, 0, captureRunning, successText);
}

bool ParameterCheck::repair(DriveLink& link, UserDialogs& dialogs, int index,
                            std::optional<uint16_t> value, int area, bool captureRunning,
                            const QString& successText) {
    if (ToolRefused(link, dialogs, captureRunning, caption::information())) {
        return false;
    }
    const ImageMismatch* m = row(index);
    // Index and area are checked only after the refusal checks, and the area only when no value is
    // given.
    if (!m || (!value && (area < 1 || area > 3))) {
        dialogs.showMessage(QStringLiteral(u"序号输入错误！"), caption::warning(),
                            MessageIcon::Warning);
        return false;
    }
    // A value taken from an area is the word read during Check, not the text the grid shows.
    const uint16_t v = value ? *value : m->values[static_cast<size_t>(area - 1)];
    const QString source =
        value ? QStringLiteral(u"新值") : QStringLiteral(u"地址区%1的值").arg(area);
    const QString question =
        QStringLiteral(u"将以%1 %2(0x%3)写入Pr%4的三个参数区(0x%5、0x%6、0x%7)，确认写入吗？")
            .arg(source)
            .arg(v)
            .arg(hexText(v, 4))
            .arg(hexText(m->pr))
            .arg(hexText(m->address(0), 4), hexText(m->address(1), 4), hexText(m->address(2), 4));
    if (!dialogs.askYesNo(question, caption::information(), MessageIcon::Information)) {
        return false;
    }
    WriteChain chain;
    chain.eepromImages(m->pr, v);
    const WriteChain::Result r = chain.run(link);
    if (!r.ok) {
        dialogs.showMessage(QStringLiteral(u"写EEPROM出错！\n") + r.failure, caption::error(),
                            MessageIcon::Error);
        return false;
    }
    // After success the row keeps its index, with all three values set to what was written, so
    // later rows keep their indexes.
    rows_[index - 1].values = {v, v, v};
    dialogs.showMessage(successText, caption::information(), MessageIcon::Information);
    return true;
}

std::array<std::optional<uint16_t>, 3> ReadErrorRecord(DriveLink& link) {
    std::array<std::optional<uint16_t>, 3> out;
    for (size_t i = 0; i < 3; ++i) {
        uint16_t w = 0;
        // Each word is read on its own. A failure leaves only that entry empty and does not stop
        // the other reads.
        if (link.ReadEepromWord(kErrorRecordAddresses[i], w)) {
            out[i] = w;
        }
    }
    return out;
}

bool ClearErrorRecord(DriveLink& link, UserDialogs& dialogs, bool captureRunning) {
    if (ToolRefused(link, dialogs, captureRunning, caption::information())) {
        return false;
    }
    if (!dialogs.askYesNo(QStringLiteral(u"将把参数出错记录(EEPROM 0x0800、0x0802、0x0804)清零，"
                                         u"确认写入吗？"),
                          caption::information(), MessageIcon::Information)) {
        return false;
    }
    WriteChain chain;
    for (uint32_t a : kErrorRecordAddresses) {
        chain.eeprom(a, 0);
    }
    const WriteChain::Result r = chain.run(link);
    if (!r.ok) {
        dialogs.showMessage(QStringLiteral(u"写EEPROM出错！\n") + r.failure, caption::error(),
                            MessageIcon::Error);
        return false;
    }
    // Success shows no message here.
    return true;
}

bool ToolRefused(DriveLink& link, UserDialogs& dialogs, bool captureRunning,
                 const QString& caption) {
    if (!link.isConnected()) {
        dialogs.showMessage(TipMessages()[2], caption, MessageIcon::Error);
        return true;
    }
    if (captureRunning) {
        // The capture refusal always uses the information caption, whatever `caption` holds.
        dialogs.showMessage(TipMessages()[46], caption::information(), MessageIcon::Information);
        return true;
    }
    return false;
}

}  // namespace tevra
