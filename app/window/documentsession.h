#pragma once
// TDocumentSession: the window's one document and its file. New, Open, Save, Save As, the
// question about unsaved changes, opening from the command line, the recent list or a drop, and
// the offer of recovery copies at start-up. It remembers the format the document's file is in,
// so Save writes the file back in that format; only Save As changes it, and saving into a
// format that cannot hold all of the document says first what will be lost.

#include "app/formats/documentformats.h"

#include <QString>
#include <optional>

class Tzmainform;

class TDocumentSession {
public:
    explicit TDocumentSession(Tzmainform& window) : W(window) {}

    // The format Save writes: the format of the file the document came from or was last saved
    // to; RTF for a new document.
    TDocumentFormat Format() const { return FFormat; }

    void New();
    // The Open dialog, then Load.
    void Open();
    // Asks about unsaved changes, then loads `path` (recent list, dropped files).
    void OpenDocument(const QString& path);
    // Replaces the document with the file at `path`. A file that is no document Wren reads is
    // refused with a message saying what it is, and the window keeps the document it had; one
    // that cannot be read leaves an untitled document after "Error loading file.".
    void Load(const QString& path);
    // The command line's document: loaded when it exists, else the name a first Save writes to
    // (in the format its extension names).
    void OpenAtStart(const QString& path);

    // Offers to save a modified document (Yes, No, Cancel). True when the caller may go on: the
    // document was not modified, the user answered No, or it was saved; false on Cancel.
    bool AskSaveChanges();
    // Save and Save As; true when the document was written.
    bool Save();
    bool SaveAs();

    // At start-up: offers the recovery copies that no running Wren keeps; Recover opens one as a
    // modified document under its own name.
    void OfferRecoveryCopies();

private:
    // Asks once per document and format, when the document holds something `format` cannot:
    // false when the user cancels.
    bool AcceptLosses(TDocumentFormat format, const QString& path);
    // A new document, file or format: the next lossy save asks again.
    void SetFormat(TDocumentFormat format);
    // The format a file that is no longer (or not yet) there is taken to be in.
    static TDocumentFormat FormatOfFile(const QString& path);

    Tzmainform& W;
    TDocumentFormat FFormat = TDocumentFormat::Rtf;
    std::optional<TDocumentFormat> FLossesAccepted;
};
