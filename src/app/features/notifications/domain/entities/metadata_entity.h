#pragma once

#include <QColor>
#include <QString>
#include <optional>

class Clock;

// A notification's priority, read time and update time.
struct MetadataEntity {
    std::optional<QString> priority;
    std::optional<QString> readAt;  // none: unread
    QString updatedAt;

    // "Low", "High", or "Medium" for every other priority (an absent one included).
    QString localizedStatus(bool arabic) const;
    // Green, orange, red or purple by priority; orange for any other.
    QColor urgencyColor() const;
    // Marks it read now (local time, ISO 8601 with fractional seconds, no zone) and returns the text.
    QString markReadAt(const Clock& clock);
};
