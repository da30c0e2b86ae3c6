#pragma once
// OLE 1 object data as the RTF writer's \objdata carries it: header, class, and the object's
// native data (a package's file, or the server's own bytes), or the link of a linked object.

#include <QByteArray>

class QTextFormat;

namespace rtfwrite {

QByteArray OleObjectData(const QTextFormat& format);

} // namespace rtfwrite
