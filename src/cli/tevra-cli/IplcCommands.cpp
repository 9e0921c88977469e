// The iPLC page from the command line: the segments, the system and origin-search
// settings and the control words read once, and a segment parameter written with the
// page's own rules.

#include "CliCommand.h"
#include "description/IplcSection.h"
#include "description/ProtectedTextFile.h"
#include "parameters/DialogReadFailures.h"
#include "parameters/IplcPage.h"
#include "parameters/ParameterValues.h"
#include "text/TextUtil.h"

namespace tevra::cli {

namespace {

// Drives the iPLC page core from the terminal. IplcEntries reads the iPLC list from the system
// description. iplc builds an IplcPage on ctx.link, marks the link as up and runs its service
// once. It then prints every grid row, each system and origin-search field, and the control words
// of the eight segments, and it fails if any value shows the unknown-value text. iplc-write finds
// the grid row for the given Pr, sets the target and the new value text, and lets the page write
// and read back. CountingDialogs turns any error message or No answer during that into a failed
// exit.
std::optional<IplcParameterList> IplcEntries(CliContext& ctx) {
    auto list = ReadIplcSection(ctx.folders, protected_file::kSystemDescription);
    if (!list) {
        ctx.err << list.error().toString() << Qt::endl;
        return std::nullopt;
    }
    return std::move(list).value();
}

// The trigger is masked with &3 for the four-entry table, and positioning is clamped to 0..4 for
// the five-entry table, so a positioning of 7 prints the last mode instead of reading past the
// array.
QString ControlWordText(const IplcControlWord& w) {
    static const char16_t* const kTrigger[] = {u"电平", u"上升沿", u"自动运行", u"连续运行"};
    static const char16_t* const kMode[] = {u"相对定位", u"绝对定位", u"恒速模式", u"扭矩模式",
                                            u"自反转模式"};
    return QStringLiteral(u"0x%1 触发:%2 Y4:%3 Y5:%4 X2:%5 定位:%6")
        .arg(hexText(w.word(), 4), QString::fromUtf16(kTrigger[w.trigger & 3]),
             w.startOutput ? QStringLiteral(u"输出") : QStringLiteral(u"不输出"),
             w.endOutput ? QStringLiteral(u"输出") : QStringLiteral(u"不输出"),
             w.emergencyStop ? QStringLiteral(u"急停") : QStringLiteral(u"减速"),
             QString::fromUtf16(kMode[std::clamp(w.positioning, 0, 4)]));
}

int Show(CliContext& ctx, const QStringList&) {
    const auto entries = IplcEntries(ctx);
    if (!entries) {
        return kExitFailed;
    }
    DialogReadFailures failures(ctx.dialogs);
    IplcPage page(*ctx.link, ctx.dialogs, failures, false);
    page.SetEntries(*entries);
    page.LinkStateChanged(true);
    page.RunService(nullptr);
    const ParameterGridModel& grid = page.grid();
    int unread = 0;
    // Rows start at 1, so grid row 0 is not printed.
    for (int r = 1; r < grid.gridRowCount(); ++r) {
        const QString value = trimText(grid.cell(r, 2));
        // A value still showing kUnknownValueText counts as unread, but its row is printed all the
        // same.
        unread += value == QStringView(kUnknownValueText) ? 1 : 0;
        ctx.out << grid.cell(r, 0) << '\t' << grid.cell(r, 1) << '\t' << value << '\n';
    }
    for (int f = 0; f < kIplcFieldCount; ++f) {
        const auto field = static_cast<IplcField>(f);
        ctx.out << IplcFieldLabel(field) << '\t' << page.fieldText(field) << '\n';
    }
    // There are eight segments, numbered from 1 in the label.
    for (int segment = 0; segment < 8; ++segment) {
        page.SelectSegment(segment);  // loads the segment's control word
        ctx.out << QStringLiteral(u"段%1控制字").arg(segment + 1) << '\t'
                << ControlWordText(page.controlWord()) << '\n';
    }
    ctx.out.flush();
    // The output is flushed before the error line so the listing comes first.
    if (unread > 0) {
        ctx.err << unread << " row(s) could not be read" << Qt::endl;
        return kExitFailed;
    }
    return kExitOk;
}

// The terminal's dialogs, counting the errors shown and the questions answered No.
class CountingDialogs : public UserDialogs {
  public:
    explicit CountingDialogs(UserDialogs& inner) : inner_(inner) {}
    void showMessage(const QString& text, const QString& caption, MessageIcon icon) override {
        // Every Error-icon message counts as a refusal, and so does every No answer; the inner
        // dialogs still show and answer as usual.
        refusals += icon == MessageIcon::Error ? 1 : 0;
        inner_.showMessage(text, caption, icon);
    }
    bool askYesNo(const QString& text, const QString& caption, MessageIcon icon) override {
        const bool yes = inner_.askYesNo(text, caption, icon);
        refusals += yes ? 0 : 1;
        return yes;
    }
    int refusals = 0;

  private:
    UserDialogs& inner_;
};

int Write(CliContext& ctx, const QStringList& args) {
    const auto entries = IplcEntries(ctx);
    if (!entries) {
        return kExitFailed;
    }
    const auto pr = hexArgument(ctx, args.at(0), 0xFFFF, QStringLiteral("Pr number"));
    if (!pr) {
        return kExitUsage;
    }
    CountingDialogs dialogs(ctx.dialogs);
    DialogReadFailures failures(dialogs);
    // --admin is passed to the page, which the summary ties to the range-check question.
    IplcPage page(*ctx.link, dialogs, failures, ctx.options.flag(QStringLiteral("admin")));
    page.SetEntries(*entries);
    const ParameterGridModel& grid = page.grid();
    int row = 0;
    // The search stops at the first row whose Pr column equals hexText(*pr, 2). row stays 0 when
    // no row matches, which is why 0 means not found.
    for (int r = 1; r < grid.gridRowCount() && row == 0; ++r) {
        if (grid.cell(r, 0) == hexText(*pr, 2)) {
            row = r;
        }
    }
    if (row == 0) {
        ctx.err << "Pr" << hexText(*pr, 2) << " is no segment parameter of the iPLC page"
                << Qt::endl;
        return kExitUsage;
    }
    page.SelectRow(row);
    // --eeprom selects the EEPROM target; without it only RAM is written.
    page.segmentTarget = ctx.options.flag(QStringLiteral("eeprom")) ? IplcPage::Target::Eeprom
                                                                    : IplcPage::Target::Ram;
    page.setNewValueText(args.at(1));
    page.WriteSegmentParameter();
    // The value read back from the drive.
    ctx.out << grid.cell(row, 0) << '\t' << grid.cell(row, 1) << '\t' << trimText(grid.cell(row, 2))
            << Qt::endl;
    // The write's outcome is judged by the dialogs alone: any refusal or error shown during it
    // gives kExitFailed.
    return dialogs.refusals == 0 ? kExitOk : kExitFailed;
}

void RegisterIplcCommands(CommandRegistry& r) {
    CliCommand show;
    show.name = QStringLiteral("iplc");
    show.summary = QStringLiteral(
        "read the iPLC page once: every segment parameter (Pr, name, value), the system and "
        "origin-search settings, and each segment's control word decoded");
    show.run = Show;
    r.add(show);

    CliCommand write;
    write.name = QStringLiteral("iplc-write");
    write.arguments = QStringLiteral("PR VALUE [--eeprom] [--admin] [--yes]");
    write.summary = QStringLiteral(
        "write a segment parameter as the iPLC page does: range check (--admin: asked, "
        "--yes agrees), RAM or with --eeprom RAM and the three EEPROM images, read back");
    write.minArguments = write.maxArguments = 2;
    write.flagOptions = {QStringLiteral("eeprom"), QStringLiteral("admin")};
    write.run = Write;
    r.add(write);
}

const CommandGroup iplcGroup(QStringLiteral("4 iPLC segments"), RegisterIplcCommands);

}  // namespace

}  // namespace tevra::cli
