/*
 * Loads a font from a file and can first rewrite its vertical metrics in memory, so the file
 * itself stays as it is. The metrics are found through the font's table directory and patched in
 * place as big-endian 16-bit values, which leaves the data's length and table offsets unchanged.
 */
#include "core/helpers/font_file.h"

#include <QFile>
#include <QFontDatabase>
#include <QtEndian>
#include <algorithm>
#include <optional>

namespace font_file {
namespace {
struct Table {
    qsizetype offset = 0;
    qsizetype length = 0;
};

// The directory starts after a 12-byte header and has 16 bytes per table, with the offset at byte
// 8 and the length at byte 12. With 10 tables the data must hold at least 172 bytes before any
// entry is read. A table reaching past the end counts as not found.
std::optional<Table> findTable(const QByteArray& face, const char* tag) {
    const auto* d = reinterpret_cast<const uchar*>(face.constData());
    if (face.size() < 12) return std::nullopt;
    const int count = qFromBigEndian<quint16>(d + 4);
    if (face.size() < 12 + 16 * qsizetype(count)) return std::nullopt;
    for (int i = 0; i < count; ++i) {
        const uchar* entry = d + 12 + 16 * i;
        if (std::equal(tag, tag + 4, reinterpret_cast<const char*>(entry))) {
            const Table t{qsizetype(qFromBigEndian<quint32>(entry + 8)), qsizetype(qFromBigEndian<quint32>(entry + 12))};
            if (t.offset < 0 || t.offset + t.length > face.size()) return std::nullopt;
            return t;
        }
    }
    return std::nullopt;
}

qint16 readShort(const QByteArray& face, qsizetype at) {
    return qFromBigEndian<qint16>(reinterpret_cast<const uchar*>(face.constData()) + at);
}

void writeShort(QByteArray& face, qsizetype at, qint16 value) {
    qToBigEndian<qint16>(value, reinterpret_cast<uchar*>(face.data()) + at);
}
}  // namespace

QByteArray withFullLineBox(QByteArray face) {
    const auto hhea = findTable(face, "hhea");
    const auto os2 = findTable(face, "OS/2");
    if (!hhea || !os2 || hhea->length < 10 || os2->length < 78) return face;
    // The Windows metrics are unsigned, so the cast keeps a value above 32767 from reading as
    // negative.
    const int winAscent = quint16(readShort(face, os2->offset + 74));
    const int winDescent = quint16(readShort(face, os2->offset + 76));
    const int ascent = std::max<int>(readShort(face, hhea->offset + 4), winAscent);
    // Descenders are stored as negative numbers and compared here as depths: -200 against a
    // Windows descent of 350 gives 350, written back as -350.
    const int descent = std::max<int>(-readShort(face, hhea->offset + 6), winDescent);
    // The fields written below are signed 16-bit, so a larger value would wrap to a negative one.
    if (ascent > 0x7FFF || descent > 0x7FFF) return face;
    writeShort(face, hhea->offset + 4, qint16(ascent));
    writeShort(face, hhea->offset + 6, qint16(-descent));
    // The typographic pair is only ever widened: 800 becomes an `ascent` of 1100, while 1200
    // stays.
    writeShort(face, os2->offset + 68, qint16(std::max<int>(readShort(face, os2->offset + 68), ascent)));
    writeShort(face, os2->offset + 70, qint16(-std::max<int>(-readShort(face, os2->offset + 70), descent)));
    return face;
}

int registerFace(const QString& path, bool widenLineBox) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return -1;
    const QByteArray face = file.readAll();
    return QFontDatabase::addApplicationFontFromData(widenLineBox ? withFullLineBox(face) : face);
}

}  // namespace font_file
