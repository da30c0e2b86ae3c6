#include "app/window/commanddialogs.h"

#include "app/dialogs/insertobjectdialog.h"
#include "app/window/picclip.h"

#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QLabel>
#include <QPrintDialog>
#include <QPrinter>

namespace {

constexpr int PreviewSide = 160;

// The picture open dialog: Qt's own file dialog (resizable, no read-only box) with a preview of
// the picture under the cursor beside the file list.
class TOpenPictureDialog : public QFileDialog {
public:
    TOpenPictureDialog(QWidget* owner, const TFileDialogOptions& options)
        : QFileDialog(owner, options.Title) {
        setObjectName(QStringLiteral("openpic1"));
        setOption(QFileDialog::DontUseNativeDialog);
        // The entries' names already show their patterns.
        setOption(QFileDialog::HideNameFilterDetails);
        setAcceptMode(QFileDialog::AcceptOpen);
        // A typed name is taken as it is, whether or not the file exists.
        setFileMode(options.FileMustExist ? QFileDialog::ExistingFile : QFileDialog::AnyFile);
        const QStringList filters = QtNameFilters(options.Filter);
        setNameFilters(filters);
        if (options.FilterIndex >= 1 && options.FilterIndex <= filters.size())
            selectNameFilter(filters[options.FilterIndex - 1]);
        if (!options.InitialDir.isEmpty()) setDirectory(options.InitialDir);

        FPreview = new QLabel(this);
        FPreview->setObjectName(QStringLiteral("Preview"));
        FPreview->setFixedSize(PreviewSide, PreviewSide);
        FPreview->setAlignment(Qt::AlignCenter);
        FPreview->setFrameShape(QFrame::StyledPanel);
        if (auto* grid = qobject_cast<QGridLayout*>(layout()))
            grid->addWidget(FPreview, 1, grid->columnCount(), 1, 1);
        connect(this, &QFileDialog::currentChanged, this, &TOpenPictureDialog::ShowPreview);
    }

private:
    void ShowPreview(const QString& path) {
        FPreview->clear();
        const QFileInfo info(path);
        if (!info.isFile() || TPicClip::KindOfExtension(info.suffix()) == TPictureFormat::Unknown)
            return;
        TPicClip clip;
        try {
            clip.LoadFromFile(path);
        } catch (const std::exception&) {
            FPreview->setText(tr("(not a picture)"));
            return;
        }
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
    if (dialog.exec() != QDialog::Accepted || dialog.FileName().isEmpty()) return {};
    return TInsertObjectChoice{dialog.FileName(), dialog.AsLink()};
}

bool TQtCommandDialogs::PrinterSetup(QWidget* owner, QPrinter& printer) {
    QPrintDialog dialog(&printer, owner);
    dialog.setWindowTitle(QObject::tr("Printer Setup"));
    // Choosing the printer and its settings only: the pages are always the whole document.
    dialog.setOptions(QAbstractPrintDialog::PrintToFile | QAbstractPrintDialog::PrintShowPageSize);
    return dialog.exec() == QDialog::Accepted;
}

TFileDialogOptions OpenPictureDialogOptions() {
    TFileDialogOptions options;
    options.Title = QObject::tr("Open");
    options.Filter = OpenPictureFilter;
    options.FilterIndex = 1;
    options.FileMustExist = false;
    return options;
}
