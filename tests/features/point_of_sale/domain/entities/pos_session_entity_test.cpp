/*
 * Checks how the point-of-sale configuration is read from JSON and how sessions compare. Reading
 * is lenient about the elements of a list but strict about the kind of a field itself, and a
 * refusal comes back as a failure with text in both languages. The tests parse small literals
 * through fromJsonString and look at the resulting entity, at the payment methods it offers, or at
 * the error.
 */
#include <gtest/gtest.h>

#include "features/point_of_sale/domain/entities/pos_session_entity.h"

namespace {

TEST(PosConfigurationEntityTest, ReadsTheServersConfiguration) {
    // List elements of another kind are converted: the method 5 becomes "5", the right "7" becomes
    // 7 and "x", which is no number, becomes 0 and keeps its place. The numeric email is turned
    // into text in the same way.
    const Result<PosConfigurationEntity> config = PosConfigurationEntity::fromJsonString(QStringLiteral(
        R"({"id": 4, "payment_methods": ["Cash", 5], "advanced_rights": [3, "7", "x"],
            "advanced_rights_users": [{"id": 2, "name": "Sara", "email": 9, "employee_id": 11}],
            "log_in_with_employees": true})"));
    ASSERT_TRUE(config.has_value()) << config.error().en.toStdString();
    EXPECT_EQ(config->id, 4);
    EXPECT_EQ(config->paymentMethods, (QStringList{"Cash", "5"}));
    EXPECT_EQ(config->advancedRights, (QList<int>{3, 7, 0}));
    ASSERT_EQ(config->advancedRightsUsers.size(), 1);
    EXPECT_EQ(config->advancedRightsUsers[0].name, QStringLiteral("Sara"));
    EXPECT_EQ(config->advancedRightsUsers[0].email, QStringLiteral("9"));
    EXPECT_EQ(config->advancedRightsUsers[0].employeeId, 11);
    EXPECT_TRUE(config->logInWithEmployees);
}

TEST(PosConfigurationEntityTest, AMissingOrEmptyMethodListOffersNoMethod) {
    const Result<PosConfigurationEntity> missing = PosConfigurationEntity::fromJsonString(QStringLiteral("{}"));
    ASSERT_TRUE(missing.has_value());
    // A missing id is no error and reads as 0, unlike an id of the wrong kind, which is refused.
    EXPECT_EQ(missing->id, 0);
    EXPECT_EQ(missing->paymentMethods, QStringList()) << "absent is an empty list";
    EXPECT_FALSE(missing->offersPaymentMethod(QStringLiteral("Card")));
    EXPECT_FALSE(missing->offersPaymentMethod(QStringLiteral("Cash")));

    const Result<PosConfigurationEntity> empty =
        PosConfigurationEntity::fromJsonString(QStringLiteral(R"({"payment_methods": []})"));
    ASSERT_TRUE(empty.has_value());
    EXPECT_EQ(empty->paymentMethods, QStringList());
    EXPECT_FALSE(empty->offersPaymentMethod(QStringLiteral("Cash")));

    const Result<PosConfigurationEntity> cash =
        PosConfigurationEntity::fromJsonString(QStringLiteral(R"({"payment_methods": ["cash"]})"));
    // The stored "cash" matches "Cash", so the comparison ignores case.
    EXPECT_TRUE(cash->offersPaymentMethod(QStringLiteral("Cash")));
    EXPECT_FALSE(cash->offersPaymentMethod(QStringLiteral("credit card")));
}

TEST(PosConfigurationEntityTest, RefusesTextThatIsNoObjectOrHoldsAWrongKind) {
    // A null key marks text that is no JSON object at all, where there is no field for the message
    // to name.
    const struct {
        const char* json;
        const char* key;
    } cases[] = {
        {"not json", nullptr},
        {"[1, 2]", nullptr},
        {R"({"payment_methods": "Cash"})", "payment_methods"},
        {R"({"id": "4"})", "id"},
        {R"({"id": 4.5})", "id"},
        {R"({"advanced_rights": 3})", "advanced_rights"},
        {R"({"advanced_rights_users": [1]})", "advanced_rights_users"},
        {R"({"advanced_rights_users": [{"employee_id": "x"}]})", "employee_id"},
        {R"({"log_in_with_employees": "yes"})", "log_in_with_employees"},
    };
    for (const auto& c : cases) {
        const Result<PosConfigurationEntity> config = PosConfigurationEntity::fromJsonString(QString::fromUtf8(c.json));
        // Stops the test at the first text that is accepted, since error() may be read only when
        // there is no value.
        ASSERT_FALSE(config.has_value()) << c.json;
        EXPECT_FALSE(config.error().ar.isEmpty());
        if (c.key) {
            // The message has to name the offending field; for a wrong value inside a user record
            // that is the inner "employee_id", not the list around it.
            EXPECT_TRUE(config.error().en.contains(QString::fromLatin1(c.key))) << config.error().en.toStdString();
        }
    }
}

TEST(PosSessionEntityTest, SessionsCompareByIdAlone) {
    PosConfigurationEntity config;
    config.id = 9;
    // One side has a configuration and the other has none, yet they are equal because both ids are
    // 3.
    EXPECT_EQ((PosSessionEntity{3, config}), (PosSessionEntity{3, std::nullopt}));
    EXPECT_NE((PosSessionEntity{3, config}), (PosSessionEntity{4, config}));
}

}  // namespace
