#pragma once
// The RTF writer's lowest layer: text with RTF's escapes, numbers after control words, hex data
// and the conversion of pixels to twips.

#include <QByteArray>
#include <QStringView>
#include <string>

namespace rtfwrite {

constexpr int DefaultHalfPoints = 24;

void AppendHexByte(std::string& out, unsigned char b);
// The bytes as hex digits, 64 bytes a line.
void AppendHexData(std::string& out, const QByteArray& data);
// The control word followed by its parameter.
void AppendInt(std::string& out, const char* word, long long value);
// Text with RTF's escapes; characters beyond ASCII as \uN with a Windows-1252 or '?' fallback.
void AppendText(std::string& out, QStringView text);
// Pixels as twips, within what RTF readers take.
int Twips(double pixels);

} // namespace rtfwrite
