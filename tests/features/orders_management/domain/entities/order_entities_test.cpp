/*
 * Checks the arithmetic and lookups of the order entities without a server or an event loop: item
 * amounts kept as decimal text and summed exactly, and pagination that answers for each dataset by
 * name.
 */
#include <gtest/gtest.h>
#include <QJsonArray>
#include <QJsonDocument>

#include "features/orders_management/domain/entities/order_item_entity.h"
#include "features/orders_management/domain/entities/order_pagination_entity.h"

namespace {

// Amounts are optional texts, so a case can leave one out or give one that doesn't parse.
OrderItemEntity priced(std::optional<QString> rowTotal, std::optional<QString> subTotal, std::optional<QString> discount) {
    OrderItemEntity item;
    item.rowTotalInclTax = std::move(rowTotal);
    item.subTotal = std::move(subTotal);
    item.discountAmount = std::move(discount);
    return item;
}

TEST(OrderItemEntityTest, AmountsAreReadExactly) {
    const OrderItemEntity line = priced("115.00", "110.00", "10.00");
    // The discount comes off the subtotal before the tax is taken: 115.00 - (110.00 - 10.00) =
    // 15.00.
    EXPECT_EQ(line.lineTax(), Money::fromUnits(15));
    EXPECT_EQ(line.lineTax().text(), QStringLiteral("15.00"));

    const QList<OrderItemEntity> items{priced("0.10", "0.10", {}), priced("0.20", "abc", {})};
    const OrderItemsPricingX pricing(items);
    // Summed as binary floating point, 0.10 and 0.20 would not equal 0.30 exactly.
    EXPECT_EQ(pricing.totalInclTaxSum(), Money::parse(u"0.30"));
    EXPECT_EQ(pricing.totalInclTaxSum().text(), QStringLiteral("0.30"));
    EXPECT_EQ(pricing.subTotalSum(), Money::parse(u"0.10"));  // unparsable counts 0
    EXPECT_TRUE(pricing.hasLinePricing());
    EXPECT_FALSE(pricing.taxPercent().has_value());
    EXPECT_FALSE(OrderItemsPricingX(QList<OrderItemEntity>{priced({}, {}, {})}).hasLinePricing());
}

TEST(OrderItemEntityTest, TheFormattedTotalHasTwoDecimals) {
    struct Case {
        std::optional<QString> total;
        std::optional<QString> shown;
    };
    // Halves round away from zero on the decimal text: 1.005 gives 1.01 and -2.675 gives -2.68,
    // where a double would fall just short of the half. Unreadable, absent and empty totals show
    // nothing.
    const Case cases[] = {{"12.5", "12.50"}, {"1.005", "1.01"}, {"-2.675", "-2.68"}, {"x", std::nullopt},
                          {std::nullopt, std::nullopt}, {"", std::nullopt}};
    for (const Case& c : cases) {
        OrderItemEntity item;
        item.total = c.total;
        EXPECT_EQ(item.totalFormatted(), c.shown) << c.total.value_or("none").toStdString();
    }
}

TEST(OrderPaginationEntityTest, CursorsAndTotalsPerDataset) {
    // Only a sub-order cursor and an orders total are given, so more pages exist for sub-orders
    // alone, and the 3 also serves as the overall total.
    const auto p = OrderPaginationEntity::of(std::nullopt, "s2", std::nullopt, std::nullopt, 3, std::nullopt);
    EXPECT_TRUE(p.hasMore);
    EXPECT_EQ(p.nextCursor, QStringLiteral("s2"));
    EXPECT_EQ(p.total(), 3);
    EXPECT_EQ(p.totalForDataset("all"), 3);
    EXPECT_EQ(p.totalForDataset("orders"), 3);
    EXPECT_FALSE(p.totalForDataset("sub_orders").has_value());
    EXPECT_FALSE(p.totalForDataset("drivers").has_value());
    // Both spellings must name the same dataset.
    EXPECT_EQ(p.hasMoreForDataset("sub_orders"), p.hasMoreForDataset("subOrders"));
    EXPECT_TRUE(p.hasMoreForDataset("subOrders"));
    EXPECT_FALSE(p.hasMoreForDataset("orders"));
    EXPECT_FALSE(p.cursorFor("all").has_value());
    const auto none = OrderPaginationEntity::of({}, {}, {}, {}, {}, {});
    EXPECT_FALSE(none.hasMore);
    EXPECT_FALSE(none.totalForDataset("all").has_value());
}

}  // namespace
