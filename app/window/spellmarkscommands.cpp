// Tools > Check Spelling As You Type: the marks over RichEdit1, their setting in wren26.ini (a
// section of Wren's own, after the window's) and the marked word's right-click menu.

#include "app/spellmarks/spellmarker.h"
#include "app/spellmarks/spellmenu.h"
#include "app/window/formstorage.h"
#include "app/window/umain.h"
#include "platform/inifile.h"

#include <QContextMenuEvent>

namespace {
constexpr const char* MarksSection = "Wren";
constexpr const char* MarksKey = "CheckSpellingAsYouType";
} // namespace

void Tzmainform::CreateSpellMarks() {
    // Both objects must exist by now, so the constructor runs this after CreateComponents and
    // CreateSpeller.
    SpellMarks = new TSpellMarker(*RichEdit1, *speller);
    RichEdit1->OnContextMenu = [this](TRxRichEdit* edit, QContextMenuEvent* event) {
        if (!SpellMarks || !SpellMarks->Enabled()) return false;
        // A mouse click means the word under the pointer, mapped from the screen into the viewport
        // because cursorForPosition expects viewport coordinates. A menu opened in another way,
        // such as by the menu key, means the word at the caret.
        const int position =
            event->reason() == QContextMenuEvent::Mouse
                ? edit->cursorForPosition(edit->viewport()->mapFromGlobal(event->globalPos()))
                      .position()
                : edit->textCursor().position();
        // Stays false if ShowSpellMenu throws, because Guard shows the error and then returns
        // normally.
        bool shown = false;
        Guard([&] { shown = ShowSpellMenu(*edit, *SpellMarks, *speller, position,
                                          event->globalPos()); });
        return shown;
    };
}

void Tzmainform::CheckSpellingAsYouType1Click() {
    SpellMarks->SetEnabled(CheckSpellingAsYouType1->isChecked());
}

void Tzmainform::RestoreSpellMarksSetting() {
    const TIniFile ini(FormStorage1->IniFileName());
    const bool on = ini.ReadBool(MarksSection, MarksKey, true);
    CheckSpellingAsYouType1->setChecked(on);
    // Set here directly, because setChecked emits toggled but not triggered, the signal of a
    // user's choice.
    SpellMarks->SetEnabled(on);
}

void Tzmainform::SaveSpellMarksSetting(TIniFile& ini) {
    ini.WriteBool(MarksSection, MarksKey, CheckSpellingAsYouType1->isChecked());
}
