#pragma once
// The dialogs of the insert and print commands behind one interface, so that tests can script
// the user's answers: the picture open dialog (openpic1), the Insert Object dialog and the printer
// set-up dialog. TQtCommandDialogs shows the real ones.

#include "app/window/windowdialogs.h"

#include <QSizeF>
#include <QString>
#include <functional>
#include <optional>

class QPrintDialog;
class QPrinter;
class QWidget;

// What the Insert Object dialog returns: the file, and whether to link to it instead of
// embedding a copy.
struct TInsertObjectChoice {
    QString FileName;
    bool AsLink = false;
};

class TCommandDialogs {
public:
    virtual ~TCommandDialogs() = default;

    // The picture open dialog; the chosen path, empty when the user cancels.
    virtual std::optional<QString> OpenPicture(QWidget* owner,
                                               const TFileDialogOptions& options) = 0;
    // Empty when the user cancels.
    virtual std::optional<TInsertObjectChoice> InsertObject(QWidget* owner) = 0;
    // The picture size dialog, from the picture's shown and natural sizes (pixels at 96 per
    // inch); the size chosen, empty when the user cancels.
    virtual std::optional<QSizeF> PictureSize(QWidget* owner, QSizeF current, QSizeF natural) = 0;
    // Lets the user choose a printer and its settings (a PDF file among them) into `printer`.
    // False when the user cancels; the printer is then unchanged.
    virtual bool PrinterSetup(QWidget* owner, QPrinter& printer) = 0;
    // Shows the pages `paint` draws on `printer` (again whenever the user changes the layout);
    // the user may print them from there.
    virtual void PrintPreview(QWidget* owner, QPrinter& printer,
                              const std::function<void(QPrinter&)>& paint) = 0;
};

class TQtCommandDialogs : public TCommandDialogs {
public:
    std::optional<QString> OpenPicture(QWidget* owner, const TFileDialogOptions& options) override;
    std::optional<TInsertObjectChoice> InsertObject(QWidget* owner) override;
    std::optional<QSizeF> PictureSize(QWidget* owner, QSizeF current, QSizeF natural) override;
    bool PrinterSetup(QWidget* owner, QPrinter& printer) override;
    void PrintPreview(QWidget* owner, QPrinter& printer,
                      const std::function<void(QPrinter&)>& paint) override;
};

// The printer set-up dialog's title, options and confirm button.
void PreparePrinterSetupDialog(QPrintDialog& dialog);

// The picture open dialog's filter: "All" with every kind read here, then an entry per kind
// (the classic six first, then those Qt's readers add here: GIF, PNG, WebP, SVG, TIFF).
QString OpenPictureFilter();
// The picture open dialog's settings (openpic1).
TFileDialogOptions OpenPictureDialogOptions();
