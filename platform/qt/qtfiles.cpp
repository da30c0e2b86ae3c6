#include "platform/qt/qtfiles.h"

#include "platform/files.h"

#include <QFile>

void WriteFileAtomic(const QString& path, const QByteArray& data) {
    WriteFileAtomic(path, data, TAtomicWriteOptions{true, true});
}

void WriteFileAtomic(const QString& path, const QByteArray& data,
                     const TAtomicWriteOptions& options) {
    // The platform's replacement also clears the temporary files of earlier saves that a kill
    // left behind (QSaveFile's would stay beside the document for ever).
    const QByteArray name = QFile::encodeName(path);
    WriteFileAtomic(std::string(name.constData(), static_cast<std::size_t>(name.size())),
                    std::string_view(data.constData(), static_cast<std::size_t>(data.size())),
                    options);
}
