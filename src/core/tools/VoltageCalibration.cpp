/*
 * Turns two voltage/AD measurements into the coefficient and zero point of the bus voltage
 * measurement, checks them against the parameter ranges, and writes them. The write reads the old
 * value of every target word before changing any, so a chain that stops part way can list what it
 * changed. A separate operation clears the zero point, first in RAM and then, optionally, in the
 * three EEPROM images.
 */
#include "tools/VoltageCalibration.h"

#include <QStringList>

#include <cmath>
#include <limits>

#include "link/DriveLink.h"
#include "shell/TipMessages.h"
#include "shell/UserDialogs.h"
#include "text/TextUtil.h"
#include "tools/EepromTool.h"
#include "tools/WriteChain.h"

namespace tevra {
namespace {

using voltage_calibration::kCoefficientPr;
using voltage_calibration::kZeroPr;

// A closed interval of allowed values.
struct Range {
    int64_t lower;
    int64_t upper;
};

// int64 max on a side means that bound is unset. A set bound is intersected with the fallback, so
// the parameter can narrow the range but never widen it; for example, LowerBound -40000 with
// fallback -32768 gives -32768.
Range rangeOf(const ParameterEntry* p, Range fallback) {
    constexpr int64_t kNone = std::numeric_limits<int64_t>::max();
    if (!p) {
        return fallback;
    }
    return {p->LowerBound != kNone ? std::max(p->LowerBound, fallback.lower) : fallback.lower,
            p->UpperBound != kNone ? std::min(p->UpperBound, fallback.upper) : fallback.upper};
}

}  // namespace

// Worked example: V1=3000, AD1=1000, V2=1000, AD2=400. Then Z = (1 200 000 − 1 000 000)/2000 = 100
// and m = 4 096 000/300 ≈ 13653.33. Next, o = trunc((12 288 000/900 + m)/2) = 13653 and K =
// trunc((13653.33 + 13653)/2) = 13653.
std::optional<VoltageCoefficients> ComputeVoltageCoefficients(int64_t V1, int64_t AD1, int64_t V2,
                                                              int64_t AD2) {
    if (V1 == 0 || V2 == 0 || AD1 == 0 || AD2 == 0 || V1 == V2) {
        return std::nullopt;
    }
    // The 32-bit bound also keeps V1 − V2 from overflowing int64.
    for (int64_t v : {V1, AD1, V2, AD2}) {
        if (v < std::numeric_limits<int32_t>::min() || v > std::numeric_limits<int32_t>::max()) {
            return std::nullopt;
        }
    }
    // 32-bit inputs: each product fits 64 bits, their difference 128.
    const __int128 numerator = static_cast<__int128>(V1) * AD2 - static_cast<__int128>(V2) * AD1;
    const double z = static_cast<double>(numerator) / static_cast<double>(V1 - V2);
    // 9.0e15 is below 2^53. That keeps the double an exact integer and the conversion to int64
    // defined; a NaN or infinity is rejected first.
    if (!std::isfinite(z) || std::abs(z) > 9.0e15) {
        return std::nullopt;
    }
    // Truncation goes toward zero, so z = -2.7 gives Z = -2, not -3.
    const int64_t Z = static_cast<int64_t>(std::trunc(z));
    // AD − Z is a divisor in both m and o, so either equality would divide by zero.
    if (AD1 == Z || AD2 == Z) {
        return std::nullopt;
    }
    const double m = static_cast<double>(V2) * 4096.0 / static_cast<double>(AD2 - Z);
    const double o =
        std::trunc((static_cast<double>(V1) * 4096.0 / static_cast<double>(AD1 - Z) + m) / 2.0);
    const double k = std::trunc((m + o) / 2.0);
    // m is not truncated, and a small AD − Z can make it huge, so the size limit is checked again
    // before the conversion.
    if (!std::isfinite(k) || std::abs(k) > 9.0e15) {
        return std::nullopt;
    }
    return VoltageCoefficients{static_cast<int64_t>(k), Z};
}

// The checks run in order (K above 0, K in range, Z in range), and only the first problem is
// returned. The default ranges are 1..65535 for K and the signed 16-bit range for Z.
QString VoltageResultProblem(const VoltageCoefficients& c, const ParameterEntry* zero,
                             const ParameterEntry* coefficient) {
    if (c.K <= 0) {
        return QStringLiteral(u"系数%1不大于0，不能写入！").arg(c.K);
    }
    const Range k = rangeOf(coefficient, {1, 65535});
    if (c.K < k.lower || c.K > k.upper) {
        return QStringLiteral(u"系数%1超出参数Pr06的范围%2～%3，不能写入！")
            .arg(c.K)
            .arg(k.lower)
            .arg(k.upper);
    }
    const Range z = rangeOf(zero, {-32768, 32767});
    if (c.Z < z.lower || c.Z > z.upper) {
        return QStringLiteral(u"零漂%1超出参数Pr04的范围%2～%3，不能写入！")
            .arg(c.Z)
            .arg(z.lower)
            .arg(z.upper);
    }
    return QString();
}

bool WriteVoltageCoefficients(DriveLink& link, UserDialogs& dialogs, const VoltageCoefficients& c,
                              bool eeprom, bool captureRunning) {
    if (ToolRefused(link, dialogs, captureRunning, caption::error())) {
        return false;
    }
    const QString question =
        (eeprom ? TipMessages()[11] : QStringLiteral(u"参数值将写入RAM，确认写入吗？")) +
        QStringLiteral(u"\n系数 Pr06 = %1，零漂 Pr04 = %2").arg(c.K).arg(c.Z);
    if (!dialogs.askYesNo(question, caption::information(), MessageIcon::Information)) {
        return false;
    }
    WriteChain chain;
    // The mask keeps the low 16 bits, so a negative Z such as -5 is sent as 0xFFFB.
    chain.ram(kCoefficientPr, static_cast<uint16_t>(c.K & 0xFFFF));
    if (eeprom) {
        chain.eepromImages(kCoefficientPr, static_cast<uint16_t>(c.K & 0xFFFF));
    }
    chain.ram(kZeroPr, static_cast<uint16_t>(c.Z & 0xFFFF));
    if (eeprom) {
        chain.eepromImages(kZeroPr, static_cast<uint16_t>(c.Z & 0xFFFF));
    }
    // The old values, so that a chain that stops half-way can say what it changed.
    std::vector<uint16_t> old;
    // The old values are read in step order before any write. RAM steps use ReadWord and EEPROM
    // steps use ReadEepromWord, and one failed read stops the operation with nothing written.
    for (const WriteChain::Step& s : chain.steps()) {
        uint16_t w = 0;
        const bool ok = s.target == WriteChain::Target::Ram ? link.ReadWord(s.address, w)
                                                            : link.ReadEepromWord(s.address, w);
        if (!ok) {
            dialogs.showMessage(
                TipMessages()[7] +
                    QStringLiteral(u"\n读取%1的原值失败，未写入。").arg(WriteChain::stepName(s)),
                caption::error(), MessageIcon::Error);
            return false;
        }
        old.push_back(w);
    }
    const WriteChain::Result r = chain.run(link);
    // The first r.written steps landed, so exactly those are listed with their old values. A
    // read-back failure has every step written, so all of them appear.
    if (!r.ok) {
        QStringList written;
        for (int i = 0; i < r.written; ++i) {
            const WriteChain::Step& s = chain.steps()[static_cast<size_t>(i)];
            written << QStringLiteral(u"%1(原值%2)")
                           .arg(WriteChain::stepName(s))
                           .arg(old[static_cast<size_t>(i)]);
        }
        QString text = TipMessages()[7] + QLatin1Char('\n') + r.failure;
        text += written.isEmpty() ? QStringLiteral(u"；未写入任何字。")
                                  : QStringLiteral(u"；已写入：") + written.join(u'、');
        dialogs.showMessage(text, caption::error(), MessageIcon::Error);
        return false;
    }
    dialogs.showMessage(TipMessages()[12], caption::information(), MessageIcon::Information);
    return true;
}

// The RAM write is confirmed by message 6 before the EEPROM part runs. With `eeprom`, an image
// failure therefore returns false while RAM already holds 0.
bool ClearVoltageZero(DriveLink& link, UserDialogs& dialogs, bool eeprom, bool captureRunning) {
    if (ToolRefused(link, dialogs, captureRunning, caption::error())) {
        return false;
    }
    if (!dialogs.askYesNo(QStringLiteral(u"确认清零吗？"), caption::information(),
                          MessageIcon::Information)) {
        return false;
    }
    if (!link.WriteWord(kZeroPr, 0)) {
        dialogs.showMessage(TipMessages()[7], caption::error(), MessageIcon::Error);
        return false;
    }
    dialogs.showMessage(TipMessages()[6], caption::information(), MessageIcon::Information);
    if (!eeprom) {
        return true;
    }
    WriteChain chain;
    chain.eepromImages(kZeroPr, 0);
    const WriteChain::Result r = chain.run(link);
    if (!r.ok) {
        dialogs.showMessage(TipMessages()[7] + QLatin1Char('\n') + r.failure,
                            caption::information(), MessageIcon::Information);
        return false;
    }
    dialogs.showMessage(TipMessages()[5], caption::information(), MessageIcon::Information);
    return true;
}

}  // namespace tevra
