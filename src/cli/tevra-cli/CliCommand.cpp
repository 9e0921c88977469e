/*
 * Holds the command registry, which command groups fill during static initialization, together
 * with the argument readers and drive helpers that commands share. A CommandGroup constructor
 * makes its title the current group and runs its register function, so every add lands under that
 * title. find searches groups in title order and commands in registration order, returning the
 * first exact name match.
 */
#include "CliCommand.h"

#include "description/ModelList.h"
#include "text/Numbers.h"

namespace tevra::cli {

CommandRegistry& CommandRegistry::instance() {
    // A function-local static is built on first use, so groups registering from other files during
    // static initialization never meet an unconstructed registry.
    static CommandRegistry registry;
    return registry;
}

void CommandRegistry::beginGroup(const QString& title) {
    current_ = title;
}

void CommandRegistry::add(CliCommand command) {
    // The group is created on its first add, and its title is taken from the current group name.
    Group& g = groups_[current_];
    g.title = current_;
    g.commands.push_back(std::move(command));
}

const CliCommand* CommandRegistry::find(const QString& name) const {
    for (const auto& [title, g] : groups_) {
        for (const CliCommand& c : g.commands) {
            if (c.name == name) {
                return &c;
            }
        }
    }
    return nullptr;
}

CommandGroup::CommandGroup(const QString& title, void (*registerCommands)(CommandRegistry&)) {
    CommandRegistry& r = CommandRegistry::instance();
    r.beginGroup(title);
    registerCommands(r);
}

std::optional<uint32_t> hexArgument(CliContext& ctx, const QString& text, uint32_t max,
                                    const QString& what) {
    // One 0x prefix, in either case, is removed. With max 0xFF, "0x1f" gives 31 and "100" gives
    // 256, which is refused; the message shows max in uppercase hex.
    QString t = text.trimmed();
    if (t.startsWith(QLatin1String("0x"), Qt::CaseInsensitive)) {
        t = t.mid(2);
    }
    const auto v = parseHex32(t);
    if (!v || *v > max) {
        ctx.err << QStringLiteral("%1 must be hexadecimal, at most %2: %3")
                       .arg(what, QString::number(max, 16).toUpper(), text)
                << Qt::endl;
        return std::nullopt;
    }
    return v;
}

std::optional<int64_t> valueArgument(CliContext& ctx, const QString& text, int64_t min, int64_t max,
                                     const QString& what) {
    const QString t = text.trimmed();
    std::optional<int64_t> v;
    if (t.startsWith(QLatin1String("0x"), Qt::CaseInsensitive)) {
        // Hex text above INT64_MAX is left without a value and reported like any unreadable text;
        // "0x10" gives 16, which is then checked against min and max.
        if (auto h = parseHex64(t.mid(2)); h && *h <= static_cast<uint64_t>(INT64_MAX)) {
            v = static_cast<int64_t>(*h);
        }
    } else {
        v = parseInt64(t);
    }
    if (!v || *v < min || *v > max) {
        ctx.err << QStringLiteral("%1 must be a number from %2 to %3: %4")
                       .arg(what)
                       .arg(min)
                       .arg(max)
                       .arg(text)
                << Qt::endl;
        return std::nullopt;
    }
    return v;
}

DriveIdentityTexts ReadDriveIdentity(CliContext& ctx) {
    // Each information code is read on its own; a failed read puts the failure text in that field
    // instead of ending the whole read.
    auto info = [&](uint8_t code) {
        QString text;
        return ctx.link->ReadInfoString(code, text) ? text : QStringLiteral(u"获取失败！");
    };
    DriveIdentityTexts id;
    id.DriTypeLab = info(3);
    id.DriUseIDLab = info(4);
    id.SoftVerLab = info(5);
    id.SoftDateLab = info(6);
    id.SoftNoteLab = info(7);
    id.ModelName = ModelList(ctx.folders).selectedModel();
    return id;
}

QStringList NoteLinesArgument(const QString& note) {
    if (note.isEmpty()) {
        return {};
    }
    QString text = note;
    // "a\nb" typed with a backslash becomes two lines; an empty note returned earlier as no lines,
    // not as one empty line.
    text.replace(QStringLiteral("\\n"), QStringLiteral("\n"));
    return text.split(QLatin1Char('\n'));
}

int transactionFailed(CliContext& ctx, const QString& what) {
    ctx.err << QStringLiteral("%1 failed (ErrorCount %2)")
                   .arg(what)
                   .arg(ctx.link ? ctx.link->protocol().ErrorCount : 0)
            << Qt::endl;
    return kExitFailed;
}

}  // namespace tevra::cli
