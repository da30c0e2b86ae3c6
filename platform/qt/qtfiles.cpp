#include "platform/qt/qtfiles.h"

#include "platform/inifile.h"

#include <QFile>

void WriteFileAtomic(const QString& path, const QByteArray& data) {
    // The platform's replacement also clears the temporary files of earlier saves that a kill
    // left behind (QSaveFile's would stay beside the document for ever).
    const QByteArray name = QFile::encodeName(path);
    WriteFileAtomic(std::string(name.constData(), static_cast<std::size_t>(name.size())),
                    std::string_view(data.constData(), static_cast<std::size_t>(data.size())),
                    true);
}
