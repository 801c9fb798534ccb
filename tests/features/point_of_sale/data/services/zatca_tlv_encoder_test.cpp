/*
 * Pins down the bytes that ZatcaTlvEncoder::encode puts behind its Base64 text: for each record a
 * tag byte, a length byte and the value. One test compares a whole payload as text; others take
 * payloads apart again with records() to look at single values, or check the time stamp text and
 * the size limit. The shared stamp is a local time, so the expected text does not depend on the
 * machine's time zone.
 */
#include <gtest/gtest.h>

#include "features/point_of_sale/data/services/zatca_tlv_encoder.h"

namespace {

Money m(const char* text) { return *Money::parse(QString::fromLatin1(text)); }

// The records of a payload: tag → value bytes, in order.
std::vector<std::pair<int, QByteArray>> records(const QString& base64) {
    const QByteArray bytes = QByteArray::fromBase64(base64.toLatin1());
    std::vector<std::pair<int, QByteArray>> out;
    // A record needs two bytes for its header, so a lone last byte ends the walk; mid() returns a
    // shorter value where the payload stops early.
    for (qsizetype i = 0; i + 1 < bytes.size();) {
        const int tag = static_cast<unsigned char>(bytes.at(i));
        // Read as unsigned, since a length above 127 could otherwise turn negative and the walk
        // would lose its place.
        const int length = static_cast<unsigned char>(bytes.at(i + 1));
        out.emplace_back(tag, bytes.mid(i + 2, length));
        i += 2 + length;
    }
    return out;
}

const QDateTime kStamp(QDate(2026, 1, 15), QTime(9, 30), Qt::LocalTime);

TEST(ZatcaTlvEncoderTest, EncodesTheFiveRecordsOfTheReferencePayload) {
    const Result<QString> payload =
        ZatcaTlvEncoder::encode(QStringLiteral("مخبز النخيل"), kStamp, QStringLiteral("310122393500003"), m("230"), m("30"));
    ASSERT_TRUE(payload.has_value());
    EXPECT_EQ(*payload, QStringLiteral("ARXZhdiu2KjYsiDYp9mE2YbYrtmK2YQCDzMxMDEyMjM5MzUwMDAwMwMXMjAyNi0wMS0xNVQwOTozMDowMC4wMDAE"
                                       "BjIzMC4wMAUFMzAuMDA="));
    const auto parsed = records(*payload);
    ASSERT_EQ(parsed.size(), 5u);
    for (int i = 0; i < 5; ++i) EXPECT_EQ(parsed[i].first, i + 1);
    EXPECT_EQ(parsed[0].second.size(), 21);  // UTF-8 bytes, not the 11 characters
}

TEST(ZatcaTlvEncoderTest, WritesEmptyValuesAndAmountsRoundedAsDecimals) {
    // Both amounts are ties: 1.005 becomes 1.01 and 0.125 becomes 0.13, where rounding half to
    // even would give 1.00 and 0.12.
    const Result<QString> payload = ZatcaTlvEncoder::encode(QStringLiteral("abc"), kStamp, QString(), m("1.005"), m("0.125"));
    ASSERT_TRUE(payload.has_value());
    const QByteArray bytes = QByteArray::fromBase64(payload->toLatin1());
    // The empty second value still gets its record, tag 2 with length 0, so the tags after it keep
    // their places.
    EXPECT_TRUE(bytes.startsWith(QByteArray::fromHex("0103616263" "0200")));
    const auto parsed = records(*payload);
    EXPECT_EQ(parsed[1].second, QByteArray());
    EXPECT_EQ(parsed[3].second, "1.01");
    EXPECT_EQ(parsed[4].second, "0.13");
    const auto negative = records(*ZatcaTlvEncoder::encode({}, kStamp, {}, m("-2.5"), m("115")));
    EXPECT_EQ(negative[3].second, "-2.50");
    EXPECT_EQ(negative[4].second, "115.00");
}

TEST(ZatcaTlvEncoderTest, StampsCarryMillisecondsAndAZOnlyForUtc) {
    const QDateTime local(QDate(2025, 3, 1), QTime(14, 5, 9, 123), Qt::LocalTime);
    EXPECT_EQ(ZatcaTlvEncoder::timeStampText(local), QStringLiteral("2025-03-01T14:05:09.123"));
    // Just the suffix is compared, because the hour in UTC depends on the machine's time zone.
    EXPECT_EQ(ZatcaTlvEncoder::timeStampText(local.toUTC()).right(1), QStringLiteral("Z"));
}

TEST(ZatcaTlvEncoderTest, RefusesAValueOverTwoHundredFiftyFiveBytesInsteadOfCuttingIt) {
    // 255 is the largest length one byte can hold, so this name just fits.
    EXPECT_TRUE(ZatcaTlvEncoder::encode(QString(255, u'a'), kStamp, {}, {}, {}).has_value());
    const Result<QString> tooLong = ZatcaTlvEncoder::encode(QString(128, u'م'), kStamp, {}, {}, {});  // 256 bytes
    ASSERT_FALSE(tooLong.has_value());
    EXPECT_EQ(tooLong.error().en, QStringLiteral("E-invoice QR field 1 is 256 bytes; at most 255 fit."));
    EXPECT_EQ(tooLong.error().ar, QStringLiteral("حقل رمز الفاتورة 1 طوله 256 بايت؛ الحد الأقصى 255."));
    EXPECT_FALSE(ZatcaTlvEncoder::encode({}, kStamp, QString(300, u'1'), {}, {}).has_value());
}

}  // namespace
