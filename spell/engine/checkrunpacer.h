#pragma once
// TYieldPacer: decides which of the check loop's drawn yields go to the host. Each yield that
// goes makes the held replacements (ShowTextToHost), and that costs time in proportion to the
// text after them (a string's tail moved, a document's later paragraphs placed again): letting
// every drawn yield through makes a run of replacements quadratic in the text. A yield goes only
// once a frame's time has passed since the last one, and at least twice as long as the last
// showing took, so showing the text stays under about a third of the run whatever its size,
// while the screen and Cancel still react within a frame or so.

#include <algorithm>
#include <chrono>
#include <functional>

class TYieldPacer {
public:
    using TClock = std::chrono::steady_clock;
    // Where the time comes from: the steady clock unless a test sets its own.
    using TNow = std::function<TClock::time_point()>;
    static constexpr TClock::duration FrameInterval = std::chrono::milliseconds(16);

    explicit TYieldPacer(const TNow& now) : FNow(now) {}

    // A new loop: its first drawn yield goes at once.
    void Restart() { FYielded = false; }
    // Whether a drawn yield goes to the host now; when it does, the showing is timed from here.
    bool Due() {
        FShowStart = Now();
        if (!FYielded) return true;
        const TClock::duration wait = std::max(FrameInterval, 2 * FLastShowCost);
        return FShowStart - FLastYield >= wait;
    }
    // The text is whole again (after Due said yes).
    void Shown() { FLastShowCost = Now() - FShowStart; }
    // The host's messages are through: the time to the next yield counts from here, so the
    // time the host takes is not taken for the loop's own.
    void Yielded() {
        FLastYield = Now();
        FYielded = true;
    }

private:
    TClock::time_point Now() const { return FNow ? FNow() : TClock::now(); }

    const TNow& FNow;
    bool FYielded = false;
    TClock::time_point FShowStart{};
    TClock::time_point FLastYield{};
    TClock::duration FLastShowCost{};
};
