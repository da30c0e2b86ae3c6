#pragma once
// Components and controls as the spell checker sees them: a component owns others (walked by
// CheckRunComponentTree); a control is a component with a window on the screen.

#include "platform/geometry.h"

#include <functional>
#include <limits>
#include <string>
#include <vector>

class TComponent;

// An event that carries only its sender (the platform's notification).
using TNotifyEvent = std::function<void(TComponent* Sender)>;

class TComponent {
public:
    virtual ~TComponent() = default;

    // The components this one owns, in ownership order. Plain pointers: they are not owned here.
    virtual std::vector<TComponent*> OwnedComponents() const { return {}; }
    virtual std::string Name() const { return {}; }
};

class TControl : public TComponent {
public:
    // False while the control has no window (the window-message parser then sees no lines).
    virtual bool HandleAllocated() const { return true; }
    virtual TPoint ClientToScreen(TPoint client) const = 0;
    virtual int Width() const = 0;
    virtual int Height() const = 0;
    virtual int ClientHeight() const = 0;
    // Character height and external leading of the system font on the control's window.
    virtual int SystemFontHeight() const = 0;
    virtual int SystemFontExternalLeading() const { return 0; }
    // Size of the screen the control is on (unbounded when not known).
    virtual int ScreenWidth() const { return std::numeric_limits<int>::max(); }
    virtual int ScreenHeight() const { return std::numeric_limits<int>::max(); }
};
