/*
 * Collects the wave page's analysis actions and connects them to the page's buttons and popup
 * menu. The actions are saving, importing and exporting waves, the calculation window, the
 * integral and derivative dialogs, compare mode and the source search. Each window is created on
 * first use with the page as parent and wired to host callbacks for help, balloons, redraw and
 * source selection. File actions build a FileContext per call and do nothing while a capture is
 * running. tick refreshes figures and recomputes the traces that are on; overlays returns the
 * traces to draw and sets the readout text.
 */
#include "analysis/WaveAnalysis.h"

#include <QAction>
#include <QBuffer>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QGroupBox>
#include <QMenu>
#include <QPointer>
#include <QPushButton>

#include "analysis/AuxiliaryChannelDialog.h"
#include "analysis/CompareWave.h"
#include "analysis/Figures.h"
#include "analysis/TFigForm.h"
#include "analysis/TfrmFindWveHead.h"
#include "analysis/TfrmSelCmpedWav.h"
#include "analysis/WaveExport.h"
#include "description/ModelList.h"
#include "parameters/DialogReadFailures.h"
#include "parameters/ParameterStatusWindow.h"
#include "parameters/TfrmBackupNote.h"
#include "parameters/TfrmImportNote.h"
#include "scope/WaveColors.h"
#include "scope/WaveFileActions.h"
#include "scope/WaveModel.h"
#include "scope/display/WaveStatusTexts.h"
#include "shell/AppContext.h"
#include "shell/BalloonHint.h"
#include "shell/FileDialog.h"
#include "shell/TipMessages.h"
#include "shell/UserDialogs.h"
#include "text/TextFile.h"

namespace tevra {

// A WaveFileContext with the objects it refers to.
struct WaveAnalysis::FileContext {
    // Uses the context's readFailureReporter when there is one, else this object's own
    // DialogReadFailures. failures is declared before ctx, so it is built before ctx takes a
    // reference to it. Each use below creates a FileContext on the stack for one call.
    explicit FileContext(WaveAnalysis& a)
        : failures(a.dialogs_),
          ctx{a.model_,
              a.ctx_.config,
              a.ctx_.folders,
              *a.ctx_.link,
              a.dialogs_,
              a.ctx_.readFailureReporter ? *a.ctx_.readFailureReporter
                                         : static_cast<ReadFailureReporter&>(failures),
              *a.progress_,
              a.chooseFile,
              a.editNote,
              a.viewNote,
              ModelList(a.ctx_.folders).selectedModel()} {}

    DialogReadFailures failures;
    WaveFileContext ctx;
};

WaveAnalysis::WaveAnalysis(AppContext& ctx, WaveModel& model, WaveStatusTexts& texts,
                           UserDialogs& dialogs, WaveAnalysisHost host, QWidget* page)
    : QObject(page),
      ctx_(ctx),
      model_(model),
      texts_(texts),
      dialogs_(dialogs),
      host_(std::move(host)),
      page_(page),
      progress_(std::make_unique<ParameterStatusWindow>(page)) {
    // Ranges are loaded before any dialog exists, since the dialogs read each channel's RangeIndex
    // when they are built.
    LoadAuxiliaryRanges(traces_, model_, ctx_.config);
    chooseFile = [this](const FileDialogRequest& r) { return RunFileDialog(page_, r); };
    editNote = [this](const QString& prompt) {
        // Each note dialog is a stack object made for one prompt.
        TfrmBackupNote note(page_);
        return note.editNote(prompt);
    };
    viewNote = [this](const NoteViewContent& content) {
        TfrmImportNote note(page_);
        return note.viewNote(content);
    };
    // The QPointer guard means a saver that runs after this object is gone does nothing instead of
    // calling a destroyed object.
    ctx_.settingsSavers.push_back([self = QPointer<WaveAnalysis>(this)] {
        if (self) {
            self->saveSettings();
        }
    });
}

WaveAnalysis::~WaveAnalysis() = default;

void WaveAnalysis::wire(QWidget* page, QMenu* popup, QAction* before) {
    const std::pair<const char*, void (WaveAnalysis::*)()> buttons[] = {
        {"SaveWaveBtn", &WaveAnalysis::saveClicked},
        {"ImportWaveBtn", &WaveAnalysis::importClicked},
        {"btnCompare", &WaveAnalysis::showCompare},
        {"btnInteg", &WaveAnalysis::showIntegral},
        {"btnFigure", &WaveAnalysis::showFigures},
    };
    // Buttons missing from the page are skipped silently.
    for (const auto& [name, slot] : buttons) {
        if (auto* b = page->findChild<QPushButton*>(QString::fromLatin1(name))) {
            connect(b, &QPushButton::clicked, this, slot);
        }
    }
    struct Item {
        const char* name;
        const char16_t* text;
        void (WaveAnalysis::*slot)();
    };
    const Item items[] = {
        {"pmiCompare", u"比较&", &WaveAnalysis::showCompare},
        {"pmiExitCompare", u"退出比较模式&", &WaveAnalysis::leaveCompare},
        {"pmiInteg", u"积分&", &WaveAnalysis::showIntegral},
        {"pmiExitInteg", u"退出积分模式&", &WaveAnalysis::leaveIntegral},
        {"pmiDerivative", u"求导&", &WaveAnalysis::showDerivative},
        {"pmiExitDerivative", u"退出求导模式&", &WaveAnalysis::leaveDerivative},
        {nullptr, nullptr, nullptr},
        {"pmiExport", u"导出&", &WaveAnalysis::exportClicked},
    };
    // Items are inserted before the given action in table order. The null entry becomes a
    // separator, and one more separator follows the last item to set the block off from before.
    for (const Item& item : items) {
        if (!item.name) {
            popup->insertSeparator(before);
            continue;
        }
        auto* action = new QAction(QString::fromUtf16(item.text), popup);
        action->setObjectName(QString::fromLatin1(item.name));
        popup->insertAction(before, action);
        connect(action, &QAction::triggered, this, item.slot);
    }
    popup->insertSeparator(before);
}

void WaveAnalysis::saveClicked() {
    SaveWave();
}

void WaveAnalysis::importClicked() {
    ImportWave();
}

void WaveAnalysis::exportClicked() {
    ExportWave();
}

void WaveAnalysis::saveSettings() {
    // Windows not yet created have nothing of their own to save.
    SaveAuxiliaryRanges(traces_, ctx_.config);
    if (figures_) {
        figures_->saveSettings(ctx_.config);
    }
    if (find_) {
        find_->savePosition(ctx_.config);
    }
}

int WaveAnalysis::receivedOffset() const {
    // In CompareOnly shift mode received data is read from offset 0, otherwise from the model's
    // ScrollOffset.
    return host_.shiftMode() == WaveShiftMode::CompareOnly ? 0 : model_.ScrollOffset;
}

void WaveAnalysis::changed() {
    if (host_.redraw) {
        host_.redraw();
    }
}

// ---- files --------------------------------------------------------------------------------

bool WaveAnalysis::SaveWave() {
    // Nothing is saved while a capture runs.
    if (host_.captureRunning()) {
        return false;
    }
    FileContext f(*this);
    // With no identity callback a default WaveFileIdentity is used. The config is saved whatever
    // the result.
    const bool ok = tevra::SaveWave(f.ctx, host_.identity ? host_.identity() : WaveFileIdentity());
    ctx_.config.save();
    return ok;
}

bool WaveAnalysis::ImportWave() {
    if (host_.captureRunning()) {
        return false;
    }
    FileContext f(*this);
    QString fileName;
    const bool ok = tevra::ImportWave(f.ctx, &fileName);
    // The status text and config change only on success, but changed() redraws in both cases.
    if (ok) {
        texts_.showImportedWave(model_, fileName);
        ctx_.config.save();
    }
    changed();
    return ok;
}

bool WaveAnalysis::ExportWave() {
    // The record is still arriving: like save, nothing happens.
    if (host_.captureRunning()) {
        return false;
    }
    FileDialogRequest r;
    r.save = true;
    r.title = QStringLiteral(u"导出波形");
    r.filter = QStringLiteral(u"CSV 文件(*.csv)|*.csv|PNG 图片(*.png)|*.png");
    r.defaultExtension = QStringLiteral(".csv");
    r.startFolder = WaveFolder(ctx_.config, ctx_.folders, QStringLiteral("WaveSavePatch"));
    // The start folder is created first so the dialog can open in it.
    QDir().mkpath(r.startFolder);
    const std::optional<QString> chosen = chooseFile ? chooseFile(r) : std::nullopt;
    // A cancelled dialog, an unset chooseFile or a blank name ends quietly, with no message.
    if (!chosen || chosen->trimmed().isEmpty()) {
        return false;
    }
    return exportTo(WithDefaultExtension(chosen->trimmed(), QStringLiteral(".csv")));
}

bool WaveAnalysis::exportTo(const QString& fileName) {
    QByteArray bytes;
    // The suffix picks the format: png in any case renders the plot image into memory, and
    // anything else gets CSV bytes.
    if (QFileInfo(fileName).suffix().compare(QLatin1String("png"), Qt::CaseInsensitive) == 0) {
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        host_.plotImage().save(&buffer, "PNG");
    } else {
        bytes = WaveCsvBytes(model_);
    }
    QString error;
    // An empty buffer counts as a failure, for example when the PNG could not be written. The
    // message adds the write error in brackets when there is one.
    if (bytes.isEmpty() || !writeFileAtomically(fileName, bytes, &error)) {
        dialogs_.showMessage(QStringLiteral(u"波形导出失败：") +
                                 QDir::toNativeSeparators(fileName) +
                                 (error.isEmpty() ? QString() : u'（' + error + u'）'),
                             caption::error(), MessageIcon::Error);
        return false;
    }
    dialogs_.showMessage(QStringLiteral(u"波形已导出：") + QDir::toNativeSeparators(fileName),
                         caption::information(), MessageIcon::Information);
    return true;
}

// ---- calculation window ------------------------------------------------------------------------

TFigForm* WaveAnalysis::figureWindow() {
    // Created once and reused; help is wired at creation.
    if (!figures_) {
        figures_ = new TFigForm(ctx_.config, page_);
        figures_->onHelp = host_.help;
    }
    return figures_;
}

void WaveAnalysis::showFigures() {
    TFigForm* w = figureWindow();
    w->show();
    w->raise();
}

void WaveAnalysis::measureLinesOff() {
    // A no-op when the window was never created.
    if (figures_) {
        figures_->clearResults();
    }
}

void WaveAnalysis::setChannelColours(const std::array<QColor, 4>& colours) {
    // Creates the window if needed, so the colours are in place before it is first shown.
    figureWindow()->setChannelColours(colours);
}

// ---- integral and derivative ------------------------------------------------------------------

AuxiliaryChannelDialog* WaveAnalysis::integralDialog() {
    // Both dialogs share traces_, so their channel states live in one place.
    if (!integral_) {
        integral_ = new TfrmInteg(model_, traces_, ctx_.config, dialogs_, page_);
    }
    return integral_;
}

AuxiliaryChannelDialog* WaveAnalysis::derivativeDialog() {
    if (!derivative_) {
        derivative_ = new TfrmDerivative(model_, traces_, ctx_.config, dialogs_, page_);
    }
    return derivative_;
}

void WaveAnalysis::showIntegral() {
    AuxiliaryChannelDialog* d = integralDialog();
    // An unset onHelp marks a dialog not yet wired, so help, the balloon and the changed
    // connection are attached when it is first shown.
    if (!d->onHelp) {
        d->onHelp = host_.help;
        d->balloon = [this](QWidget* control, const QString& text) {
            host_.balloon(control, text, caption::error(), BalloonError);
        };
        connect(d, &AuxiliaryChannelDialog::changed, this, &WaveAnalysis::changed);
    }
    d->showDialog();
}

void WaveAnalysis::leaveIntegral() {
    // Creates the dialog if needed, so leaving works from the menu even if the dialog was never
    // shown.
    integralDialog()->leave();
}

void WaveAnalysis::showDerivative() {
    AuxiliaryChannelDialog* d = derivativeDialog();
    if (!d->onHelp) {
        d->onHelp = host_.help;
        d->balloon = [this](QWidget* control, const QString& text) {
            host_.balloon(control, text, caption::error(), BalloonError);
        };
        connect(d, &AuxiliaryChannelDialog::changed, this, &WaveAnalysis::changed);
    }
    d->showDialog();
}

void WaveAnalysis::leaveDerivative() {
    derivativeDialog()->leave();
}

void WaveAnalysis::tick() {
    // Figures refresh only while the window shows and the measurement lines are on.
    if (figures_ && figures_->isVisible() && model_.MeasureLinesOn) {
        figures_->showResults(
            ComputeFigures(model_, figures_->mode(), figures_->sampleStep(), host_.shiftMode()));
    }
    // Traces are recomputed only with the lines on and no capture. This is done for each kind
    // whose mode is on, for each channel that is on, at receivedOffset.
    if (!model_.MeasureLinesOn || host_.captureRunning()) {
        return;
    }
    const int offset = receivedOffset();
    for (AuxiliaryKind kind : {AuxiliaryKind::Integral, AuxiliaryKind::Derivative}) {
        if (!auxiliaryModeOn(model_, kind)) {
            continue;
        }
        for (int n = 0; n < kWaveChannels; ++n) {
            if (traces_.channels(kind)[n].On) {
                traces_.compute(kind, model_, n, offset);
            }
        }
    }
}

std::vector<OverlayTrace> WaveAnalysis::overlays() {
    std::vector<OverlayTrace> out;
    // No overlays while capturing.
    if (host_.captureRunning()) {
        return out;
    }
    const int offset = receivedOffset();
    const int right = std::max(model_.mx1, model_.mx2);
    QString readout;
    for (AuxiliaryKind kind : {AuxiliaryKind::Integral, AuxiliaryKind::Derivative}) {
        if (!auxiliaryModeOn(model_, kind) || !traces_.anyOn(kind)) {
            continue;
        }
        for (int n = 0; n < kWaveChannels; ++n) {
            if (!traces_.channels(kind)[n].On) {
                continue;
            }
            OverlayTrace t;
            traces_.columnYs(kind, model_, n, offset, t.ys);
            t.color = kind == AuxiliaryKind::Integral ? wave_colors::integral()
                                                      : wave_colors::derivative();
            // Each trace has a gap from right - 41 to right - 39 around the rightmost measurement
            // line. For example, right = 300 gives a gap from 259 to 261.
            t.gapFirst = right - 41;
            t.gapLast = right - 39;
            out.push_back(t);
        }
        // Readouts of the two kinds are joined with two spaces.
        if (!readout.isEmpty()) {
            readout += QStringLiteral("  ");
        }
        readout += traces_.readout(kind, model_, offset);
    }
    // The status text is only overwritten when some readout exists, so an earlier text otherwise
    // stays.
    if (!readout.isEmpty()) {
        texts_.stapanIntDat = readout;
    }
    return out;
}

// ---- compare ----------------------------------------------------------------------------------

TfrmSelCmpedWav* WaveAnalysis::compareDialog() {
    // Created once, with its buttons bound to confirmCompare and leaveCompare.
    if (!compare_) {
        compare_ = new TfrmSelCmpedWav(page_);
        compare_->onConfirm = [this] { confirmCompare(); };
        compare_->onLeave = [this] { leaveCompare(); };
        compare_->onHelp = host_.help;
    }
    return compare_;
}

void WaveAnalysis::showCompare() {
    // Modal; the button callbacks run inside this exec loop and close the dialog themselves.
    compareDialog()->exec();
}

void WaveAnalysis::confirmCompare() {
    TfrmSelCmpedWav* d = compareDialog();
    FileContext f(*this);
    QString fileName;
    // The outcome decides what follows: Nothing leaves the dialog open, and NoneChecked shows an
    // information balloon at the channel group, closes the shift tool and keeps the dialog open.
    // Left goes through leaveCompare, Failed only closes the dialog, and Imported closes it, shows
    // the file name, saves the config, opens the shift tool and redraws.
    switch (ConfirmCompare(f.ctx, d->checked(), host_.captureRunning(), &fileName)) {
        case CompareOutcome::Nothing:
            return;
        case CompareOutcome::NoneChecked:
            host_.balloon(d->channelGroup(), TipMessages()[53], caption::information(),
                          BalloonInfo);
            if (host_.closeShiftTool) {
                host_.closeShiftTool();
            }
            return;
        case CompareOutcome::Left:
            leaveCompare();
            return;
        case CompareOutcome::Failed:
            d->close();
            return;
        case CompareOutcome::Imported:
            d->close();
            texts_.showCompareWave(model_, fileName);
            ctx_.config.save();
            if (host_.showShiftTool) {
                host_.showShiftTool();
            }
            changed();
            return;
    }
}

void WaveAnalysis::leaveCompare() {
    // The model leaves compare mode first. Then the dialog, if it exists, is unchecked and closed,
    // the shift tool is closed and the page redrawn.
    LeaveCompareMode(model_);
    if (compare_) {
        compare_->clearBoxes();
        compare_->close();
    }
    if (host_.closeShiftTool) {
        host_.closeShiftTool();
    }
    changed();
}

// ---- find wave source -----------------------------------------------------------------------

void WaveAnalysis::findSource(int channel, QComboBox* combo) {
    // Created once. onFound passes -1 on a miss on to selectSource; misses show an information
    // balloon.
    if (!find_) {
        find_ = new TfrmFindWveHead(ctx_.config, page_);
        find_->onFound = [this](int ch, int index) {
            if (host_.selectSource) {
                host_.selectSource(ch, index);
            }
        };
        find_->balloon = [this](QWidget* control, const QString& text) {
            host_.balloon(control, text, caption::information(), BalloonInfo);
        };
    }
    // bind also shows the window and brings it to the front.
    find_->bind(channel, combo);
}

void WaveAnalysis::sourceComboEntered(int channel, QComboBox* combo) {
    // Rebinds only while the window shows and the focus has come to another channel's combo.
    if (find_ && find_->isVisible() && find_->channel() != channel) {
        find_->bind(channel, combo);
    }
}

}  // namespace tevra
