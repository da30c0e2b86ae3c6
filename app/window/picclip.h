#pragma once
// TPicClip: holds one picture, the last one read, and hands it to the clipboard. The kind of
// picture is taken from the file's extension: JPEG ("jpg", "jpeg"), Windows bitmap ("bmp"), icon
// ("ico"), enhanced metafile ("emf"), metafile ("wmf"), GIF ("gif"), PNG ("png"), SVG drawings
// ("svg", "svgz"), and any other kind Qt reads here (WebP, TIFF, ...). The file's own bytes are
// kept where RTF can carry them, so an inserted JPEG stays a JPEG in the document.

#include "app/formats/pictures.h"

#include <QImage>
#include <QString>

class TPicClip {
public:
    // The picture kind an extension names (without the dot, any case); Unknown for none and for
    // the kinds only Qt's readers know.
    static TPictureFormat KindOfExtension(const QString& extension);

    // Reads and decodes a picture file. Throws EReadError when the file cannot be read, its
    // extension names no picture kind, or it is not a picture of that kind; the picture held
    // before stays.
    void LoadFromFile(const QString& path);

    const QImage& Picture() const { return FFile.Image; }
    const TPictureFile& File() const { return FFile; }
    TPictureFormat Kind() const { return FKind; }
    bool Empty() const { return FFile.Image.isNull(); }

    // Puts the picture on the system clipboard, replacing what it held: as an image, and as RTF
    // with the file's bytes, shown at its natural size but at most `maxWidth` pixels (at 96 per
    // inch) wide. Throws EWrenError when nothing is held.
    void CopyToClipboard(double maxWidth = 0) const;

private:
    TPictureFile FFile;
    TPictureFormat FKind = TPictureFormat::Unknown;
};
