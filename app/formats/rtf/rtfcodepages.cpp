#include "app/formats/rtf/rtfcodepages.h"

#include "platform/codepage1252.h"

#include <QStringDecoder>

int CodePageOfCharset(int charset) {
    static const std::map<int, int> table = {
        {2, SymbolCodePage}, {77, 10000}, {128, 932},  {129, 949},  {134, 936},
        {136, 950},          {161, 1253}, {162, 1254}, {163, 1258}, {177, 1255},
        {178, 1256},         {186, 1257}, {204, 1251}, {222, 874},  {238, 1250},
    };
    const auto it = table.find(charset);
    return it == table.end() ? 0 : it->second;
}

TCodePages::TCodePages() = default;
TCodePages::~TCodePages() = default;

void TCodePages::Decode(int codePage, std::string_view bytes, QString& out) {
    if (codePage == SymbolCodePage) {
        for (char c : bytes) {
            const unsigned char b = static_cast<unsigned char>(c);
            out += b == 0xB7 ? QChar(0x2022) : b < 0x80 ? QChar(b) : QChar(0xF000 + b);
        }
        return;
    }
    if (codePage != 1252 && codePage != 0) {
        if (QStringDecoder* decoder = Decoder(codePage)) {
            out += decoder->decode(QByteArrayView(bytes.data(), qsizetype(bytes.size())));
            return;
        }
    }
    for (char c : bytes) {
        const unsigned char b = static_cast<unsigned char>(c);
        // A byte the code page leaves undefined is no character of the document.
        out += Cp1252IsDefined(b) ? QChar(Cp1252ToUnicode(b)) : QChar(QChar::ReplacementCharacter);
    }
}

QStringDecoder* TCodePages::Decoder(int codePage) {
    auto it = FDecoders.find(codePage);
    if (it == FDecoders.end()) {
        std::unique_ptr<QStringDecoder> decoder;
        const QByteArray names[] = {
            codePage == 10000 ? QByteArray("macintosh") : QByteArray(),
            codePage == 932 ? QByteArray("Shift_JIS") : QByteArray(),
            codePage == 936 ? QByteArray("GBK") : QByteArray(),
            codePage == 949 ? QByteArray("EUC-KR") : QByteArray(),
            codePage == 950 ? QByteArray("Big5") : QByteArray(),
            "windows-" + QByteArray::number(codePage),
            "cp" + QByteArray::number(codePage),
            "ibm" + QByteArray::number(codePage),
        };
        if (codePage > 0 && codePage < 100000) {
            for (const QByteArray& name : names) {
                if (name.isEmpty()) continue;
                auto candidate =
                    std::make_unique<QStringDecoder>(name.constData(), QStringConverter::Flag::Stateless);
                if (candidate->isValid()) {
                    decoder = std::move(candidate);
                    break;
                }
            }
        }
        it = FDecoders.emplace(codePage, std::move(decoder)).first;
    }
    return it->second.get();
}
