/*
 * Builds the delivery list's filter sheet, opens it and hands the chosen filters back. `fields`
 * turns the choices in Inputs into selects, and `initialValues` turns the filters already applied
 * into pending values under the same keys. When Apply is pressed, `parse` reverses that second
 * step and the result waits in a holder shared with the coroutine `open`. The coroutine resumes
 * once the modal has closed and only then calls the caller, whose work so starts with the sheet
 * gone.
 */
#include "features/orders_delivery/view/widgets/overlays/order_filters_modal.h"

#include <QJsonArray>
#include <QPointer>

#include "core/dynamic_form/widgets/dynamic_filter_sheet.h"
#include "core/helpers/detached.h"
#include "ui_kit/layout/responsive_info.h"
#include "ui_kit/widgets/context_extension.h"
#include "ui_kit/widgets/modals/app_modal.h"

namespace delivery {

namespace {

// A field is shown, prefilled and read back under the same key, so a key that differed in one
// place would lose the selection without an error. The codes used as values, such as "cod" and
// "prepaid", must likewise agree across `fields`, `initialValues` and `parse`.
const QString kOrderType = QStringLiteral("order_type");
const QString kPayment = QStringLiteral("payment_method");
const QString kDestination = QStringLiteral("destination_location");
const QString kResponsible = QStringLiteral("responsible_location");
const QString kStatus = QStringLiteral("status");

QString pick(bool arabic, const char* en, const char* ar) {
    return arabic ? QString::fromUtf8(ar) : QString::fromUtf8(en);
}

// A multiple select whose label, already in the interface language, stands for both codes.
DynamicFilterField selectField(const QString& key, const QString& label) {
    DynamicFilterField field;
    field.key = key;
    field.labels = {{QStringLiteral("en"), label}, {QStringLiteral("ar"), label}};
    field.input = DynamicFilterInput::select;
    field.multiple = true;
    // The value of a multiple select travels as a JSON array: `arrayOf` writes that form and
    // `textsOf` reads no other.
    field.datatype = QStringLiteral("array");
    return field;
}

DynamicFilterOption option(const QString& value, const QString& en, const QString& ar) {
    return DynamicFilterOption{value, en, ar, std::nullopt};
}

QJsonArray arrayOf(const QStringList& values) {
    QJsonArray out;
    for (const QString& v : values) out.append(v);
    return out;
}

QStringList sorted(const QSet<QString>& values) {
    QStringList out(values.begin(), values.end());
    // A QSet has no fixed order, so sorting gives the same array for the same selection. The order
    // is by text, not by number: "10" comes before "9".
    out.sort();
    return out;
}

// The texts of a pending value that is a list; none otherwise.
QStringList textsOf(const QJsonValue& value) {
    // Numbers and booleans become text too, since the filters hold strings. Seventeen significant
    // digits keep a large whole id intact: 1234567 gives "1234567", where the default six digits
    // would give "1.23457e+06". Null, object and nested array entries are skipped.
    QStringList out;
    if (!value.isArray()) return out;
    for (const QJsonValue& v : value.toArray()) {
        if (v.isString()) out << v.toString();
        else if (v.isDouble()) out << QString::number(v.toDouble(), 'g', 17);
        else if (v.isBool()) out << (v.toBool() ? QStringLiteral("true") : QStringLiteral("false"));
    }
    return out;
}

}  // namespace

QString OrderFiltersModal::responsibleLocationLabel(const ShippingLocation& location, bool arabic) {
    const QString wanted = arabic ? QStringLiteral("ar") : QStringLiteral("en");
    QString name = location.name.value(wanted).toString();
    // Falls back to English, then to Arabic, so a name given in one language only still shows in
    // both.
    if (name.isEmpty()) name = location.name.value(QStringLiteral("en")).toString();
    if (name.isEmpty()) name = location.name.value(QStringLiteral("ar")).toString();
    // Without an address or district this stays empty and the label keeps its last separator: id 7
    // named "Main" gives "Main - #7 - ", and with the district "North" it gives "Main - #7 -
    // North".
    QString district;
    if (location.address && location.address->district) district = location.address->district->of(arabic);
    return name + QStringLiteral(" - #") + QString::number(location.id) + QStringLiteral(" - ") + district;
}

QList<DynamicFilterField> OrderFiltersModal::fields(const Inputs& in, bool ar) {
    QList<DynamicFilterField> out;
    DynamicFilterField kind = selectField(kOrderType, pick(ar, "Order Type", "نوع الطلب"));
    // `pick` has already chosen the language, so both label slots of an option carry the same text
    // here; the options made from loaded data carry separate English and Arabic texts.
    kind.options = {option(QStringLiteral("order"), pick(ar, "Order", "طلب"), pick(ar, "Order", "طلب")),
                    option(QStringLiteral("sub"), pick(ar, "Sub-Order", "طلب فرعي"), pick(ar, "Sub-Order", "طلب فرعي"))};
    out << kind;
    DynamicFilterField payment = selectField(kPayment, pick(ar, "Payment Method", "طريقة الدفع"));
    const QString cod = pick(ar, "Cash On Delivery", "الدفع عند الاستلام");
    const QString prepaid = pick(ar, "Prepaid", "مدفوع مسبقاً");
    payment.options = {option(QStringLiteral("cod"), cod, cod), option(QStringLiteral("prepaid"), prepaid, prepaid)};
    out << payment;
    if (!in.destinations.isEmpty()) {
        DynamicFilterField field = selectField(kDestination, pick(ar, "Destination Location", "الموقع المستلم"));
        for (const DeliveryDestinationFilterOption& d : in.destinations)
            field.options << option(d.key(), d.city->englishName + QStringLiteral(" - ") + d.district->englishName,
                                    d.city->arabicName + QStringLiteral(" - ") + d.district->arabicName);
        out << field;
    }
    if (!in.responsibleLocations.isEmpty()) {
        DynamicFilterField field = selectField(kResponsible, pick(ar, "Responsible location", "الموقع المسؤول"));
        for (const auto& l : in.responsibleLocations)
            if (l) field.options << option(QString::number(l->id), responsibleLocationLabel(*l, false), responsibleLocationLabel(*l, true));
        out << field;
    }
    if (!in.statuses.isEmpty()) {
        DynamicFilterField field = selectField(kStatus, pick(ar, "Status", "الحالة"));
        for (const StatusEntry& s : in.statuses) {
            // The English text doubles as the option's value, so the chosen statuses come back in
            // English whatever the interface language. "all" gets no option: leaving the select
            // empty already yields an empty set.
            const QString en = s.value(QStringLiteral("en")).toString();
            if (en == QLatin1String("all")) continue;
            QString arLabel = s.value(QStringLiteral("ar")).toString();
            if (arLabel.isEmpty()) arLabel = en;
            field.options << option(en, en, arLabel);
        }
        out << field;
    }
    return out;
}

FilterValues OrderFiltersModal::initialValues(const OrderFilters& f) {
    FilterValues values;
    if (!f.kinds.isEmpty()) {
        QStringList kinds;
        // Tested in a fixed order, so the array does not depend on the set's own order: both kinds
        // applied give ["order", "sub"].
        if (f.kinds.contains(OrderKind::order)) kinds << QStringLiteral("order");
        if (f.kinds.contains(OrderKind::sub)) kinds << QStringLiteral("sub");
        values.set(kOrderType, arrayOf(kinds));
    }
    if (!f.payments.isEmpty()) {
        QStringList payments;
        if (f.payments.contains(OrderPaymentFilter::cod)) payments << QStringLiteral("cod");
        if (f.payments.contains(OrderPaymentFilter::prepaid)) payments << QStringLiteral("prepaid");
        values.set(kPayment, arrayOf(payments));
    }
    if (!f.locations.isEmpty()) values.set(kDestination, arrayOf(sorted(f.locations)));
    if (!f.responsibleLocations.isEmpty()) values.set(kResponsible, arrayOf(sorted(f.responsibleLocations)));
    if (!f.statuses.isEmpty()) values.set(kStatus, arrayOf(sorted(f.statuses)));
    return values;
}

OrderFilters OrderFiltersModal::parse(const FilterValues& values) {
    OrderFilters f;
    for (const QString& v : textsOf(values.value(kOrderType))) {
        if (v == QLatin1String("order")) f.kinds.insert(OrderKind::order);
        else if (v == QLatin1String("sub")) f.kinds.insert(OrderKind::sub);
    }
    for (const QString& v : textsOf(values.value(kPayment))) {
        if (v == QLatin1String("cod")) f.payments.insert(OrderPaymentFilter::cod);
        else if (v == QLatin1String("prepaid")) f.payments.insert(OrderPaymentFilter::prepaid);
    }
    // Unlike the two coded filters above, these texts are taken as they come, without a check
    // against the options offered.
    for (const QString& v : textsOf(values.value(kDestination))) f.locations.insert(v);
    for (const QString& v : textsOf(values.value(kResponsible))) f.responsibleLocations.insert(v);
    for (const QString& v : textsOf(values.value(kStatus))) f.statuses.insert(v);
    return f;
}

namespace {

// Parameters are taken by value because the coroutine outlives the call to `show`; they live in
// its frame while the sheet is open. If the widget is destroyed before the body runs, the QPointer
// is null and nothing opens.
QCoro::Task<> open(QPointer<QWidget> context, OrderFiltersModal::Inputs inputs,
                   std::function<void(const OrderFilters&)> onApply) {
    if (!context) co_return;
    const bool desktop = ResponsiveInfo::of(context).isWide();
    // The callbacks go into the options before the sheet exists, so they capture a holder that is
    // filled right after construction. The QPointer inside turns null with the sheet, and a late
    // press then pops nothing.
    auto sheetRef = std::make_shared<QPointer<QWidget>>();
    // Stays empty unless Apply runs, which is how the end of the function tells Apply from any
    // other way of closing.
    auto applied = std::make_shared<std::optional<OrderFilters>>();
    DynamicFilterSheet::Options options;
    options.title = QStringLiteral("Filter Orders");
    options.titleAr = QStringLiteral("تصفية الطلبات");
    options.fields = OrderFiltersModal::fields(inputs, ctx::isAr(context));
    options.values = OrderFiltersModal::initialValues(inputs.filters);
    options.compact = !desktop;
    options.onApply = [sheetRef, applied](const FilterValues& values) {
        *applied = OrderFiltersModal::parse(values);
        if (*sheetRef) ctx::safePop(*sheetRef);
    };
    options.onClose = [sheetRef] {
        if (*sheetRef) ctx::safePop(*sheetRef);
    };
    auto* sheet = new DynamicFilterSheet(std::move(options));
    sheet->setObjectName(QStringLiteral("orderFiltersSheet"));
    *sheetRef = sheet;
    if (desktop) {
        AppModal::SideSheetOptions side;
        side.side = SideSheetSide::start;
        side.maxWidth = 460;
        co_await AppModal::sideSheet(context, sheet, QStringLiteral("Filter Orders"), 1.0, side);
    } else {
        AppModal::SheetOptions bottom;
        bottom.showDragHandle = true;
        co_await AppModal::sheet(context, sheet, bottom);
    }
    // The sheet is closed: only now do the filters go to the caller.
    if (*applied && onApply) onApply(**applied);
}

}  // namespace

void OrderFiltersModal::show(QWidget* context, Inputs inputs, std::function<void(const OrderFilters&)> onApply) {
    // The task is not awaited here: `show` does not wait for the user, and the answer arrives
    // through `onApply`.
    detached(open(context, std::move(inputs), std::move(onApply)));
}

}  // namespace delivery
