/*
 * Writes wave records as CSV bytes. One writer takes a list of channels with raw sample pointers.
 * Two overloads fill that list: one from the model's channels that are on, and one from every
 * channel of a wave file. Each row's time is k × EachDotTime, and each value goes through
 * ConvertSample.
 */
#include "analysis/WaveExport.h"

#include <algorithm>

#include "scope/BitMode.h"
#include "scope/SampleType.h"
#include "scope/ValueFormat.h"
#include "scope/WaveFile.h"
#include "scope/WaveModel.h"
#include "text/TextUtil.h"

namespace tevra {

namespace {

// A CSV cell: quoted when it holds a separator, a quote or a line break.
QString csvCell(const QString& text) {
    if (!text.contains(u',') && !text.contains(u'"') && !text.contains(u'\n') &&
        !text.contains(u'\r')) {
        return text;
    }
    // Inner quotes are doubled inside the quoted cell. Example: a"b becomes "a""b".
    return u'"' + QString(text).replace(QStringLiteral("\""), QStringLiteral("\"\"")) + u'"';
}

}  // namespace

QByteArray WaveCsvBytes(const std::vector<WaveExportChannel>& channels, int length,
                        double eachDotTime) {
    QString header = QStringLiteral(u"时间(ms)");
    for (const WaveExportChannel& c : channels) {
        const QString name = trimText(c.name);
        const QString unit = trimText(c.unit);
        // A channel without a unit shows its trimmed name alone; otherwise the header is
        // "name(unit)".
        header += u',' + csvCell(unit.isEmpty() ? name : name + u'(' + unit + u')');
    }
    QByteArray out("\xEF\xBB\xBF");
    // The reserve is a capacity estimate of about 12 bytes per cell plus room for the header;
    // output longer than that still grows normally.
    out.reserve(qsizetype(length) * qsizetype(12 * (channels.size() + 1)) + 256);
    out += header.toUtf8();
    out += "\r\n";
    for (int k = 0; k < length; ++k) {
        out += formatDecimal(double(k) * eachDotTime, 0, 6).toLatin1();
        for (const WaveExportChannel& c : channels) {
            out += ',';
            out += formatDecimal(ConvertSample(c.sampleType, c.slots[k]), 0, 6).toLatin1();
        }
        out += "\r\n";
    }
    return out;
}

QByteArray WaveCsvBytes(const WaveModel& model) {
    std::vector<WaveExportChannel> channels;
    for (int n = 0; n < kWaveChannels; ++n) {
        const WaveChannel& ch = model.Channels[n];
        if (ch.isOn()) {
            channels.push_back(
                {ch.ChannelName, ch.ChannelUnit, ch.SampleType, rawSamples(model, n).data()});
        }
    }
    // The length is capped at kWaveSlots, so rows never read past the sample buffers.
    return WaveCsvBytes(channels, std::min(model.savedLength(), kWaveSlots), model.EachDotTime);
}

QByteArray WaveCsvBytes(const WaveFileData& file) {
    std::vector<WaveExportChannel> channels;
    for (int n = 0; n < kWaveChannels; ++n) {
        const WaveFileChannel& ch = file.Channels[n];
        channels.push_back({ch.Name, ch.Unit, ch.SampleType, file.Samples[n].data()});
    }
    return WaveCsvBytes(channels, file.length(), file.EachDotTime);
}

}  // namespace tevra
