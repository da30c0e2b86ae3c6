/*
 * Runs the layout and caption handling shared by the configuration dialog's pages, and builds the
 * page of spelling options. The base class keeps a panel as large as its sheet and calls the
 * virtual ArrangeControls when either is resized. The options page derives its groups, check boxes
 * and height from one table of rows. Ticking a box writes to the working configuration at once,
 * while the reset buttons only set flags that ApplyResets acts on later. ApplyLanguage replaces
 * the English captions set at construction, measures the new ones and then places the controls
 * again.
 */
#include "spell/widgets/configsheets.h"

#include "platform/qt/ansiconv.h"
#include "spell/dictionaries/configuration.h"
#include "spell/widgets/configdialog.h"

#include <QCheckBox>
#include <QEvent>
#include <QGroupBox>
#include <QPushButton>
#include <QTabWidget>

// ---- TConfigSheet ----------------------------------------------------------------------------

TConfigSheet::TConfigSheet(TConfigDialog* dialog, QTabWidget* pageControl)
    : QWidget(pageControl), FDialog(dialog), FPageControl(pageControl), FPanel(new QWidget(this)) {
    FPanel->setObjectName("Panel");
    FPanel->installEventFilter(this);
    hide(); // not a page until AttachToPage
}

void TConfigSheet::AttachToPage() {
    if (FPageControl->indexOf(this) >= 0) return;
    FPageControl->addTab(this, AnsiToQString(FCaption));
}

// The caption is kept even while the sheet is not a page, and AttachToPage then uses it as the tab
// text.
void TConfigSheet::SetCaption(const std::string& caption) {
    FCaption = caption;
    if (int page = FPageControl->indexOf(this); page >= 0)
        FPageControl->setTabText(page, AnsiToQString(caption));
}

// Returning the caption unchanged lets a caller measure and set a text in one expression. maxWidth
// is only raised, so its starting value acts as a minimum: from 109, captions of 90 and 130 pixels
// leave it at 109 and then at 130.
std::string TConfigSheet::MeasureCaption(const std::string& caption, int& maxWidth) const {
    int width = QFontMetrics(FDialog->font()).horizontalAdvance(AnsiToQString(caption));
    maxWidth = std::max(maxWidth, width);
    return caption;
}

void TConfigSheet::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    FPanel->setGeometry(rect());
    // The filter sees no resize when the panel already has this size, so the controls are placed
    // here too.
    ArrangeControls();
}

bool TConfigSheet::eventFilter(QObject* watched, QEvent* event) {
    if (watched == FPanel && event->type() == QEvent::Resize) ArrangeControls();
    return QWidget::eventFilter(watched, event);
}

QPushButton* TConfigSheet::MakeButton(QWidget* parent, const char* name, const char* caption) {
    auto* button = new QPushButton(QString::fromLatin1(caption), parent);
    button->setObjectName(name);
    button->setAutoDefault(false);
    return button;
}

// ---- TSpellOptionsSheet ----------------------------------------------------------------------

namespace {

// The options page's groups, in their order on the page.
enum TOptionGroup : int { ogIgnore, ogSuggestions, ogGeneral };

struct TOptionRow {
    TSpellOption Option;
    TOptionGroup Group;
    TLanguageText Caption;
    int Help;
};

// Rows of one group appear on the page in table order. An option without a row gets no check box,
// even when it is among the visible options.
const TOptionRow kOptionRows[] = {
    {soUpcase, ogIgnore, ltOptionUpcase, 808},
    {soNumbers, ogIgnore, ltOptionNumbers, 809},
    {soHTML, ogIgnore, ltOptionHTML, 821},
    {soInternet, ogIgnore, ltOptionInternet, 822},
    {soQuoted, ogIgnore, ltOptionQuoted, 823},
    {soAutoSuggest, ogSuggestions, ltOptionAutoSuggest, 810},
    {soPrimaryOnly, ogSuggestions, ltOptionPrimaryOnly, 811},
    {soRecheck, ogGeneral, ltOptionRecheck, 812},
    {soRepeated, ogGeneral, ltOptionRepeated, 812},
    {soDualCaps, ogGeneral, ltOptionDualCaps, 813},
    {soUser1, ogGeneral, ltOptionUser1, 831},
    {soUser2, ogGeneral, ltOptionUser2, 832},
    {soUser3, ogGeneral, ltOptionUser3, 833},
    {soUser4, ogGeneral, ltOptionUser4, 834},
};
// Both arrays are indexed by TOptionGroup and must keep its order.
const TLanguageText kGroupCaptions[3] = {ltIgnoreGroup, ltSuggestionsGroup, ltGeneralGroup};
const char* const kGroupNames[3] = {"IgnoreGroup", "SuggestionsGroup", "GeneralGroup"};

} // namespace

TSpellOptionsSheet::TSpellOptionsSheet(TConfigDialog* dialog, QTabWidget* pageControl,
                                       TConfiguration& working, TSpellOptions visibleOptions,
                                       TStringList& ignoreAll, TStringList& changeFrom,
                                       TStringList& changeTo)
    : TConfigSheet(dialog, pageControl), FWorking(working), FVisibleOptions(visibleOptions),
      FOriginalOptions(working.Options), FIgnoreAll(ignoreAll), FChangeFrom(changeFrom),
      FChangeTo(changeTo) {
    setObjectName("OptionsSheet");
    FCaption = EnglishUSTexts[ltOptionsPage];

    int counts[3] = {0, 0, 0};
    for (const TOptionRow& row : kOptionRows)
        if (visibleOptions.Contains(row.Option)) ++counts[row.Group];
    int top = 8;
    for (int g = 0; g < 3; ++g) {
        // A skipped group keeps a null Box, which ApplyLanguage and ArrangeControls test for.
        if (g > 0 && counts[g] == 0) continue; // the Ignore group always exists, for its buttons
        TGroup& group = FGroups[static_cast<std::size_t>(g)];
        group.Box = new QGroupBox(QString::fromLatin1(EnglishUSTexts[kGroupCaptions[g]]), FPanel);
        group.Box->setObjectName(kGroupNames[g]);
        // Each check box takes 16 pixels and the frame 24, so five boxes give 104. The Ignore
        // group needs at least 80 because its second reset button ends at 44 + 25 = 69.
        group.Height = 16 * counts[g] + 24;
        if (g == 0) group.Height = std::max(group.Height, 80);
        group.Top = top;
        top += group.Height + 8;
    }
    // With every row visible the groups are 104, 56 and 136 high, and top runs 8, 120, 184, 328.
    FNeededHeight = top; // the bottom of the last group plus 8

    for (const TOptionRow& row : kOptionRows) {
        if (!visibleOptions.Contains(row.Option)) continue;
        TGroup& group = FGroups[static_cast<std::size_t>(row.Group)];
        auto* box = new QCheckBox(QString::fromLatin1(EnglishUSTexts[row.Caption]), group.Box);
        box->setObjectName(QStringLiteral("Option%1").arg(static_cast<int>(row.Option)));
        box->setChecked(working.Options.Contains(row.Option));
        FDialog->SetHelpContext(box, row.Help);
        TSpellOption option = row.Option;
        // clicked comes from a click and not from setChecked, so showing the stored state never
        // marks the configuration as modified.
        connect(box, &QCheckBox::clicked, this, [this, option](bool checked) {
            FWorking.Options.Set(option, checked);
            FWorking.Modified = true;
        });
        group.Boxes.push_back(box);
        FBoxes[static_cast<std::size_t>(row.Option)] = box;
    }
    IgnoreGroup = FGroups[0].Box;
    SuggestionsGroup = FGroups[1].Box;
    GeneralGroup = FGroups[2].Box;

    ResetIgnoreAll = MakeButton(IgnoreGroup, "ResetIgnoreAll", EnglishUSTexts[ltResetIgnoreAll]);
    ResetChangeAll = MakeButton(IgnoreGroup, "ResetChangeAll", EnglishUSTexts[ltResetChangeAll]);
    ResetIgnoreAll->setEnabled(!ignoreAll.Empty());
    ResetChangeAll->setEnabled(!changeFrom.Empty());
    connect(ResetIgnoreAll, &QPushButton::clicked, this, [this] {
        FResetIgnore = true;
        ResetIgnoreAll->setEnabled(false);
    });
    connect(ResetChangeAll, &QPushButton::clicked, this, [this] {
        FResetChange = true;
        ResetChangeAll->setEnabled(false);
    });
}

void TSpellOptionsSheet::ApplyResets() {
    if (FResetIgnore) FIgnoreAll.Clear();
    if (FResetChange) {
        FChangeFrom.Clear();
        FChangeTo.Clear();
    }
}

int TSpellOptionsSheet::ApplyLanguage(const TLanguageModule& language) {
    SetCaption(language.Text(ltOptionsPage));
    for (int g = 0; g < 3; ++g)
        if (QGroupBox* box = FGroups[static_cast<std::size_t>(g)].Box)
            box->setTitle(AnsiToQString(language.Text(kGroupCaptions[g])));
    // Measured afresh, so that a language with shorter captions can narrow the page.
    FIgnoreCaptionWidth = 0;
    FOtherCaptionWidth = 0;
    for (const TOptionRow& row : kOptionRows) {
        QCheckBox* box = FBoxes[static_cast<std::size_t>(row.Option)];
        if (!box) continue;
        int& widest = row.Group == ogIgnore ? FIgnoreCaptionWidth : FOtherCaptionWidth;
        box->setText(AnsiToQString(MeasureCaption(language.Text(row.Caption), widest)));
    }
    int reset = 109;
    ResetIgnoreAll->setText(AnsiToQString(MeasureCaption(language.Text(ltResetIgnoreAll), reset)));
    ResetChangeAll->setText(AnsiToQString(MeasureCaption(language.Text(ltResetChangeAll), reset)));
    FResetWidth = reset + 4;
    ArrangeControls();
    // The wider need of the two layouts wins. With a reset width of 113, Ignore captions of 150
    // and others of 200, it is max(327, 256) = 327. On a panel that wide the Ignore boxes get 327
    // - 16 - 113 - 22 = 176 pixels, which leaves 26 for the indicator beside the text.
    return std::max(FResetWidth + FIgnoreCaptionWidth + 64, FOtherCaptionWidth + 56);
}

void TSpellOptionsSheet::ArrangeControls() {
    int groupWidth = FPanel->width() - 16;
    for (std::size_t g = 0; g < FGroups.size(); ++g) {
        TGroup& group = FGroups[g];
        if (!group.Box) continue;
        group.Box->setGeometry(8, group.Top, groupWidth, group.Height);
        // In the Ignore group the check boxes share the width with the reset buttons. They end at
        // groupWidth - FResetWidth - 14, three pixels short of resetLeft below; a change to one
        // offset needs the other checked.
        int boxWidth = g == 0 ? groupWidth - FResetWidth - 22 : groupWidth - 10;
        for (std::size_t i = 0; i < group.Boxes.size(); ++i)
            group.Boxes[i]->setGeometry(8, 16 * static_cast<int>(i + 1), boxWidth, 16);
    }
    int resetLeft = groupWidth - FResetWidth - 11;
    ResetIgnoreAll->setGeometry(resetLeft, 16, FResetWidth, 25);
    ResetChangeAll->setGeometry(resetLeft, 44, FResetWidth, 25);
}
