/*
 * Derives a label and a colour from the priority, ignoring case, and stamps the read time.
 */
#include "features/notifications/domain/entities/metadata_entity.h"

#include "core/helpers/clock.h"

// "critical" has no label of its own: it reads as "Medium" although urgencyColor gives it purple.
QString MetadataEntity::localizedStatus(bool arabic) const {
    const QString p = priority.value_or(QString()).toLower();
    if (p == u"low") return arabic ? QStringLiteral("منخفض") : QStringLiteral("Low");
    if (p == u"high") return arabic ? QStringLiteral("مرتفع") : QStringLiteral("High");
    return arabic ? QStringLiteral("متوسط") : QStringLiteral("Medium");
}

QColor MetadataEntity::urgencyColor() const {
    const QString p = priority.value_or(QString()).toLower();
    if (p == u"low") return QColor::fromRgba(0xFF4CAF50);
    if (p == u"high") return QColor::fromRgba(0xFFF44336);
    if (p == u"critical") return QColor::fromRgba(0xFF9C27B0);
    return QColor::fromRgba(0xFFFF9800);
}

QString MetadataEntity::markReadAt(const Clock& clock) {
    // The clock is passed in, so the time can be controlled. Setting readAt again replaces the
    // earlier stamp.
    const QString stamp = clock.now().toLocalTime().toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss.zzz"));
    readAt = stamp;
    return stamp;
}
