#pragma once
// The spell dialog as the spell checker sees it: a modeless, stay-on-top form that owns a
// TDialogControl (the bridge the engine talks through, found among OwnedComponents()). The
// engine never touches a widget: the Qt layer implements this interface and registers a factory
// for it as the default dialog; tests supply a scripted form.

#include "platform/components.h"

#include <functional>
#include <memory>
#include <string>

class TSpellChecker;

class TSpellDialogForm : public TComponent {
public:
    // Bounds on the screen in pixels (frame included where the platform has one).
    virtual int Left() const = 0;
    virtual int Top() const = 0;
    virtual int Width() const = 0;
    virtual int Height() const = 0;
    // Moves the form; its size stays.
    virtual void SetPosition(int left, int top) = 0;

    // Shows the form modeless (it stays usable while the application runs) / hides it.
    virtual void Show() = 0;
    virtual void Hide() = 0;
    virtual bool Visible() const = 0;
    virtual void SetStayOnTop(bool onTop) = 0;

    virtual std::string Caption() const = 0;
    virtual void SetCaption(const std::string& caption) = 0;
    virtual void SetFontSize(int points) = 0;

    // Help: the title-bar help button, and the help contexts of every windowed control
    // (ClearHelpContexts sets them all to 0 when help is switched off).
    virtual void SetHelpIcon(bool shown) = 0;
    virtual void ClearHelpContexts() = 0;

    // The hour-glass cursor over the form while dictionaries are searched, or the default one.
    virtual void SetHourGlass(bool on) = 0;

    // The engine gives up the form: it frees itself once the events being handled now (the
    // button click that ended the run, say) have returned to the message loop.
    virtual void Release() = 0;

    // Set by the engine when it takes the form over, replacing whatever was there.
    // OnCloseQuery: the user asks to close the form (title-bar close box, Escape); return true to
    // let it close. OnActivate / OnDeactivate: the form gained / lost the activation to another
    // window of the application.
    std::function<bool(TSpellDialogForm* sender)> OnCloseQuery;
    std::function<void(TSpellDialogForm* sender)> OnActivate;
    std::function<void(TSpellDialogForm* sender)> OnDeactivate;
};

// Makes the engine's own spell dialog. The Qt layer registers the real one when it starts; a
// spell checker without a factory and without an OnCreateDialog handler cannot show a dialog
// (the run then ends as when no bridge is found).
using TSpellDialogFactory = std::function<std::unique_ptr<TSpellDialogForm>(TSpellChecker* owner)>;

void RegisterSpellDialogFactory(TSpellDialogFactory factory);
const TSpellDialogFactory& SpellDialogFactory();
