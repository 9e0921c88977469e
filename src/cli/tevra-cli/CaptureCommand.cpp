// capture: the wave page's Run and Save for scripts. Records up to four channels with the
// same capture thread as the page and writes the last record with the same wave file
// writer (or as CSV).

#include <QDateTime>
#include <QFileInfo>

#include <memory>

#include "CliCommand.h"
#include "analysis/WaveExport.h"
#include "debug/RegisterDirectory.h"
#include "description/ModelList.h"
#include "description/RegisterSection.h"
#include "ini/IniFile.h"
#include "parameters/DialogReadFailures.h"
#include "parameters/StatusProgress.h"
#include "scope/SampleType.h"
#include "scope/ValueFormat.h"
#include "scope/WaveCapture.h"
#include "scope/WaveFileActions.h"
#include "scope/WaveModel.h"
#include "scope/WaveSettings.h"
#include "scope/display/WaveStatusTexts.h"
#include "shell/ConnectionController.h"
#include "shell/TipMessages.h"
#include "text/Numbers.h"
#include "text/TextFile.h"
#include "text/TextUtil.h"

namespace tevra::cli {

namespace {

// The window's side of a capture, on the terminal: the timing of each record, and Stop
// after the last one asked for.
class ConsoleCaptureHost : public CaptureHost {
  public:
    // records is the number of timed records after which the capture is stopped; that stop only
    // happens once capture has been set.
    ConsoleCaptureHost(CliContext& ctx, int records) : ctx_(ctx), records_(records) {}

    void applyInversionKeys(uint32_t) override {}
    // Each call counts as one finished record. With records = 3, the third call prints "record 3:
    // ..." and then calls Stop.
    void showTiming(const QString& each, const QString& total) override {
        ++done_;
        ctx_.out << "record " << done_ << ": " << each << " ms per sample, " << total << " ms"
                 << Qt::endl;
        if (done_ >= records_ && capture) {
            capture->Stop();
        }
    }
    // Called by the capture to drop the link; here it only marks the link as not connected.
    void disconnectLink() override { ctx_.link->setConnected(false); }
    // Records that the capture stopped on its own; Capture then fails before writing any file.
    void captureStopped() override { linkLost = true; }
    void triggerFired() override {}
    void captureFinished() override {}

    // Stays null until Capture points it at its WaveCapture, before Run.
    WaveCapture* capture = nullptr;
    bool linkLost = false;
    int recordsDone() const { return done_; }

  private:
    CliContext& ctx_;
    int records_;
    int done_ = 0;
};

// Progress on the terminal: a dot every 16 steps.
class DotProgress : public StatusProgress {
  public:
    explicit DotProgress(QTextStream& out) : out_(out) {}
    void showStatus(const QString& text) override { out_ << text << Qt::flush; }
    void setStatusText(const QString&) override {}
    void showProgressBar(int) override {}
    // Steps are counted from construction, so 48 steps print three dots.
    void stepProgressBar() override {
        if (++steps_ % 16 == 0) {
            out_ << '.' << Qt::flush;
        }
    }
    void hideProgressBar() override {}
    // Ends the dotted status line.
    void closeStatus() override { out_ << Qt::endl; }

  private:
    QTextStream& out_;
    int steps_ = 0;
};

// One channel's source as parsed from a --chN option: the text the source is listed under, its
// 16-bit address and a sample type code.
struct ChannelChoice {
    QString source;  // the register name, or "0x" and the address
    uint16_t address = 0;
    uint8_t type = 0;
};

// SOURCE[:TYPE]: a register of the selected model or a 0x address, and a sample type code
// (default: the register's declared type, INT16 for an address).
std::optional<ChannelChoice> parseChannel(CliContext& ctx, const QString& option,
                                          const QString& text, const RegisterDirectory& registers) {
    // The last colon separates the type, so "0x1A2:5" gives source "0x1A2" and type 5, and text
    // without a colon is all source.
    const qsizetype colon = text.lastIndexOf(QLatin1Char(':'));
    const QString source = trimText(colon >= 0 ? text.left(colon) : text);
    ChannelChoice c;
    c.source = source;
    // The 0x prefix is matched without regard to case. Values above 0xFFFF are refused, and the
    // source is replaced by the address text built from the value, so "0X01a2" and "0x1A2" name
    // the same source.
    if (startsWithNoCase(source, u"0x")) {
        const std::optional<uint32_t> a = parseHex32(source.mid(2));
        if (!a || *a > 0xFFFF) {
            ctx.err << "--" << option << ": not a 16-bit address: " << source << Qt::endl;
            return std::nullopt;
        }
        c.address = uint16_t(*a);
        c.source = registerAddressText(c.address);
    } else {
        // Register names are looked up in the selected model's list; the channel takes the row's
        // address, its trimmed name and its declared type code.
        const int row = registers.indexOfName(source);
        if (row < 0) {
            ctx.err << "--" << option << ": no register " << source
                    << " in the selected model's register list" << Qt::endl;
            return std::nullopt;
        }
        c.address = *registers.addressOf(row);
        c.source = trimText(registers.row(row).Name);
        c.type = registers.registers().value(row).TypeCode;
    }
    // An explicit type must be 0..255 and a type that sampleWords counts words for; otherwise it
    // is refused with the usage message.
    if (colon >= 0) {
        const std::optional<int32_t> code = parseInt32(trimText(text.mid(colon + 1)));
        if (!code || *code < 0 || *code > 255 || sampleWords(uint8_t(*code)) == 0) {
            ctx.err << "--" << option
                    << ": not a sample type that is captured: " << text.mid(colon + 1)
                    << " (0..3, 5..69)" << Qt::endl;
            return std::nullopt;
        }
        c.type = uint8_t(*code);
    }
    // A declared register type that is not captured falls back to kInt16, as does an address,
    // whose type stays 0 unless a captured type is given.
    if (sampleWords(c.type) == 0) {
        c.type = sample_type::kInt16;
    }
    return c;
}

// The selected model's registers, as the wave page finds its sources.
RegisterList ModelRegisters(CliContext& ctx) {
    // If the register section cannot be read, the reason is printed and an empty list is returned,
    // so later name lookups fail while 0x addresses still work.
    const ModelDescription model =
        LoadSelectedModelDescription(ctx.folders, ModelList(ctx.folders));
    auto section = ReadRegisterSection(model.lines);
    if (!section.ok()) {
        ctx.err << section.error().toString() << Qt::endl;
        return {};
    }
    return section.value();
}

int Capture(CliContext& ctx, const QStringList& args) {
    // .dwt is the default extension; CSV output is chosen by the suffix regardless of case, so
    // "run.CSV" writes the export.
    const QString out = WithDefaultExtension(args.at(0), QStringLiteral(".dwt"));
    const bool csv =
        QFileInfo(out).suffix().compare(QLatin1String("csv"), Qt::CaseInsensitive) == 0;

    RegisterList registerList = ModelRegisters(ctx);
    const RegisterDirectory modelRegisters(registerList);
    std::array<std::optional<ChannelChoice>, kWaveChannels> channels;
    bool any = false;
    // Only the --chN options that were given are parsed. The first bad one ends the command with
    // the usage code before the link is used.
    for (int n = 0; n < kWaveChannels; ++n) {
        const QString option = QStringLiteral("ch%1").arg(n + 1);
        if (!ctx.options.values.contains(option)) {
            continue;
        }
        channels[n] = parseChannel(ctx, option, ctx.options.value(option), modelRegisters);
        if (!channels[n]) {
            return kExitUsage;
        }
        any = true;
    }
    if (!any) {
        ctx.err << "capture needs at least one of --ch1 .. --ch4" << Qt::endl;
        return kExitUsage;
    }
    // --records accepts 1..1000 and defaults to 1.
    int records = 1;
    if (ctx.options.values.contains(QStringLiteral("records"))) {
        const auto v = valueArgument(ctx, ctx.options.value(QStringLiteral("records")), 1, 1000,
                                     QStringLiteral("records"));
        if (!v) {
            return kExitUsage;
        }
        records = int(*v);
    }
    // The saved wave settings are loaded from the configuration file first, then the length index
    // (0 to kLengthItems - 1, default 0) is applied through SetLength.
    const IniFile config(ctx.folders.configIniPath());
    auto model = std::make_unique<WaveModel>();
    LoadWaveSettings(*model, config);
    int lengthIndex = 0;
    if (ctx.options.values.contains(QStringLiteral("length-index"))) {
        const auto v = valueArgument(ctx, ctx.options.value(QStringLiteral("length-index")), 0,
                                     kLengthItems - 1, QStringLiteral("length index"));
        if (!v) {
            return kExitUsage;
        }
        lengthIndex = int(*v);
    }
    SetLength(*model, lengthIndex, config);

    // The sources as the page's administrator list: each channel's register by its name,
    // addresses under their own text.
    for (int n = 0; n < kWaveChannels; ++n) {
        WaveChannel& c = model->Channels[n];
        // SourceItems gets exactly one entry per channel, empty for unused ones, so SourceIndex n
        // always points at channel n's own source.
        model->SourceItems << (channels[n] ? channels[n]->source : QString());
        c.SourceIndex = n;
        if (channels[n]) {
            c.SampleType = channels[n]->type;
            if (c.ZeroLineBackup >= kZeroLineOnLimit) {
                c.ZeroLineBackup = 211;
            }
            c.switchOn();
            c.BitMode = false;
            // Appending each chosen source to the model's register list lets a bare address be
            // found under its address text in the directory built below.
            registerList.append({channels[n]->address, channels[n]->source, channels[n]->type});
        } else {
            c.switchOff();
        }
    }
    // The directory must be built after the loop so that it contains the appended sources; the
    // catalog looks sources up in it.
    const RegisterDirectory sources(registerList);
    const WaveSourceCatalog catalog{true, nullptr, &sources};

    std::atomic<bool> running{false};
    ConsoleCaptureHost host(ctx, records);
    WaveCapture capture(*model, *ctx.link, running, host, ctx.dialogs);
    // Must be set before Run, or showTiming could never stop the capture after the last record.
    host.capture = &capture;
    ctx.out << "capturing " << records << " record(s) of " << model->recordLength() << " samples"
            << Qt::endl;
    // Anything but Started ends the command as failed.
    if (capture.Run(catalog) != RunOutcome::Started) {
        return kExitFailed;
    }
    for (const WaveChannel& c : model->Channels) {
        // A channel that is switched on but shows no trace after the start is reported; the
        // message states it is written as 0.
        if (c.isOn() && !c.showsTrace()) {
            ctx.err << "CH" << (&c - model->Channels.data()) + 1 << " " << c.ChannelName
                    << captureMarkText(c.Mark) << ": left out of the capture (its words do not "
                    << "fit in the frame), written as 0" << Qt::endl;
        }
    }
    // Waits in one-second slices with no overall limit; the loop ends only when the capture
    // finishes.
    while (!capture.waitUntilFinished(1000)) {
    }
    // No file is written when the link was lost or fewer records were timed than asked for.
    if (host.linkLost || host.recordsDone() < records) {
        return kExitFailed;
    }

    QByteArray bytes;
    bool complete = true;
    if (csv) {
        bytes = WaveCsvBytes(*model);
    } else {
        const DriveIdentity id = ReadDriveIdentity(*ctx.link);
        QString note = ctx.options.value(QStringLiteral("note"));
        // A literal backslash-n in --note becomes a line break, and an empty note gives no note
        // lines.
        note.replace(QStringLiteral("\\n"), QStringLiteral("\n"));
        WaveFileData file = WaveFileFromModel(*model,
                                              {id.DriTypeLab, id.SoftVerLab, id.SoftDateLab,
                                               id.DriUseIDLab, id.ProSeriNoLab, id.DriInfNumLab},
                                              ModelList(ctx.folders).selectedModel(),
                                              note.isEmpty() ? QStringList() : note.split(u'\n'),
                                              DateTimeText(QDateTime::currentDateTime()));
        DialogReadFailures failures(ctx.dialogs);
        DotProgress progress(ctx.out);
        progress.showStatus(QStringLiteral(u"保存波形..."));
        // The parameter snapshot is stored in the file even when a read failed. In that case the
        // file is still written, but the command ends as failed after printing its summary.
        ParameterSnapshot snapshot = ReadParameterSnapshot(*ctx.link, failures, progress);
        progress.closeStatus();
        file.Parameters = std::move(snapshot.values);
        if (snapshot.failedAt) {
            ctx.err << QStringLiteral(u"通信出错，参数号: ") << hexText(*snapshot.failedAt)
                    << QStringLiteral(u",参数备份失败，请稍候重试！") << Qt::endl;
            complete = false;
        }
        bytes = WaveFileBytes(file);
    }
    QString why;
    // The file is written atomically; on failure the reason is printed and the command fails.
    if (!writeFileAtomically(out, bytes, &why)) {
        ctx.err << "cannot write " << out << ": " << why << Qt::endl;
        return kExitFailed;
    }
    ctx.out << out << ": " << model->savedLength() << " samples, "
            << formatDecimal(model->EachDotTime, 2, 6) << " ms per sample" << Qt::endl;
    if (!complete) {
        return kExitFailed;
    }
    if (!csv) {
        // The closing information message is shown only for a wave file, and only after a complete
        // parameter backup.
        ctx.dialogs.showMessage(TipMessages()[47], caption::information(),
                                MessageIcon::Information);
    }
    return kExitOk;
}

void RegisterCaptureCommand(CommandRegistry& r) {
    CliCommand c;
    c.name = QStringLiteral("capture");
    c.arguments = QStringLiteral(
        "OUT.dwt --ch1 SOURCE[:TYPE] .. --ch4 SOURCE[:TYPE] [--length-index I] [--records N] "
        "[--note TEXT]");
    c.summary = QStringLiteral(
        "record the wave page's channels (SOURCE a register of the selected model or a 0x "
        "address, TYPE a sample type code; channels not given are off) for N records "
        "(default 1) at capture length I (default 0) and save the last one as a wave file "
        "with the drive's identity and parameters; OUT.csv writes the export instead");
    // One positional argument, the output file; all channel, length, record and note settings are
    // value options, and no flags are declared.
    c.minArguments = c.maxArguments = 1;
    c.valueOptions = {QStringLiteral("ch1"),          QStringLiteral("ch2"),
                      QStringLiteral("ch3"),          QStringLiteral("ch4"),
                      QStringLiteral("length-index"), QStringLiteral("records"),
                      QStringLiteral("note")};
    c.run = Capture;
    r.add(c);
}

// In the registry's title-ordered map, this group comes before "5 Maintenance tools".
const CommandGroup captureGroup(QStringLiteral("4 Oscilloscope"), RegisterCaptureCommand);

}  // namespace

}  // namespace tevra::cli
