/*
 * Turns the results of the section readers for one description into a JSON report. Each reader's
 * result becomes one object in a sections array, holding the section name with either its record
 * count and records or its error. Dumper collects these objects; a failed section clears result.ok
 * and adds its message to result.errors, while later sections are still read and reported. The
 * toJson overloads map each entry type to an object of its fields. dumpDescription picks the
 * readers by DescriptionKind and wraps the sections with the file name, the kind and the line
 * count.
 */
#include "DescriptionDump.h"

#include <QJsonArray>

#include "description/DescriptionReaders.h"
#include "description/EncoderSection.h"
#include "description/MaintenanceToolSection.h"

namespace tevra::ddt {
namespace {

QJsonObject toJson(const ParameterEntry& e) {
    return {{"PrNumber", e.PrNumber},
            {"RangeText", e.RangeText},
            {"LowerBound", qint64(e.LowerBound)},
            {"UpperBound", qint64(e.UpperBound)},
            {"UnitText", e.UnitText},
            {"DefaultText", e.DefaultText},
            {"BracketText", e.BracketText},
            {"AccessLevel", e.AccessLevel},
            {"RelationText", e.RelationText},
            {"TypeCode", e.TypeCode},
            {"TypeName", e.TypeName},
            {"EffectMode", e.EffectMode},
            {"Name", e.Name},
            {"Description", e.Description}};
}

QJsonObject toJson(const IplcParameterEntry& e) {
    return {{"Index", e.Index},
            {"Address", e.Address},
            {"RangeText", e.RangeText},
            {"LowerBound", qint64(e.LowerBound)},
            {"UpperBound", qint64(e.UpperBound)},
            {"UnitText", e.UnitText},
            {"DefaultText", e.DefaultText},
            {"TypeCode", e.TypeCode},
            {"TypeName", e.TypeName},
            {"EffectMode", e.EffectMode},
            {"Name", e.Name},
            {"Description", e.Description}};
}

QJsonObject toJson(const RegisterEntry& e) {
    return {{"Number", e.Number}, {"Name", e.Name}, {"TypeCode", e.TypeCode}};
}

QJsonObject toJson(const MonitorEntry& e) {
    return {{"Number", e.Number}, {"RegisterName", e.RegisterName},
            {"Name", e.Name},     {"Unit", e.Unit},
            {"Hint", e.Hint},     {"TypeCode", e.TypeCode},
            {"Tag", e.Tag},       {"Coefficient", e.Coefficient}};
}

QJsonObject toJson(const WaveSourceEntry& e) {
    return {{"RegisterName", e.RegisterName},
            {"Name", e.Name},
            {"Unit", e.Unit},
            {"Hint", e.Hint},
            {"Coefficient", e.Coefficient}};
}

QJsonObject toJson(const AlarmEntry& e) {
    return {{"Code", e.Code}, {"Name", e.Name}, {"Description", e.Description}};
}

QJsonObject toJson(const ZeroEntry& e) {
    return {{"Name", e.Name},
            {"Hint", e.Hint},
            {"ParaNumber", e.ParaNumber},
            {"RegisterName", e.RegisterName},
            {"Permission", e.Permission}};
}

// An absent number is null.
QJsonValue toJson(const std::optional<uint16_t>& n) {
    // An absent number becomes JSON null, and a present one becomes an int, e.g. "X0_4": null when
    // that field is unset.
    return n ? QJsonValue(int(*n)) : QJsonValue();
}

QJsonObject toJson(const IoDefinition& e) {
    return {{"X0_4", toJson(e.X0_4)}, {"X5_9", toJson(e.X5_9)},     {"X10_14", toJson(e.X10_14)},
            {"Y0_4", toJson(e.Y0_4)}, {"Y5_9", toJson(e.Y5_9)},     {"XReg", e.XReg},
            {"YReg", e.YReg},         {"XRegNumber", e.XRegNumber}, {"YRegNumber", e.YRegNumber}};
}

// `sections` grows in call order, so the JSON lists the sections in the order dumpDescription
// reads them. `result` is changed only by fail.
class Dumper {
  public:
    DumpResult result;
    QJsonArray sections;

    template <typename List>
    void list(const QString& section, const DescriptionResult<List>& r) {
        QJsonObject s{{"section", section}};
        if (!r) {
            fail(s, r.error());
            return;
        }
        QJsonArray records;
        for (const auto& e : *r) {
            records.append(toJson(e));
        }
        s.insert("count", records.size());
        s.insert("records", records);
        sections.append(s);
    }

    template <typename Record>
    void single(const QString& section, const DescriptionResult<Record>& r) {
        QJsonObject s{{"section", section}};
        if (!r) {
            fail(s, r.error());
            return;
        }
        s.insert("count", 1);
        s.insert("records", QJsonArray{toJson(*r)});
        sections.append(s);
    }

    // Appends the section with its error. When the caller has already added count and records, as
    // the encoder path does, they stay in the output next to the error.
    void fail(QJsonObject& s, const DescriptionError& e) {
        s.insert("error", e.toString());
        sections.append(s);
        result.ok = false;
        result.errors.append(e.toString());
    }
};

}  // namespace

DumpResult dumpDescription(const QStringList& lines, DescriptionKind kind, const QString& file,
                           const RegisterList& registers) {
    Dumper d;
    if (kind == DescriptionKind::Encoder) {
        // Every [prNNN] entry; a malformed number leaves its entry out and is the error.
        auto encoder = ReadEncoderDescription(lines, file);
        QJsonObject s{{"section", "[pr...]"}};
        if (!encoder) {
            d.fail(s, encoder.error());
        } else {
            QJsonArray records;
            for (const auto& e : encoder->entries) {
                records.append(toJson(e));
            }
            s.insert("count", records.size());
            s.insert("records", records);
            if (encoder->error) {
                d.fail(s, *encoder->error);
            } else {
                d.sections.append(s);
            }
        }
    } else if (kind == DescriptionKind::Model) {
        // Warnings are reported beside the records and do not mark the dump as failed.
        auto parameters = ReadParameterSection(lines, file);
        if (parameters) {
            QJsonObject s{{"section", "[Parameter]"}};
            QJsonArray records;
            for (const auto& e : parameters->entries) {
                records.append(toJson(e));
            }
            QJsonArray warnings;
            for (const auto& w : parameters->warnings) {
                warnings.append(QJsonObject{
                    {"PrNumber", w.PrNumber}, {"line", w.lineNumber}, {"message", w.message}});
            }
            s.insert("count", records.size());
            s.insert("records", records);
            s.insert("warnings", warnings);
            d.sections.append(s);
        } else {
            QJsonObject s{{"section", "[Parameter]"}};
            d.fail(s, parameters.error());
        }
        d.list("[Register]", ReadRegisterSection(lines, file));
        d.list("[WaveRegDefing]", ReadWaveRegDefSection(lines, file));
        auto alarms = ReadAlarmSection(lines, file);
        if (alarms) {
            QJsonObject s{{"section", "[ErrStuDefine]"}};
            QJsonArray records;
            for (const auto& e : alarms->alarms) {
                records.append(toJson(e));
            }
            s.insert("count", records.size());
            s.insert("records", records);
            // The alarm section adds the three status register names as fields next to its
            // records.
            s.insert("ErrStuReg1", alarms->statusRegisters.ErrStuReg1);
            s.insert("ErrStuReg2", alarms->statusRegisters.ErrStuReg2);
            s.insert("ErrStuReg3", alarms->statusRegisters.ErrStuReg3);
            d.sections.append(s);
        } else {
            QJsonObject s{{"section", "[ErrStuDefine]"}};
            d.fail(s, alarms.error());
        }
        if (auto tools = ReadMaintenanceToolSection(lines, file)) {
            QJsonObject r;
            // Same rule as the optional-number overload: null when absent.
            auto number = [](const std::optional<uint16_t>& n) {
                return n ? QJsonValue(*n) : QJsonValue();
            };
            r.insert("InertiaPr", number(tools->InertiaPr));
            r.insert("TorqueCoefficientPr", number(tools->TorqueCoefficientPr));
            r.insert("VoltageAdRegister", tools->VoltageAdRegister);
            r.insert("VoltageRegister", tools->VoltageRegister);
            d.sections.append(QJsonObject{
                {"section", "[MaintenanceTool]"}, {"count", 1}, {"records", QJsonArray{r}}});
        } else {
            QJsonObject s{{"section", "[MaintenanceTool]"}};
            d.fail(s, tools.error());
        }
    } else {
        // A system description reads its sections in this fixed order. [IODat] and [SysReg]
        // resolve names against `registers`, which is empty when the caller gave no register list.
        d.list("[Wave...]", ReadWaveSections(lines, file));
        d.list("[UserMonitor...]", ReadUserMonitorSections(lines, file));
        d.list("[...Zero]", ReadZeroSections(lines, file));
        d.list("[LpcmPara]", ReadIplcSection(lines, file));
        d.single("[IODat]", ReadIoSection(lines, registers, file));
        d.single("[SysReg]", ReadSysRegSection(lines, registers, file));
        auto noImport = ReadNoImportSection(lines, file);
        if (noImport) {
            QJsonArray numbers;
            for (uint16_t n : noImport->Numbers) {
                numbers.append(n);
            }
            // count is the section's own Count value, not the length of the numbers array.
            d.sections.append(QJsonObject{{"section", "[ProhibitedImportParameter]"},
                                          {"count", noImport->Count},
                                          {"records", numbers}});
        } else {
            QJsonObject s{{"section", "[ProhibitedImportParameter]"}};
            d.fail(s, noImport.error());
        }
    }
    d.result.json = QJsonObject{
        {"file", file},
        {"description", kind == DescriptionKind::Model    ? "model"
                        : kind == DescriptionKind::System ? "system"
                                                          : "encoder"},
        {"lines", lines.size()},
        {"sections", d.sections},
    };
    return d.result;
}

}  // namespace tevra::ddt
