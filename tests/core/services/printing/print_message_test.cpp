/*
 * Checks that printMessageText returns a message unchanged when Arabic is not asked for, and
 * otherwise gives the Arabic form of the messages it knows.
 */
#include "core/services/printing/print_message.h"

#include <gtest/gtest.h>

namespace {

TEST(PrintMessageTextTest, TheServicesMessagesReadInArabicAndOtherTextsAsTheyCame) {
    struct Case {
        QString message, arabic;
    };
    // A name or address set into Arabic text stands between U+2068 and U+2069, so that its own
    // direction does not disturb the sentence. The last message has no Arabic form and comes back
    // as it is.
    const QList<Case> cases{
        {"No printer configured", u"لم يتم إعداد طابعة"_qs},
        {"The printer did not answer in 10 s; the receipt may still print.", u"لم تستجب الطابعة خلال 10 ثوانٍ؛ قد يُطبع الإيصال لاحقًا."_qs},
        {"Printer Kitchen Epson is not available", u"الطابعة \u2068Kitchen Epson\u2069 غير متاحة"_qs},
        {"Printer address 10.0.0.x is not valid", u"عنوان الطابعة \u206810.0.0.x\u2069 غير صالح"_qs},
        {"cups: job refused", "cups: job refused"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(printMessageText(c.message, false), c.message);
        EXPECT_EQ(printMessageText(c.message, true), c.arabic) << c.message.toStdString();
    }
}

}  // namespace
