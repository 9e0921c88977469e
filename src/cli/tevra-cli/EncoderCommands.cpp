// The encoder parameter window from the command line: .edp backup and import, and the
// store into the encoder, on the window's own core.

#include <QEventLoop>

#include "CliCommand.h"
#include "description/EncoderSection.h"
#include "ini/IniFile.h"
#include "parameters/DialogReadFailures.h"
#include "parameters/EncoderDialog.h"
#include "parameters/EncoderFile.h"
#include "text/TextUtil.h"

namespace tevra::cli {

namespace {

// The window's core on the program folder's \System\Encoder.ddt, with the file dialog
// answered by the command's file and the settings kept in memory only.
class EncoderRun {
  public:
    // Runs the encoder parameter window's core without a window. EncoderRun builds an
    // EncoderDialog on ctx.link with a DialogReadFailures over the terminal's dialogs. load()
    // gives the dialog the entries from the encoder description. dialog() wires the file
    // callbacks: the file chooser answers with the command's file, the settings live in an
    // in-memory IniFile, and the identity is read from the drive. encoder-backup and
    // encoder-import call load() and then dialog() before the dialog's own backup or import.
    // encoder-save skips load() and waits in a QEventLoop for the saveFinished signal.
    explicit EncoderRun(CliContext& ctx)
        : ctx_(ctx), failures_(ctx.dialogs), dialog_(*ctx.link, ctx.dialogs, failures_, false) {}

    // Three cases stop the load: the description cannot be read, it has a parse error, or it has
    // no entries. Only a description with entries reaches SetEntries.
    bool load() {
        const auto description = LoadEncoderDescription(ctx_.folders);
        if (!description) {
            ctx_.err << description.error().toString() << Qt::endl;
            return false;
        }
        if (description->error) {
            ctx_.err << description->error->toString() << Qt::endl;
            return false;
        }
        if (description->entries.isEmpty()) {
            ctx_.err << "no encoder parameters: System/Encoder.ddt is missing or empty" << Qt::endl;
            return false;
        }
        dialog_.SetEntries(description->entries);
        return true;
    }

    // Each call re-points the callbacks, and the identity lambda captures this, so the EncoderRun
    // must outlive every use of the returned dialog.
    EncoderDialog& dialog(const QString& fileName) {
        EncoderDialog::Files& f = dialog_.files;
        f.config = &settings_;
        f.folders = &ctx_.folders;
        // The file dialog is never shown; every request gets fileName, whatever it asks for.
        f.chooseFile = [fileName](const FileDialogRequest&) {
            return std::optional<QString>(fileName);
        };
        f.identity = [this] { return ReadDriveIdentity(ctx_); };
        f.confirmed = &confirmed_;
        return dialog_;
    }

  private:
    CliContext& ctx_;
    // failures_ is declared before dialog_ so that it is constructed first, because dialog_
    // receives it in the initialiser list.
    DialogReadFailures failures_;
    EncoderDialog dialog_;
    // These settings are kept in memory only and are never saved to a file.
    IniFile settings_;
    ConfirmedFileIdentity confirmed_;
};

int Backup(CliContext& ctx, const QStringList& args) {
    EncoderRun run(ctx);
    if (!run.load()) {
        return kExitFailed;
    }
    const QString fileName = WithDefaultExtension(args.at(0), QStringLiteral(".edp"));
    EncoderDialog& d = run.dialog(fileName);
    const QStringList note = NoteLinesArgument(ctx.options.value(QStringLiteral("note")));
    // The --note lines answer the note editor, whatever text the editor is handed.
    d.files.editNote = [note](const QString&) { return std::optional<QStringList>(note); };
    if (!d.BackupEncoderParameters()) {
        return kExitFailed;
    }
    ctx.out << fileName << Qt::endl;
    return kExitOk;
}

int Import(CliContext& ctx, const QStringList& args) {
    EncoderRun run(ctx);
    if (!run.load()) {
        return kExitFailed;
    }
    EncoderDialog& d = run.dialog(WithDefaultExtension(args.at(0), QStringLiteral(".edp")));
    // Each note line is printed, and the viewer returns true so that the import goes on.
    d.files.viewNote = [&ctx](const NoteViewContent& content) {
        for (const NoteViewLine& line : content.lines) {
            ctx.out << line.label << line.value << Qt::endl;
        }
        return true;
    };
    return d.ImportEncoderParameters() ? kExitOk : kExitFailed;
}

int Save(CliContext& ctx, const QStringList&) {
    EncoderRun run(ctx);
    // Save uses no file, so it passes an empty name and never calls load().
    EncoderDialog& d = run.dialog(QString());
    QEventLoop loop;
    bool ok = false;
    // The connection is made before SaveToEncoder, so even a signal emitted during that call sets
    // ok.
    QObject::connect(&d, &EncoderDialog::saveFinished, &loop, [&](bool result) {
        ok = result;
        loop.quit();
    });
    d.SaveToEncoder();
    // The loop runs only while the dialog reports saving as disabled. Otherwise ok holds what
    // saveFinished already set, or stays false.
    if (!d.saveEnabled()) {
        loop.exec();  // 0x52 follows a second after 0x51
    }
    if (!ok) {
        return transactionFailed(ctx, QStringLiteral("saving the encoder parameters"));
    }
    ctx.out << "encoder parameters saved (0x51, then 0x52)" << Qt::endl;
    return kExitOk;
}

void RegisterEncoderCommands(CommandRegistry& r) {
    CliCommand backup;
    backup.name = QStringLiteral("encoder-backup");
    backup.arguments = QStringLiteral("FILE.edp [--note TEXT]");
    backup.summary = QStringLiteral(
        "back up the RAM values of the encoder parameters of System/Encoder.ddt into an "
        "encoder parameter file (written only when every value was read)");
    // Backup and import each take exactly one file argument.
    backup.minArguments = backup.maxArguments = 1;
    backup.valueOptions = {QStringLiteral("note")};
    backup.run = Backup;
    r.add(backup);

    CliCommand import;
    import.name = QStringLiteral("encoder-import");
    import.arguments = QStringLiteral("FILE.edp [--yes]");
    import.summary = QStringLiteral(
        "check an encoder parameter file against the drive and write its values into RAM "
        "(all checked first; the encoder's version Pr1A0 is never written); --yes accepts a "
        "different parameter version; then encoder-save keeps them in the encoder");
    import.minArguments = import.maxArguments = 1;
    import.run = Import;
    r.add(import);

    CliCommand save;
    save.name = QStringLiteral("encoder-save");
    save.summary = QStringLiteral(
        "store the RAM values in the encoder: control code 0x51, and 0x52 a second later");
    save.run = Save;
    r.add(save);
}

const CommandGroup encoderGroup(QStringLiteral("5 Encoder"), RegisterEncoderCommands);

}  // namespace

}  // namespace tevra::cli
