// DSP registers: the debug page's register list, and one read or write of a register by
// its type with the page's value formats.

#include "CliCommand.h"
#include "debug/RegisterAccess.h"
#include "debug/RegisterDirectory.h"
#include "debug/RegisterLookup.h"
#include "debug/RegisterValueFormat.h"
#include "description/ModelList.h"
#include "description/RegisterSection.h"

namespace tevra::cli {

namespace {

// The selected model's registers, as the main window loads them; the reader's error is
// printed and gives none.
std::optional<RegisterDirectory> ModelRegisters(CliContext& ctx) {
    const ModelDescription model =
        LoadSelectedModelDescription(ctx.folders, ModelList(ctx.folders));
    // A failed load is only reported here, not returned on. The register section reader below
    // decides whether any rows exist, and only its error makes the result empty.
    if (model.status != ModelDescription::Status::Loaded && !model.message.isEmpty()) {
        ctx.err << model.message << Qt::endl;
    }
    auto section = ReadRegisterSection(model.lines, model.relativeName);
    if (!section.ok()) {
        ctx.err << section.error().toString() << Qt::endl;
        return std::nullopt;
    }
    return RegisterDirectory(std::move(section).value());
}

// Writes the three tab-separated fields without a line end. Registers ends each row with a
// newline, while ReadAndPrint appends the HEX and DEC fields first.
void PrintRow(CliContext& ctx, const RegisterRow& row) {
    ctx.out << row.Address << '\t' << row.Name << '\t' << row.TypeName;
}

int Registers(CliContext& ctx, const QStringList&) {
    std::optional<RegisterDirectory> directory = ModelRegisters(ctx);
    if (!directory) {
        return kExitFailed;
    }
    // The model's list has to load before --dsp is tried, so a model without a readable register
    // section fails here even when the DSP definitions could be read.
    if (ctx.options.flag(QStringLiteral("dsp")) &&
        !directory->switchToDsp(ctx.folders, ctx.dialogs)) {
        return kExitFailed;
    }
    for (const RegisterRow& row : directory->rows()) {
        PrintRow(ctx, row);
        ctx.out << '\n';
    }
    ctx.out.flush();
    return kExitOk;
}

std::optional<RegisterTarget> Lookup(CliContext& ctx, const QString& nameOrAddress) {
    std::optional<RegisterDirectory> directory = ModelRegisters(ctx);
    // Unlike Registers, a missing model list does not stop the lookup. An empty row list is passed
    // instead, so a name or address can still be found among the DSP rows; ModelRegisters has
    // already printed why the model list is missing.
    const RegisterLookup lookup =
        lookupRegister(directory ? directory->rows() : QVector<RegisterRow>(),
                       readDspRegisterRows(ctx.folders), nameOrAddress);
    if (!lookup.target) {
        ctx.err << lookup.error << Qt::endl;
        return std::nullopt;
    }
    // An unlisted address is only warned about on the error stream. The target is still returned
    // and used.
    if (lookup.target->unlisted) {
        ctx.err << "address " << lookup.target->row.Address << " is not listed; read as Uint16"
                << Qt::endl;
    }
    return lookup.target;
}

// Reads the register and prints address, name, type, HEX and DEC, tab-separated.
int ReadAndPrint(CliContext& ctx, const RegisterTarget& target) {
    // An unknown type is refused before any link transaction is made.
    const RegisterType type = registerTypeOf(target.row.TypeName);
    if (!type.known()) {
        ctx.err << "register " << target.row.Name << ": type \"" << target.row.TypeName
                << "\" cannot be read" << Qt::endl;
        return kExitFailed;
    }
    const auto texts = readRegisterTexts(*ctx.link, target.address, type,
                                         ctx.options.flag(QStringLiteral("q-format")));
    if (!texts) {
        // The failed transaction is named by the type's width: a two-word type reports ReadDWord,
        // any other width reports ReadWord, followed by the register's listed address.
        return transactionFailed(ctx, QStringLiteral("%1 at %2")
                                          .arg(type.words() == 2 ? "ReadDWord" : "ReadWord")
                                          .arg(target.row.Address));
    }
    PrintRow(ctx, target.row);
    ctx.out << '\t' << texts->hex << '\t' << texts->dec << Qt::endl;
    return kExitOk;
}

int RegRead(CliContext& ctx, const QStringList& args) {
    // An argument is present because main rejects argument counts outside
    // minArguments..maxArguments before calling run.
    const std::optional<RegisterTarget> target = Lookup(ctx, args.at(0));
    return target ? ReadAndPrint(ctx, *target) : kExitFailed;
}

int RegWrite(CliContext& ctx, const QStringList& args) {
    const std::optional<RegisterTarget> target = Lookup(ctx, args.at(0));
    if (!target) {
        return kExitFailed;
    }
    const RegisterType type = registerTypeOf(target->row.TypeName);
    if (!type.known()) {
        ctx.err << "register " << target->row.Name << ": type \"" << target->row.TypeName
                << "\" cannot be written" << Qt::endl;
        return kExitFailed;
    }
    const bool wide = type.words() == 2;
    // The accepted range covers both the signed and unsigned reading of the width. A two-word type
    // takes INT32_MIN..4294967295, so both -1 and 4294967295 fit. A one-word type takes
    // -32768..65535. A value outside the range is a usage error, not a drive failure.
    const auto value =
        valueArgument(ctx, args.at(1), wide ? INT32_MIN : INT16_MIN,
                      wide ? int64_t{UINT32_MAX} : int64_t{UINT16_MAX}, QStringLiteral("value"));
    if (!value) {
        return kExitUsage;
    }
    // Any result other than Written counts as a failed transaction.
    if (writeRegisterRaw(*ctx.link, target->address, type, *value) !=
        RegisterWriteResult::Written) {
        return transactionFailed(
            ctx,
            QStringLiteral("%1 at %2").arg(wide ? "WriteDWord" : "WriteWord", target->row.Address));
    }
    // The write is followed by a fresh read, so the printed line shows what the drive holds after
    // the write.
    return ReadAndPrint(ctx, *target);
}

void RegisterRegisterCommands(CommandRegistry& r) {
    CliCommand list;
    list.name = QStringLiteral("registers");
    list.arguments = QStringLiteral("[--dsp]");
    list.summary = QStringLiteral(
        "list the selected model's registers as the debug page shows them (address, name, "
        "type); --dsp appends the definitions of Source/reg28xx.mit");
    // Setting this to false tells main to open no port for the list. The command then runs with a
    // null link.
    list.needsDrive = false;
    list.flagOptions = {QStringLiteral("dsp")};
    list.run = Registers;
    r.add(list);

    CliCommand read;
    read.name = QStringLiteral("reg-read");
    read.arguments = QStringLiteral("NAME|ADDR [--q-format]");
    read.summary = QStringLiteral(
        "read a register by its type (model list, then reg28xx.mit; NAME[k] for an array "
        "element); prints address, name, type, HEX, DEC; --q-format shows Float32 as a number");
    read.minArguments = read.maxArguments = 1;
    read.flagOptions = {QStringLiteral("q-format")};
    read.run = RegRead;
    r.add(read);

    CliCommand write;
    write.name = QStringLiteral("reg-write");
    write.arguments = QStringLiteral("NAME|ADDR VALUE [--q-format]");
    write.summary = QStringLiteral(
        "write the raw integer VALUE into a register by its type (16 or 32 bits), then read "
        "it back as reg-read does");
    write.minArguments = write.maxArguments = 2;
    write.flagOptions = {QStringLiteral("q-format")};
    write.run = RegWrite;
    r.add(write);
}

// usage strips the leading digits and spaces of the title, so the heading prints as "DSP
// registers".
const CommandGroup registerGroup(QStringLiteral("7 DSP registers"), RegisterRegisterCommands);

}  // namespace

}  // namespace tevra::cli
