/*
 * Collects drive writes as RAM or EEPROM steps, with eepromImages adding three EEPROM steps, one
 * for each image. run performs every write in insertion order and stops at the first failed one.
 * Only after all writes succeed does it read back each EEPROM step; RAM steps are never read back.
 * The Result tells apart a write failure (failedStep) from a read-back failure (verifyStep) and
 * counts the writes that landed.
 */
#include "tools/WriteChain.h"

#include "link/DriveLink.h"
#include "parameters/EepromImages.h"
#include "parameters/StatusProgress.h"
#include "text/TextUtil.h"

namespace tevra {

// Adds steps for images 0, 1 and 2, in that order, each with the same value.
void WriteChain::eepromImages(uint16_t pr, uint16_t value) {
    for (int image = 0; image < 3; ++image) {
        eeprom(EepromImageAddress(image, pr), value);
    }
}

QString WriteChain::stepName(const Step& step) {
    return (step.target == Target::Ram ? QStringLiteral("RAM 0x") : QStringLiteral("EEPROM 0x")) +
           hexText(step.address, 4);
}

WriteChain::Result WriteChain::run(DriveLink& link, StatusProgress* progress) const {
    Result r;
    for (const Step& s : steps_) {
        const bool ok = s.target == Target::Ram ? link.WriteWord(s.address, s.value)
                                                : link.WriteEepromWord(s.address, s.value);
        if (!ok) {
            // Steps run in order, so the failing index equals the count written so far.
            r.failedStep = r.written;
            r.failure = QStringLiteral(u"写入%1失败").arg(stepName(s));
            return r;
        }
        ++r.written;
        if (progress) {
            progress->stepProgressBar();
        }
    }
    // An EEPROM address listed twice is checked against each step's value, so only the last value
    // written can match every time.
    for (int i = 0; i < size(); ++i) {
        const Step& s = steps_[static_cast<size_t>(i)];
        if (s.target != Target::Eeprom) {
            continue;
        }
        uint16_t back = 0;
        if (!link.ReadEepromWord(s.address, back)) {
            r.verifyStep = i;
            r.failure = QStringLiteral(u"读回%1失败").arg(stepName(s));
            return r;
        }
        if (back != s.value) {
            r.verifyStep = i;
            r.failure = QStringLiteral(u"读回校验不符：%1 写入%2，读回%3")
                            .arg(stepName(s))
                            .arg(s.value)
                            .arg(back);
            return r;
        }
    }
    // An empty chain reaches here with nothing done and succeeds.
    r.ok = true;
    return r;
}

}  // namespace tevra
