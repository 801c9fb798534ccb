/*
 * Reads an RSS appcast into items and picks or compares their versions. Appcast::parse() pulls
 * through the XML once, handing each item element to readItem(), which passes enclosures on to
 * readEnclosure(). Versions stay plain text until newest() or compareVersions() turns them into
 * numbers with versionOf(), so an unreadable version does not fail the parse.
 */
#include "core/services/update/appcast.h"

#include <QXmlStreamReader>

namespace {

constexpr auto sparkleNamespace = "http://www.andymatuschak.org/xml-namespaces/sparkle";

std::optional<QVersionNumber> versionOf(const QString& text) {
    qsizetype suffix = 0;
    const QVersionNumber version = QVersionNumber::fromString(text.trimmed(), &suffix);
    // The whole text must be a number: "1.2-beta" stops at index 3 of 8 and is refused rather than
    // read as 1.2.
    if (version.isNull() || suffix != text.trimmed().size()) return std::nullopt;
    return version;
}

// The prefix counts too, so a feed that binds "sparkle" to another namespace address is still
// understood.
bool isSparkle(const QXmlStreamReader& xml, QLatin1StringView name) {
    return xml.name() == name &&
           (xml.namespaceUri() == QLatin1StringView(sparkleNamespace) || xml.prefix() == u"sparkle");
}

void readEnclosure(const QXmlStreamReader& xml, AppcastItem& item) {
    for (const QXmlStreamAttribute& attribute : xml.attributes()) {
        const bool sparkle = attribute.namespaceUri() == QLatin1StringView(sparkleNamespace) ||
                             attribute.prefix() == u"sparkle";
        if (attribute.name() == u"url" && attribute.prefix().isEmpty()) {
            item.url = QUrl(attribute.value().toString());
        } else if (sparkle && attribute.name() == u"version" && item.version.isEmpty()) {
            // Fills a gap only. Non-empty text from a child element wins over the attribute,
            // whichever comes first in the item.
            item.version = attribute.value().toString().trimmed();
        } else if (sparkle && attribute.name() == u"shortVersionString" && item.shortVersion.isEmpty()) {
            item.shortVersion = attribute.value().toString().trimmed();
        }
    }
}

AppcastItem readItem(QXmlStreamReader& xml) {
    AppcastItem item;
    // Every branch has to consume its element to the end, otherwise the next call would descend
    // into its children and take them for fields of the item.
    while (xml.readNextStartElement()) {
        if (xml.name() == u"title" && xml.prefix().isEmpty()) {
            item.title = xml.readElementText().trimmed();
        } else if (isSparkle(xml, QLatin1StringView("version"))) {
            item.version = xml.readElementText().trimmed();
        } else if (isSparkle(xml, QLatin1StringView("shortVersionString"))) {
            item.shortVersion = xml.readElementText().trimmed();
        } else if (xml.name() == u"enclosure") {
            readEnclosure(xml, item);
            // readEnclosure() looks at attributes only and does not move the reader.
            xml.skipCurrentElement();
        } else {
            xml.skipCurrentElement();
        }
    }
    return item;
}

}  // namespace

std::expected<Appcast, QString> Appcast::parse(const QByteArray& xmlText) {
    QXmlStreamReader xml(xmlText);
    if (!xml.readNextStartElement()) {
        return std::unexpected(xml.hasError() ? xml.errorString() : QStringLiteral("the feed is empty"));
    }
    if (xml.name() != u"rss") return std::unexpected(QStringLiteral("the feed is not an RSS document"));

    Appcast appcast;
    bool sawChannel = false;
    while (xml.readNextStartElement()) {
        if (xml.name() != u"channel") {
            xml.skipCurrentElement();
            continue;
        }
        sawChannel = true;
        while (xml.readNextStartElement()) {
            if (xml.name() == u"item") appcast.items.push_back(readItem(xml));
            else if (xml.name() == u"title") appcast.title = xml.readElementText().trimmed();
            else xml.skipCurrentElement();
        }
    }
    // The loops above simply stop on broken XML, so the error shows only here; items read up to
    // then are dropped.
    if (xml.hasError()) {
        return std::unexpected(QStringLiteral("line %1: %2").arg(xml.lineNumber()).arg(xml.errorString()));
    }
    if (!sawChannel) return std::unexpected(QStringLiteral("the feed has no channel"));
    return appcast;
}

std::optional<AppcastItem> Appcast::newest() const {
    std::optional<AppcastItem> best;
    std::optional<QVersionNumber> bestVersion;
    for (const AppcastItem& item : items) {
        const auto version = versionOf(item.displayVersion());
        if (!version) continue;
        // Strictly greater, so of two equal versions the one earlier in the feed is kept.
        if (!bestVersion || *version > *bestVersion) {
            best = item;
            bestVersion = version;
        }
    }
    return best;
}

std::optional<int> compareVersions(const QString& left, const QString& right) {
    const auto a = versionOf(left);
    const auto b = versionOf(right);
    if (!a || !b) return std::nullopt;
    // Only the sign of the result has meaning. Normalizing drops trailing zeros, so "1.2" and
    // "1.2.0" compare as equal; without it the longer one would rank higher.
    return QVersionNumber::compare(a->normalized(), b->normalized());
}
