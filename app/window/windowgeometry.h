#pragma once
// Fitting a stored window rectangle to the screens there are now. The settings file is outside
// input: its numbers may be any 32-bit values, from another set of monitors, or made up. The
// window comes back whole on one screen, no larger than it, in arithmetic that cannot overflow.

#include "platform/geometry.h"

#include <optional>
#include <vector>

// Windows smaller than this (or than the screen) are made this size.
constexpr int MinRestoredWindowSize = 200;

// The rectangle (left < right) moved and shrunk onto the screen it overlaps most, or onto the
// first screen when it overlaps none. Screens of no area are passed over; nullopt when no screen
// is left.
std::optional<TRect> FitToScreens(const TRect& stored, const std::vector<TRect>& screens);
