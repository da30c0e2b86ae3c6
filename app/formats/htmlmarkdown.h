#pragma once
// HTML and Markdown documents through Qt's own readers and writers (QTextDocument's HTML
// importer and md4c). Nothing is ever fetched from the network, and a picture is read only from
// the document's own folder (or a folder below it), only when it is a regular file of bounded
// size; every other picture, style sheet or resource the page names is left out.

#include "app/formats/documentformats.h"

#include <QByteArray>
#include <QImage>
#include <QUrl>

class QTextDocument;

// Replace the content of `doc`. Text is read as UTF-8, or Windows-1252 when it is not valid UTF-8.
void ReadHtml(const QByteArray& data, QTextDocument& doc, const TReadContext& context);
void ReadMarkdown(const QByteArray& data, QTextDocument& doc, const TReadContext& context);

// UTF-8 files: HTML as Qt writes it, Markdown in GitHub's dialect.
QByteArray WriteHtml(const QTextDocument& doc);
QByteArray WriteMarkdown(const QTextDocument& doc);

// The picture a page names by `url`, under the rule above (a null image when refused): a data:
// URL, or a file in `folder` or below it. `folder` empty: only data: URLs.
QImage ConfinedPicture(const QUrl& url, const QString& folder);
