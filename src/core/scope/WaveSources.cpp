/*
 * Builds the texts offered by the source combos, installs them in the model, and turns a channel's
 * selected text into the register address, unit and integral scale it reads. The administrator
 * sees register names from the register directory; a user sees the display names of the drive
 * description's wave entries, and each entry then points at a register through its RegisterName.
 * The expected order is waveSourceNames, then fillWaveSources, then ResolveSource for each
 * channel, which reads the same catalog so the two lookups agree.
 */
#include "scope/WaveSources.h"

#include "debug/RegisterDirectory.h"
#include "scope/ValueFormat.h"
#include "scope/WaveModel.h"
#include "text/TextUtil.h"

namespace tevra {

QStringList waveSourceNames(const WaveSourceCatalog& catalog) {
    QStringList names;
    if (catalog.AdministratorMode) {
        if (catalog.Registers) {
            for (const RegisterRow& row : catalog.Registers->rows()) {
                names << row.Name;
            }
        }
    } else if (catalog.Entries) {
        for (const WaveSourceEntry& entry : *catalog.Entries) {
            names << entry.Name;
        }
    }
    return names;
}

void fillWaveSources(WaveModel& model, const QStringList& names) {
    model.SourceItems = names;
    for (WaveChannel& c : model.Channels) {
        // An index outside the items becomes 0; with an empty list that is still outside, and
        // ResolveSource then gives the channel an empty name.
        if (c.SourceIndex < 0 || c.SourceIndex >= names.size()) {
            c.SourceIndex = 0;
        }
    }
}

IntegralFactor integralFactorFor(QStringView sourceName) {
    // The name is trimmed first; the register-style names match without regard to case, while the
    // Chinese names must match exactly.
    QString name = trimText(sourceName);
    if (equalsNoCase(name, u"iMotoSpRpm") || equalsNoCase(name, u"iMotorRefSp") ||
        name == QStringLiteral("电机速度") || name == QStringLiteral("电机参考速度")) {
        return {6.0, QStringLiteral("°")};
    }
    return {1.0, QString()};
}

void ResolveSource(WaveChannel& channel, const QStringList& sourceItems,
                   const WaveSourceCatalog& catalog) {
    channel.ChannelUnit.clear();
    // The outputs are reset first, so a failed lookup leaves the slot at 0x8000 with SourceFound
    // false and no unit.
    channel.SourceSlot = 0x8000;
    channel.SourceFound = false;
    channel.ChannelName = channel.SourceIndex >= 0 && channel.SourceIndex < sourceItems.size()
                              ? trimText(sourceItems[channel.SourceIndex])
                              : QString();

    int row = -1;
    if (catalog.AdministratorMode) {
        if (catalog.Registers) {
            row = catalog.Registers->indexOfName(channel.ChannelName);
        }
    } else if (catalog.Entries) {
        for (const WaveSourceEntry& entry : *catalog.Entries) {
            // Names are trimmed and compared without case, and the first matching entry wins
            // because of the break below.
            if (!equalsNoCase(trimText(entry.Name), channel.ChannelName)) {
                continue;
            }
            QString unit = trimText(entry.Unit);
            channel.ChannelUnit = unit == QStringLiteral("-") ? QString() : unit;
            // A coefficient of 0 or 1 leaves the unit as it is; any other coefficient puts the
            // formatted value of 1/Coefficient in front of it, so 0.5 adds a 2.
            if (entry.Coefficient != 0 && entry.Coefficient != 1) {
                channel.ChannelUnit =
                    formatDecimal(1.0 / entry.Coefficient, 0, 4) + channel.ChannelUnit;
            }
            if (catalog.Registers) {
                // The register is found by the entry's RegisterName, not by its display name.
                row = catalog.Registers->indexOfName(trimText(entry.RegisterName));
            }
            break;
        }
    }
    // row only becomes 0 or more when Registers is set, and the channel counts as found only when
    // that row also has an address.
    if (row >= 0) {
        if (std::optional<uint16_t> address = catalog.Registers->addressOf(row)) {
            channel.SourceSlot = *address;
            channel.SourceFound = true;
        }
    }

    IntegralFactor factor = integralFactorFor(channel.ChannelName);
    channel.IntegralScale = factor.Scale;
    channel.IntegralUnit = factor.Unit;
}

}  // namespace tevra
