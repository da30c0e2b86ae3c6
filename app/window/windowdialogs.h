#pragma once
// The modal dialogs and message boxes the main window shows, behind one interface, so that tests
// can script the user's answers. TQtWindowDialogs shows the real Qt dialogs.

#include <QColor>
#include <QFont>
#include <QString>
#include <QStringList>
#include <optional>

class QWidget;

// A file dialog as the window's design describes it.
struct TFileDialogOptions {
    QString Title;
    // Entries of the form "Rich Text|*.rtf|Plain Text|*.txt": name, then patterns separated by ';'.
    QString Filter;
    int FilterIndex = 1; // 1-based entry shown first
    QString DefaultExt;  // appended to a name typed without an extension ("rtf", or "rtf;txt")
    QString InitialDir;  // empty: the dialog's own choice
    bool FileMustExist = false;
    bool OverwritePrompt = false;
};

struct TFileDialogResult {
    QString FileName;    // full path as the dialog returns it
    int FilterIndex = 1; // 1-based entry the user chose
};

// A font as the font dialog edits it: the font itself and its colour.
struct TFontChoice {
    QFont Font;
    QColor Color = Qt::black;
};

enum class TMsgDlgType { mtWarning, mtError, mtInformation, mtConfirmation };
enum class TMsgDlgButtons { mbOK, mbOKCancel, mbYesNo, mbYesNoCancel };
enum class TModalResult { mrOk, mrYes, mrNo, mrCancel };

class TWindowDialogs {
public:
    virtual ~TWindowDialogs() = default;

    // Empty when the user cancels.
    virtual std::optional<TFileDialogResult> OpenFile(QWidget* owner,
                                                      const TFileDialogOptions& options) = 0;
    virtual std::optional<TFileDialogResult> SaveFile(QWidget* owner,
                                                      const TFileDialogOptions& options) = 0;
    virtual std::optional<TFontChoice> ChooseFont(QWidget* owner, const TFontChoice& initial) = 0;
    virtual std::optional<QColor> ChooseColor(QWidget* owner, const QColor& initial) = 0;
    // Escape and the close box answer Cancel when there is a Cancel button, else No or OK.
    virtual TModalResult MessageBox(QWidget* owner, const QString& title, const QString& text,
                                    TMsgDlgType type, TMsgDlgButtons buttons) = 0;
};

// The real dialogs.
class TQtWindowDialogs : public TWindowDialogs {
public:
    std::optional<TFileDialogResult> OpenFile(QWidget* owner,
                                              const TFileDialogOptions& options) override;
    std::optional<TFileDialogResult> SaveFile(QWidget* owner,
                                              const TFileDialogOptions& options) override;
    std::optional<TFontChoice> ChooseFont(QWidget* owner, const TFontChoice& initial) override;
    std::optional<QColor> ChooseColor(QWidget* owner, const QColor& initial) override;
    TModalResult MessageBox(QWidget* owner, const QString& title, const QString& text,
                            TMsgDlgType type, TMsgDlgButtons buttons) override;
};

// "Rich Text|*.rtf|Plain Text|*.txt" -> {"Rich Text (*.rtf)", "Plain Text (*.txt)"}, Qt's form.
QStringList QtNameFilters(const QString& filter);

// The name the user typed, completed with the default extension when it has none. The first of
// several default extensions ("rtf;txt") is used.
QString CompleteFileName(const QString& fileName, const QString& defaultExt);
