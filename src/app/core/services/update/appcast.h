#pragma once

#include <QByteArray>
#include <QString>
#include <QUrl>
#include <QVersionNumber>
#include <expected>
#include <optional>
#include <vector>

// One release announced by an appcast feed. Only read, never downloaded.
struct AppcastItem {
    QString title;
    QString version;       // sparkle:version (the build's version)
    QString shortVersion;  // sparkle:shortVersionString (the version users see)
    QUrl url;              // the enclosure's address

    // The version compared with the running app's: the short version when given.
    QString displayVersion() const { return shortVersion.isEmpty() ? version : shortVersion; }
    bool operator==(const AppcastItem&) const = default;
};

// An RSS appcast: its releases in feed order.
struct Appcast {
    QString title;
    std::vector<AppcastItem> items;

    // Reads the feed's XML; the error names what is wrong with it.
    static std::expected<Appcast, QString> parse(const QByteArray& xml);

    // The release with the highest version, if any carries a readable one.
    std::optional<AppcastItem> newest() const;
};

// Compares dotted version texts numerically ("1.10" > "1.9"); nullopt when either is unreadable.
std::optional<int> compareVersions(const QString& left, const QString& right);
