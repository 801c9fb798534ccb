/*
 * Builds the customer card and the pair of driver and shipping cards in the order detail. Each
 * section holds a copy of its data or a shared order pointer; a setter replaces it and calls
 * rebuild, and build makes fresh widgets for the given width and language. No pointers to the
 * fields are kept, so new data has to come through the setters to be shown. Blank values appear as
 * missingValue().
 */
#include "features/orders_management/view/widgets/detail/detail_client_section.h"

#include <QBoxLayout>

#include "features/orders_management/view/widgets/detail/order_field.h"
#include "ui_kit/widgets/cards/app_section_card.h"

namespace {

// Trimming serves only the test: " 12 " is shown with its spaces, while "  " counts as missing.
QString orDash(const std::optional<QString>& text) {
    return text && !text->trimmed().isEmpty() ? *text : missingValue();
}

// A text entry of a driver map; other kinds count as missing.
QString driverEntry(const std::optional<QJsonObject>& driver, const QString& key) {
    if (!driver) return missingValue();
    const QJsonValue value = driver->value(key);
    return value.isString() && !value.toString().trimmed().isEmpty() ? value.toString() : missingValue();
}

// The English name is used in both languages, and an Arabic name does not stand in for a blank
// one.
QString englishName(const OrderLocationEntity& location) {
    return location.name.en.trimmed().isEmpty() ? missingValue() : location.name.en;
}

// Equal stretch gives both fields half of the width, and top alignment keeps them level when one
// grows taller. The layout makes holder the parent of both, so the caller hands over their
// ownership.
QWidget* pair(QWidget* first, QWidget* second, int gap) {
    auto* holder = new QWidget;
    auto* row = new QHBoxLayout(holder);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(gap);
    row->addWidget(first, 1, Qt::AlignTop);
    row->addWidget(second, 1, Qt::AlignTop);
    return holder;
}

}  // namespace

// rebuild() comes last, once the members that build reads have been set.
DetailClientSection::DetailClientSection(CustomerEntity customer, bool modal, QWidget* parent)
    : DetailSection(parent), customer_(std::move(customer)), modal_(modal) {
    setObjectName(QStringLiteral("detailClientSection"));
    rebuild();
}

void DetailClientSection::setCustomer(CustomerEntity customer) {
    customer_ = std::move(customer);
    rebuild();
}

QWidget* DetailClientSection::build(bool wide, bool ar) {
    auto* name = new TextOrderField(tr2(ar, u"Client Name", u"اسم العميل"),
                                    customer_.fullName.trimmed().isEmpty() ? missingValue() : customer_.fullName);
    auto* phone = new CopyableField(tr2(ar, u"Phone Number", u"رقم الجوال"), orDash(customer_.phoneNumber));
    auto* address = new TextOrderField(tr2(ar, u"Address", u"العنوان"), orDash(customer_.address));
    auto* body = new QWidget;
    AppSectionCard::TitledOptions options;
    options.tinted = true;
    options.isModal = modal_;
    // Wide puts the three fields in equal columns; narrow pairs name and phone and gives the
    // address a full line of its own.
    if (wide) {
        auto* row = new QHBoxLayout(body);
        row->setContentsMargins(0, 0, 0, 0);
        row->setSpacing(24);
        for (QWidget* field : {static_cast<QWidget*>(name), static_cast<QWidget*>(phone), static_cast<QWidget*>(address)})
            row->addWidget(field, 1, Qt::AlignTop);
        options.bodyPadding = QMarginsF(20, 5, 20, 20);
    } else {
        auto* column = new QVBoxLayout(body);
        column->setContentsMargins(0, 0, 0, 0);
        column->setSpacing(16);
        column->addWidget(pair(name, phone, 16));
        column->addWidget(address);
        options.bodyPadding = QMarginsF(16, 4, 16, 16);
    }
    return AppSectionCard::titled(body, tr2(ar, u"Client Information", u"بيانات العميل"), options);
}

DetailDriverSection::DetailDriverSection(OrderPtr order, QWidget* parent) : DetailSection(parent), order_(std::move(order)) {
    setObjectName(QStringLiteral("detailDriverSection"));
    rebuild();
}

void DetailDriverSection::setOrder(OrderPtr order) {
    order_ = std::move(order);
    rebuild();
}

QWidget* DetailDriverSection::build(bool wide, bool ar) {
    // Without an order there is nothing to read, so no card is made.
    if (!order_) return nullptr;
    std::optional<QJsonObject> driver;
    OrderLocationEntity from;
    OrderLocationEntity to;
    // The route depends on the kind of order: a main order goes from its responsible location to
    // its pickup location, a sub-order from its source to its destination. With neither kind of
    // details the driver stays unset and both driver fields show the missing value.
    if (const MainOrderDetails* main = order_->mainDetails()) {
        driver = main->driver;
        from = main->responsibleLocation;
        to = main->pickupLocation;
    } else if (const SubOrderDetails* sub = order_->subDetails()) {
        driver = sub->driver;
        from = sub->source;
        to = sub->destination;
    }
    // Both cards use these options, so a change here affects the two alike.
    AppSectionCard::TitledOptions options;
    options.tinted = true;
    options.bodyPadding = wide ? QMarginsF(20, 0, 20, 20) : QMarginsF(16, 0, 16, 16);
    auto* driverCard = AppSectionCard::titled(
        pair(new TextOrderField(tr2(ar, u"Driver Name", u"اسم السائق"), driverEntry(driver, QStringLiteral("name"))),
             new CopyableField(tr2(ar, u"Phone Number", u"رقم الجوال"), driverEntry(driver, QStringLiteral("phone_number"))), 16),
        tr2(ar, u"Driver Information", u"معلومات السائق"), options);
    driverCard->setObjectName(QStringLiteral("driverInformationCard"));
    auto* shippingCard = AppSectionCard::titled(
        pair(new TextOrderField(tr2(ar, u"From", u"من"), englishName(from)),
             new TextOrderField(tr2(ar, u"To", u"إلى"), englishName(to)), 16),
        tr2(ar, u"  Shipping Details", u"بيانات الشحن"), options);
    shippingCard->setObjectName(QStringLiteral("shippingDetailsCard"));
    auto* holder = new QWidget;
    // Both layouts are held as their common base, QBoxLayout, so the set-up below is written once;
    // the cast gives the two branches a common type.
    QBoxLayout* layout = wide ? static_cast<QBoxLayout*>(new QHBoxLayout(holder)) : new QVBoxLayout(holder);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(wide ? 16 : 12);
    // Side by side, each card keeps its own height at the top; stacked, the empty alignment lets
    // it fill its cell.
    layout->addWidget(driverCard, 1, wide ? Qt::AlignTop : Qt::Alignment());
    layout->addWidget(shippingCard, 1, wide ? Qt::AlignTop : Qt::Alignment());
    return holder;
}
