// The two Tools commands that run the window's spell checker over RichEdit1.

#include "app/spellmarks/spellmarker.h"
#include "app/window/speller.h"
#include "app/window/umain.h"

void Tzmainform::CreateSpeller() {
    speller = CreateWindowSpeller();
}

void Tzmainform::SpellCheck1Click() {
    SpellCheckControl(*speller, RichEdit1->AsMemo());
    if (SpellMarks) SpellMarks->Remark(); // the run's Ignore All, Add and Options count now
}

void Tzmainform::SpellCheckWord1Click() {
    SpellCheckSelection(*speller, RichEdit1->AsMemo());
    if (SpellMarks) SpellMarks->Remark();
}
