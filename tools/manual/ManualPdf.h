#pragma once

#include <QString>

namespace manual {

// The paragraph of the Markdown text that the table of contents replaces.
inline constexpr char kContentsMark[] = "[[SPIS TREŚCI]]";

// Renders the Markdown manual at source into an A4 PDF at out: headings,
// tables, the pictures "obrazy/NAME.png" taken from imagesDir, the table of
// contents (chapters and sections with their pages) in place of the mark and
// a page number on every page but the first. False, with the reason, when a
// file cannot be read or written or a picture is missing.
bool RenderPdf(const QString &source, const QString &imagesDir, const QString &out, QString *error);

} // namespace manual
