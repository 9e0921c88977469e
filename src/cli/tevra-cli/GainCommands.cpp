// The gain adjustment window's write and the EEPROM tool's adaptive backup and import, on
// the same core code as the windows.

#include "CliCommand.h"
#include "ToolCommandSupport.h"
#include "description/ProtectedTextFile.h"
#include "text/Gbk.h"
#include "tools/AdaptiveFile.h"
#include "tools/GainTool.h"

namespace tevra::cli {

namespace {

// gain-write loads the protected gain table, joins its lines with CRLF and re-encodes them as GBK
// for GainTool's ini reader. It then selects the motor named by the argument, attaches the
// selected model's tool definition and writes to the drive, showing progress on the console.
// adaptive-backup and adaptive-import pass the file name straight to AdaptiveBackup and
// AdaptiveImport on ctx.link. All three commands return kExitFailed when the core call returns
// false.
int GainWrite(CliContext& ctx, const QStringList& args) {
    auto plain = LoadProtectedFile(ctx.folders, protected_file::kGainTable);
    if (!plain) {
        ctx.err << plain.error().toString() << Qt::endl;
        return kExitFailed;
    }
    GainTool tool;
    tool.LoadGainFile(IniFile::fromBytes(toGbk(plain->join(QStringLiteral("\r\n")))));
    // The argument is trimmed and then must match a model name exactly; if nothing matches, the
    // gain file's names are listed and the command gives a usage exit.
    const int index = tool.modelNames().indexOf(args.at(0).trimmed());
    if (index < 0) {
        ctx.err << "no model " << args.at(0)
                << " in the gain file; its models: " << tool.modelNames().join(QStringLiteral(", "))
                << Qt::endl;
        return kExitUsage;
    }
    tool.SelectModel(index);
    tool.setToolDefinition(SelectedModelTools(ctx));
    ToolConsoleProgress progress(ctx.out);
    if (!tool.WriteGainToDrive(*ctx.link, ctx.dialogs, progress, false)) {
        return kExitFailed;
    }
    GainInfoTexts t = tool.fileTexts();
    // Carriage returns in FitMotor become spaces, so the confirmation stays on one line; only the
    // local copy t is changed.
    ctx.out << "written: " << tool.selectedModel()->name << " (" << t.FitMotor.replace('\r', ' ')
            << ")" << Qt::endl;
    return kExitOk;
}

int Backup(CliContext& ctx, const QStringList& args) {
    // The adaptive backup and import do all their checking and reporting inside the core call;
    // these wrappers only map its result to an exit code.
    return AdaptiveBackup(*ctx.link, args.at(0), ctx.dialogs, false) ? kExitOk : kExitFailed;
}

int Import(CliContext& ctx, const QStringList& args) {
    return AdaptiveImport(*ctx.link, args.at(0), ctx.dialogs, false) ? kExitOk : kExitFailed;
}

void RegisterGainCommands(CommandRegistry& r) {
    CliCommand write;
    write.name = QStringLiteral("gain-write");
    write.arguments = QStringLiteral("MODEL [--yes]");
    write.summary = QStringLiteral(
        "write a motor of System/Gain.ddt into the drive: gain table, motor record and the "
        "inertia and torque-coefficient parameters of the selected model, read back");
    write.minArguments = write.maxArguments = 1;
    write.run = GainWrite;
    r.add(write);

    CliCommand backup;
    backup.name = QStringLiteral("adaptive-backup");
    backup.arguments = QStringLiteral("FILE.txt");
    backup.summary = QStringLiteral("save the 24 adaptive filter values to a file");
    backup.minArguments = backup.maxArguments = 1;
    backup.run = Backup;
    r.add(backup);

    CliCommand import;
    import.name = QStringLiteral("adaptive-import");
    import.arguments = QStringLiteral("FILE.txt [--yes]");
    import.summary = QStringLiteral(
        "check an adaptive file whole, then write its 24 values into EEPROM, read back");
    import.minArguments = import.maxArguments = 1;
    import.run = Import;
    r.add(import);
}

const CommandGroup gainGroup(QStringLiteral("5 Maintenance tools"), RegisterGainCommands);

}  // namespace

}  // namespace tevra::cli
