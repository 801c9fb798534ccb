#pragma once

#include <QMap>
#include <QString>

// A server text by language code ("en", "ar"). A language it lacks reads as its English text.
struct LocalizedMap {
    QMap<QString, QString> entries;

    static LocalizedMap both(const QString& text) { return LocalizedMap{{{QStringLiteral("en"), text}, {QStringLiteral("ar"), text}}}; }
    // The text of the language code, else the English one, else "".
    QString of(const QString& language) const {
        if (auto it = entries.constFind(language); it != entries.cend()) return *it;
        return entries.value(QStringLiteral("en"));
    }
    bool hasText() const {
        for (const QString& text : entries)
            if (!text.isEmpty()) return true;
        return false;
    }
    bool operator==(const LocalizedMap&) const = default;
};
