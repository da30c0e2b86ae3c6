/*
 * Chooses a screen for a stored window rectangle in one pass over the list, then limits the size
 * to that screen and, last, the position. The position limits depend on the limited size, so that
 * order must stay.
 */
#include "app/window/windowgeometry.h"

#include <algorithm>
#include <cstdint>

std::optional<TRect> FitToScreens(const TRect& stored, const std::vector<TRect>& screens) {
    // Every difference and product in 64 bits: the stored numbers may be INT_MIN and INT_MAX.
    using I = std::int64_t;
    const I left = stored.Left, top = stored.Top, right = stored.Right, bottom = stored.Bottom;
    const TRect* best = nullptr;
    I bestArea = -1;
    for (const TRect& s : screens) {
        const I sw = I{s.Right} - s.Left, sh = I{s.Bottom} - s.Top;
        if (sw <= 0 || sh <= 0) continue;
        if (!best) best = &s; // the first usable screen, when none overlaps
        const I w = std::min(right, I{s.Right}) - std::max(left, I{s.Left});
        const I h = std::min(bottom, I{s.Bottom}) - std::max(top, I{s.Top});
        const I area = w > 0 && h > 0 ? w * h : 0; // each at most a screen's side
        // The strict comparison keeps the earlier screen on a tie, and a screen without overlap
        // cannot replace the first usable one.
        if (area > bestArea && area > 0) {
            best = &s;
            bestArea = area;
        }
    }
    if (!best) return std::nullopt;
    const TRect& s = *best;
    const I sw = I{s.Right} - s.Left, sh = I{s.Bottom} - s.Top;
    // The lower bound is cut to the screen's width because std::clamp needs low <= high: a stored
    // width of 50 becomes 200 on a 1920 wide screen, but 150 on one 150 wide.
    const I width = std::clamp(right - left, std::min<I>(MinRestoredWindowSize, sw), sw);
    const I height = std::clamp(bottom - top, std::min<I>(MinRestoredWindowSize, sh), sh);
    const I x = std::clamp(left, I{s.Left}, I{s.Right} - width);
    const I y = std::clamp(top, I{s.Top}, I{s.Bottom} - height);
    return TRect{static_cast<int>(x), static_cast<int>(y), static_cast<int>(x + width),
                 static_cast<int>(y + height)};
}
