// The write record of the program folder from the command line.

#include "CliCommand.h"
#include "link/WriteRecord.h"

namespace tevra::cli {

namespace {

// Prints Log/DriveWrites.log, one write a line as stored (tab-separated fields), only the
// drive with the serial number of --drive when it is given.
int Log(CliContext& ctx, const QStringList&) {
    const QString path = DriveWritesLogPath(ctx.folders);
    QString error;
    const auto entries = ReadWriteRecord(path, &error);
    if (!entries) {
        ctx.err << path << ": " << error << Qt::endl;
        return kExitFailed;
    }
    for (const WriteRecordEntry& e :
         FilterWriteRecord(*entries, ctx.options.value(QStringLiteral("drive")))) {
        ctx.out << WriteRecordLine(e) << '\n';
    }
    return kExitOk;
}

void RegisterWriteRecordCommands(CommandRegistry& r) {
    r.add({QStringLiteral("log"),
           QStringLiteral("[--drive SERIAL]"),
           QStringLiteral("every write to a drive (Log/DriveWrites.log), one a line: time, "
                          "information and serial number, who asked, transaction, address, "
                          "value, outcome"),
           0,
           0,
           false,
           {},
           {QStringLiteral("drive")},
           Log});
}

}  // namespace

const CommandGroup writeRecordGroup(QStringLiteral("8 Write record"), RegisterWriteRecordCommands);

}  // namespace tevra::cli
