/*
 * Builds the status-bar strings of the scope window from the model and the traces. These are the
 * readouts at the mouse-axis column, the measurement readout between my1 and my2, the per-channel
 * scale and division-time labels, and the name and file texts for received, imported and compare
 * waves. The results are stored in public string fields for the window to show.
 * updatePeriodicTexts also writes each channel's name into the model, and a later readout or name
 * text uses that name.
 */
#include "scope/display/WaveStatusTexts.h"

#include "scope/WaveModel.h"
#include "scope/display/WaveReadouts.h"
#include "scope/display/WaveTraces.h"
#include "text/TextUtil.h"

namespace tevra {

// A captured source gets no mark after its name.
QString captureMarkText(CaptureMark mark) {
    switch (mark) {
        case CaptureMark::SourceNotFound:
            return QStringLiteral("(未找到)");
        case CaptureMark::NotCaptured:
            return QStringLiteral("(未采集)");
        case CaptureMark::Captured:
            break;
    }
    return {};
}

void WaveStatusTexts::updateAxisReadouts(const WaveModel& model, const WaveTraces& traces,
                                         WaveShiftMode mode, bool captureRunning) {
    // A mouse axis left or right of the traces reads the first or last column.
    const int c = std::clamp(model.MouseAxistX, 0, plot::kColumns - 1);
    std::array<plot::ChannelReading, plot::kChannels> received;
    std::array<plot::ChannelReading, plot::kChannels> compare;
    for (int n = 0; n < plot::kChannels; ++n) {
        const WaveChannel& ch = model.Channels[n];
        // A received channel counts only when its trace is drawn, and a compare channel only when
        // it is on. Every other channel's reading is left default-constructed.
        if (ch.showsTrace()) {
            received[n] = {true, traces.receivedValue(n, c, mode), ch.Inverted, ch.ChannelUnit};
        }
        if (model.Compare[n].isOn()) {
            // A compare channel keeps the unit its file gave it.
            compare[n] = {true, traces.compareValue(n, c, mode), model.Compare[n].Inverted,
                          model.Compare[n].Unit};
        }
    }
    stapanrWveDat = plot::axisReadout(received);
    // Outside compare mode, this text is left as updatePeriodicTexts reset it.
    if (model.WaveModeFlags[1]) {
        stapancWveDat = QStringLiteral("比较波形数据: ") + plot::axisReadout(compare, "CW");
    }
    // During a capture the time texts and the channel labels are not refreshed.
    if (!captureRunning) {
        // A ScreenCount of 0 or below counts as 1 screen.
        const int z = std::max(1, model.ScreenCount);
        stapanGrnMTm = plot::axisTimeText(c, model.EachDotTime, z);
        stapanIntTm = plot::measureTimeText(model.mx1, model.mx2, model.EachDotTime, z);
        updateChannelLabels(model);
    }
}

void WaveStatusTexts::updateMeasureReadout(const WaveModel& model) {
    std::array<plot::MeasureChannel, plot::kChannels> channels;
    for (int n = 0; n < plot::kChannels; ++n) {
        const WaveChannel& ch = model.Channels[n];
        // Only channels that are on take part in the readout. The readout uses each channel's
        // value per division and unit, and the my1 and my2 lines.
        if (ch.isOn()) {
            channels[n] = {true, ch.ValuePerDivision, ch.ChannelUnit};
        }
    }
    stapanMWveDat = plot::measureReadout(channels, model.my1, model.my2);
}

void WaveStatusTexts::updateChannelLabels(const WaveModel& model) {
    for (int n = 0; n < plot::kChannels; ++n) {
        channelScale[n] = plot::channelScaleLabel(
            n + 1, plot::perDivisionText(model.Channels[n].ValuePerDivision));
    }
    labM = plot::divisionTimeLabel(
        plot::divisionTimeText(model.EachDotTime, std::max(1, model.ScreenCount)));
}

// Each text block is rebuilt only while its mode flag is off. The wave-name text is rebuilt for
// normal display, the compare texts are reset to their bare titles, and the integral text shows
// its idle wording.
void WaveStatusTexts::updatePeriodicTexts(WaveModel& model, const QStringList& sourceTexts) {
    if (!model.WaveModeFlags[0]) {
        QString names = QStringLiteral("波形名称: ");
        for (int n = 0; n < plot::kChannels; ++n) {
            WaveChannel& ch = model.Channels[n];
            // Channels without a text in sourceTexts keep the name they had.
            if (n < sourceTexts.size()) {
                ch.ChannelName = sourceTexts[n];
            }
            if (ch.isOn()) {
                names += QStringLiteral("W%1=").arg(n + 1) + ch.ChannelName +
                         captureMarkText(ch.Mark) + u' ';
            }
        }
        stapanImWveNm = names;
        stapanImFleNm = QStringLiteral("文件名: ");
    }
    if (!model.WaveModeFlags[1]) {
        stapancWveNm = QStringLiteral("比较波形名称: ");
        stapancWveDat = QStringLiteral("比较波形数据: ");
        stapancWveFleNm = QStringLiteral("比较波形文件名: ");
    }
    if (!model.WaveModeFlags[2]) {
        stapanIntDat = QStringLiteral("准      备");
    }
}

void WaveStatusTexts::showImportedWave(const WaveModel& model, const QString& fileName) {
    QString names = QStringLiteral("导入波形名称: ");
    for (int n = 0; n < plot::kChannels; ++n) {
        // Names of channels that are on are numbered W1.1 to W1.4, and the file name is trimmed.
        if (model.Channels[n].isOn()) {
            names += QStringLiteral("W1.%1=").arg(n + 1) + model.Channels[n].ChannelName + u' ';
        }
    }
    stapanImWveNm = names;
    stapanImFleNm = QStringLiteral("文件名: ") + trimText(fileName);
}

void WaveStatusTexts::showCompareWave(const WaveModel& model, const QString& fileName) {
    QString names = QStringLiteral("比较波形名称: ");
    for (int n = 0; n < plot::kChannels; ++n) {
        // Compare channels are listed by their On field and the Name their file gave them.
        if (model.Compare[n].On) {
            names += QStringLiteral("W1.%1=").arg(n + 1) + model.Compare[n].Name + u' ';
        }
    }
    stapancWveNm = names;
    stapancWveFleNm = QStringLiteral("比较波形文件名: ") + trimText(fileName);
}

}  // namespace tevra
