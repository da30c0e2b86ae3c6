// Formatting from the toolbar, the Font dialog and the colour panel, the window's colour
// settings, and SyncToolbar, which shows the selection's attributes on the toolbar.

#include "app/window/colorbutton.h"
#include "app/window/panels.h"
#include "app/window/umain.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QScrollArea>
#include <QToolButton>
#include <vector>

namespace {

// Presses one of the alignment buttons (group 5) and releases the other two.
void PressAlignment(QToolButton* pressed, std::initializer_list<QToolButton*> group) {
    for (QToolButton* button : group)
        button->setChecked(button == pressed);
}

} // namespace

void Tzmainform::SyncToolbar() {
    // 1. Style buttons.
    const int style = RichEdit1->Style();
    boldbtn->SetDown((style & fsBold) != 0);
    italicsbtn->SetDown((style & fsItalic) != 0);
    underlinebtn->SetDown((style & fsUnderline) != 0);

    // 2. Font name: an exact match in the list becomes the selected item; no match keeps it.
    const QString fontName = RichEdit1->FontName();
    if (fontlistcb->currentText() != fontName) {
        const int index = fontlistcb->findText(fontName, Qt::MatchExactly | Qt::MatchCaseSensitive);
        if (index >= 0) fontlistcb->setCurrentIndex(index);
    }

    // 3. Font size: a size that is not in the list leaves the list as it was.
    const int size = RichEdit1->Size();
    if (fontsizecb->currentText().toInt() != size) {
        for (int i = 0; i < fontsizecb->count(); ++i) {
            if (fontsizecb->itemText(i).toInt() == size) fontsizecb->setCurrentIndex(i);
        }
    }

    // 4. Alignment; justified leaves the buttons as they are.
    const auto alignGroup = {LeftAlign, CenterAlign, RightAlign};
    switch (RichEdit1->Alignment()) {
    case paLeftJustify:
        PressAlignment(LeftAlign, alignGroup);
        break;
    case paRightJustify:
        PressAlignment(RightAlign, alignGroup);
        break;
    case paCenter:
        PressAlignment(CenterAlign, alignGroup);
        break;
    default:
        break;
    }

    // 5. Bullets: any kind of numbering.
    BulletsButton->setChecked(RichEdit1->Numbering() != nsNone);

    // 6. The sample shows the selection's font on the document's background.
    QFont sampleFont(fontName);
    if (size > 0) sampleFont.setPointSize(size);
    sampleFont.setBold((style & fsBold) != 0);
    sampleFont.setItalic((style & fsItalic) != 0);
    sampleFont.setUnderline((style & fsUnderline) != 0);
    sampleFont.setStrikeOut((style & fsStrikeOut) != 0);
    // Text in the automatic colour shows in the document's default text colour.
    TColor color = RichEdit1->Color();
    if (color == clWindowText || color == clDefault) color = RichEdit1->DefaultFontColor();
    QPalette samplePalette = sampletext->palette();
    samplePalette.setColor(QPalette::WindowText, ColorToQColor(color));
    samplePalette.setColor(QPalette::Window, ColorToQColor(RichEdit1->BackgroundColor()));
    if (sampletext->font() != sampleFont) sampletext->setFont(sampleFont);
    if (sampletext->palette() != samplePalette) sampletext->setPalette(samplePalette);
}

void Tzmainform::RxRichEdit1KeyDown() {
    SyncToolbar();
}

void Tzmainform::RxRichEdit1MouseDown() {
    SyncToolbar();
}

void Tzmainform::ToggleStyleFlag(TdxfColorButton*, int flag) {
    // The selection decides, not the button: a selection that has the flag all through loses it,
    // any other gains it over the whole selection. The button then shows the new state through
    // SyncToolbar; it does not flip itself, so a synchronisation in between cannot undo a click.
    ToggleSelectionStyle(flag);
}

void Tzmainform::boldbtnClick() {
    ToggleStyleFlag(boldbtn, fsBold);
}

void Tzmainform::underlinebtnClick() {
    ToggleStyleFlag(underlinebtn, fsUnderline);
}

void Tzmainform::italicsbtnClick() {
    ToggleStyleFlag(italicsbtn, fsItalic);
}

void Tzmainform::ToggleSelectionStyle(int flag) {
    RichEdit1->SetStyle(RichEdit1->Style() ^ flag);
    SyncToolbar();
}

void Tzmainform::Bold1Click() {
    ToggleSelectionStyle(fsBold);
}

void Tzmainform::Italic1Click() {
    ToggleSelectionStyle(fsItalic);
}

void Tzmainform::Underline1Click() {
    ToggleSelectionStyle(fsUnderline);
}

void Tzmainform::fontlistcbChange() {
    RichEdit1->SetFontName(fontlistcb->currentText());
    SyncToolbar();
    RichEdit1->setFocus();
}

void Tzmainform::fontsizecbChange() {
    RichEdit1->SetSize(fontsizecb->currentText().toInt());
    SyncToolbar();
    RichEdit1->setFocus();
}

void Tzmainform::LeftAlignClick(QToolButton* sender) {
    // The button has already changed its own pressed state; pressing one releases the others.
    if (sender->isChecked()) {
        for (QToolButton* other : {LeftAlign, CenterAlign, RightAlign})
            if (other != sender) other->setChecked(false);
    }
    RichEdit1->SetAlignment(sender->property("Tag").toInt());
}

void Tzmainform::BulletsButtonClick() {
    RichEdit1->SetNumbering(BulletsButton->isChecked() ? nsBullet : nsNone);
}

void Tzmainform::AlignFromMenu(int alignment) {
    RichEdit1->SetAlignment(alignment);
    // The toolbar shows it as a click on its button would; justified presses none of them.
    LeftAlign->setChecked(alignment == paLeftJustify);
    RightAlign->setChecked(alignment == paRightJustify);
    CenterAlign->setChecked(alignment == paCenter);
}

void Tzmainform::FocusNextPane(bool back) {
    // The panes shown, in order: the text, the toolbar (its font list first), the colour panel.
    std::vector<QWidget*> panes{RichEdit1};
    if (Panel2->isVisible()) panes.push_back(fontlistcb);
    if (ScrollBox1->isVisible()) panes.push_back(Swatches[0]);
    QWidget* focused = QApplication::focusWidget();
    std::size_t current = 0;
    if (focused && focused != RichEdit1) {
        if (Panel2->isAncestorOf(focused))
            current = 1;
        else if (ScrollBox1->isAncestorOf(focused))
            current = panes.size() - 1;
    }
    const std::size_t n = panes.size();
    const std::size_t next = back ? (current + n - 1) % n : (current + 1) % n;
    panes[next]->setFocus(Qt::ShortcutFocusReason);
}

void Tzmainform::Bullets1Click() {
    const bool on = RichEdit1->Numbering() == nsNone;
    RichEdit1->SetNumbering(on ? nsBullet : nsNone);
    BulletsButton->setChecked(on);
}

namespace {

int StyleOf(const QFont& font) {
    int style = 0;
    if (font.bold()) style |= fsBold;
    if (font.italic()) style |= fsItalic;
    if (font.underline()) style |= fsUnderline;
    if (font.strikeOut()) style |= fsStrikeOut;
    return style;
}

int PointsOf(const QFont& font) {
    int points = qRound(font.pointSizeF());
    if (points <= 0 && font.pixelSize() > 0) points = qRound(font.pixelSize() * 72.0 / 96.0);
    return points;
}

} // namespace

void Tzmainform::Font1Click() {
    // The dialog opens at the selection's font, size, style and colour.
    TFontChoice current = fontd;
    QFont shown(RichEdit1->FontName());
    if (RichEdit1->Size() > 0) shown.setPointSize(RichEdit1->Size());
    const int selectionStyle = RichEdit1->Style();
    shown.setBold((selectionStyle & fsBold) != 0);
    shown.setItalic((selectionStyle & fsItalic) != 0);
    shown.setUnderline((selectionStyle & fsUnderline) != 0);
    shown.setStrikeOut((selectionStyle & fsStrikeOut) != 0);
    current.Font = shown;
    TColor color = RichEdit1->Color();
    if (color == clWindowText || color == clDefault) color = RichEdit1->DefaultFontColor();
    current.Color = ColorToQColor(color);
    const std::optional<TFontChoice> chosen = Dialogs().ChooseFont(this, current);
    if (!chosen) return;
    fontd = *chosen;
    // Only what the user changed is written: OK on the dialog as it opened leaves the text as
    // it was (a selection of mixed sizes keeps them, automatic colour stays automatic).
    const QFont& font = chosen->Font;
    if (StyleOf(font) != selectionStyle) RichEdit1->SetStyle(StyleOf(font));
    if (font.family() != shown.family()) RichEdit1->SetFontName(font.family());
    const int points = PointsOf(font);
    if (points > 0 && points != PointsOf(shown)) RichEdit1->SetSize(points);
    if (chosen->Color != current.Color) RichEdit1->SetColor(QColorToColor(chosen->Color));
    SyncToolbar();
}

void Tzmainform::Panel4Click(TSwatchPanel* sender) {
    RichEdit1->SetColor(sender->Color());
    SyncToolbar();
}

void Tzmainform::Panel19Click(TSwatchPanel* sender) {
    RichEdit1->SetBackgroundColor(sender->Color());
    SyncToolbar();
}

void Tzmainform::ApplyToolbarColor(TColor color) {
    Panel2->SetColor(color);
    for (TdxfColorButton* button :
         {newfile, openbtn, speedbutton2, boldbtn, underlinebtn, italicsbtn, setupbtn, printbtn})
        button->SetColor(ColorToQColor(color));
}

void Tzmainform::ToolbarsColor1Click() {
    const std::optional<QColor> chosen =
        Dialogs().ChooseColor(this, ColorToQColor(Panel2->Color()));
    if (!chosen) return;
    const TColor color = QColorToColor(*chosen);
    ScrollBox1Panel->SetColor(color);
    ApplyToolbarColor(color);
}

void Tzmainform::DefaultTextColor1Click() {
    const std::optional<QColor> chosen =
        Dialogs().ChooseColor(this, ColorToQColor(RichEdit1->DefaultFontColor()));
    if (!chosen) return;
    const TColor color = QColorToColor(*chosen);
    RichEdit1->SetDefaultFontColor(color);
    QPalette samplePalette = sampletext->palette();
    samplePalette.setColor(QPalette::WindowText, *chosen);
    sampletext->setPalette(samplePalette);
    textcolor->setText(QString::number(color));
}

void Tzmainform::Documentbackgroundcolor1Click() {
    const std::optional<QColor> chosen =
        Dialogs().ChooseColor(this, ColorToQColor(RichEdit1->BackgroundColor()));
    if (!chosen) return;
    RichEdit1->SetBackgroundColor(QColorToColor(*chosen));
    QPalette samplePalette = sampletext->palette();
    samplePalette.setColor(QPalette::Window, *chosen);
    sampletext->setPalette(samplePalette);
}
