/*
 * Runs the modal dialogs that insert pictures and objects, size a picture, and set up and preview
 * printing. Each is built on the stack for one call, and its outcome becomes an optional, a bool
 * or, for the preview, nothing. The picture dialog takes its title, filter and start folder from
 * an options record; OpenPictureDialogOptions fills one, with OpenPictureFilter supplying the
 * filter text. Its preview pane follows the file list through a signal and has no effect on the
 * chosen path.
 */
#include "app/window/commanddialogs.h"

#include "app/dialogs/insertobjectdialog.h"
#include "app/dialogs/picturesizedialog.h"
#include "app/formats/pictures.h"
#include "app/window/picclip.h"

#include <QDialogButtonBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QLabel>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QPushButton>

namespace {

constexpr int PreviewSide = 160;

// The picture open dialog: Qt's own file dialog (resizable, no read-only box) with a preview of
// the picture under the cursor beside the file list.
class TOpenPictureDialog : public QFileDialog {
public:
    TOpenPictureDialog(QWidget* owner, const TFileDialogOptions& options)
        : QFileDialog(owner, options.Title) {
        setObjectName(QStringLiteral("openpic1"));
        // Has to precede the layout() call below: the preview is placed in the grid of Qt's own
        // dialog, and a native dialog offers no such grid.
        setOption(QFileDialog::DontUseNativeDialog);
        // The entries' names already show their patterns.
        setOption(QFileDialog::HideNameFilterDetails);
        setAcceptMode(QFileDialog::AcceptOpen);
        // A typed name is taken as it is, whether or not the file exists.
        setFileMode(options.FileMustExist ? QFileDialog::ExistingFile : QFileDialog::AnyFile);
        const QStringList filters = QtNameFilters(options.Filter);
        setNameFilters(filters);
        // FilterIndex counts from 1, so 1 selects filters[0]. An index outside the list, 0
        // included, leaves the dialog's default filter selected.
        if (options.FilterIndex >= 1 && options.FilterIndex <= filters.size())
            selectNameFilter(filters[options.FilterIndex - 1]);
        if (!options.InitialDir.isEmpty()) setDirectory(options.InitialDir);

        FPreview = new QLabel(this);
        FPreview->setObjectName(QStringLiteral("Preview"));
        FPreview->setFixedSize(PreviewSide, PreviewSide);
        FPreview->setAlignment(Qt::AlignCenter);
        FPreview->setFrameShape(QFrame::StyledPanel);
        // Row 1 at columnCount() is a new column to the right of the existing ones, so no widget
        // of the dialog is displaced.
        if (auto* grid = qobject_cast<QGridLayout*>(layout()))
            grid->addWidget(FPreview, 1, grid->columnCount(), 1, 1);
        connect(this, &QFileDialog::currentChanged, this, &TOpenPictureDialog::ShowPreview);
    }

private:
    void ShowPreview(const QString& path) {
        // Cleared first, so the early return for a folder or an unknown kind leaves an empty pane
        // instead of the previous picture.
        FPreview->clear();
        const QFileInfo info(path);
        // The extension is enough if either reader knows it; other files are not opened at all
        // while the user moves through the list.
        if (!info.isFile() ||
            (TPicClip::KindOfExtension(info.suffix()) == TPictureFormat::Unknown &&
             !QtReadsPictureExtension(info.suffix())))
            return;
        TPicClip clip;
        // A damaged or misnamed file is an ordinary case while browsing. The exception is caught
        // here because it must not travel through Qt's signal delivery.
        try {
            clip.LoadFromFile(path);
        } catch (const std::exception&) {
            FPreview->setText(tr("(not a picture)"));
            return;
        }
        // Fits the picture into 156 by 156, inside the frame. A 312 by 156 picture becomes 156 by
        // 78, and one of 20 by 10 is enlarged to the same size.
        FPreview->setPixmap(QPixmap::fromImage(clip.Picture().scaled(
            PreviewSide - 4, PreviewSide - 4, Qt::KeepAspectRatio, Qt::SmoothTransformation)));
    }

    QLabel* FPreview = nullptr;
};

} // namespace

std::optional<QString> TQtCommandDialogs::OpenPicture(QWidget* owner,
                                                      const TFileDialogOptions& options) {
    TOpenPictureDialog dialog(owner, options);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return {};
    return dialog.selectedFiles().constFirst();
}

std::optional<TInsertObjectChoice> TQtCommandDialogs::InsertObject(QWidget* owner) {
    TInsertObjectDialog dialog(owner);
    // Accepting with no file name counts as cancelling, so a returned choice has a non-empty
    // FileName.
    if (dialog.exec() != QDialog::Accepted || dialog.FileName().isEmpty()) return {};
    return TInsertObjectChoice{dialog.FileName(), dialog.AsLink()};
}

std::optional<QSizeF> TQtCommandDialogs::PictureSize(QWidget* owner, QSizeF current,
                                                     QSizeF natural) {
    TPictureSizeDialog dialog(owner, current, natural);
    if (dialog.exec() != QDialog::Accepted) return {};
    return dialog.ChosenSize();
}

void PreparePrinterSetupDialog(QPrintDialog& dialog) {
    dialog.setWindowTitle(QObject::tr("Printer Setup"));
    // Choosing the printer and its settings only: the pages are always the whole document.
    dialog.setOptions(QAbstractPrintDialog::PrintToFile | QAbstractPrintDialog::PrintShowPageSize);
    // Qt's dialog confirms with "Print", but nothing is printed here.
    for (auto* buttons : dialog.findChildren<QDialogButtonBox*>())
        if (QPushButton* ok = buttons->button(QDialogButtonBox::Ok))
            ok->setText(QObject::tr("&Use Printer"));
}

bool TQtCommandDialogs::PrinterSetup(QWidget* owner, QPrinter& printer) {
    // The dialog works on the caller's printer directly, so only the confirmation has to be
    // returned.
    QPrintDialog dialog(&printer, owner);
    PreparePrinterSetupDialog(dialog);
    return dialog.exec() == QDialog::Accepted;
}

void TQtCommandDialogs::PrintPreview(QWidget* owner, QPrinter& printer,
                                     const std::function<void(QPrinter&)>& paint) {
    QPrintPreviewDialog dialog(&printer, owner);
    dialog.setWindowTitle(QObject::tr("Print Preview"));
    // Capturing paint by reference is enough because exec() blocks until the preview closes, and
    // the dialog with its connection is gone before this call returns.
    QObject::connect(&dialog, &QPrintPreviewDialog::paintRequested,
                     [&paint](QPrinter* target) { paint(*target); });
    dialog.resize(800, 700);
    dialog.exec();
}

QString OpenPictureFilter() {
    // The kinds Qt reads here besides those of the classic list, each with an entry of its own.
    static const struct {
        const char* Extension;
        const char* Name;
    } extras[] = {
        {"gif", "GIF Images (*.gif)"},    {"png", "PNG Images (*.png)"},
        {"webp", "WebP Images (*.webp)"}, {"svg", "SVG Drawings (*.svg)"},
        {"tif", "TIFF Images (*.tif)"},   {"tiff", "TIFF Images (*.tiff)"},
    };
    QString all = QStringLiteral("*.jpg;*.jpeg;*.bmp;*.ico;*.emf;*.wmf");
    QString entries = QStringLiteral(
        "JPEG Image File (*.jpg)|*.jpg|JPEG Image File (*.jpeg)|*.jpeg|Bitmaps (*.bmp)|*.bmp|"
        "Icons (*.ico)|*.ico|Enhanced Metafiles (*.emf)|*.emf|Metafiles (*.wmf)|*.wmf");
    for (const auto& extra : extras) {
        const QString ext = QLatin1String(extra.Extension);
        // GIF is listed without asking; the other extras appear only when Qt can read them on this
        // system.
        if (ext != QLatin1String("gif") && !QtReadsPictureExtension(ext)) continue;
        // Both strings grow together, so a kind with its own entry is also covered by "All". For
        // png they gain ";*.png" and "|PNG Images (*.png)|*.png".
        all += QStringLiteral(";*.") + ext;
        entries += QStringLiteral("|%1|*.%2").arg(QLatin1String(extra.Name), ext);
    }
    // The one argument fills both places, the caption and the pattern. The entries are appended
    // after the substitution and follow as caption and pattern pairs separated by bars.
    return QStringLiteral("All (%1)|%1|").arg(all) + entries;
}

TFileDialogOptions OpenPictureDialogOptions() {
    TFileDialogOptions options;
    options.Title = QObject::tr("Insert Picture");
    options.Filter = OpenPictureFilter();
    // Selects "All", the first entry of the filter.
    options.FilterIndex = 1;
    // Makes the dialog accept a typed name that matches no file, so the caller must be ready for a
    // path that does not exist.
    options.FileMustExist = false;
    return options;
}
