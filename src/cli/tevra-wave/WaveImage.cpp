#include "WaveImage.h"

#include <QBuffer>
#include <QImage>

#include "scope/WaveModel.h"
#include "scope/WaveRenderer.h"
#include "scope/display/PlotInteraction.h"
#include "scope/display/WaveTraces.h"

namespace tevra {

QByteArray WavePlotPng(const WaveModel& model) {
    // The interaction only answers which lines are shown; the model stays as it is.
    PlotInteraction lines(const_cast<WaveModel&>(model), [](int) {});
    WaveTraces traces(model);
    traces.compute(0, plot::kColumns - 1, WaveShiftMode::Both, model.WaveModeFlags[1]);
    WaveRenderer renderer;
    const QImage& image = renderer.render(model, traces, lines, PlotContext{});
    QByteArray bytes;
    QBuffer buffer(&bytes);
    if (!buffer.open(QIODevice::WriteOnly) || !image.save(&buffer, "PNG")) {
        return QByteArray();
    }
    return bytes;
}

}  // namespace tevra
