// The monitor and alarm pages from the command line: one reading of every row.

#include "CliCommand.h"
#include "description/AlarmSection.h"
#include "description/ModelList.h"
#include "description/RegisterSection.h"
#include "parameters/AlarmPage.h"
#include "parameters/MonitorPage.h"
#include "text/TextUtil.h"

namespace tevra::cli {

namespace {

// The selected model's description lines; nothing (after saying why) when it cannot be read.
std::optional<ModelDescription> SelectedModel(CliContext& ctx) {
    // Prints one reading of the monitor page and of the alarm page for the selected model.
    // SelectedModel loads the model's description or says why it cannot. monitor reads the
    // register section, loads the monitor items (the administrator's list with --admin), updates
    // the page once over ctx.link and prints the name, value and unit of each row. alarms reads
    // the alarm section and updates once; it prints the rows and the lamp state only when every
    // status register answered.
    ModelDescription model = LoadSelectedModelDescription(ctx.folders, ModelList(ctx.folders));
    if (model.status != ModelDescription::Status::Loaded) {
        ctx.err << "the selected model's description cannot be read"
                << (model.message.isEmpty() ? QString() : ": " + model.message) << Qt::endl;
        return std::nullopt;
    }
    return model;
}

int Monitor(CliContext& ctx, const QStringList&) {
    const auto model = SelectedModel(ctx);
    if (!model) {
        return kExitFailed;
    }
    const auto registers = ReadRegisterSection(model->lines, model->relativeName);
    if (!registers) {
        ctx.err << registers.error().toString() << Qt::endl;
        return kExitFailed;
    }
    auto items = LoadMonitorItems(ctx.folders, model->lines, *registers,
                                  ctx.options.flag(QStringLiteral("admin")));
    if (!items) {
        ctx.err << items.error().toString() << Qt::endl;
        return kExitFailed;
    }
    MonitorPage page(*ctx.link);
    // The loaded items are moved into the page, so items is not used after this line.
    page.SetItems(std::move(items).value());
    page.UpdateMonitorValues();
    const ParameterGridModel& grid = page.grid();
    int failed = 0;
    for (int r = 1; r < grid.gridRowCount(); ++r) {
        const QString value = trimText(grid.cell(r, 1));
        // A row that is not readable is expected to be empty and is not counted; only readable
        // rows with an empty value count as failures.
        if (page.RowReadable(r) && value.isEmpty()) {
            ++failed;
        }
        ctx.out << grid.cell(r, 0) << '\t' << value << '\t' << grid.cell(r, 2) << '\n';
    }
    ctx.out.flush();
    if (failed > 0) {
        ctx.err << failed << " row(s) could not be read" << Qt::endl;
        return kExitFailed;
    }
    return kExitOk;
}

int Alarms(CliContext& ctx, const QStringList&) {
    const auto model = SelectedModel(ctx);
    if (!model) {
        return kExitFailed;
    }
    const auto section = ReadAlarmSection(model->lines, model->relativeName);
    if (!section) {
        ctx.err << section.error().toString() << Qt::endl;
        return kExitFailed;
    }
    AlarmPage page(*ctx.link);
    page.SetAlarms(*section);
    page.UpdateAlarms();
    // A register that did not answer may hold an alarm: no "lamp off" without all of them.
    if (!page.lastReadComplete()) {
        return transactionFailed(ctx, QStringLiteral("reading the alarm status registers"));
    }
    const ParameterGridModel& grid = page.grid();
    // Columns 0, 1 and 3 are printed, and column 2 is left out.
    for (int r = 1; r < grid.gridRowCount(); ++r) {
        ctx.out << grid.cell(r, 0) << '\t' << grid.cell(r, 1) << '\t' << grid.cell(r, 3) << '\n';
    }
    // The lamp line is reached only after a complete read, so "off" is never printed for a partial
    // reading.
    ctx.out << "lamp " << (page.lampRed() ? "on" : "off") << Qt::endl;
    return kExitOk;
}

void RegisterMonitorCommands(CommandRegistry& r) {
    CliCommand monitor;
    monitor.name = QStringLiteral("monitor");
    monitor.arguments = QStringLiteral("[--admin]");
    monitor.summary = QStringLiteral(
        "read every row of the monitor page once: name, value, unit (tab-separated); "
        "--admin the administrator's list of the selected model");
    // --admin is the only option; it picks the administrator's item list in LoadMonitorItems.
    monitor.flagOptions = {QStringLiteral("admin")};
    monitor.run = Monitor;
    r.add(monitor);

    CliCommand alarms;
    alarms.name = QStringLiteral("alarms");
    alarms.summary = QStringLiteral(
        "read the alarm status registers once: every alarm row (code, name, 报警 or 未报警), "
        "then \"lamp on\" or \"lamp off\"");
    alarms.run = Alarms;
    r.add(alarms);
}

const CommandGroup monitorGroup(QStringLiteral("4 Monitor and alarms"), RegisterMonitorCommands);

}  // namespace

}  // namespace tevra::cli
