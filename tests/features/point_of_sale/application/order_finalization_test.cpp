/*
 * Checks the plain calculations behind a sale: the amount recorded for each tender, the payment
 * method of the whole, and when card payments exceed the total.
 */
#include <gtest/gtest.h>

#include "features/point_of_sale/application/order_finalization.h"

namespace {

// The parse result is used unchecked, so the text must be a valid amount.
Money m(const char* text) { return *Money::parse(QString::fromLatin1(text)); }
TenderEntity tender(const char* method, const char* amount) {
    TenderEntity t;
    // Method and amount together keep two cash tenders apart, as Cash20 and Cash70.
    t.id = QString::fromLatin1(method) + QString::fromLatin1(amount);
    t.method = QString::fromLatin1(method);
    t.amount = m(amount);
    return t;
}

TEST(OrderFinalizationTest, CashIsRecordedWithWhatItPaysNeverBelowZero) {
    struct Case {
        std::vector<TenderEntity> tenders;
        const char* total;
        std::vector<const char*> recorded;
        const char* method;
    };
    // Cash takes only what is still open: after 30 by card, 100 in cash counts as 50 of 80. A card
    // of 100 leaves nothing, so cash is 0 and not -20.
    const std::vector<Case> cases = {
        {{tender("Cash", "100")}, "80", {"80"}, "cash"},
        {{tender("Card", "30"), tender("Cash", "100")}, "80", {"30", "50"}, "card"},
        {{tender("Card", "100"), tender("Cash", "50")}, "80", {"100", "0"}, "card"},
        {{tender("Cash", "20"), tender("Cash", "70")}, "80", {"20", "60"}, "cash"},
        {{}, "0", {}, "cash"},
    };
    for (const Case& c : cases) {
        const auto recorded = order_finalization::recordedTenders(c.tenders, m(c.total));
        ASSERT_EQ(recorded.size(), c.recorded.size());
        for (std::size_t i = 0; i < recorded.size(); ++i) {
            EXPECT_EQ(recorded[i].amount, m(c.recorded[i])) << i;
            EXPECT_EQ(recorded[i].id, c.tenders[i].id);
        }
        EXPECT_EQ(order_finalization::paymentMethodOf(c.tenders), QString::fromLatin1(c.method));
    }
}

TEST(OrderFinalizationTest, CardsAloneAboveTheTotalAreRefused) {
    // Only cards count, and a sum equal to the total passes.
    EXPECT_TRUE(order_finalization::cardsExceedTotal({tender("Card", "100"), tender("Cash", "50")}, m("80")));
    EXPECT_FALSE(order_finalization::cardsExceedTotal({tender("Card", "80"), tender("Cash", "50")}, m("80")));
    EXPECT_FALSE(order_finalization::cardsExceedTotal({tender("Cash", "500")}, m("80")));
}

}  // namespace
