// The Dictionaries page of the configuration dialog.
#include "spell/widgets/configsheets.h"

#include "platform/application.h"
#include "platform/qt/ansiconv.h"
#include "spell/dictionaries/configuration.h"
#include "spell/widgets/configdialog.h"

#include <QApplication>
#include <QComboBox>
#include <QEvent>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QStyle>
#include <QStyleOption>
#include <QStyledItemDelegate>
#include <QTabWidget>
#include <algorithm>
#include <filesystem>
#include <system_error>

namespace {

constexpr int kItemHeight = 14;
constexpr int kToggleZone = 14; // a release this close to a list's left edge toggles the entry
constexpr int kBoxLeft = 2;
constexpr int kBoxSize = 11;
constexpr int kTextLeft = 15;
// Item data that holds the entry's enabled state. The delegate draws from it, so it has to be
// updated whenever the Enabled flag of the entry changes.
constexpr int kEnabledRole = Qt::UserRole + 1;

std::string BareName(const std::string& path) {
    return std::filesystem::path(path).filename().string();
}

// Changes the ASCII letters only, whatever the locale; other bytes of an ANSI name stay as they
// are.
std::string Lower(std::string s) {
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) {
        return static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
    });
    return s;
}

bool IsDictionaryFile(const std::string& path) {
    // The overload with an error code reports a failed lookup as false instead of throwing.
    std::error_code ec;
    return std::filesystem::is_regular_file(path, ec);
}

// Draws a list entry as a check box of the current style, checked when the entry is enabled,
// and its text.
class TDictItemDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override {
        const QPalette& pal = option.palette;
        bool selected = option.state & QStyle::State_Selected;
        QRect r = option.rect;
        // The view uses one painter for its items, so the pen and font set here must be undone by
        // the restore at the end.
        painter->save();
        painter->fillRect(r, selected ? pal.highlight() : pal.base());
        QColor ink = pal.color(selected ? QPalette::HighlightedText : QPalette::Text);

        QStyleOptionButton check;
        // Centres the box in the row: with a height of 14 it starts (14 - 11) / 2 = 1 pixel from
        // the top.
        check.rect =
            QRect(r.left() + kBoxLeft, r.top() + (r.height() - kBoxSize) / 2, kBoxSize, kBoxSize);
        check.palette = pal;
        check.state = QStyle::State_Enabled |
                      (index.data(kEnabledRole).toBool() ? QStyle::State_On : QStyle::State_Off);
        // An option may come without a widget; the application's style then draws the box.
        QStyle* style = option.widget ? option.widget->style() : QApplication::style();
        style->drawPrimitive(QStyle::PE_IndicatorCheckBox, &check, painter, option.widget);

        painter->setPen(ink);
        painter->setFont(option.font);
        QRect text(r.left() + kTextLeft, r.top(), r.width() - kTextLeft, r.height());
        painter->drawText(text, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
                          index.data(Qt::DisplayRole).toString());
        painter->restore();
    }
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        // The text is drawn kTextLeft pixels to the right, so the width grows by the same amount.
        // The fixed height agrees with the uniform item sizes set in MakeDictList.
        return {QStyledItemDelegate::sizeHint(option, index).width() + kTextLeft, kItemHeight};
    }
};

QListWidget* MakeDictList(QWidget* parent, const char* name) {
    auto* list = new QListWidget(parent);
    list->setObjectName(name);
    list->setUniformItemSizes(true);
    list->setSelectionMode(QAbstractItemView::SingleSelection);
    // setItemDelegate does not take ownership, so the list is made the delegate's parent and
    // deletes it.
    list->setItemDelegate(new TDictItemDelegate(list));
    return list;
}

QPushButton* MakeArrowButton(QWidget* parent, const char* name, QStyle::StandardPixmap arrow) {
    auto* button = new QPushButton(parent);
    button->setObjectName(name);
    button->setAutoDefault(false);
    button->setIcon(parent->style()->standardIcon(arrow));
    return button;
}

} // namespace

// ---- TDictSheet ------------------------------------------------------------------------------

TDictSheet::TDictSheet(TConfigDialog* dialog, QTabWidget* pageControl, TConfiguration& working)
    : TConfigSheet(dialog, pageControl), FWorking(working) {
    setObjectName("DictSheet");
    // Text reads from FLanguage, so the defaults are loaded here to give the dialogs and messages
    // their texts before ApplyLanguage is called.
    FLanguage.ModuleName = EnglishUSName;
    FLanguage.LoadDefaults();
    FCaption = EnglishUSTexts[ltDictionariesPage];

    MainGroup = new QGroupBox(QString::fromLatin1(EnglishUSTexts[ltMainDictionaries]), FPanel);
    MainGroup->setObjectName("MainGroup");
    MainList = MakeDictList(MainGroup, "MainList");
    MainAdd = MakeButton(MainGroup, "MainAdd", EnglishUSTexts[ltMainAdd]);
    MainRemove = MakeButton(MainGroup, "MainRemove", EnglishUSTexts[ltMainRemove]);
    MainUp = MakeArrowButton(MainGroup, "MainUp", QStyle::SP_ArrowUp);
    MainDown = MakeArrowButton(MainGroup, "MainDown", QStyle::SP_ArrowDown);

    UserGroup = new QGroupBox(QString::fromLatin1(EnglishUSTexts[ltUserDictionaries]), FPanel);
    UserGroup->setObjectName("UserGroup");
    UserList = MakeDictList(UserGroup, "UserList");
    UserAdd = MakeButton(UserGroup, "UserAdd", EnglishUSTexts[ltUserAdd]);
    UserRemove = MakeButton(UserGroup, "UserRemove", EnglishUSTexts[ltUserRemove]);
    UserNew = MakeButton(UserGroup, "UserNew", EnglishUSTexts[ltUserNew]);
    UserUp = MakeArrowButton(UserGroup, "UserUp", QStyle::SP_ArrowUp);
    UserDown = MakeArrowButton(UserGroup, "UserDown", QStyle::SP_ArrowDown);
    AddWordsLabel = new QLabel(QString::fromLatin1(EnglishUSTexts[ltAddWordsTo]), UserGroup);
    AddWordsLabel->setObjectName("AddWordsLabel");
    AddWordsBox = new QComboBox(UserGroup);
    AddWordsBox->setObjectName("AddWordsBox");
    AddWordsBox->setEditable(false);
    AddWordsLabel->setBuddy(AddWordsBox);

    const std::pair<QWidget*, int> contexts[] = {
        {MainList, 800}, {MainAdd, 801},    {MainRemove, 802}, {UserList, 803},
        {UserAdd, 804},  {UserRemove, 805}, {UserNew, 806},    {AddWordsBox, 807}};
    for (const auto& [control, context] : contexts)
        FDialog->SetHelpContext(control, context);

    // Mouse events go to the viewport of a list and key events to the list itself, so both need
    // the filter.
    for (QListWidget* list : {MainList, UserList}) {
        list->viewport()->installEventFilter(this);
        list->installEventFilter(this); // Space toggles from the keyboard
    }
    connect(MainAdd, &QPushButton::clicked, this, [this] { AddMainClick(); });
    connect(UserAdd, &QPushButton::clicked, this, [this] { AddUserClick(); });
    connect(UserNew, &QPushButton::clicked, this, [this] { NewUserClick(); });
    connect(MainRemove, &QPushButton::clicked, this, [this] { RemoveClick(MainList); });
    connect(UserRemove, &QPushButton::clicked, this, [this] { RemoveClick(UserList); });
    connect(MainUp, &QPushButton::clicked, this, [this] { MoveClick(MainList, -1); });
    connect(MainDown, &QPushButton::clicked, this, [this] { MoveClick(MainList, 1); });
    connect(UserUp, &QPushButton::clicked, this, [this] { MoveClick(UserList, -1); });
    connect(UserDown, &QPushButton::clicked, this, [this] { MoveClick(UserList, 1); });
    // activated: the user's choice only, never the refresh's.
    connect(AddWordsBox, &QComboBox::activated, this, [this](int index) {
        // Marks the configuration as modified, then stores which user dictionary the chosen box
        // entry stands for.
        AddWordsChange();
        AddWordsClick(index);
    });
}

std::string TDictSheet::Text(int index) const {
    return FLanguage.Text(index);
}

void TDictSheet::SetItemEnabled(QListWidget* list, int row, bool enabled) {
    if (QListWidgetItem* item = list->item(row)) item->setData(kEnabledRole, enabled);
}

// Row i of each list stands for element i of Mains or Users. The actions below rely on this to go
// from the current row to its entry, so each of them changes the list and the vector together.
void TDictSheet::Fill() {
    MainList->clear();
    UserList->clear();
    for (const auto& entry : FWorking.Mains) {
        auto* item = new QListWidgetItem(AnsiToQString(entry->Title), MainList);
        item->setData(kEnabledRole, entry->Enabled);
    }
    for (const auto& entry : FWorking.Users) {
        auto* item = new QListWidgetItem(AnsiToQString(BareName(entry->FileName)), UserList);
        item->setData(kEnabledRole, entry->Enabled);
    }
    // Has to be read first, because RefreshAddWords overwrites UserIndex.
    int stored = FWorking.UserIndex;
    // With the box and its entries emptied, RefreshAddWords finds no earlier choice and takes the
    // first listed entry. It also never looks at pointers kept from an earlier fill.
    AddWordsBox->clear();
    FAddWordsEntries.clear();
    RefreshAddWords();
    // Puts the stored choice back if it is still offered. With a.udt disabled, b.udt and c.udt
    // enabled and a stored index of 2, the refresh picks b.udt and sets UserIndex to 1; here c.udt
    // is found at box index 1 and UserIndex becomes 2 again. A stored entry that is not listed
    // leaves the refresh's choice in place.
    if (stored >= 0 && stored < static_cast<int>(FWorking.Users.size())) {
        auto listed = std::find(FAddWordsEntries.begin(), FAddWordsEntries.end(),
                                FWorking.Users[static_cast<std::size_t>(stored)].get());
        if (listed != FAddWordsEntries.end()) {
            AddWordsBox->setCurrentIndex(static_cast<int>(listed - FAddWordsEntries.begin()));
            FWorking.UserIndex = stored;
        }
    }
}

// Finds the entry by identity, not by file name. It turns a box entry into its index in Users,
// which differs from the box index as soon as an earlier user dictionary is not listed.
int TDictSheet::UserPosition(const TUser* user) const {
    for (std::size_t i = 0; i < FWorking.Users.size(); ++i)
        if (FWorking.Users[i].get() == user) return static_cast<int>(i);
    return -1;
}

void TDictSheet::RefreshAddWords() {
    // The choice is remembered as a pointer, since indexes shift when entries are moved, removed
    // or disabled. It must be taken before the box and FAddWordsEntries are cleared.
    int current = AddWordsBox->currentIndex();
    const TUser* chosen = current >= 0 && current < static_cast<int>(FAddWordsEntries.size())
                              ? FAddWordsEntries[static_cast<std::size_t>(current)]
                              : nullptr;
    // Clearing and refilling the box would otherwise send index changes for states that last only
    // until the choice is set.
    QSignalBlocker block(AddWordsBox);
    AddWordsBox->clear();
    FAddWordsEntries.clear();
    for (const auto& entry : FWorking.Users) {
        if (!entry->Enabled) continue;
        // Only .udt files can be chosen as the target for added words, with the extension compared
        // in any case; a .dic file stays in the user list but is not offered here.
        if (Lower(std::filesystem::path(entry->FileName).extension().string()) != ".udt") continue;
        // Pointers and box items are added in pairs, so a box index is also an index into
        // FAddWordsEntries.
        FAddWordsEntries.push_back(entry.get());
        AddWordsBox->addItem(AnsiToQString(BareName(entry->FileName)));
    }
    // A null choice matches nothing, because the rebuilt entries hold no null pointers, and so
    // falls to the first entry.
    auto found = std::find(FAddWordsEntries.begin(), FAddWordsEntries.end(), chosen);
    int choice = found != FAddWordsEntries.end()
                     ? static_cast<int>(found - FAddWordsEntries.begin())
                     : (FAddWordsEntries.empty() ? -1 : 0);
    AddWordsBox->setCurrentIndex(choice);
    // This follows from the lists and is not an edit by itself: Modified is left to the callers.
    FWorking.UserIndex =
        choice >= 0 ? UserPosition(FAddWordsEntries[static_cast<std::size_t>(choice)]) : -1;
}

// Flips the entry of the list's current row and brings the drawn box and, for a user dictionary,
// the Add Words To box into line with it.
void TDictSheet::ToggleEntry(QListWidget* list) {
    int row = list->currentRow();
    bool isMain = list == MainList;
    std::size_t count = isMain ? FWorking.Mains.size() : FWorking.Users.size();
    if (row < 0 || static_cast<std::size_t>(row) >= count) return;
    // Both kinds of entry are handled through TUser, whose Enabled and FileName are all this
    // method needs.
    TUser& entry = isMain ? static_cast<TUser&>(*FWorking.Mains[static_cast<std::size_t>(row)])
                          : *FWorking.Users[static_cast<std::size_t>(row)];
    // Only switching a main dictionary on requires its file. Switching it off still works when the
    // file is gone, and a user dictionary may have no file until it is first saved.
    if (isMain && !entry.Enabled && !IsDictionaryFile(entry.FileName)) {
        Application().MessageDlg(entry.FileName + "\r\n\r\n" +
                                     LineBreaks(Text(ltDictionaryNotFound)),
                                 mtInformation, mbOKOnly);
        return;
    }
    entry.Enabled = !entry.Enabled;
    FWorking.Modified = true;
    SetItemEnabled(list, row, entry.Enabled);
    list->viewport()->update();
    if (!isMain) RefreshAddWords();
}

// Adds the chosen file at the end of Mains and of the list, and selects it. A cancelled dialog or
// an empty name changes nothing.
void TDictSheet::AddMainClick() {
    TFileDialogRequest request;
    request.Title = Text(ltOpenMainDictionary);
    request.Filter = Text(ltDictionaryFilter) + "|*.dct";
    request.DefaultExt = "dct";
    std::string fileName;
    if (!ConfigFileDialogProvider()(FDialog, request, fileName) || fileName.empty()) return;
    // The same file twice would give two dictionaries for one file: show the one listed.
    for (std::size_t i = 0; i < FWorking.Mains.size(); ++i)
        if (FWorking.Mains[i]->FileName == fileName) {
            MainList->setCurrentRow(static_cast<int>(i));
            return;
        }
    auto entry = std::make_unique<TMain>(fileName);
    // The list shows the title, so it is read before the item is made.
    entry->ReadTitle();
    // The first main dictionary is enabled at once; later ones start disabled and wait for the
    // user to tick them.
    entry->Enabled = FWorking.Mains.empty();
    auto* item = new QListWidgetItem(AnsiToQString(entry->Title), MainList);
    item->setData(kEnabledRole, entry->Enabled);
    // The move leaves entry empty, so the item above had to take its title and state first.
    FWorking.Mains.push_back(std::move(entry));
    FWorking.Modified = true;
    MainList->setCurrentRow(MainList->count() - 1);
}

void TDictSheet::AddUserClick() {
    TFileDialogRequest request;
    request.Title = Text(ltOpenUserDictionary);
    request.Filter = Text(ltUserDictionaryFilter) + "|*.udt;*.dic";
    request.DefaultExt = "udt";
    request.HideReadOnly = true;
    std::string fileName;
    if (!ConfigFileDialogProvider()(FDialog, request, fileName) || fileName.empty()) return;
    // Paths are compared exactly as text. A file already listed is selected, and the configuration
    // is not marked as modified.
    for (std::size_t i = 0; i < FWorking.Users.size(); ++i)
        if (FWorking.Users[i]->FileName == fileName) {
            UserList->setCurrentRow(static_cast<int>(i));
            return;
        }
    auto entry = std::make_unique<TUser>(fileName);
    // As for main dictionaries, only the first one starts enabled. If that is a .udt file, the
    // refresh below lists it at once and sets UserIndex to 0.
    entry->Enabled = FWorking.Users.empty();
    auto* item = new QListWidgetItem(AnsiToQString(Lower(BareName(fileName))), UserList);
    item->setData(kEnabledRole, entry->Enabled);
    FWorking.Users.push_back(std::move(entry));
    FWorking.Modified = true;
    UserList->setCurrentRow(UserList->count() - 1);
    RefreshAddWords();
}

void TDictSheet::NewUserClick() {
    TFileDialogRequest request;
    request.Save = true;
    request.Title = Text(ltNewUserDictionary);
    request.Filter = Text(ltUserDictionaryFile) + "|*.udt";
    request.DefaultExt = "udt";
    // The save dialog starts in the folder of the path in FWorking.FileName. Without a path,
    // InitialDir stays empty and the dialog chooses.
    if (!FWorking.FileName.empty())
        request.InitialDir = std::filesystem::path(FWorking.FileName).parent_path().string();
    std::string fileName;
    if (!ConfigFileDialogProvider()(FDialog, request, fileName) || fileName.empty()) return;
    for (std::size_t i = 0; i < FWorking.Users.size(); ++i)
        if (FWorking.Users[i]->FileName == fileName) {
            UserList->setCurrentRow(static_cast<int>(i));
            return;
        }
    // No file now: the dictionary comes into being when it is first saved.
    auto* item = new QListWidgetItem(AnsiToQString(Lower(BareName(fileName))), UserList);
    item->setData(kEnabledRole, false);
    FWorking.Users.push_back(std::make_unique<TUser>(fileName));
    FWorking.Modified = true;
    UserList->setCurrentRow(UserList->count() - 1);
    RefreshAddWords();
}

// Removes the current entry from the working copy and then from the list; the dictionary file
// itself is not touched.
void TDictSheet::RemoveClick(QListWidget* list) {
    int row = list->currentRow();
    if (row < 0) return;
    auto at = static_cast<std::size_t>(row);
    if (list == MainList) {
        if (at >= FWorking.Mains.size()) return;
        FWorking.Mains.erase(FWorking.Mains.begin() + row);
    } else {
        if (at >= FWorking.Users.size()) return;
        // The removed entry can no longer be the one chosen under Add Words To.
        std::replace(FAddWordsEntries.begin(), FAddWordsEntries.end(),
                     static_cast<TUser*>(FWorking.Users[at].get()), static_cast<TUser*>(nullptr));
        // This destroys the entry, so its pointer had to be replaced in FAddWordsEntries before.
        // The refresh at the end then sees a null choice and falls back to the first listed entry.
        FWorking.Users.erase(FWorking.Users.begin() + row);
    }
    // takeItem hands the item over to the caller, who has to delete it.
    delete list->takeItem(row);
    FWorking.Modified = true;
    // Selects the entry that moved up into the gap, or the new last one. Removing row 2 of three
    // selects row 1; removing the only entry gives -1, which means no current row.
    list->setCurrentRow(std::min(row, list->count() - 1));
    if (list == UserList) RefreshAddWords();
}

// Swaps the current entry with its neighbour, delta being -1 for up and 1 for down. Nothing
// happens at either end of the list.
void TDictSheet::MoveClick(QListWidget* list, int delta) {
    int row = list->currentRow();
    int target = row + delta;
    // The test of row is needed beside that of target: with no current row and a delta of 1,
    // target would be 0 and look valid.
    if (row < 0 || target < 0 || target >= list->count()) return;
    if (list == MainList) {
        if (static_cast<std::size_t>(target) >= FWorking.Mains.size()) return;
        // Only the owning pointers change places. The entries keep their addresses, so the
        // pointers in FAddWordsEntries stay valid.
        std::swap(FWorking.Mains[static_cast<std::size_t>(row)],
                  FWorking.Mains[static_cast<std::size_t>(target)]);
    } else {
        if (static_cast<std::size_t>(target) >= FWorking.Users.size()) return;
        std::swap(FWorking.Users[static_cast<std::size_t>(row)],
                  FWorking.Users[static_cast<std::size_t>(target)]);
    }
    // The two items stay where they are and exchange text and enabled state, which repeats in the
    // list what the swap did in the vector.
    QListWidgetItem* a = list->item(row);
    QListWidgetItem* b = list->item(target);
    QString text = a->text();
    QVariant enabled = a->data(kEnabledRole);
    a->setText(b->text());
    a->setData(kEnabledRole, b->data(kEnabledRole));
    b->setText(text);
    b->setData(kEnabledRole, enabled);
    FWorking.Modified = true;
    // The selection follows the moved entry, so repeated clicks carry the same one further.
    list->setCurrentRow(target);
    // The chosen dictionary stays chosen, but its index may change. With a.udt and b.udt both
    // enabled and b.udt chosen, moving b.udt up turns UserIndex from 1 into 0.
    if (list == UserList) RefreshAddWords();
}

void TDictSheet::AddWordsChange() {
    FWorking.Modified = true;
}

// Translates the box index into an index in Users; an index outside the listed entries is ignored.
void TDictSheet::AddWordsClick(int boxIndex) {
    if (boxIndex < 0 || boxIndex >= static_cast<int>(FAddWordsEntries.size())) return;
    FWorking.UserIndex = UserPosition(FAddWordsEntries[static_cast<std::size_t>(boxIndex)]);
}

// Turns Space and a left-button release near the left edge into ToggleEntry, and leaves the
// panel's resize to the base class.
bool TDictSheet::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress &&
        static_cast<QKeyEvent*>(event)->key() == Qt::Key_Space &&
        (watched == MainList || watched == UserList)) {
        ToggleEntry(static_cast<QListWidget*>(watched));
        // Space is consumed here, so the list does not also act on it.
        return true;
    }
    if (event->type() == QEvent::MouseButtonRelease) {
        auto* mouse = static_cast<QMouseEvent*>(event);
        // The position is relative to the viewport. The box covers pixels 2 to 12, so the zone of
        // 14 takes in the whole box and stops before the text at 15.
        if (mouse->button() == Qt::LeftButton && mouse->position().x() < kToggleZone) {
            if (watched == MainList->viewport())
                ToggleEntry(MainList);
            else if (watched == UserList->viewport())
                ToggleEntry(UserList);
        }
    }
    return TConfigSheet::eventFilter(watched, event);
}

void TDictSheet::ApplyLanguage(const TLanguageModule& language) {
    // Must come first, as every Text call below reads from this copy.
    FLanguage = language;
    SetCaption(Text(ltDictionariesPage));
    MainGroup->setTitle(AnsiToQString(Text(ltMainDictionaries)));
    UserGroup->setTitle(AnsiToQString(Text(ltUserDictionaries)));
    AddWordsLabel->setText(AnsiToQString(Text(ltAddWordsTo)));
    // The five captions share one width, so the buttons of both groups line up. The floor of 61
    // gives the default button width of 65.
    int width = 61;
    const std::pair<QPushButton*, int> buttons[] = {{MainAdd, ltMainAdd},
                                                    {MainRemove, ltMainRemove},
                                                    {UserAdd, ltUserAdd},
                                                    {UserRemove, ltUserRemove},
                                                    {UserNew, ltUserNew}};
    for (const auto& [button, index] : buttons)
        button->setText(AnsiToQString(MeasureCaption(Text(index), width)));
    FButtonWidth = width + 4;
    int label = 0;
    // Only the measured width is wanted here; the returned caption is dropped.
    MeasureCaption(Text(ltAddWordsTo), label);
    // The box moves right only for a long label. A label of 100 pixels gives 111; it starts at 8
    // and gets 103 pixels, so 3 remain free before the box.
    FAddWordsLeft = std::max(96, label + 11);
    ArrangeControls();
}

// Stacks the two groups with margins of 8 and places their controls from the measured widths. For
// a panel of 400 by 320, the main group is 143 high and starts at 8; the user group is 153 high,
// starts at 159 and ends at 312.
void TDictSheet::ArrangeControls() {
    int panelWidth = FPanel->width();
    int panelHeight = FPanel->height();
    int groupWidth = panelWidth - 16;
    // The main group gets a little less than half, because the user group also holds the Add Words
    // To row.
    int mainHeight = panelHeight / 2 - 17;
    MainGroup->setGeometry(8, 8, groupWidth, mainHeight);
    int userHeight = panelHeight - mainHeight - 24;
    UserGroup->setGeometry(8, 8 + mainHeight + 8, groupWidth, userHeight);

    // Leaves 40 pixels on the left for the arrow buttons, and a gap of 7 before the buttons on the
    // right. With a group width of 384 and buttons of 65, the list is 264 wide and ends at 304,
    // and the buttons start at 311.
    int listWidth = groupWidth - FButtonWidth - 55;
    int buttonLeft = groupWidth - FButtonWidth - 8;
    MainList->setGeometry(40, 16, listWidth, mainHeight - 24);
    // The user list is shorter so that it ends 6 pixels above the Add Words To box, which starts
    // at userHeight - 29.
    UserList->setGeometry(40, 16, listWidth, userHeight - 51);
    MainAdd->setGeometry(buttonLeft, 16, FButtonWidth, 23);
    MainRemove->setGeometry(buttonLeft, 40, FButtonWidth, 23);
    UserAdd->setGeometry(buttonLeft, 16, FButtonWidth, 23);
    UserRemove->setGeometry(buttonLeft, 40, FButtonWidth, 23);
    UserNew->setGeometry(buttonLeft, 64, FButtonWidth, 23);
    MainUp->setGeometry(8, 16, 23, 23);
    MainDown->setGeometry(8, 40, 23, 23);
    UserUp->setGeometry(8, 16, 23, 23);
    UserDown->setGeometry(8, 40, 23, 23);
    AddWordsLabel->setGeometry(8, userHeight - 25, FAddWordsLeft - 8,
                               AddWordsLabel->sizeHint().height());
    // The width is chosen so that the box ends at 40 + listWidth, level with the right edge of the
    // list, wherever FAddWordsLeft puts its start.
    AddWordsBox->setGeometry(FAddWordsLeft, userHeight - 29, 40 + listWidth - FAddWordsLeft, 21);
}
