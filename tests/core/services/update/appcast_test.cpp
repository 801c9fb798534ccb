/*
 * Checks how an update feed is read and how its versions are ordered. Appcast::parse turns the XML
 * into a title and items, or into an error text; newest() then picks the highest version, relying
 * on a numeric comparison like the one tested last. The feeds are inline strings, so nothing is
 * fetched.
 */
#include "core/services/update/appcast.h"

#include <gtest/gtest.h>

namespace {

// The first item gives its versions as elements, the second as attributes of the enclosure, so
// both notations are read from one feed.
const QByteArray twoReleases = R"(<?xml version="1.0" encoding="utf-8"?>
<rss version="2.0" xmlns:sparkle="http://www.andymatuschak.org/xml-namespaces/sparkle">
  <channel>
    <title>VANTO Dudedev</title>
    <item>
      <title>Version 1.2.0</title>
      <sparkle:version>120</sparkle:version>
      <sparkle:shortVersionString>1.2.0</sparkle:shortVersionString>
      <enclosure url="https://central.vanto.test/macos/1.2.0.zip" length="10" type="application/octet-stream"/>
    </item>
    <item>
      <title>Version 1.10.0</title>
      <enclosure url="https://central.vanto.test/macos/1.10.0.zip" sparkle:version="1100"
                 sparkle:shortVersionString="1.10.0"/>
    </item>
  </channel>
</rss>)";

TEST(AppcastTest, ReadsItemsFromElementsAndEnclosureAttributes) {
    const auto appcast = Appcast::parse(twoReleases);
    ASSERT_TRUE(appcast.has_value()) << appcast.error().toStdString();
    EXPECT_EQ(appcast->title, QStringLiteral("VANTO Dudedev"));
    ASSERT_EQ(appcast->items.size(), 2u);
    EXPECT_EQ(appcast->items[0], (AppcastItem{QStringLiteral("Version 1.2.0"), QStringLiteral("120"),
                                              QStringLiteral("1.2.0"),
                                              QUrl(QStringLiteral("https://central.vanto.test/macos/1.2.0.zip"))}));
    EXPECT_EQ(appcast->items[1].version, QStringLiteral("1100"));
    EXPECT_EQ(appcast->items[1].shortVersion, QStringLiteral("1.10.0"));
    ASSERT_TRUE(appcast->newest().has_value());
    EXPECT_EQ(appcast->newest()->displayVersion(), QStringLiteral("1.10.0"));  // numeric, not textual order
}

// A feed without items is valid: parse succeeds and newest() is empty, so callers must check it
// before use.
TEST(AppcastTest, AFeedWithoutReleasesHasNoNewest) {
    const auto appcast = Appcast::parse("<rss><channel><title>x</title></channel></rss>");
    ASSERT_TRUE(appcast.has_value());
    EXPECT_TRUE(appcast->items.empty());
    EXPECT_FALSE(appcast->newest().has_value());
}

TEST(AppcastTest, MalformedFeedsAreRefusedWithAReason) {
    // These fail at different depths: no document, no XML, a different root, no channel, and an
    // item that is never closed.
    const std::vector<QByteArray> feeds{
        "",
        "not xml at all",
        "<html><body>Service unavailable</body></html>",
        "<rss><title>no channel</title></rss>",
        "<rss><channel><item><title>cut short</title></channel></rss>",
    };
    for (const auto& feed : feeds) {
        const auto appcast = Appcast::parse(feed);
        EXPECT_FALSE(appcast.has_value()) << feed.toStdString();
        // The error may be read only when there is no value, hence the guard after a check that
        // does not stop the test.
        if (!appcast) {
            EXPECT_FALSE(appcast.error().isEmpty());
        }
    }
}

TEST(AppcastTest, VersionsCompareNumericallyAndUnreadableOnesDoNot) {
    struct Case {
        QString left, right;
        std::optional<int> expected;
    };
    // Parts compare as numbers from the left and missing ones count as zero: "1.9" is below "1.10"
    // because 9 < 10, and "1.0" equals "1.0.0". An empty or suffixed version gives no order at
    // all, rather than "equal".
    const std::vector<Case> cases{
        {"1.0.0", "1.0.0", 0}, {"1.0.1", "1.0.0", 1}, {"1.9", "1.10", -1},
        {"2", "1.99.99", 1},   {"1.0", "1.0.0", 0},  {"", "1.0.0", std::nullopt},
        {"1.0-beta", "1.0.0", std::nullopt},
    };
    for (const auto& c : cases) {
        const auto order = compareVersions(c.left, c.right);
        // Reduces the result to its sign, so the table does not depend on how an order is
        // represented: a greater left side gives 1 - 0 = 1, a smaller one 0 - 1 = -1.
        const auto sign = order ? std::optional<int>((*order > 0) - (*order < 0)) : std::nullopt;
        EXPECT_EQ(sign, c.expected) << c.left.toStdString() << " vs " << c.right.toStdString();
    }
}

}  // namespace
