/*
 * Builds a DriveModel from a program folder's description files and sets a SimulatedDrive up from
 * it. loadDriveModel reads each section on its own, keeps what parsed, turns each failed section
 * into a warning, and resolves the calibration registers by name against the register list read
 * before them. applyDriveModel then loads parameters, encoder store, alarm registers and identity,
 * and binds signals in the order demo signals, debug registers, calibration, because each later
 * step changes registers the earlier ones bound.
 */
#include "DriveModel.h"

#include "DemoDebugRegisters.h"
#include "DemoSignals.h"
#include "debug/RegisterLookup.h"
#include "description/AlarmSection.h"
#include "description/MaintenanceToolSection.h"
#include "description/ModelList.h"
#include "description/ParameterSection.h"
#include "description/ProtectedTextFile.h"
#include "description/RegisterSection.h"
#include "description/ZeroSections.h"
#include "scope/SampleType.h"
#include "text/Numbers.h"
#include "text/TextUtil.h"

namespace tevra::sim {

namespace {

// A parameter takes two words when its type is 32 bits wide; "_IQ" parameters are 32-bit
// values too, although the oscilloscope does not sample them.
bool isWide(uint8_t typeCode) {
    return sampleWords(typeCode) == 2 || typeCode == sample_type::kUnusedIq;
}

// The encoder parameters: "[prNNN]" headers (hexadecimal), "Addres=" (decimal, or "$" /
// "0x" hexadecimal) and "DefultValue=" (decimal).
QMap<uint16_t, uint16_t> readEncoderDefaults(const QStringList& lines) {
    // Walks the lines as blocks opened by a "[pr" header; flush stores the open block's value
    // under its current key when the next header starts and once at the end.
    QMap<uint16_t, uint16_t> values;
    int current = -1;
    uint16_t value = 0;
    auto flush = [&] {
        if (current >= 0) {
            values[static_cast<uint16_t>(current)] = value;
        }
    };
    for (const QString& raw : lines) {
        const QString line = trimText(raw);
        if (containsNoCase(line, u"[pr") && line.contains(QLatin1Char(']'))) {
            flush();
            QString number = removeAllNoCase(line, u"[pr");
            number.remove(QLatin1Char(']'));
            // Digits that do not parse give key 0; only the low 16 bits are kept, so [pr1000A]
            // becomes 0x000A.
            current = static_cast<int>(parseHex32(trimText(number)).value_or(0) & 0xFFFF);
            value = 0;
            continue;
        }
        // Lines before the first header are ignored.
        if (current < 0) {
            continue;
        }
        if (startsWithNoCase(line, u"Addres=")) {
            // Addres= replaces the header's number as the key, and if it does not parse the
            // header's number stays; when several blocks end on one key the last one read wins.
            if (auto a = parseIntSetting(trimText(line.mid(7)))) {
                current = *a & 0xFFFF;
            }
        } else if (startsWithNoCase(line, u"DefultValue=")) {
            // Only the low 16 bits are kept, so -1 is stored as 0xFFFF; text that does not parse
            // gives 0.
            value = static_cast<uint16_t>(parseInt64(trimText(line.mid(12))).value_or(0) & 0xFFFF);
        }
    }
    flush();
    return values;
}

}  // namespace

std::optional<DriveModel> loadDriveModel(const ProgramFolders& folders, const QString& model,
                                         QString* error) {
    const ModelList models(folders);
    const ModelDescription description = model.isEmpty()
                                             ? LoadSelectedModelDescription(folders, models)
                                             : LoadModelDescription(folders, models, model);
    if (description.status != ModelDescription::Status::Loaded) {
        if (error) {
            *error = description.message.isEmpty()
                         ? QStringLiteral("no model description in %1").arg(folders.programFolder())
                         : description.message;
        }
        return std::nullopt;
    }
    DriveModel result;
    result.name = description.model;
    const QStringList& lines = description.lines;

    // Each section is read on its own; a failure adds a warning and leaves that part of the model
    // empty while the remaining sections are still read.
    if (auto parameters = ReadParameterSection(lines, description.relativeName)) {
        for (const ParameterEntry& e : parameters->entries) {
            ParameterDefault p;
            p.number = e.PrNumber;
            p.wide = isWide(e.TypeCode);
            // Defaults that do not parse become 0; negative ones keep their two's complement bits,
            // so -1 becomes 0xFFFFFFFF.
            p.value = static_cast<uint32_t>(parseInt64(trimText(e.DefaultText)).value_or(0));
            result.parameters.push_back(p);
        }
    } else {
        result.warnings << parameters.error().toString();
    }
    if (auto registers = ReadRegisterSection(lines, description.relativeName)) {
        for (const RegisterEntry& r : *registers) {
            // Names are trimmed; a name listed twice keeps the later number, since insert replaces
            // the earlier one.
            result.registers.insert(trimText(r.Name), r.Number);
        }
    } else {
        result.warnings << registers.error().toString();
    }
    if (auto alarms = ReadAlarmSection(lines, description.relativeName)) {
        result.alarmRegisters = alarms->statusRegisters;
    } else {
        result.warnings << alarms.error().toString();
    }
    // The calibration tools' registers.
    auto registerAddress = [&result](const QString& name) -> std::optional<uint16_t> {
        const auto it = result.registers.constFind(trimText(name));
        return it == result.registers.constEnd() ? std::nullopt
                                                 : std::optional<uint16_t>(it.value());
    };
    // The zero-drift entries come from the system description file rather than the model's lines;
    // an entry without a known register or without Para is left out.
    if (auto zero = ReadZeroSections(folders, protected_file::kSystemDescription)) {
        for (const ZeroEntry& z : *zero) {
            if (const auto a = registerAddress(z.RegisterName); a && z.HasPara) {
                result.calibration.zeroDrift.append({*a, z.ParaNumber});
            }
        }
    } else {
        result.warnings << zero.error().toString();
    }
    if (auto tools = ReadMaintenanceToolSection(lines, description.relativeName)) {
        // Each voltage register stays empty when its name is unknown, and bindCalibrationSignals
        // then leaves it unbound.
        result.calibration.voltageAdRegister = registerAddress(tools->VoltageAdRegister);
        result.calibration.voltageRegister = registerAddress(tools->VoltageRegister);
    } else {
        result.warnings << tools.error().toString();
    }
    for (const RegisterRow& row : readDspRegisterRows(folders)) {
        // Rows whose address does not parse are skipped.
        if (const std::optional<uint16_t> address = parseRegisterAddress(row.Address)) {
            result.dspRegisters.insert(row.Name, *address);
        }
    }
    // Without the encoder table encoderParameters stays empty, and applyDriveModel then does not
    // call setEncoderParameters.
    if (auto encoder = LoadProtectedFile(folders, protected_file::kEncoderTable)) {
        result.encoderParameters = readEncoderDefaults(*encoder);
    } else {
        result.warnings << encoder.error().toString();
    }
    return result;
}

void applyModelIdentity(SimulatedDrive& drive, const QString& model) {
    QString compact = model;
    // The model name without hyphens, used in information string 6.
    compact.remove(QLatin1Char('-'));
    drive.setInfoString(3, model);
    drive.setInfoString(4, QStringLiteral("GENERAL"));
    drive.setInfoString(5, QStringLiteral("V1.06"));
    drive.setInfoString(6, compact + QStringLiteral("-2403"));
    drive.setInfoString(7, QStringLiteral("TVDA-DSP-0106"));
    // The serial number: 0x2403 then a unit number per model.
    uint16_t unit = 0x0001;
    // A model ending in none of the three suffixes keeps unit 0x0001.
    if (model.endsWith(QLatin1String("02"))) {
        unit = 0x0815;
    } else if (model.endsWith(QLatin1String("04"))) {
        unit = 0x1120;
    } else if (model.endsWith(QLatin1String("08"))) {
        unit = 0x2046;
    }
    drive.setEepromWord(0x520, 0x2403);
    drive.setEepromWord(0x522, unit);
    drive.setInfoNumber((model + QStringLiteral("-220V")).toLatin1());
}

void applyDriveModel(SimulatedDrive& drive, const DriveModel& model) {
    drive.setParameterDefaults(model.parameters);
    if (!model.encoderParameters.isEmpty()) {
        // The description gives the settings; the version is the encoder's own.
        QMap<uint16_t, uint16_t> encoder = model.encoderParameters;
        // The version is replaced only when the table lists that parameter; none is added
        // otherwise.
        if (encoder.contains(SimulatedDrive::kEncoderVersionPr)) {
            encoder[SimulatedDrive::kEncoderVersionPr] = 0x0203;
        }
        drive.setEncoderParameters(encoder);
    }
    const AlarmStatusRegisters& a = model.alarmRegisters;
    drive.setAlarmRegisters(a.ErrStuReg1, a.ErrStuReg2, a.ErrStuReg3);
    applyModelIdentity(drive, model.name);

    DemoSignalSettings settings;
    settings.alarmRegisters[0] = a.ErrStuReg1;
    settings.alarmRegisters[1] = a.ErrStuReg2;
    settings.alarmRegisters[2] = a.ErrStuReg3;
    // A model without a register list falls back to the demo addresses, which the debug registers
    // then search as well.
    const QMap<QString, uint16_t> registers =
        model.registers.isEmpty() ? demoRegisterAddresses() : model.registers;
    bindDemoSignals(drive, registers, settings);
    // Runs after bindDemoSignals because it unbinds iqTorqueGain to hold a constant there;
    // bindCalibrationSignals comes last since it wraps the drift bound before it.
    bindDemoDebugRegisters(drive, registers, model.dspRegisters);
    bindCalibrationSignals(drive, model.calibration);
}

}  // namespace tevra::sim
