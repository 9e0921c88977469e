// Zero-drift and voltage calibration, on the same core code as the windows.

#include "CliCommand.h"
#include "ToolCommandSupport.h"
#include "description/ParameterSection.h"
#include "description/ProtectedTextFile.h"
#include "description/RegisterSection.h"
#include "description/ZeroSections.h"
#include "parameters/DialogReadFailures.h"
#include "text/Numbers.h"
#include "text/TextUtil.h"
#include "tools/VoltageCalibration.h"
#include "tools/ZeroDrift.h"

namespace tevra::cli {

namespace {

// Linear search that returns the first entry with this Pr number, or nullptr when there is none;
// the pointer points into the given list and is valid only while that list lives.
const ParameterEntry* findParameter(const ParameterList& parameters, uint16_t pr) {
    for (const ParameterEntry& p : parameters) {
        if (p.PrNumber == pr) {
            return &p;
        }
    }
    return nullptr;
}

// Gives an empty list when no model is selected or its parameter section cannot be read. The
// registers are filled only when a list is passed and its section reads; otherwise the list keeps
// what it held.
ParameterList SelectedParameters(CliContext& ctx, RegisterList* registers = nullptr) {
    const auto model = SelectedModel(ctx);
    if (!model) {
        return {};
    }
    if (registers) {
        if (auto r = ReadRegisterSection(model->lines, model->relativeName)) {
            *registers = *r;
        }
    }
    auto parameters = ReadParameterSection(model->lines, model->relativeName);
    return parameters ? parameters->entries : ParameterList();
}

int ZeroDriftCommand(CliContext& ctx, const QStringList& args) {
    // The zero sections come from the protected system description file; if they cannot be read,
    // the reason is printed and the command fails before the drive is touched.
    auto zero = ReadZeroSections(ctx.folders, protected_file::kSystemDescription);
    if (!zero) {
        ctx.err << zero.error().toString() << Qt::endl;
        return kExitFailed;
    }
    RegisterList registers;
    const ParameterList parameters = SelectedParameters(ctx, &registers);
    // The command line belongs to the administrator: every entry is listed.
    const QVector<ZeroDriftRow> rows = ZeroDriftRows(*zero, registers, true);
    // The argument is trimmed, but the entry names are compared exactly and case-sensitively; if
    // two entries share a name, the later one is used, because the loop keeps overwriting row.
    const QString name = trimText(args.at(0));
    const ZeroDriftRow* row = nullptr;
    QStringList names;
    for (const ZeroDriftRow& r : rows) {
        names << r.entry.Name;
        if (r.entry.Name == name) {
            row = &r;
        }
    }
    if (!row) {
        ctx.err << "no zero-drift entry " << name << "; the entries: " << names.join(", ")
                << Qt::endl;
        return kExitUsage;
    }
    DialogReadFailures failures(ctx.dialogs);
    ToolConsoleProgress progress(ctx.out);
    // The entry's parameter from the selected model, or null when it is not listed there, goes
    // with the row; --eeprom decides whether the images are written as well.
    const ZeroDriftResult r = CorrectZeroDrift(*ctx.link, ctx.dialogs, failures, &progress, *row,
                                               findParameter(parameters, row->entry.ParaNumber),
                                               ctx.options.flag(QStringLiteral("eeprom")), false);
    ctx.out << QStringLiteral("mean %1, Pr%2 = %3")
                   .arg(r.mean)
                   .arg(hexText(row->entry.ParaNumber))
                   .arg(r.newValue)
            << Qt::endl;
    // The mean and the new value are printed whatever happened, and only the written flag decides
    // the exit code.
    return r.written ? kExitOk : kExitFailed;
}

int VoltageCommand(CliContext& ctx, const QStringList& args) {
    int64_t v[4] = {};
    const char* names[] = {"V1", "AD1", "V2", "AD2"};
    // Each of the four values may be decimal or 0x hexadecimal within the int32 range;
    // valueArgument prints the first bad one and the command ends with the usage code.
    for (int i = 0; i < 4; ++i) {
        const auto n =
            valueArgument(ctx, args.at(i), INT32_MIN, INT32_MAX, QString::fromLatin1(names[i]));
        if (!n) {
            return kExitUsage;
        }
        v[i] = *n;
    }
    const auto c = ComputeVoltageCoefficients(v[0], v[1], v[2], v[3]);
    if (!c) {
        ctx.err << QStringLiteral(u"傻瓜，有你这么算的吗？")
                << " (no line through the two points: a value is 0, V1 = V2, or an AD value "
                   "equals the zero point)"
                << Qt::endl;
        return kExitFailed;
    }
    ctx.out << "coefficient " << c->K << ", zero " << c->Z << Qt::endl;
    const ParameterList parameters = SelectedParameters(ctx);
    // Checks the coefficients against the model's entries for the zero and coefficient parameters.
    // Any problem text stops the command before anything is written, although the coefficient and
    // zero have already been printed.
    const QString problem =
        VoltageResultProblem(*c, findParameter(parameters, voltage_calibration::kZeroPr),
                             findParameter(parameters, voltage_calibration::kCoefficientPr));
    if (!problem.isEmpty()) {
        ctx.err << problem << Qt::endl;
        return kExitFailed;
    }
    return WriteVoltageCoefficients(*ctx.link, ctx.dialogs, *c,
                                    ctx.options.flag(QStringLiteral("eeprom")), false)
               ? kExitOk
               : kExitFailed;
}

void RegisterCalibrationCommands(CommandRegistry& r) {
    CliCommand zero;
    zero.name = QStringLiteral("zero-drift");
    zero.arguments = QStringLiteral("NAME [--eeprom] [--yes]");
    zero.summary = QStringLiteral(
        "average the register of the zero-drift entry NAME 100 times and add the mean to its "
        "parameter in RAM (--eeprom: and the three images, read back)");
    // Both commands take exactly their positional arguments, and --eeprom is their only declared
    // flag.
    zero.minArguments = zero.maxArguments = 1;
    zero.flagOptions = {QStringLiteral("eeprom")};
    zero.run = ZeroDriftCommand;
    r.add(zero);

    CliCommand voltage;
    voltage.name = QStringLiteral("voltage-cal");
    voltage.arguments = QStringLiteral("V1 AD1 V2 AD2 [--eeprom] [--yes]");
    voltage.summary = QStringLiteral(
        "compute the bus voltage coefficient and zero from two measurements (V in 0.1 V) and "
        "write them to Pr06 and Pr04 in RAM (--eeprom: and the three images, read back)");
    voltage.minArguments = voltage.maxArguments = 4;
    voltage.flagOptions = {QStringLiteral("eeprom")};
    voltage.run = VoltageCommand;
    r.add(voltage);
}

// Built during static initialization: its constructor makes this title the current group and then
// runs the register function, so both commands land under it. The registry's map orders groups by
// title text, which is why the title starts with a digit.
const CommandGroup calibrationGroup(QStringLiteral("5 Maintenance tools"),
                                    RegisterCalibrationCommands);

}  // namespace

}  // namespace tevra::cli
