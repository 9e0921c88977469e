/*
 * Paints the oscilloscope plot into a fixed-size RGB32 image in two passes. The board, grid and
 * ticks are drawn once into a background image and reused. Each render copies those pixels and
 * paints the zero, trigger, measurement and mouse-axis lines with a QPainter. It then ends the
 * painter and writes the trace pixels straight into the image memory. Traces are joined column by
 * column with vertical spans, so every trace pixel passes through drawSpan's clipping.
 */
#include "scope/WaveRenderer.h"

#include <QPainter>
#include <QPen>

#include <algorithm>

#include "scope/WaveColors.h"
#include "scope/WaveModel.h"
#include "scope/display/ValueToPixel.h"
#include "scope/display/WaveTraces.h"

namespace tevra {

namespace {

void horizontal(QPainter& p, int y) {
    p.drawLine(0, y, plot::kWidth, y);
}

void vertical(QPainter& p, int x) {
    p.drawLine(x, 0, x, plot::kHeight);
}

}  // namespace

// Writes one 32-bit pixel per row into column x. The run is put in order first and clipped to rows
// 0..kHeight. It is dropped when x lies outside the image or nothing is left after clipping.
void WaveRenderer::drawSpan(int x, int y0, int y1, uint32_t rgb) {
    if (y0 > y1) {
        std::swap(y0, y1);
    }
    y0 = std::max(y0, 0);
    y1 = std::min(y1, plot::kHeight);
    if (x < 0 || x >= kImageWidth || y0 > y1) {
        return;
    }
    uchar* bits = image_.bits();
    const qsizetype stride = image_.bytesPerLine();
    for (int y = y0; y <= y1; ++y) {
        reinterpret_cast<uint32_t*>(bits + y * stride)[x] = rgb;
    }
}

void WaveRenderer::drawTrace(const std::array<int, plot::kColumns>& ys, const QColor& color,
                             int columns) {
    if (columns <= 0) {
        return;
    }
    const uint32_t rgb = color.rgb();
    int previous = ys[0];
    drawSpan(0, previous, previous, rgb);
    for (int c = 1; c < columns; ++c) {
        const int y = ys[c];
        const int rise = y - previous;
        if (rise >= -1 && rise <= 1) {
            drawSpan(c, y, y, rgb);
        } else {
            // The jump is split between the two columns. From 10 to 17 the rise is 7 and half is
            // 3, so column c-1 gets rows 10..13 and column c gets rows 14..17. From 17 to 10, half
            // is -3 because division truncates toward zero, so c-1 gets 14..17 and c gets 10..13.
            const int half = rise / 2;
            const int step = rise > 0 ? 1 : -1;
            drawSpan(c - 1, previous, previous + half, rgb);
            drawSpan(c, previous + half + step, y, rgb);
        }
        previous = y;
    }
}

void WaveRenderer::drawOverlay(const OverlayTrace& trace) {
    const uint32_t rgb = trace.color.rgb();
    // gapFirst and gapLast both default to -1, so with no gap set only column -1, which the loop
    // never visits, falls in the gap.
    auto gap = [&](int c) { return c >= trace.gapFirst && c <= trace.gapLast; };
    int previous = trace.ys[0];
    if (!gap(0)) {
        drawSpan(0, previous, previous, rgb);
    }
    for (int c = 1; c < plot::kColumns; ++c) {
        const int y = trace.ys[c];
        if (!gap(c)) {
            const int rise = y - previous;
            if (rise >= -1 && rise <= 1) {
                drawSpan(c, y, y, rgb);
            } else {
                const int half = rise / 2;
                drawSpan(c - 1, previous, previous + half, rgb);
                drawSpan(c, previous + half + (rise > 0 ? 1 : -1), y, rgb);
            }
        }
        // previous advances even inside the gap, so the first column after it joins from the gap's
        // last y, and half of that jump lands in column gapLast.
        previous = y;
    }
}

WaveRenderer::WaveRenderer()
    : image_(kImageWidth, kImageHeight, QImage::Format_RGB32),
      background_(kImageWidth, kImageHeight, QImage::Format_RGB32) {}

void WaveRenderer::drawBackground(int32_t boardColor) {
    background_.fill(toQColor(boardColor));
    QPainter p(&background_);
    p.setPen(QPen(wave_colors::grid(), 1));
    for (int k = 1; k <= plot::kVerticalDivisions; ++k) {
        horizontal(p, k * plot::kDivisionHeight);
    }
    for (int k = 1; k <= plot::kHorizontalDivisions; ++k) {
        vertical(p, k * plot::kDivisionWidth);
    }
    // The frame's top and left edges, so the plot reads as closed on every side.
    horizontal(p, 0);
    vertical(p, 0);
    for (const plot::Segment& s : plot::minorTicks()) {
        p.drawLine(s.x1, s.y1, s.x2, s.y2);
    }
    backgroundColor_ = boardColor;
}

const QImage& WaveRenderer::render(const WaveModel& model, const WaveTraces& traces,
                                   const PlotInteraction& lines, const PlotContext& context,
                                   int receivedColumns, const std::vector<OverlayTrace>& overlays) {
    // The background is redrawn only when the board colour differs from the one it was last drawn
    // with; backgroundColor_ starts at -1.
    if (backgroundColor_ != model.BoardColor) {
        drawBackground(model.BoardColor);
    }
    // Same size and format: a plain copy of the pixels, no reallocation.
    std::copy_n(background_.constBits(), background_.sizeInBytes(), image_.bits());

    QPainter p(&image_);
    p.setRenderHint(QPainter::Antialiasing, false);

    // Zero lines.
    for (int n = 0; n < plot::kChannels; ++n) {
        if (lines.receivedShown(n)) {
            p.setPen(QPen(toQColor(model.Channels[n].Color), 1));
            horizontal(p, lines.receivedLevel(n));
        }
        if (lines.compareShown(n, context)) {
            p.setPen(QPen(toQColor(model.Compare[n].Color), 1));
            horizontal(p, lines.compareLevel(n));
        }
        if (lines.integralShown(n)) {
            p.setPen(QPen(wave_colors::integral(), 1));
            horizontal(p, model.Integral[n].ZeroLine);
        }
        if (lines.derivativeShown(n)) {
            p.setPen(QPen(wave_colors::derivative(), 1));
            horizontal(p, model.Derivative[n].ZeroLine);
        }
    }
    if (lines.triggerShown()) {
        p.setPen(QPen(wave_colors::trigger(), 1));
        horizontal(p, model.Trigger.TriggerLevel);
    }
    if (model.MeasureLinesOn) {
        p.setPen(QPen(wave_colors::measure(), 1, Qt::DotLine));
        vertical(p, model.mx1);
        vertical(p, model.mx2);
        horizontal(p, model.my1);
        horizontal(p, model.my2);
    }
    p.setPen(QPen(wave_colors::mouseAxis(), 1));
    vertical(p, model.MouseAxistX);

    // The painter is ended before the direct pixel writes below, so all of its line drawing is
    // already in the image.
    p.end();

    // Traces on top, columns 0..799. A trace joins neighbouring columns with the one-pixel
    // line a line drawer would give them (the vertical run split between the two
    // columns), written straight into the image: noisy signals make long runs, and the
    // frame must stay well inside the fastest refresh period.
    const int received = std::clamp(receivedColumns, 0, plot::kWidth);
    for (int n = 0; n < plot::kChannels; ++n) {
        // Compare traces go first so that the received traces are drawn over them, and the
        // overlays over both.
        if (lines.compareShown(n, context)) {
            drawTrace(traces.compare(n), toQColor(model.Compare[n].Color), plot::kWidth);
        }
    }
    for (int n = 0; n < plot::kChannels; ++n) {
        const WaveChannel& ch = model.Channels[n];
        if (ch.showsTrace()) {
            drawTrace(traces.received(n), toQColor(ch.Color), received);
        }
    }
    for (const OverlayTrace& t : overlays) {
        drawOverlay(t);
    }
    return image_;
}

}  // namespace tevra
