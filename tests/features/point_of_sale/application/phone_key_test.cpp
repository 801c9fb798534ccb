/*
 * Checks how Saudi phone numbers become lookup keys, display text and validation results, and how
 * customer JSON becomes an entity. The phone tests are tables of input and expected output run
 * through one loop each, with the input printed on a mismatch so the failing row can be found. The
 * same number is put through each function on purpose, since they differ in which prefixes and
 * separators they accept. The entity tests parse literal JSON through one helper and compare whole
 * values.
 */
#include <gtest/gtest.h>

#include <QJsonDocument>

#include "features/point_of_sale/application/phone_key.h"
#include "features/point_of_sale/domain/entities/pos_customer_entity.h"

namespace {

// Nine digits with no prefix: the key that the prefixed spellings below must reduce to.
const QString n = QStringLiteral("512345678");

// Arabic-Indic digits for an ASCII digit string.
QString arabicIndic(const QString& ascii) {
    QString out;
    // Shifts '0'..'9' onto U+0660..U+0669, so '5' becomes U+0665; a plus sign or space passes
    // through unchanged.
    for (const QChar c : ascii) out += c.isDigit() ? QChar(0x0660 + (c.unicode() - u'0')) : c;
    return out;
}

// After non-digits go, "00", "966" and "0" are each dropped at most once, in that order.
// "000512345678" loses "00" and then "0", while "0966512345678" has no leading "00" or "966",
// loses only "0" and keeps its 966. A bare country code leaves an empty key.
TEST(PhoneKeyTest, KeysDropOneOfEachPrefixInOrder) {
    const std::vector<std::pair<QString, QString>> cases = {
        {n, n},
        {QStringLiteral("0") + n, n},
        {QStringLiteral("966") + n, n},
        {QStringLiteral("+966") + n, n},
        {QStringLiteral("00966") + n, n},
        {QStringLiteral("000") + n, n},
        {QStringLiteral("+966 51 234 5678"), n},
        {QStringLiteral("(051) 234-5678"), n},
        {QStringLiteral("00966-51-234-5678"), n},
        {QStringLiteral("0 5 1 2 3 4 5 6 7 8"), n},
        {arabicIndic(QStringLiteral("0") + n), n},
        {arabicIndic(QStringLiteral("+966 ") + n), n},
        {QStringLiteral("0966") + n, QStringLiteral("966") + n},
        {QStringLiteral("966"), QString()},
        {QStringLiteral("+966"), QString()},
        {QStringLiteral("no digits"), QString()},
        {QString(), QString()},
    };
    for (const auto& [input, key] : cases) EXPECT_EQ(normalizePhoneKey(input), key) << input.toStdString();
}

TEST(PhoneKeyTest, DisplayFormsSaudiMobilesAndTrimsTheRest) {
    // Only a mobile is rewritten to 966 form; "0612345678" lacks the 5 after the zero, so it is
    // merely trimmed. Absent, empty and blank input all show as "-".
    const std::vector<std::pair<std::optional<QString>, QString>> cases = {
        {QStringLiteral("0") + n, QStringLiteral("966") + n},
        {QStringLiteral(" +966 ") + n + QStringLiteral(" "), QStringLiteral("966") + n},
        {QStringLiteral("  05-123 45678 "), QStringLiteral("966") + n},
        {QStringLiteral(" 0612345678 "), QStringLiteral("0612345678")},
        {QStringLiteral("12345"), QStringLiteral("12345")},
        {std::nullopt, QStringLiteral("-")},
        {QString(), QStringLiteral("-")},
        {QStringLiteral("   "), QStringLiteral("-")},
    };
    for (const auto& [input, shown] : cases)
        EXPECT_EQ(formatPosPhoneForDisplay(input), shown) << input.value_or(QStringLiteral("<null>")).toStdString();
}

TEST(PhoneKeyTest, ValidationTakesSaudiMobilesOnly) {
    const QString invalid = QStringLiteral("Please enter a valid phone number.");
    // Stricter than the key: spaces, dashes and Arabic-Indic digits are accepted, but parentheses
    // and a 00966 prefix fail here although normalizePhoneKey takes both. Blank input gets its own
    // message.
    const std::vector<std::pair<QString, std::optional<QString>>> cases = {
        {QStringLiteral("966512345678"), std::nullopt},
        {QStringLiteral("+966512345678"), std::nullopt},
        {QStringLiteral("0512345678"), std::nullopt},
        {QStringLiteral("512345678"), std::nullopt},
        {QStringLiteral("+966 51 234 5678"), std::nullopt},
        {QStringLiteral("05-1234-5678"), std::nullopt},
        {arabicIndic(QStringLiteral("0512345678")), std::nullopt},
        {QStringLiteral("00966512345678"), invalid},
        {QStringLiteral("0612345678"), invalid},
        {QStringLiteral("05123456789"), invalid},
        {QStringLiteral("(051) 234 5678"), invalid},
        {QStringLiteral("   "), QStringLiteral("Required")},
        {QString(), QStringLiteral("Required")},
    };
    for (const auto& [input, error] : cases) {
        const std::optional<Failure> failure = validatePosPhone(input);
        EXPECT_EQ(failure ? std::optional<QString>(failure->en) : std::nullopt, error) << input.toStdString();
    }
    EXPECT_EQ(validatePosPhone(QStringLiteral(""))->ar, QStringLiteral("مطلوب"));
    EXPECT_EQ(normalizePosPhoneInput(arabicIndic(QStringLiteral(" 05-12 ")) + QStringLiteral("345678")),
              QStringLiteral("0512345678"));
}

// Malformed JSON would arrive as an empty object and look like a missing id, so the literals
// passed in must parse.
Result<PosCustomerEntity> decoded(const char* json) {
    return PosCustomerEntity::fromJson(QJsonDocument::fromJson(QByteArray(json)).object());
}

TEST(PosCustomerEntityTest, DecodesServerCustomersAndRejectsBadTypes) {
    const Result<PosCustomerEntity> full =
        decoded(R"({"id": 7, "full_name": "Sara Ali", "phone_number": "0512345678", "email": "s@x.sa", "extra": 1})");
    ASSERT_TRUE(full.has_value());
    EXPECT_EQ(*full, (PosCustomerEntity{7, QStringLiteral("Sara Ali"), QStringLiteral("0512345678"),
                                        QStringLiteral("s@x.sa")}));
    // A null name becomes an empty string, whereas missing contact fields stay nullopt.
    const Result<PosCustomerEntity> bare = decoded(R"({"id": 8, "full_name": null})");
    ASSERT_TRUE(bare.has_value());
    EXPECT_EQ(*bare, (PosCustomerEntity{8, QString(), std::nullopt, std::nullopt}));
    // The id must be present and a whole number; optional fields may be missing, but a wrong type
    // rejects the customer.
    for (const char* bad : {R"({"full_name": "A"})", R"({"id": "7"})", R"({"id": 7.5})", R"({"id": null})",
                            R"({"id": 7, "phone_number": 512})", R"({"id": 7, "full_name": true})"})
        EXPECT_FALSE(decoded(bad).has_value()) << bad;
}

TEST(PosCustomerEntityTest, TextFormGivesContactDetailsByLength) {
    // The text form exposes only lengths: "Sara Ali" counts 8 with its space.
    const PosCustomerEntity c{7, QStringLiteral("Sara Ali"), QStringLiteral("0512345678"), std::nullopt};
    EXPECT_EQ(c.describe(), QStringLiteral("PosCustomerEntity(id: 7, fullName: <8 chars>, phoneNumber: <10 chars>, "
                                           "email: null)"));
}

}  // namespace
