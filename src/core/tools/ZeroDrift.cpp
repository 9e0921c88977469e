/*
 * Builds the zero-drift rows shown to the user and corrects a row's zero parameter from samples of
 * its register. A correction averages kZeroDriftSamples signed readings with round-half-to-even
 * and adds the mean to the parameter's current signed value. It then checks the result against the
 * parameter's range within 16 signed bits, asks when the value is large, and writes RAM first and
 * then, optionally, the three EEPROM images. ReadZeroDriftRow reads the parameter and register
 * values of a row for display.
 */
#include "tools/ZeroDrift.h"

#include <limits>

#include "link/DriveLink.h"
#include "parameters/StatusProgress.h"
#include "shell/TipMessages.h"
#include "shell/UserDialogs.h"
#include "text/TextUtil.h"
#include "tools/EepromTool.h"
#include "tools/WriteChain.h"

namespace tevra {

// Entries with Permission "2" are hidden from non-administrators. The register is matched by name,
// first match only; with no match the row is still listed and its registerNumber stays empty.
QVector<ZeroDriftRow> ZeroDriftRows(const ZeroList& entries, const RegisterList& registers,
                                    bool administrator) {
    QVector<ZeroDriftRow> rows;
    for (const ZeroEntry& e : entries) {
        if (!administrator && e.Permission == u"2") {
            continue;
        }
        ZeroDriftRow row;
        row.entry = e;
        for (const RegisterEntry& r : registers) {
            if (r.Name == e.RegisterName) {
                row.registerNumber = r.Number;
                break;
            }
        }
        rows.append(row);
    }
    return rows;
}

// count must be positive. For sum=-7 and count=2, C++ gives q=-3 and r=-1, adjusted to q=-4 and
// r=1; the tie keeps even -4. For sum=7 and count=2, q=3 is odd, so it becomes 4.
int64_t RoundedMean(int64_t sum, int64_t count) {
    // Floor division, then the remainder decides (ties go to the even quotient).
    int64_t q = sum / count;
    int64_t r = sum % count;
    if (r < 0) {
        r += count;
        --q;
    }
    if (2 * r > count || (2 * r == count && (q & 1) != 0)) {
        ++q;
    }
    return q;
}

ZeroDriftResult CorrectZeroDrift(DriveLink& link, UserDialogs& dialogs,
                                 ReadFailureReporter& readFailures, StatusProgress* progress,
                                 const ZeroDriftRow& row, const ParameterEntry* parameter,
                                 bool eeprom, bool captureRunning) {
    ZeroDriftResult result;
    if (ToolRefused(link, dialogs, captureRunning, caption::error())) {
        return result;
    }
    if (!row.calibratable()) {
        const QString why = !row.registerNumber
                                ? QStringLiteral(u"寄存器“%1”未知").arg(row.entry.RegisterName)
                                : QStringLiteral(u"未指定参数(Para=)");
        dialogs.showMessage(QStringLiteral(u"“%1”%2，不能校正！").arg(row.entry.Name, why),
                            caption::error(), MessageIcon::Error);
        return result;
    }
    const uint16_t reg = *row.registerNumber;
    const uint16_t pr = row.entry.ParaNumber;

    if (progress) {
        progress->showStatus(QStringLiteral(u"正在校正.."));
        progress->showProgressBar(kZeroDriftSamples);
    }
    int64_t sum = 0;
    bool sampled = true;
    // Each reading is taken as signed 16-bit (0xFFFE counts as -2). One failed read stops sampling
    // and nothing is written.
    for (int i = 0; i < kZeroDriftSamples; ++i) {
        uint16_t w = 0;
        if (!link.ReadWord(reg, w)) {
            sampled = false;
            break;
        }
        sum += static_cast<int16_t>(w);
        if (progress) {
            progress->stepProgressBar();
        }
    }
    if (progress) {
        progress->hideProgressBar();
        progress->closeStatus();
    }
    if (!sampled) {
        dialogs.showMessage(
            QStringLiteral(u"读取寄存器%1(0x%2)失败，零漂校正已停止，未写入任何值。")
                .arg(row.entry.RegisterName, hexText(reg, 4)),
            caption::error(), MessageIcon::Error);
        return result;
    }
    result.mean = RoundedMean(sum, kZeroDriftSamples);

    uint16_t current = 0;
    // The failure is reported through readFailures. The result returned here carries the mean but
    // nothing written.
    if (!link.ReadWordReported(pr, current, readFailures)) {
        return result;
    }
    // For example, a current value of 10 and a mean of -3 give 7. The bounds are the parameter's,
    // clipped to -32768..32767.
    result.newValue = static_cast<int16_t>(current) + result.mean;
    const int64_t lower = parameter && parameter->LowerBound != std::numeric_limits<int64_t>::max()
                              ? std::max<int64_t>(parameter->LowerBound, -32768)
                              : -32768;
    const int64_t upper = parameter && parameter->UpperBound != std::numeric_limits<int64_t>::max()
                              ? std::min<int64_t>(parameter->UpperBound, 32767)
                              : 32767;
    if (result.newValue < lower || result.newValue > upper) {
        dialogs.showMessage(QStringLiteral(u"新的零漂值%1超出参数Pr%2的范围%3～%4，未写入！")
                                .arg(result.newValue)
                                .arg(hexText(pr))
                                .arg(lower)
                                .arg(upper),
                            caption::error(), MessageIcon::Error);
        return result;
    }
    // The question is asked only when the value exceeds kZeroDriftQuestionAbove; values below it,
    // negative ones included, are written without asking.
    if (result.newValue > kZeroDriftQuestionAbove &&
        !dialogs.askYesNo(
            QStringLiteral(u"当前零漂值为%1，零漂值过大，是否确认写入？").arg(result.newValue),
            caption::information(), MessageIcon::Information)) {
        return result;
    }
    // Stored in two's complement, so -3 becomes 0xFFFD.
    const uint16_t word = static_cast<uint16_t>(result.newValue & 0xFFFF);
    if (!link.WriteWord(pr, word)) {
        dialogs.showMessage(
            TipMessages()[22] +
                QStringLiteral(u"\n写入RAM 0x%1失败，未写入EEPROM。").arg(hexText(pr, 4)),
            caption::error(), MessageIcon::Error);
        return result;
    }
    // Without `eeprom`, the RAM write alone counts as written.
    if (!eeprom) {
        result.written = true;
        dialogs.showMessage(TipMessages()[25], caption::information(), MessageIcon::Information);
        return result;
    }
    WriteChain chain;
    chain.eepromImages(pr, word);
    const WriteChain::Result r = chain.run(link);
    // RAM already holds the new value here, yet `written` stays false.
    if (!r.ok) {
        dialogs.showMessage(TipMessages()[22] +
                                QStringLiteral(u"\n新值%1已写入RAM；").arg(result.newValue) +
                                r.failure,
                            caption::error(), MessageIcon::Error);
        return result;
    }
    result.written = true;
    dialogs.showMessage(TipMessages()[24], caption::information(), MessageIcon::Information);
    return result;
}

// A row that cannot be calibrated returns the default reading without touching the link. Each read
// is independent, so one failure leaves only its own field at its default.
ZeroDriftReading ReadZeroDriftRow(DriveLink& link, const ZeroDriftRow& row) {
    ZeroDriftReading r;
    if (!row.calibratable()) {
        return r;
    }
    uint16_t w = 0;
    if (link.ReadWord(row.entry.ParaNumber, w)) {
        r.parameter = static_cast<int16_t>(w);
    }
    if (link.ReadWord(*row.registerNumber, w)) {
        r.current = static_cast<int16_t>(w);
    }
    return r;
}

}  // namespace tevra
