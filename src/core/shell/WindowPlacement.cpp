/*
 * Rectangle arithmetic for placing windows: centring on an anchor, moving a window onto the screen
 * it overlaps most or lies nearest, fitting a client size to a free area, and reading a saved
 * position.
 */
#include "shell/WindowPlacement.h"

#include <algorithm>
#include <limits>

#include "ini/IniFile.h"

namespace tevra {
namespace {

int64_t overlapArea(const QRect& a, const QRect& b) {
    const QRect i = a.intersected(b);
    // The area is computed in 64 bits so that a large rectangle cannot overflow int.
    return i.isEmpty() ? 0 : static_cast<int64_t>(i.width()) * i.height();
}

// Squared distance between two rectangles (0 when they touch or overlap).
int64_t gapSquared(const QRect& a, const QRect& b) {
    // Example: a spans x 0..99 and b starts at 150, so dx is 150 - 99 = 51; overlapping spans give
    // negative terms and therefore 0.
    const int64_t dx = std::max<int64_t>({0, static_cast<int64_t>(b.left()) - a.right(),
                                          static_cast<int64_t>(a.left()) - b.right()});
    const int64_t dy = std::max<int64_t>({0, static_cast<int64_t>(b.top()) - a.bottom(),
                                          static_cast<int64_t>(a.top()) - b.bottom()});
    return dx * dx + dy * dy;
}

// The start of a span of `length` inside [low, low + room), as near `start` as it fits.
int clampSpan(int start, int length, int low, int room) {
    // A span at least as long as the room starts at low, which keeps the window's top-left corner
    // on the screen.
    if (length >= room) {
        return low;
    }
    // Example: start 1500 and length 800 in [0, 1920) give 1120, so the right edge meets the
    // screen's right edge.
    return std::clamp(start, low, low + room - length);
}

}  // namespace

QRect CentredOn(const QRect& window, const QRect& anchor) {
    QRect r = window;
    r.moveCenter(anchor.center());
    return r;
}

QRect OntoNearestScreen(const QRect& window, const QList<QRect>& screens) {
    const QRect* best = nullptr;
    int64_t bestOverlap = 0;
    for (const QRect& s : screens) {
        const int64_t overlap = overlapArea(window, s);
        // The test is strictly greater, so among equal overlaps the first screen wins, and a
        // screen with no overlap is never chosen here.
        if (overlap > bestOverlap) {
            bestOverlap = overlap;
            best = &s;
        }
    }
    if (best == nullptr) {
        int64_t bestGap = std::numeric_limits<int64_t>::max();
        for (const QRect& s : screens) {
            const int64_t gap = gapSquared(window, s);
            if (!s.isEmpty() && gap < bestGap) {
                bestGap = gap;
                best = &s;
            }
        }
    }
    if (best == nullptr) {
        return window;
    }
    QRect r = window;
    r.moveTo(clampSpan(window.left(), window.width(), best->left(), best->width()),
             clampSpan(window.top(), window.height(), best->top(), best->height()));
    return r;
}

QSize FittedWindowSize(const QSize& wanted, const QSize& minimum, const QRect& area,
                       const QMargins& frame) {
    if (area.isEmpty()) {
        return wanted;
    }
    const int roomW = area.width() - frame.left() - frame.right();
    const int roomH = area.height() - frame.top() - frame.bottom();
    // Example: an area of 1366 x 768 with the typical frame leaves 1358 x 734, so 1080 x 768
    // becomes 1080 x 734 unless the minimum height is larger.
    return {std::max(std::min(wanted.width(), roomW), minimum.width()),
            std::max(std::min(wanted.height(), roomH), minimum.height())};
}

std::optional<QPoint> ReadWindowPosition(const IniFile& config, const QString& section) {
    const QString left = QStringLiteral("Left");
    const QString top = QStringLiteral("Top");
    // Both keys must exist; one alone counts as never placed.
    if (!config.hasKey(section, left) || !config.hasKey(section, top)) {
        return std::nullopt;
    }
    return QPoint(config.readInt(section, left, 0), config.readInt(section, top, 0));
}

}  // namespace tevra
