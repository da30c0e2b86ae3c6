#pragma once
// The Qt edge of the Windows-1252 text the spell checker works on: one UTF-16 unit of a QString
// becomes one byte and back, so character positions match on both sides.
//
// QString -> bytes: ASCII and Latin-1 (U+00A0..U+00FF) stay; the 27 characters of 0x80..0x9F
// take their code page bytes; U+0081, U+008D, U+008F, U+0090, U+009D (holes of the code page)
// keep their values; a paragraph separator (U+2029) becomes LF and a line separator (U+2028)
// becomes VT (0x0B); everything else (other scripts, symbols, each half of a surrogate pair,
// object and frame markers) becomes AnsiNonWordByte, which never belongs to a word.
// Bytes -> QString: the code page's characters; VT becomes the line separator.

#include <QChar>
#include <QString>
#include <string>
#include <string_view>

constexpr char AnsiNonWordByte = '\x7F';

char QCharToAnsi(QChar c);
QChar AnsiToQChar(unsigned char b);

std::string QStringToAnsi(const QString& text);
// Converts part of a string: length units from start (clamped to the string).
std::string QStringToAnsi(const QString& text, qsizetype start, qsizetype length);
QString AnsiToQString(std::string_view text);
