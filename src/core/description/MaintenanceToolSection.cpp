/*
 * Reads the [MaintenanceTool] key lines of a model description into a MaintenanceToolDefinition.
 * Each line that is not a ';' comment is first tried against the two parameter-number keys, whose
 * hex value after "Pr" is stored through a member pointer. It is then tried against the two
 * register-name keys. A bad parameter number fails the whole read, and a key seen again overwrites
 * the earlier value.
 */
#include "description/MaintenanceToolSection.h"

#include "description/SharedTextReaders.h"
#include "text/TextUtil.h"

namespace tevra {

DescriptionResult<MaintenanceToolDefinition> ReadMaintenanceToolSection(
    const QStringList& modelLines, const QString& file) {
    return ReadMaintenanceToolSection(DescriptionText(modelLines, file));
}

DescriptionResult<MaintenanceToolDefinition> ReadMaintenanceToolSection(
    const DescriptionText& text) {
    constexpr int kScanLimit = 100;
    const SectionErrors errors(text, QStringLiteral("[MaintenanceTool]"));
    MaintenanceToolDefinition out;
    for (const SectionSpan& span :
         findSections(text, HeaderMatch::Exact, u"[MaintenanceTool]", kScanLimit)) {
        for (qsizetype i = span.begin; i < span.end; ++i) {
            const QStringView line = text.line(i);
            if (line.startsWith(u';')) {
                continue;
            }
            // The table pairs each key with the prefix that keyLineValue strips and with the
            // member it fills, so both numeric keys share one parse and error path.
            const struct {
                const char16_t* key;
                const char16_t* prefix;
                std::optional<uint16_t> MaintenanceToolDefinition::*field;
                const char16_t* name;
            } numbers[] = {
                {u"InertiaPara=", u"InertiaPara=Pr", &MaintenanceToolDefinition::InertiaPr,
                 u"InertiaPara"},
                {u"TorqueCoefPara=", u"TorqueCoefPara=Pr",
                 &MaintenanceToolDefinition::TorqueCoefficientPr, u"TorqueCoefPara"},
            };
            // Once a line has matched a parameter key, it is not tested again as a register line.
            bool taken = false;
            for (const auto& k : numbers) {
                if (auto v = keyLineValue(line, QStringView(k.key), QStringView(k.prefix))) {
                    auto n = parseHexField16(*v);
                    if (!n) {
                        return errors.badNumber(i, QString::fromUtf16(k.name), *v,
                                                QStringLiteral("a hexadecimal parameter number"));
                    }
                    out.*k.field = *n;
                    taken = true;
                    break;
                }
            }
            if (taken) {
                continue;
            }
            // Register names are kept as text fitted to 50, with no register lookup here.
            if (auto v = keyLineValue(line, u"VolADReg=", u"VolADReg=")) {
                out.VoltageAdRegister = fitField(*v, 50);
            } else if (auto v = keyLineValue(line, u"VolReg=", u"VolReg=")) {
                out.VoltageRegister = fitField(*v, 50);
            }
        }
    }
    return out;
}

}  // namespace tevra
