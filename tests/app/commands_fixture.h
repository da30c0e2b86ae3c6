#pragma once
// The main window with its insert and print dialogs scripted too, and a look at the pictures and
// objects of its document.

#include "app/window/commanddialogs.h"
#include "app/richtext/documentformat.h"
#include "umain_fixture.h"

#include <QPrinter>
#include <QTextBlock>
#include <QTextDocument>
#include <functional>

class TScriptedCommandDialogs : public TCommandDialogs {
public:
    std::deque<std::optional<QString>> PictureAnswers;
    std::deque<std::optional<TInsertObjectChoice>> ObjectAnswers;
    // Picture size answers, and the shown and natural sizes each dialog was given.
    std::deque<std::optional<QSizeF>> SizeAnswers;
    std::vector<std::pair<QSizeF, QSizeF>> SizeDialogs;
    // A printer set-up answer: OK with the printer set up by the function, or cancel (empty).
    std::deque<std::function<void(QPrinter&)>> SetupAnswers;

    std::vector<TFileDialogOptions> PictureDialogs;
    int SetupShown = 0;
    // Each preview shown: the pages drawn, as a PDF file's bytes.
    std::vector<QByteArray> Previews;

    std::optional<QString> OpenPicture(QWidget*, const TFileDialogOptions& options) override {
        PictureDialogs.push_back(options);
        if (PictureAnswers.empty()) {
            ADD_FAILURE() << "unexpected picture dialog";
            return std::nullopt;
        }
        auto answer = PictureAnswers.front();
        PictureAnswers.pop_front();
        return answer;
    }
    std::optional<TInsertObjectChoice> InsertObject(QWidget*) override {
        if (ObjectAnswers.empty()) {
            ADD_FAILURE() << "unexpected Insert Object dialog";
            return std::nullopt;
        }
        auto answer = ObjectAnswers.front();
        ObjectAnswers.pop_front();
        return answer;
    }
    std::optional<QSizeF> PictureSize(QWidget*, QSizeF current, QSizeF natural) override {
        SizeDialogs.emplace_back(current, natural);
        if (SizeAnswers.empty()) {
            ADD_FAILURE() << "unexpected picture size dialog";
            return std::nullopt;
        }
        auto answer = SizeAnswers.front();
        SizeAnswers.pop_front();
        return answer;
    }
    bool PrinterSetup(QWidget*, QPrinter& printer) override {
        ++SetupShown;
        if (SetupAnswers.empty()) {
            ADD_FAILURE() << "unexpected printer set-up dialog";
            return false;
        }
        auto answer = SetupAnswers.front();
        SetupAnswers.pop_front();
        if (!answer) return false;
        answer(printer);
        return true;
    }
    void PrintPreview(QWidget*, QPrinter& printer,
                      const std::function<void(QPrinter&)>& paint) override {
        // The pages are drawn into a PDF instead of the preview's window.
        QTemporaryDir folder;
        const QString file = folder.filePath(QStringLiteral("preview.pdf"));
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(file);
        paint(printer);
        QFile pdf(file);
        Previews.push_back(pdf.open(QIODevice::ReadOnly) ? pdf.readAll() : QByteArray());
    }
};

// A picture or object character of a document.
struct TDocumentPicture {
    int Position = 0;
    QSize Size; // of the picture shown
    bool Object = false;
    QTextImageFormat Format;
};

inline std::vector<TDocumentPicture> PicturesOf(const QTextDocument& doc) {
    std::vector<TDocumentPicture> found;
    for (QTextBlock block = doc.begin(); block.isValid(); block = block.next()) {
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            if (!fragment.charFormat().isImageFormat()) continue;
            const QTextImageFormat format = fragment.charFormat().toImageFormat();
            const QImage image =
                doc.resource(QTextDocument::ImageResource, QUrl(format.name())).value<QImage>();
            for (int i = 0; i < fragment.length(); ++i)
                found.push_back(
                    {fragment.position() + i, image.size(), IsDocumentObject(format), format});
        }
    }
    return found;
}

class CommandsWindowTest : public MainWindowTest {
protected:
    void SetUp() override {
        MainWindowTest::SetUp();
        if (HasFatalFailure()) return;
        auto dialogs = std::make_unique<TScriptedCommandDialogs>();
        Commands = dialogs.get();
        Form->SetCommandDialogs(std::move(dialogs));
    }

    void SetText(const QString& text) {
        Form->RichEdit1->SelectAll();
        Form->RichEdit1->SetSelText(text);
    }

    std::vector<TDocumentPicture> Pictures() const {
        return PicturesOf(*Form->RichEdit1->document());
    }

    TScriptedCommandDialogs* Commands = nullptr;
};
