// The parameter comparison of the parameter page: a backup file against the drive, or two
// backup files, listing the parameters of the selected model that differ.

#include <QFileInfo>

#include "CliCommand.h"
#include "description/ModelList.h"
#include "description/NoImportSection.h"
#include "description/ParameterSection.h"
#include "description/ProtectedTextFile.h"
#include "ini/IniFile.h"
#include "parameters/ParameterComparison.h"
#include "parameters/ParameterValues.h"

namespace tevra::cli {

namespace {

// Compares the selected model's parameters between one backup file and the drive's RAM, or between
// two backup files, and prints those that differ. It first checks that every named file exists. It
// then loads the model's parameter list and the no-import list from the system description. The
// left words come from the first file, and the right words come from the second file or, with a
// single argument, from the drive over ctx.link. CompareParameterWords receives the entries, both
// word sets and the barred list, and the result is printed as a table with a caption that counts
// the rows.
int Diff(CliContext& ctx, const QStringList& args) {
    // Every argument is checked before anything is read, so a missing second file gives a usage
    // exit before the drive is touched.
    for (const QString& name : args) {
        if (!QFileInfo(name).isFile()) {
            ctx.err << "parameter file not found: " << name << Qt::endl;
            return kExitUsage;
        }
    }
    const ModelDescription model =
        LoadSelectedModelDescription(ctx.folders, ModelList(ctx.folders));
    const auto section = ReadParameterSection(model.lines, model.relativeName);
    // An unreadable section and an empty list both stop here, because there would be nothing to
    // compare.
    if (!section || section->entries.isEmpty()) {
        ctx.err << "no parameter list of the selected model" << Qt::endl;
        return kExitFailed;
    }
    const auto barred = ReadNoImportSection(ctx.folders, protected_file::kSystemDescription);
    if (!barred) {
        ctx.err << barred.error().toString() << Qt::endl;
        return kExitFailed;
    }
    const ParameterList& entries = section->entries;
    const ParameterWords left = ReadBackupWords(IniFile(args.at(0)));
    ParameterWords right;
    // The titles default to file against drive; the two-file branch replaces both of them.
    QString leftTitle = QString::fromUtf16(kFileSideTitle);
    QString rightTitle = QString::fromUtf16(kDriveSideTitle);
    if (args.size() == 2) {
        right = ReadBackupWords(IniFile(args.at(1)));
        leftTitle = QString::fromUtf16(kFirstFileSideTitle);
        rightTitle = QString::fromUtf16(kSecondFileSideTitle);
    } else {
        // failed receives the Pr number where the drive read stopped, and that number is put into
        // the error text.
        uint32_t failed = 0;
        const std::optional<ParameterWords> read =
            ReadDriveWords(*ctx.link, entries, nullptr, &failed);
        if (!read) {
            return transactionFailed(ctx, QStringLiteral("reading Pr") + PrNumberText(failed));
        }
        right = *read;
    }
    const QVector<ParameterDifference> diffs = CompareParameterWords(entries, left, right, *barred);
    ctx.out << ComparisonText(diffs, leftTitle, rightTitle);
    ctx.out << ComparisonCaption(static_cast<int>(diffs.size())) << Qt::endl;
    // Only an empty difference list gives kExitOk, so a script can test for equality by the exit
    // code alone.
    return diffs.isEmpty() ? kExitOk : kExitFailed;
}

void RegisterDiffCommand(CommandRegistry& r) {
    CliCommand diff;
    diff.name = QStringLiteral("diff");
    diff.arguments = QStringLiteral("FILE.dpm [OTHER.dpm]");
    diff.summary = QStringLiteral(
        "list the parameters of the selected model whose values in FILE differ from the "
        "drive's RAM (or from OTHER, without a drive), tab-separated; exit 0 when they are "
        "equal, 1 when they differ or the drive failed");
    diff.minArguments = 1;
    diff.maxArguments = 2;
    // The drive is needed only in the one-file form: "diff a.dpm b.dpm" has two arguments and
    // needs no link.
    diff.needsDriveFor = [](const QStringList& args) { return args.size() < 2; };
    diff.run = Diff;
    r.add(diff);
}

const CommandGroup diffGroup(QStringLiteral("3 Parameters"), RegisterDiffCommand);

}  // namespace

}  // namespace tevra::cli
