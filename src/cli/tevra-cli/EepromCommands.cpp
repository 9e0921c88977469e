// The EEPROM tool's dump and parameter check, on the same core code as the windows.

#include "CliCommand.h"
#include "ToolCommandSupport.h"
#include "description/ParameterSection.h"
#include "text/TextUtil.h"
#include "tools/EepromTool.h"

namespace tevra::cli {

namespace {

// Command-line forms of the EEPROM tool. eeprom-dump reads words from address 0 up to a byte
// address and prints them eight to a row. param-check compares the three EEPROM images of each
// parameter up to the selected model's highest parameter word, and can repair one mismatch row
// from one area. Both commands print what they got before reporting a failure on ctx.err, and both
// return kExitFailed when reading stopped early.
int Dump(CliContext& ctx, const QStringList& args) {
    // Without END the dump runs to byte address 0x1FFF, the default named in the summary.
    uint16_t end = 0x1FFF;
    if (!args.isEmpty()) {
        const auto e = ParseEepromHex(args.at(0));
        if (!e) {
            ctx.err << "END is a hexadecimal byte address of at most FFFF: " << args.at(0)
                    << Qt::endl;
            return kExitUsage;
        }
        end = *e;
    }
    // The result holds the words read so far even when reading stopped; complete and failedAddress
    // tell whether it stopped and where.
    const EepromDumpResult r = DumpEeprom(*ctx.link, end, nullptr);
    // As the dump grid: the row's base address, then the words at offsets 0, 2, .., E.
    ctx.out << QStringLiteral("ADDR").leftJustified(6);
    // The column headers are byte offsets 0, 2, .., E, since each word covers two bytes.
    for (int c = 0; c < 8; ++c) {
        ctx.out << QStringLiteral("  %1").arg(hexText(2 * static_cast<uint64_t>(c)), 4);
    }
    ctx.out << '\n';
    for (qsizetype k = 0; k < r.words.size(); k += 8) {
        // The row label is the byte address of word k, so the row starting at word 8 is labelled
        // 0010.
        ctx.out << hexText(2 * static_cast<uint64_t>(k), 4).leftJustified(6);
        // std::min keeps the last row short when the word count is not a multiple of 8; for
        // example, 21 words give a final row of 5.
        for (qsizetype i = k; i < std::min(k + 8, r.words.size()); ++i) {
            ctx.out << "  " << hexText(r.words[i], 4);
        }
        ctx.out << '\n';
    }
    // The grid is flushed first so that it appears before the failure line on err.
    ctx.out.flush();
    if (!r.complete) {
        ctx.err << QStringLiteral(u"读EEPROM失败！") << " (0x" << hexText(r.failedAddress, 4)
                << ", " << r.words.size() << " words read)" << Qt::endl;
        return kExitFailed;
    }
    return kExitOk;
}

int Check(CliContext& ctx, const QStringList&) {
    const bool repair = ctx.options.values.contains(QStringLiteral("repair"));
    // --repair and --from must be given together or not at all; either one alone is a usage error.
    if (repair != ctx.options.values.contains(QStringLiteral("from"))) {
        ctx.err << "--repair INDEX and --from AREA go together" << Qt::endl;
        return kExitUsage;
    }
    int index = 0;
    int area = 0;
    if (repair) {
        // INDEX must lie in 1..0xFFFF and AREA in 1..3; if either value is rejected, the command
        // returns a usage exit before the drive is read.
        const auto i = valueArgument(ctx, ctx.options.value(QStringLiteral("repair")), 1, 0xFFFF,
                                     QStringLiteral("INDEX"));
        const auto a = valueArgument(ctx, ctx.options.value(QStringLiteral("from")), 1, 3,
                                     QStringLiteral("AREA"));
        if (!i || !a) {
            return kExitUsage;
        }
        index = static_cast<int>(*i);
        area = static_cast<int>(*a);
    }
    // The value 255 is used when no model is selected or its parameter section cannot be read.
    uint16_t highest = 255;
    if (const auto model = SelectedModel(ctx)) {
        if (auto parameters = ReadParameterSection(model->lines, model->relativeName)) {
            highest = HighestParameterWord(parameters->entries);
        }
    }
    ParameterCheck check;
    ToolConsoleProgress progress(ctx.out);
    const bool complete = check.Check(*ctx.link, highest, &progress);
    // A negative checkedTo is printed as 0, so the text never shows a negative Pr.
    ctx.out << QStringLiteral("checked Pr00..Pr%1, %2 mismatching")
                   .arg(hexText(
                       static_cast<uint64_t>(check.checkedTo() < 0 ? 0 : check.checkedTo())))
                   .arg(check.mismatches().size())
            << '\n';
    ctx.out << "INDEX  PR    AREA1 VALUE1  AREA2 VALUE2  AREA3 VALUE3\n";
    for (const ImageMismatch& m : check.mismatches()) {
        ctx.out << QString::number(m.index).leftJustified(7) << hexText(m.pr, 2).leftJustified(6);
        // Each mismatch row lists the address and value in all three areas.
        for (int a = 0; a < 3; ++a) {
            ctx.out << hexText(m.address(a), 4) << "  " << hexText(m.values[a], 4) << "    ";
        }
        ctx.out << '\n';
    }
    ctx.out.flush();
    // An incomplete check returns here, before any repair, so a repair never acts on a partial
    // comparison.
    if (!complete) {
        ctx.err << QStringLiteral(u"读EEPROM出错！") << " (0x" << hexText(check.failedAddress(), 4)
                << "): the check stopped there" << Qt::endl;
        return kExitFailed;
    }
    // The repair runs only after a complete check, and its result decides the exit code.
    if (repair && !check.RepairFromArea(*ctx.link, ctx.dialogs, index, area, false)) {
        return kExitFailed;
    }
    return kExitOk;
}

void RegisterEepromCommands(CommandRegistry& r) {
    CliCommand dump;
    dump.name = QStringLiteral("eeprom-dump");
    dump.arguments = QStringLiteral("[END]");
    dump.summary = QStringLiteral(
        "read the EEPROM words from 0 up to the byte address END (hexadecimal, default 1FFF), "
        "8 to a row");
    dump.maxArguments = 1;
    dump.run = Dump;
    r.add(dump);

    CliCommand check;
    check.name = QStringLiteral("param-check");
    check.arguments = QStringLiteral("[--repair INDEX --from AREA] [--yes]");
    check.summary = QStringLiteral(
        "compare the three EEPROM images of every parameter of the selected model; --repair "
        "writes the value of area 1, 2 or 3 of row INDEX into all three, read back");
    check.valueOptions = {QStringLiteral("repair"), QStringLiteral("from")};
    check.run = Check;
    r.add(check);
}

const CommandGroup eepromGroup(QStringLiteral("5 Maintenance tools"), RegisterEepromCommands);

}  // namespace

}  // namespace tevra::cli
