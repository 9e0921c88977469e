/*
 * Compares parameter values from two sources and writes the chosen differences back to the drive.
 * A source is a backup file's [PraVal] section or words read from a connected drive. Both sources
 * are first turned into the same map of 16-bit words by Pr number, through ReadBackupWords or
 * ReadDriveWords. CompareParameterWords then rebuilds each listed parameter's raw value on each
 * side and keeps the unequal ones. ComparisonRow, ComparisonCaption and ComparisonText render
 * those differences, and WriteDifferences sends left values through the parameter writer after a
 * range check.
 */
#include "parameters/ParameterComparison.h"

#include <algorithm>

#include "ini/IniFile.h"
#include "link/DriveLink.h"
#include "parameters/ParameterValues.h"
#include "parameters/ParameterWriter.h"
#include "parameters/StatusProgress.h"
#include "scope/SampleType.h"
#include "shell/TipMessages.h"
#include "shell/UserDialogs.h"
#include "text/Numbers.h"
#include "text/TextUtil.h"

namespace tevra {

namespace {

// The high half of a 32-bit parameter at the last Pr number: no word above it is compared.
constexpr uint32_t kLastWord = 0x10000;

// The raw value of a parameter on one side: its word, or its two words, low half first.
std::optional<uint32_t> SideValue(const ParameterWords& words, const ParameterEntry& entry) {
    // A missing low word makes the whole parameter absent on that side, and an absent side
    // compares unequal to a present one.
    const uint32_t pr = entry.PrNumber;
    const auto low = words.constFind(pr);
    if (low == words.constEnd()) {
        return std::nullopt;
    }
    if (ParameterWordCount(entry) == 1) {
        return *low;
    }
    // A 32-bit value needs both words: with only the low word present, the parameter counts as
    // absent rather than as a half value.
    const auto high = words.constFind(pr + 1);
    if (high == words.constEnd()) {
        return std::nullopt;
    }
    // Low word 0x1234 at P and high word 0x0001 at P + 1 give 0x00011234.
    return static_cast<uint32_t>(*low) | (static_cast<uint32_t>(*high) << 16);
}

// Chooses sign extension in leftValue. The two signed integer codes, the unused IQ code and every
// code from kIqBase up to but not including kUiqBase count as signed; all other codes are widened
// without sign.
bool IsSigned(uint8_t code) {
    using namespace sample_type;
    return code == kInt16 || code == kInt32 || code == kUnusedIq ||
           (code >= kIqBase && code < kUiqBase);
}

}  // namespace

ParameterWords ReadBackupWords(const IniFile& file) {
    const QString section = QStringLiteral("PraVal");
    ParameterWords words;
    file.forEachKey(section, [&words](const QString& key, const QString& text) {
        // Words past the high half of the last parameter are never compared.
        const std::optional<uint32_t> pr = ParsePrNumberText(key);
        if (!pr || *pr > kLastWord || words.contains(*pr)) {
            return true;  // the first key of a name wins, as for every INI reader
        }
        // The text is parsed as a signed 32-bit integer and only its low 16 bits are kept, so -1
        // is stored as 0xFFFF and 70000 as 4464 (70000 - 65536). Text that is not an integer
        // leaves the key out.
        if (const std::optional<int32_t> value = parseInt32(trimText(text))) {
            words.insert(*pr, static_cast<uint16_t>(static_cast<uint32_t>(*value) & 0xFFFF));
        }
        return true;
    });
    return words;
}

int ParameterWordCount(const ParameterEntry& entry) {
    const uint8_t code = entry.TypeCode;
    // Returns 2 for this code directly, whatever sampleWords gives for it. Any other code is two
    // words only when sampleWords returns exactly 2.
    if (code == sample_type::kUnusedIq) {
        return 2;  // "_IQ": a 32-bit fixed-point value
    }
    return sampleWords(code) == 2 ? 2 : 1;
}

std::optional<ParameterWords> ReadDriveWords(DriveLink& link, const ParameterList& entries,
                                             StatusProgress* progress, uint32_t* failedPr) {
    ParameterWords words;
    // Entries are read in list order into the same word layout a backup file has, so
    // CompareParameterWords treats both sides alike.
    for (const ParameterEntry& e : entries) {
        if (progress != nullptr) {
            // The bar steps before the read, so the entry whose read fails still advances it once.
            progress->stepProgressBar();
        }
        bool ok = false;
        if (ParameterWordCount(e) == 2) {
            uint32_t value = 0;
            ok = link.ReadDWord(e.PrNumber, value);
            if (ok) {
                // The low half goes at PrNumber and the high half at PrNumber + 1, which SideValue
                // reassembles.
                words.insert(e.PrNumber, static_cast<uint16_t>(value & 0xFFFF));
                words.insert(e.PrNumber + 1u, static_cast<uint16_t>(value >> 16));
            }
        } else {
            uint16_t value = 0;
            ok = link.ReadWord(e.PrNumber, value);
            if (ok) {
                words.insert(e.PrNumber, value);
            }
        }
        if (!ok) {
            if (failedPr != nullptr) {
                *failedPr = e.PrNumber;
            }
            // Words already read are dropped; the caller gets only the failing Pr number.
            return std::nullopt;
        }
    }
    return words;
}

bool ParameterDifference::writable() const {
    // All three conditions must hold. A width of None means WriteParameterValue has no width to
    // send this type with.
    return left.has_value() && !barred && WriteWidthOf(entry.TypeName) != WriteWidth::None;
}

std::optional<int64_t> ParameterDifference::leftValue() const {
    if (!left) {
        return std::nullopt;
    }
    // The width and the sign pick the conversion. A one-word signed 0xFFFF gives -1, and unsigned
    // it gives 65535; a two-word signed 0xFFFFFFFE gives -2.
    const bool wide = ParameterWordCount(entry) == 2;
    const bool isSigned = IsSigned(entry.TypeCode);
    if (wide) {
        return isSigned ? int64_t{static_cast<int32_t>(*left)} : int64_t{*left};
    }
    const auto word = static_cast<uint16_t>(*left);
    return isSigned ? int64_t{static_cast<int16_t>(word)} : int64_t{word};
}

QVector<ParameterDifference> CompareParameterWords(const ParameterList& entries,
                                                   const ParameterWords& left,
                                                   const ParameterWords& right,
                                                   const TNoImportPr& barred) {
    QVector<ParameterDifference> out;
    for (const ParameterEntry& e : entries) {
        ParameterDifference d;
        d.left = SideValue(left, e);
        d.right = SideValue(right, e);
        // Equal optionals, including both absent, mean no difference. A present value against an
        // absent one is kept.
        if (d.left == d.right) {
            continue;
        }
        // The entry is copied and the barred list searched only for differences that are kept.
        d.entry = e;
        d.barred = std::find(barred.Numbers.begin(), barred.Numbers.end(), e.PrNumber) !=
                   barred.Numbers.end();
        out.append(d);
    }
    return out;
}

ParameterList ListedParameters(const ParameterList& entries, bool administrator) {
    ParameterList out;
    for (const ParameterEntry& e : entries) {
        // The access level is trimmed first, so a padded " 2" is still hidden from a user who is
        // not administrator.
        if (administrator || trimText(e.AccessLevel) != QLatin1String("2")) {
            out.append(e);
        }
    }
    return out;
}

QString ComparedValueText(const ParameterEntry& entry, const std::optional<uint32_t>& raw) {
    if (!raw) {
        return QString::fromUtf16(kUnknownValueText);
    }
    // Wraps the raw value in a temporary difference to reuse leftValue's sign handling. raw is
    // present here, so leftValue returns a value.
    ParameterDifference d;
    d.entry = entry;
    d.left = raw;
    return QString::number(*d.leftValue());
}

QStringList ComparisonHeaders(const QString& leftTitle, const QString& rightTitle) {
    return {QStringLiteral(u"参数号"),
            QStringLiteral(u"名称"),
            leftTitle,
            rightTitle,
            QStringLiteral(u"范围"),
            QStringLiteral(u"单位"),
            QStringLiteral(u"生效方式"),
            QStringLiteral(u"备注")};
}

QStringList ComparisonRow(const ParameterDifference& d) {
    QString note;
    // Only the first reason applies, in this order: barred, then a missing left value, then an
    // unwritable type. A writable difference gets an empty note.
    if (d.barred) {
        note = QStringLiteral(u"禁止导入");
    } else if (!d.left) {
        note = QStringLiteral(u"文件中无此参数");
    } else if (!d.writable()) {
        note = QStringLiteral(u"不可写入");
    }
    return {PrNumberText(d.entry.PrNumber),     trimText(d.entry.Name),
            ComparedValueText(d.entry, d.left), ComparedValueText(d.entry, d.right),
            trimText(d.entry.RangeText),        trimText(d.entry.UnitText),
            EffectModeText(d.entry.EffectMode), note};
}

QString ComparisonCaption(int differences) {
    if (differences == 0) {
        return QStringLiteral(u"参数比较 - 参数一致");
    }
    // For example, 3 differences give the count form filled with 3.
    return QStringLiteral(u"参数比较 - %1 个参数不同").arg(differences);
}

QString ComparisonText(const QVector<ParameterDifference>& differences, const QString& leftTitle,
                       const QString& rightTitle) {
    // Every line, the header included, ends with a newline, so the text ends in one even when no
    // differences are listed.
    QString text = ComparisonHeaders(leftTitle, rightTitle).join(u'\t') + u'\n';
    for (const ParameterDifference& d : differences) {
        text += ComparisonRow(d).join(u'\t') + u'\n';
    }
    return text;
}

std::optional<ParameterComparisonResult> CompareFileWithDrive(DriveLink& link, UserDialogs& dialogs,
                                                              StatusProgress& progress,
                                                              const ParameterList& listed,
                                                              const TNoImportPr& barred,
                                                              const QString& fileName) {
    if (!link.isConnected()) {
        dialogs.showMessage(TipMessages()[2], caption::error(), MessageIcon::Error);
        return std::nullopt;
    }
    // Keys the file lacks leave those parameters absent on the left; such parameters differ from
    // the drive with the note that the file has no value.
    const ParameterWords fileWords = ReadBackupWords(IniFile(fileName));
    progress.showStatus(QStringLiteral(u"读取驱动器参数..."));
    // One bar step per listed entry, matching the single step ReadDriveWords makes for each entry.
    progress.showProgressBar(static_cast<int>(listed.size()));
    uint32_t failed = 0;
    const std::optional<ParameterWords> driveWords =
        ReadDriveWords(link, listed, &progress, &failed);
    // The status window is closed on both outcomes before any message box is shown.
    progress.hideProgressBar();
    progress.closeStatus();
    if (!driveWords) {
        dialogs.showMessage(QStringLiteral(u"读取参数失败，参数号: ") + PrNumberText(failed),
                            caption::error(), MessageIcon::Error);
        return std::nullopt;
    }
    ParameterComparisonResult r;
    r.leftFile = fileName;
    r.leftTitle = QString::fromUtf16(kFileSideTitle);
    r.rightTitle = QString::fromUtf16(kDriveSideTitle);
    r.differences = CompareParameterWords(listed, fileWords, *driveWords, barred);
    return r;
}

ParameterComparisonResult CompareFiles(const ParameterList& listed, const TNoImportPr& barred,
                                       const QString& leftFile, const QString& rightFile) {
    ParameterComparisonResult r;
    r.leftFile = leftFile;
    r.rightFile = rightFile;
    r.leftTitle = QString::fromUtf16(kFirstFileSideTitle);
    r.rightTitle = QString::fromUtf16(kSecondFileSideTitle);
    // No drive is needed: both files go through the same reader and the same barred list.
    r.differences = CompareParameterWords(listed, ReadBackupWords(IniFile(leftFile)),
                                          ReadBackupWords(IniFile(rightFile)), barred);
    return r;
}

DifferenceWriteResult WriteDifferences(DriveLink& link, UserDialogs& dialogs, bool administrator,
                                       const QVector<ParameterDifference>& chosen,
                                       bool eepromTarget) {
    DifferenceWriteResult result;
    if (!link.isConnected()) {
        dialogs.showMessage(TipMessages()[2], caption::error(), MessageIcon::Error);
        result.refused = true;
        return result;
    }
    QVector<ParameterDifference> toWrite;
    bool outOfRange = false;
    // This first pass only collects. Unwritable differences are dropped, and one out-of-range
    // value anywhere marks the whole batch, so the decision below comes before anything is sent.
    // With bounds 0 to 100, a left value of 150 sets outOfRange.
    for (const ParameterDifference& d : chosen) {
        if (!d.writable()) {
            continue;
        }
        const int64_t v = *d.leftValue();
        outOfRange = outOfRange || v < d.entry.LowerBound || v > d.entry.UpperBound;
        toWrite.append(d);
    }
    if (outOfRange) {
        // A user who is not administrator is refused outright; an administrator is asked once for
        // the whole batch.
        if (!administrator) {
            dialogs.showMessage(TipMessages()[30], caption::error(), MessageIcon::Error);
            result.refused = true;
            return result;
        }
        if (!dialogs.askYesNo(TipMessages()[29], caption::information(),
                              MessageIcon::Information)) {
            result.refused = true;
            return result;
        }
    }
    bool powerUp = false;
    // Writes go in chosen order and stop at the first failure. Earlier writes stay in the drive
    // and later ones are never sent.
    for (const ParameterDifference& d : toWrite) {
        const ParameterWriteSteps steps = StepsForEntry(d.entry, eepromTarget);
        const ParameterWriteResult r = WriteParameterValue(
            link, d.entry.PrNumber, WriteWidthOf(d.entry.TypeName), *d.leftValue(), steps);
        if (!WriteDone(steps, r)) {
            result.failed = d.entry.PrNumber;
            break;
        }
        result.written.append(d.entry.PrNumber);
        // A write whose steps skip RAM is treated as a power-up parameter; one such write adds the
        // note about taking effect after a restart.
        powerUp = powerUp || !steps.ram;
    }
    // Exactly one message is shown: the failure together with how many were written before it, or
    // the success count.
    if (result.failed) {
        dialogs.showMessage(QStringLiteral(u"参数 %1 写入失败，已写入 %2 个参数，其余参数未写入！")
                                .arg(PrNumberText(*result.failed))
                                .arg(result.written.size()),
                            caption::error(), MessageIcon::Error);
    } else {
        QString text = QStringLiteral(u"已写入 %1 个参数").arg(result.written.size());
        if (powerUp) {
            text += QStringLiteral(u"，上电生效的参数只写入了EEPROM，将在重新上电后生效");
        }
        dialogs.showMessage(text + QStringLiteral(u"。"), caption::information(),
                            MessageIcon::Information);
    }
    // refused stays false even when nothing was written. If every chosen difference is unwritable,
    // the success message reports 0.
    return result;
}

}  // namespace tevra
