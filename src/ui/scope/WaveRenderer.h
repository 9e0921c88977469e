#pragma once

#include <QColor>
#include <QImage>

#include <array>
#include <cstdint>
#include <vector>

#include "scope/display/PlotGeometry.h"
#include "scope/display/PlotInteraction.h"

namespace tevra {

class WaveModel;
class WaveTraces;

// A trace drawn over the received ones without a zero level of its own to mirror about:
// the integral and derivative traces. Columns gapFirst..gapLast are left out.
struct OverlayTrace {
    std::array<int, plot::kColumns> ys{};
    QColor color;
    int gapFirst = -1;
    int gapLast = -1;
};

// Draws the plot into an image of 801 × 521 pixels (x 0..800, y 0..520, so the last grid
// lines close the frame): the board with its grid and ticks, the zero lines, the trigger
// line, the measurement lines, the mouse axis and the traces on top. The board and grid
// are kept between frames and drawn again only when the board colour changes.
class WaveRenderer {
  public:
    static constexpr int kImageWidth = plot::kWidth + 1;
    static constexpr int kImageHeight = plot::kHeight + 1;

    WaveRenderer();

    // receivedColumns: how many columns of the received traces hold samples of this
    // capture (0..800); the compare traces are always drawn whole.
    const QImage& render(const WaveModel& model, const WaveTraces& traces,
                         const PlotInteraction& lines, const PlotContext& context,
                         int receivedColumns = plot::kWidth,
                         const std::vector<OverlayTrace>& overlays = {});
    const QImage& image() const { return image_; }

  private:
    void drawBackground(int32_t boardColor);
    // One trace of `columns` columns, and a vertical run of pixels of one column (clipped).
    // ys are the y pixels as drawn (inversion already applied).
    void drawTrace(const std::array<int, plot::kColumns>& ys, const QColor& color, int columns);
    void drawSpan(int x, int y0, int y1, uint32_t rgb);
    void drawOverlay(const OverlayTrace& trace);

    QImage image_;
    QImage background_;
    int64_t backgroundColor_ = -1;
};

}  // namespace tevra
