#pragma once

#include <QByteArray>
#include <QString>

// Loading the embedded TrueType faces.
namespace font_file {

// The face with its line metrics (hhea and typographic ascender and descender) widened to the
// Windows ones where those are larger. Some faces (Almarai) give a line box far smaller than
// their glyphs on platforms that read hhea or typo metrics, so the dots and hamza below the
// line and the tails of Arabic letters fall outside every box measured from the font. Data
// that is not a TrueType or OpenType face comes back unchanged.
QByteArray withFullLineBox(QByteArray face);

// Registers a face from the resources, with the widened line box when asked; the QFontDatabase
// id, or -1.
int registerFace(const QString& path, bool widenLineBox);

}  // namespace font_file
