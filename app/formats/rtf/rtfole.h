#pragma once
// OLE 1 object data as RTF's \objdata carries it, and the stand-in picture of an object whose
// result has none.

#include "app/formats/rtf/rtfsink.h"

#include <QByteArray>
#include <QImage>
#include <QSize>

// Fills the class, file name, data and link of `object` from OLE 1 object data; false when the
// data is not in that form.
bool ParseOleObject(const QByteArray& objData, TRtfObject& object);

// A grey box with a frame for an object whose result has no picture.
QImage PlaceholderPicture(QSize size);
