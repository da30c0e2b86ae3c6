#pragma once
// The spell dialog: a small modeless form that stays on top of the application and shows the
// word found, a replacement field, suggestions and the buttons of a check run. It knows nothing
// of the spell checker: everything goes through its dialog bridge `DC`.

#include "spell/bridge/dialogcontrol.h"
#include "spell/bridge/dialogform.h"

#include <QDialog>
#include <array>
#include <memory>

class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QWidget;
class TContextHelp;

class TSpellCheckDialog : public QDialog, public TSpellDialogForm {
    Q_OBJECT
public:
    explicit TSpellCheckDialog(QWidget* parent = nullptr);
    ~TSpellCheckDialog() override;

    // Controls, as the form's design names them.
    QLabel* ErrorLabel;
    QLabel* ActionLabel;
    QLabel* SuggestLabel;
    QLineEdit* NotFound;
    QLineEdit* WordEdit;
    QListWidget* SuggestBox;
    QPushButton* ChangeAll;
    QPushButton* Change;
    QPushButton* IgnoreAll;
    QPushButton* Ignore;
    QPushButton* Add;
    QPushButton* AutoCorrect;
    QPushButton* Suggest;
    QPushButton* Start;
    QPushButton* UndoLast;
    QPushButton* Options;
    QPushButton* Help;
    QPushButton* Cancel;
    TDialogControl* DC() const { return FDC.get(); }

    // The control a bridge index names (0 to 16), or null.
    QWidget* ControlOfIndex(int index) const;
    // Help context of a control (0: none).
    int HelpContextOf(const QWidget* control) const;

    // Bridge handlers.
    void DC1ChangeEnabled(TComponent* sender, int index, bool value);
    void DC1ChangeVisible(TComponent* sender, int index, bool value);
    void DC1GetCaption(TComponent* sender, int index, std::string& str);
    void DC1SetCaption(TComponent* sender, int index, const std::string& str);
    void DCResize(TComponent* sender);

    // Button handlers: one bridge operation each.
    void SuggestClick();
    void StartClick();
    void UndoLastClick();
    void OptionsClick();
    void ChangeAllClick();
    void ChangeClick();
    void IgnoreAllClick();
    void IgnoreClick();
    void AddClick();
    void AutoCorrectClick();
    void HelpClick();
    void CancelClick();

    // TComponent
    std::string Name() const override { return "SpellCheckDialog"; }
    std::vector<TComponent*> OwnedComponents() const override;

    // TSpellDialogForm
    int Left() const override;
    int Top() const override;
    int Width() const override;
    int Height() const override;
    void SetPosition(int left, int top) override;
    void Show() override;
    void Hide() override;
    bool Visible() const override { return isVisible(); }
    void SetStayOnTop(bool onTop) override;
    std::string Caption() const override;
    void SetCaption(const std::string& caption) override;
    void SetFontSize(int points) override;
    void SetHelpIcon(bool shown) override;
    void ClearHelpContexts() override;
    void SetHourGlass(bool on) override;
    // Hides the form and deletes it once control is back in the event loop. The owner must
    // let go of it (not delete it) after this call.
    void Release() override;

    // Escape: the Cancel button (when it can be pressed).
    void reject() override;

protected:
    void closeEvent(QCloseEvent* event) override;
    bool event(QEvent* event) override;

private:
    class TWordEditAdapter;
    class TSuggestionsAdapter;

    // The left column (labels and the buttons under them) takes the given width, and every
    // control right of it and the form's right edge move right by shift.
    void WidenLeftColumn(int width, int shift);
    void FitLeftLabel(QLabel* label);
    void SetHelpContext(QWidget* control, int context);

    std::unique_ptr<TDialogControl> FDC;
    std::unique_ptr<TWordEditAdapter> FWordEditAdapter;
    std::unique_ptr<TSuggestionsAdapter> FSuggestionsAdapter;
    std::array<QWidget*, 17> FIndexed{};
    TContextHelp* FHelp; // owned by the dialog
    bool FReleased = false;
    bool FLaidOut = false; // DCResize has run
};

// Makes the Qt spell dialog the spell checker's default dialog, and the Qt configuration dialog
// its configuration dialog. The application calls this once at start-up, after the QApplication
// exists.
void RegisterQtSpellDialogs();
