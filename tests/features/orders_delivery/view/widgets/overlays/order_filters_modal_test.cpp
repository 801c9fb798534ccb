/*
 * Checks how the filter sheet's fields are built from the loaded data and how its pending JSON
 * values turn into typed filters and back. The fields depend on the inputs and on a flag, so the
 * tests compare the exact list and order of keys before indexing into it. Parsing is lenient,
 * dropping what it does not know, while the way back writes a fixed order and leaves out empty
 * groups.
 */
#include <gtest/gtest.h>

#include <QJsonArray>

#include "features/orders_delivery/view/delivery_view_world.h"
#include "features/orders_delivery/view/widgets/overlays/order_filters_modal.h"

namespace {

using namespace delivery;
namespace p = driver_payloads;

// Keeps the order of the fields, so comparing the result checks their sequence as well as their
// presence.
QStringList keysOf(const QList<DynamicFilterField>& fields) {
    QStringList keys;
    for (const DynamicFilterField& f : fields) keys << f.key;
    return keys;
}

TEST(OrderFiltersModalTest, BeforeALoadOnlyOrderTypeAndPaymentAfterOneStatusWithoutAll) {
    EXPECT_EQ(keysOf(OrderFiltersModal::fields({}, false)), (QStringList{"order_type", "payment_method"}));
    OrderFiltersModal::Inputs loaded;
    // Three entries go in and two options come out, because the "all" entry is not offered as a
    // choice. The last one has no Arabic text, for the fallback checked below.
    loaded.statuses = {allStatusEntry(), QJsonObject{{"en", "on the way"}, {"ar", "في الطريق"}, {"type", "with_action"}},
                       QJsonObject{{"en", "holded"}, {"type", "without_action"}}};
    const QList<DynamicFilterField> fields = OrderFiltersModal::fields(loaded, true);
    ASSERT_EQ(keysOf(fields), (QStringList{"order_type", "payment_method", "status"}));
    const DynamicFilterField& status = fields[2];
    EXPECT_EQ(status.labels.value("en"), QStringLiteral("الحالة"));
    EXPECT_TRUE(status.multiple);
    ASSERT_EQ(status.options.size(), 2);
    EXPECT_EQ(status.options[0].value.toString(), QStringLiteral("on the way"));
    EXPECT_EQ(status.options[0].labelAr, QStringLiteral("في الطريق"));
    EXPECT_EQ(status.options[1].labelAr, QStringLiteral("holded"));  // no Arabic: the English entry
}

TEST(OrderFiltersModalTest, DestinationsAndResponsibleLocationsFromTheLoadedOrders) {
    DeliveryWorld world;
    world.tenant.setActiveOrders(p::activeOrders({p::order(1), p::order(2)}));
    world.load();
    // No statuses are given, so the expected keys end with the two location fields, filled from
    // what the loaded orders contain.
    OrderFiltersModal::Inputs inputs{{}, world.state().availableDestinations(), world.state().availableResponsibleLocations(), {}};
    const QList<DynamicFilterField> fields = OrderFiltersModal::fields(inputs, false);
    ASSERT_EQ(keysOf(fields), (QStringList{"order_type", "payment_method", "destination_location", "responsible_location"}));
    ASSERT_EQ(fields[2].options.size(), 1);  // both orders go to one point
    ASSERT_EQ(fields[3].options.size(), 1);  // and come from one
    const DynamicFilterOption& pickup = fields[3].options[0];
    const ShippingLocation& location = *inputs.responsibleLocations[0];
    EXPECT_EQ(pickup.value.toString(), QString::number(location.id));
    EXPECT_EQ(pickup.labelEn, OrderFiltersModal::responsibleLocationLabel(location, false));
    // The parts are the location's name, its id after "#", and the English name of its district,
    // joined by " - ".
    EXPECT_EQ(pickup.labelEn, location.nameIn(false) + QStringLiteral(" - #") + QString::number(location.id) + QStringLiteral(" - ") +
                                  location.address->district->englishName);
    EXPECT_EQ(fields[2].options[0].value.toString(), inputs.destinations[0].key());
}

TEST(OrderFiltersModalTest, PendingValuesParseDroppingUnknownKindsAndPayments) {
    // In the first filled case "sub" appears twice and "parcel" is unknown, leaving just order and
    // sub. Among payments, "card" and the number 7 match nothing and are dropped, whereas a
    // location given as the number 3 is kept as the text "3". A list with nothing usable equals no
    // filter.
    struct Case {
        FilterValues values;
        OrderFilters expected;
    };
    OrderFilters both;
    both.kinds = {OrderKind::order, OrderKind::sub};
    OrderFilters cod;
    cod.payments = {OrderPaymentFilter::cod};
    OrderFilters places;
    places.locations = {"Riyadh|Olaya"};
    places.responsibleLocations = {"3"};
    places.statuses = {"holded", "on the way"};
    const std::vector<Case> cases{
        {{}, {}},
        {{{"order_type", QJsonArray{"order", "sub", "sub", "parcel"}}}, both},
        {{{"payment_method", QJsonArray{"cod", "card", 7}}}, cod},
        {{{"order_type", QJsonArray{"none"}}, {"payment_method", QJsonArray{}}}, {}},
        {{{"order_type", "order"}}, {}},  // not a list
        {{{"destination_location", QJsonArray{"Riyadh|Olaya"}}, {"responsible_location", QJsonArray{3}},
          {"status", QJsonArray{"holded", "on the way", "holded"}}},
         places},
    };
    for (std::size_t i = 0; i < cases.size(); ++i)
        EXPECT_EQ(OrderFiltersModal::parse(cases[i].values), cases[i].expected) << i;
}

// The payments are set with prepaid first yet written with cod first, so the output does not
// follow the order of entry. A group without a choice gets no key at all, and parsing the values
// again must give the filters back unchanged.
TEST(OrderFiltersModalTest, AppliedFiltersBecomeTheirPendingValuesAndBack) {
    OrderFilters f;
    f.kinds = {OrderKind::sub};
    f.payments = {OrderPaymentFilter::prepaid, OrderPaymentFilter::cod};
    f.statuses = {"holded"};
    const FilterValues values = OrderFiltersModal::initialValues(f);
    EXPECT_EQ(values.value("order_type"), QJsonValue(QJsonArray{"sub"}));
    EXPECT_EQ(values.value("payment_method"), QJsonValue(QJsonArray{"cod", "prepaid"}));
    EXPECT_FALSE(values.contains("destination_location"));
    EXPECT_EQ(OrderFiltersModal::parse(values), f);
    EXPECT_TRUE(OrderFiltersModal::initialValues({}).isEmpty());
}

}  // namespace
