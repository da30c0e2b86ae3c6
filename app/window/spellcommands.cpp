// The Tools commands of the window's spell checker: the check runs over RichEdit1, its options and
// the language it checks in.

#include "app/spellmarks/spellmarker.h"
#include "app/window/speller.h"
#include "app/window/umain.h"
#include "platform/qt/ansiconv.h"

#include <QAction>
#include <QMenu>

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

void Tzmainform::SpellingOptions1Click() {
    ShowSpellOptions(*speller); // the marks follow through their listener
}

void Tzmainform::FillLanguageMenu() {
    Language1->clear();
    const bool running = SpellerRunning(*speller);
    const std::vector<TSpellLanguage> languages = SpellLanguages(*speller);
    for (const TSpellLanguage& language : languages) {
        QString title = AnsiToQString(language.Title);
        title.replace(QLatin1Char('&'), QStringLiteral("&&"));
        QAction* item = Language1->addAction(title);
        item->setCheckable(true);
        item->setChecked(language.InUse);
        item->setEnabled(!running);
        const int index = language.Index;
        connect(item, &QAction::triggered, this, [this, index] { ChooseLanguage(index); });
    }
    if (languages.empty()) Language1->addAction(tr("No dictionaries"))->setEnabled(false);
}

void Tzmainform::ChooseLanguage(int mainIndex) {
    Guard([&] { UseSpellLanguage(*speller, mainIndex); });
}
