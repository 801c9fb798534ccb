/*
 * Checks how the filter configuration sent by the server becomes status tabs, filter fields and
 * status definitions. Small builders write the JSON fields, configOf decodes them and converts the
 * model to its entity, and the tests query that entity, with orders and sub-orders kept apart. The
 * last test covers the fixed mapping from a wire status to its chip tone and tab key.
 */
#include "features/orders_management/data/models/order_config_response_model.h"

#include <gtest/gtest.h>
#include <QJsonArray>
#include <QJsonDocument>

#include "core/constant/order_status.h"
#include "core/helpers/json_read.h"

namespace {

// An empty name is not written, so the option lacks the key instead of carrying an empty text.
QJsonObject option(const QString& value, const QString& en = {}, const QString& ar = {}) {
    QJsonObject o{{"value", value}};
    if (!en.isEmpty()) o.insert("name_en", en);
    if (!ar.isEmpty()) o.insert("name_ar", ar);
    return o;
}

QJsonObject statusField(const QString& reqKey, const QJsonArray& options, const QString& orderType = "order",
                        bool displayed = true) {
    return QJsonObject{{"order-type", orderType},
                       {"display", QJsonObject{{"en", "Status"}, {"ar", "الحالة"}}},
                       {"has_options", true},
                       {"options", options},
                       {"meta", QJsonObject{{"req_key", reqKey}, {"supports_multiple", true}}},
                       {"is_displayed", displayed}};
}

// Writes no is_displayed key; such a field still counts as displayed in the tests below.
QJsonObject plainField(const QString& reqKey, const QString& orderType = "order") {
    return QJsonObject{{"order-type", orderType}, {"meta", QJsonObject{{"req_key", reqKey}, {"input_type", "text"}}}};
}

OrderConfigEntity configOf(const QJsonArray& fields) {
    return toEntity(OrderConfigResponseModel::fromMap(QJsonObject{{"status", "success"}, {"data", fields}}));
}

QStringList keysOf(const QList<OrderTabDef>& tabs) {
    QStringList keys;
    for (const OrderTabDef& tab : tabs) keys.append(tab.key);
    return keys;
}

TEST(OrderConfigTest, TabsGroupStatusesByTheirKnownKeysAndKeepOthersAsTheirOwnTab) {
    const OrderConfigEntity config = configOf(QJsonArray{statusField(
        "filters[order_status]",
        QJsonArray{option("pending", "Pending", "معلق"), option("placed"), option("processing"),
                   option("ready for pickup"), option("closed", "Closed", "مغلق")})});
    const QList<OrderTabDef> tabs = config.tabsFor(false);
    // placed joins the pending tab and ready for pickup becomes the ready tab, so five options
    // give four tabs after the leading all tab. closed belongs to no group and keeps its own value
    // as key.
    EXPECT_EQ(keysOf(tabs), (QStringList{"all", "pending", "processing", "ready", "closed"}));
    EXPECT_EQ(tabs[1].statuses, (QStringList{"pending", "placed"}));
    EXPECT_TRUE(tabs[0].statuses.isEmpty());
    // A grouped tab has no names even though the pending option does; the closed tab takes its
    // option's names.
    EXPECT_FALSE(tabs[1].names.has_value());
    EXPECT_EQ(tabs[4].names, (BilingualMessage{"Closed", "مغلق"}));
    // true asks for the sub-order tabs. No sub-order status field is configured, so just the all
    // tab is left.
    EXPECT_EQ(keysOf(config.tabsFor(true)), QStringList{"all"});
}

TEST(OrderConfigTest, AStatusListedTwiceGivesOneTabAndOneEntry) {
    const OrderConfigEntity config = configOf(QJsonArray{statusField(
        "filters[order_status]", QJsonArray{option("pending"), option("closed"), option("rejected"), option("pending"),
                                            option("holded"), option("closed")})});
    const QList<OrderTabDef> tabs = config.tabsFor(false);
    // Six options shrink to three tabs after all: repeats are dropped, and rejected and holded
    // share issue. closed is listed before rejected but its tab comes later, so tabs do not simply
    // follow the option order.
    EXPECT_EQ(keysOf(tabs), (QStringList{"all", "pending", "issue", "closed"}));
    EXPECT_EQ(tabs[1].statuses, QStringList{"pending"});
    EXPECT_EQ(tabs[2].statuses, (QStringList{"rejected", "holded"}));
}

TEST(OrderConfigTest, DisplayedFieldsSplitByDatasetAndTheUnionKeepsTheFirstOfEachKey) {
    const OrderConfigEntity config = configOf(QJsonArray{
        plainField("filters[search]"), statusField("filters[order_status]", {option("pending")}, "order", false),
        plainField("filters[search]", "sub-order"), plainField("filters[driver]", "sub-order"),
        statusField("filters[sub_order_status]", {option("processing", "In work", "جارٍ")}, "sub-order")});
    // The orders side has two fields, one of them hidden, which leaves 1.
    EXPECT_EQ(config.orderFilters().size(), 1);
    EXPECT_EQ(config.subOrderFilters().size(), 3);
    EXPECT_TRUE(config.orderStatuses().isEmpty());  // the hidden field is no status source
    // The 1 + 3 fields have filters[search] in common, so the union holds 3, starting with the
    // orders' field.
    const QList<DynamicFilterField> all = config.filtersForType("all");
    ASSERT_EQ(all.size(), 3);
    EXPECT_EQ(all[0].key, QStringLiteral("filters[search]"));
    EXPECT_EQ(all[0].input, DynamicFilterInput::text);
    EXPECT_EQ(all[1].key, QStringLiteral("filters[driver]"));
    EXPECT_EQ(config.filtersForType("sub_order").size(), 3);
    // A status is looked up per dataset: processing is configured for sub-orders and unknown for
    // orders.
    EXPECT_EQ(config.statusFor(true, "processing")->names, (BilingualMessage{"In work", "جارٍ"}));
    EXPECT_FALSE(config.statusFor(false, "processing").has_value());
}

TEST(OrderConfigTest, TheWrappedAnswerDecodesLikeTheBareOneAndOptionsWithoutValuesAreEmpty) {
    const QJsonObject bare{{"status", "success"},
                           {"data", QJsonArray{statusField("filters[order_status]", {QJsonObject{{"name_en", "X"}}})}}};
    // data holds an object here and is read as an envelope; in the bare answer data is the list of
    // fields itself.
    const OrderConfigResponseModel wrapped = OrderConfigResponseModel::fromMap(QJsonObject{{"data", bare}});
    EXPECT_EQ(wrapped, OrderConfigResponseModel::fromMap(bare));
    const OrderStatusDef def = toEntity(wrapped).orderStatuses().at(0);
    // A missing value or Arabic name becomes an empty text, and the option is kept.
    EXPECT_EQ(def.value, QString());
    EXPECT_EQ(def.names, (BilingualMessage{"X", ""}));
    EXPECT_THROW(OrderConfigResponseModel::fromMap(QJsonObject{{"data", QJsonArray{}}}), JsonReadError);
}

TEST(OrderConfigTest, ChipTonesAndTabKeysOfWireStatuses) {
    // Tone and tab are mapped separately: waitingForAssignment has the processing tone but sits
    // under the pending tab.
    struct Case {
        OrderStatus status;
        OrderChipTone tone;
        QString tab;  // empty: the wire text itself
    };
    const Case cases[] = {
        {OrderStatus::pending, OrderChipTone::pending, "pending"},
        {OrderStatus::waitingForAssignment, OrderChipTone::processing, "pending"},
        {OrderStatus::processing, OrderChipTone::processing, "processing"},
        {OrderStatus::readyForPickup, OrderChipTone::ready, "ready"},
        {OrderStatus::complete, OrderChipTone::complete, "delivered"},
        {OrderStatus::closed, OrderChipTone::complete, ""},
        {OrderStatus::canceled, OrderChipTone::canceled, "canceled"},
        {OrderStatus::subPending, OrderChipTone::canceled, "na"},
        {OrderStatus::rejected, OrderChipTone::canceled, "issue"},
        {OrderStatus::onTheWay, OrderChipTone::ready, ""},
        {OrderStatus::waitingForApproval, OrderChipTone::pending, ""},
    };
    for (const Case& c : cases) {
        const QString wire = c.status.wire();
        EXPECT_EQ(chipToneForStatus(wire), c.tone) << wire.toStdString();
        EXPECT_EQ(orderTabKeyForStatus(wire), c.tab.isEmpty() ? wire : c.tab) << wire.toStdString();
    }
    // An unknown status becomes its own tab key and gets the neutral tone, as a missing status
    // does.
    EXPECT_EQ(chipToneForStatus(QStringLiteral("no-such-status")), OrderChipTone::neutral);
    EXPECT_EQ(orderTabKeyForStatus(QStringLiteral("no-such-status")), QStringLiteral("no-such-status"));
    EXPECT_EQ(chipToneForStatus(std::nullopt), OrderChipTone::neutral);
}

}  // namespace
