#pragma once
// TPicClip: holds one picture, the last one read, and hands it to the clipboard. The kind of
// picture is taken from the file's extension: JPEG ("jpg", "jpeg"), Windows bitmap ("bmp"), icon
// ("ico"), enhanced metafile ("emf"), metafile ("wmf"), GIF ("gif"), PNG ("png"), and any other
// kind Qt reads here (WebP, SVG, TIFF, ...).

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

    const QImage& Picture() const { return FPicture; }
    TPictureFormat Kind() const { return FKind; }
    bool Empty() const { return FPicture.isNull(); }

    // Puts the picture on the system clipboard, replacing what it held. Throws EWrenError when
    // nothing is held.
    void CopyToClipboard() const;

private:
    QImage FPicture;
    TPictureFormat FKind = TPictureFormat::Unknown;
};
