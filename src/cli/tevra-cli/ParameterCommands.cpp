// Parameter backup and import: the parameter page's backup and import buttons for a
// production line, with the same file format, checks and import log.

#include <QFileInfo>

#include "CliCommand.h"
#include "description/ModelList.h"
#include "description/NoImportSection.h"
#include "description/ParameterSection.h"
#include "description/ProtectedTextFile.h"
#include "parameters/DialogReadFailures.h"
#include "parameters/ParameterFiles.h"
#include "parameters/StatusProgress.h"
#include "shell/TipMessages.h"
#include "text/TextUtil.h"

namespace tevra::cli {

namespace {

// Progress on the terminal: a dot every 64 steps.
class ConsoleProgress : public StatusProgress {
  public:
    // Backup and import of parameter files on the same core as the parameter page's buttons.
    // ConsoleProgress turns the core's progress calls into terminal text: status text as it comes,
    // a dot every 64 steps, and a line end on close. backup reads the drive identity, builds a
    // ParameterFileContext and calls BackupParameters, with the --note lines as the note editor's
    // answer. import works out the last Pr to write, reads the no-import list and calls
    // ImportParameterFile, and always prints the log path. On success each command shows a tip
    // message through ctx.dialogs.
    explicit ConsoleProgress(QTextStream& out) : out_(out) {}
    void showStatus(const QString& text) override { out_ << text << Qt::flush; }
    // Changes to the status text are dropped; only the first status text is printed.
    void setStatusText(const QString&) override {}
    // Each new progress bar resets the count, so 200 steps on one bar print three dots (at 64, 128
    // and 192).
    void showProgressBar(int) override { steps_ = 0; }
    void stepProgressBar() override {
        if (++steps_ % 64 == 0) {
            out_ << '.' << Qt::flush;
        }
    }
    void hideProgressBar() override {}
    // closeStatus ends the line of dots that the steps left open.
    void closeStatus() override { out_ << Qt::endl; }

  private:
    QTextStream& out_;
    int steps_ = 0;
};

int Backup(CliContext& ctx, const QStringList& args) {
    const QString fileName = WithDefaultExtension(args.at(0));
    const DriveIdentityTexts identity = ReadDriveIdentity(ctx);
    DialogReadFailures failures(ctx.dialogs);
    ConsoleProgress progress(ctx.out);
    ParameterFileContext pctx{*ctx.link, ctx.dialogs, failures, progress, ctx.folders};
    const QStringList note = NoteLinesArgument(ctx.options.value(QStringLiteral("note")));
    // The note lambda ignores the text it is given and always answers with the --note lines.
    if (!BackupParameters(pctx, fileName, identity, QString(),
                          [&](const QString&) { return std::optional<QStringList>(note); })) {
        return kExitFailed;
    }
    ctx.dialogs.showMessage(TipMessages()[48], caption::information(), MessageIcon::Information);
    ctx.out << fileName << Qt::endl;
    return kExitOk;
}

// The selected model's parameter list (empty when there is none).
ParameterList ModelParameters(CliContext& ctx) {
    const ModelDescription model =
        LoadSelectedModelDescription(ctx.folders, ModelList(ctx.folders));
    const auto section = ReadParameterSection(model.lines, model.relativeName);
    // A missing section gives an empty list, which Import treats as having no model list.
    return section ? section->entries : ParameterList();
}

int Import(CliContext& ctx, const QStringList& args) {
    const QString fileName = WithDefaultExtension(args.at(0));
    if (!QFileInfo(fileName).isFile()) {
        ctx.err << "parameter file not found: " << fileName << Qt::endl;
        // A missing file gives kExitFailed here, not the usage exit that diff returns.
        return kExitFailed;
    }
    const ParameterList entries = ModelParameters(ctx);
    uint32_t lastPr = 0;
    // The order of precedence for the last Pr: --last wins; with no model list the import falls
    // back to 0x14F with a warning; otherwise the last entry's PrNumber is used. For example, a
    // list ending at Pr1FF gives 0x1FF before ImportLastWord.
    if (ctx.options.values.contains(QStringLiteral("last"))) {
        const auto v = hexArgument(ctx, ctx.options.value(QStringLiteral("last")), 0xFFFF,
                                   QStringLiteral("last Pr number"));
        if (!v) {
            return kExitUsage;
        }
        lastPr = *v;
    } else if (entries.isEmpty()) {
        ctx.err << "no parameter list of the selected model; importing up to Pr14F" << Qt::endl;
        lastPr = 0x14F;
    } else {
        lastPr = entries.back().PrNumber;
    }
    // A 32-bit last parameter brings its high word.
    lastPr = ImportLastWord(entries, lastPr);
    const auto barred = ReadNoImportSection(ctx.folders, protected_file::kSystemDescription);
    if (!barred) {
        ctx.err << barred.error().toString() << Qt::endl;
        return kExitFailed;
    }
    const DriveIdentityTexts identity = ReadDriveIdentity(ctx);
    DialogReadFailures failures(ctx.dialogs);
    ConsoleProgress progress(ctx.out);
    ParameterFileContext pctx{*ctx.link, ctx.dialogs, failures, progress, ctx.folders};
    // confirmed collects the identity the user accepts during this one import call.
    ConfirmedFileIdentity confirmed;
    const auto showNote = [&](const NoteViewContent& content) {
        for (const NoteViewLine& line : content.lines) {
            ctx.out << line.label << line.value << Qt::endl;
        }
        return true;
    };
    // The import length is printed in hex before the import starts.
    ctx.out << QStringLiteral(u"导入长度：") << hexText(lastPr, 2) << Qt::endl;
    const bool ok =
        ImportParameterFile(pctx, fileName, lastPr, *barred, identity, confirmed, showNote);
    // The log path is printed whether or not the import succeeded, so a failed run can be traced.
    ctx.out << "log: " << ImportLogPath(ctx.folders) << Qt::endl;
    if (!ok) {
        return kExitFailed;
    }
    ctx.dialogs.showMessage(TipMessages()[33], caption::information(), MessageIcon::Information);
    return kExitOk;
}

void RegisterParameterCommands(CommandRegistry& r) {
    CliCommand backup;
    backup.name = QStringLiteral("backup");
    backup.arguments = QStringLiteral("FILE.dpm [--note TEXT]");
    backup.summary = QStringLiteral(
        "back up Pr 00..1FF of the drive's RAM into a parameter file "
        "(note lines separated by \\n)");
    backup.minArguments = backup.maxArguments = 1;
    backup.valueOptions = {QStringLiteral("note")};
    backup.run = Backup;
    r.add(backup);

    CliCommand import;
    import.name = QStringLiteral("import");
    import.arguments = QStringLiteral("FILE.dpm [--last PR] [--yes]");
    import.summary = QStringLiteral(
        "check a parameter file against the drive and write it into "
        "the three EEPROM images up to the model's last Pr (or PR), "
        "verified, logged in Log/LoadPara.log; --yes accepts a "
        "different parameter version");
    import.minArguments = import.maxArguments = 1;
    import.valueOptions = {QStringLiteral("last")};
    import.run = Import;
    r.add(import);
}

const CommandGroup parameterGroup(QStringLiteral("3 Parameters"), RegisterParameterCommands);

}  // namespace

}  // namespace tevra::cli
