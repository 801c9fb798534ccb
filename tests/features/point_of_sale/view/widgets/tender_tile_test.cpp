/*
 * Checks how a tender tile turns its data into words, colours and a remove button, and which
 * callback a click reaches. One test runs a table of statuses through a regular and a compact
 * tile, the other clicks on a shown tile and counts the callbacks.
 */
#include <gtest/gtest.h>

#include <QTest>

#include "features/point_of_sale/support/payment_items.h"
#include "features/point_of_sale/view/widgets/tender_tile.h"
#include "support/kit_settings_guard.h"
#include "ui_kit/theme/color_blend.h"
#include "ui_kit/widgets/context_extension.h"

using payment_items::m;

namespace {

TEST(TenderTileTest, StatusDecidesWordsColoursAndRemoval) {
    // Held for the whole test, because the colours are read straight after setData with no wait
    // for a change to finish.
    ReduceMotionGuard motion{true};
    TenderTile regular(60, false, {}, {});
    TenderTile compact(52, true, {}, {});
    // The expected colours come from the tile's own context, so the table holds under whichever
    // theme the test runs.
    const ColorScheme& scheme = ctx::colorScheme(&regular);
    const QColor green = ctx::colors(&regular).success;
    const QColor amber(0xFFF59E0B);
    struct Case {
        const char* method;
        TenderStatus status;
        // Text of the card scheme; on an approved card it takes the place of the status word.
        std::optional<QString> scheme;
        const char* regularText;
        const char* compactText;
        bool removable;
        QColor background;
        QColor border;
    };
    // Idle, declined and failed tenders can be removed; pending and approved ones cannot. The
    // compact tile has a word where the regular one stays blank, as "..." for pending.
    const Case cases[] = {
        {"Cash", TenderStatus::idle, {}, "", "", true, Qt::transparent, scheme.outline},
        {"Card", TenderStatus::idle, {}, "", "", true, Qt::transparent, scheme.outline},
        {"Card", TenderStatus::pending, {}, "", "...", false, Qt::transparent, scheme.outline},
        {"Card", TenderStatus::approved, QStringLiteral("VISA"), "VISA", "VISA", false, withAlpha(green, 0.10), green},
        {"Card", TenderStatus::approved, {}, "", "Approved", false, withAlpha(green, 0.10), green},
        {"Card", TenderStatus::declined, {}, "Payment Declined", "Declined", true, withAlpha(scheme.error, 0.08), scheme.error},
        {"Card", TenderStatus::failed, {}, "Payment Failed", "Failed", true, withAlpha(amber, 0.08), amber},
    };
    // Both tiles are reused from row to row, so setData must replace everything: the approved row
    // without a scheme fails if "VISA" is left over from the row before.
    for (const Case& c : cases) {
        const TenderTile::Data data{QString::fromLatin1(c.method), m("12.5"), false, c.status, c.scheme};
        regular.setData(data);
        compact.setData(data);
        const std::string name = std::string(c.method) + " " + describe(c.status).toStdString();
        EXPECT_EQ(regular.statusText(), QString::fromLatin1(c.regularText)) << name;
        EXPECT_EQ(compact.statusText(), QString::fromLatin1(c.compactText)) << name;
        EXPECT_EQ(regular.canRemove(), c.removable) << name;
        EXPECT_EQ(regular.backgroundColor(), c.background) << name;
        EXPECT_EQ(regular.borderColor(), c.border) << name;
    }
    // Selection turns the border primary; a plain tile is tinted too.
    regular.setData({QStringLiteral("Card"), m("1"), true, TenderStatus::declined, {}});
    EXPECT_EQ(regular.borderColor(), scheme.primary);
    EXPECT_EQ(regular.backgroundColor(), withAlpha(scheme.error, 0.08));
    regular.setData({QStringLiteral("Cash"), m("1"), true, TenderStatus::idle, {}});
    EXPECT_EQ(regular.backgroundColor(), withAlpha(scheme.primary, 0.05));
}

TEST(TenderTileTest, TheRemoveButtonRemovesAndTheRestSelects) {
    int taps = 0;
    int removals = 0;
    // The first callback is the selection, the second the removal. The counters are declared
    // before the tile, so they outlive its references to them.
    TenderTile tile(60, false, [&] { ++taps; }, [&] { ++removals; });
    tile.resize(400, 60);
    tile.setData({QStringLiteral("Cash"), m("5"), false, TenderStatus::idle, {}});
    tile.show();
    // The rectangle is asked for after the resize and setData, as the button's place can depend on
    // both.
    QTest::mouseClick(&tile, Qt::LeftButton, {}, tile.removeRect().center());
    QTest::mouseClick(&tile, Qt::LeftButton, {}, QPoint(30, 30));
    EXPECT_EQ(removals, 1);
    // One tap after two clicks: the click on the button must not count as a selection as well.
    EXPECT_EQ(taps, 1);
    // A pending card shows a spinner there: the tap selects instead.
    tile.setData({QStringLiteral("Card"), m("5"), false, TenderStatus::pending, {}});
    QTest::mouseClick(&tile, Qt::LeftButton, {}, tile.removeRect().center());
    EXPECT_EQ(removals, 1);
    EXPECT_EQ(taps, 2);
}

}  // namespace
