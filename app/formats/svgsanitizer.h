#pragma once
// SVG drawings come from strangers (an inserted file, a document's picture, a metafile's
// rendering), and Qt's SVG renderer reads whatever they point at: an <image> names a file it then
// opens (a FIFO holds it for ever), a stylesheet instruction names a CSS file. So a drawing is
// rendered only from a copy rebuilt from its own bytes: every reference to anything outside it
// (file names, file:, http:, https:, other documents' fragments, in href, xlink:href, src,
// xml:base, url() of an attribute or a style sheet, @import) is dropped, and so are processing
// instructions, the document type, comments and unresolved entities. Pictures inside it stay
// only as data: PNG, JPEG or GIF whose bytes really are one and whose size is within
// MaxPictureSide. <use> may repeat only parts without a <use> of their own, and only so much in
// all, so a small drawing cannot make the renderer draw without end; nesting is bounded.

#include <QByteArray>
#include <optional>

// The drawing rebuilt as above, or nothing when it is not well-formed XML, is nested too deeply,
// or is larger than the bounds once inflated (a gzip-compressed drawing, .svgz, is inflated here,
// bounded).
std::optional<QByteArray> SanitizeSvg(const QByteArray& svg);

// Whether Qt's SVG reader would take these bytes for a drawing: compressed, or text that starts
// with a tag. Such bytes are never handed to Qt's image readers, only to SanitizeSvg.
bool MayBeSvg(const QByteArray& data);
