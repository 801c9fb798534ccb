/*
 * Fills a printable ticket from an order and sends it to the thermal printer. orderReceiptData is
 * a plain mapping of its arguments and needs no widget. printOrderThermalReceipt takes the
 * language, tenant and time from the widget, completes the ticket before it waits for the print
 * service, and afterwards touches the widget only if it still exists.
 */
#include "features/orders_management/view/utils/order_thermal_receipt.h"

#include <QPointer>

#include "core/helpers/clock.h"
#include "core/services/printing/thermal_print_service.h"
#include "features/orders_management/view/utils/order_format.h"
#include "ui_kit/widgets/context_extension.h"
#include "ui_kit/widgets/feedback/app_flash.h"
#include "ui_kit/widgets/scopes/app_session_scope.h"
#include "ui_kit/widgets/scopes/widget_clock.h"

namespace {

// The name for the language, else the English one, else empty.
QString nameFor(bool arabic, const BilingualMessage& name) {
    // Only an empty name falls back to English; one made of spaces is returned as it is, so a
    // caller that minds has to trim the result.
    const QString own = arabic ? name.ar : name.en;
    return own.isEmpty() ? name.en : own;
}

}  // namespace

ThermalReceiptData orderReceiptData(bool ar, const OrderEntity& order, const std::optional<TenantEntity>& tenant,
                                    const QDateTime& now) {
    ThermalReceiptData data;
    // The title has no fallback to the other language, and without a tenant it keeps its default.
    if (tenant) data.title = ar ? tenant->companyNameAr : tenant->companyNameEn;
    data.reference = order_format::orderRef(ar, order);
    data.dateLine = order_format::orderDateTime(ar, order.createdAt, now);
    data.isRtl = ar;

    std::optional<int> parentId;
    QString customer;
    BilingualMessage destination;
    if (const SubOrderDetails* sub = order.subDetails()) {
        destination = sub->destination.name;
        // A sub-order's customer is read from its parent order, so without that order or its main
        // details the customer stays empty and gets no row.
        if (sub->parentOrder)
            if (const MainOrderDetails* parent = sub->parentOrder->mainDetails()) customer = parent->customer.fullName;
        // The parent reference takes precedence; the id of the parent order serves only when that
        // reference is absent.
        if (sub->parent) parentId = sub->parent->id;
        else if (sub->parentOrder) parentId = sub->parentOrder->id;
    } else if (const MainOrderDetails* main = order.mainDetails()) {
        destination = main->pickupLocation.name;
        // The location is swapped as a whole when the pickup name is blank in the chosen language
        // after the English fallback, so both languages describe the same place.
        if (nameFor(ar, destination).trimmed().isEmpty()) destination = main->responsibleLocation.name;
        customer = main->customer.fullName;
    }
    if (parentId)
        data.infoRows.push_back({ar ? QStringLiteral("الطلب الرئيسي") : QStringLiteral("Parent Order"),
                                 order_format::parentRef(ar, *parentId)});
    if (!customer.trimmed().isEmpty())
        data.infoRows.push_back({ar ? QStringLiteral("العميل") : QStringLiteral("Customer"), customer});
    // This row is added even when the name is empty, unlike the parent and customer rows.
    data.infoRows.push_back({ar ? QStringLiteral("الوجهة") : QStringLiteral("Destination"), nameFor(ar, destination)});

    data.itemsHeading = ar ? QStringLiteral("العناصر") : QStringLiteral("Items");
    for (const OrderItemEntity& item : order.items) data.items.push_back({item.quantity, nameFor(ar, item.name)});
    // Code and caption are set together, so the ticket has no scan prompt without a code to scan.
    if (order.qrData && !order.qrData->isEmpty()) {
        data.qrData = order.qrData;
        data.qrCaption = ar ? QStringLiteral("امسح الرمز لاستلام الطلب") : QStringLiteral("Scan to pickup order");
    }
    return data;
}

QCoro::Task<> printOrderThermalReceipt(QWidget* context, OrderPtr order) {
    if (!context || !order) co_return;
    // The widget can be destroyed while the print is awaited; the guard then turns null, where the
    // raw pointer would dangle.
    const QPointer<QWidget> guard = context;
    const bool ar = ctx::isAr(context);
    std::optional<TenantEntity> tenant;
    if (const AppSessionScope* session = AppSessionScope::maybeOf(context))
        if (const AppSessionSnapshotPtr snapshot = session->snapshot()) tenant = snapshot->activeTenant;
    // Everything that comes from the widget is read before the wait, when it is known to exist.
    ThermalReceiptData data = orderReceiptData(ar, *order, tenant, widgetClock(context).now());
    const QString pickerTitle = ar ? QStringLiteral("اختر طابعة...") : QStringLiteral("Select a printer...");
    const bool printed = co_await ThermalPrintService::tryPrintReceipt(std::move(data), context, pickerTitle);
    if (!printed && guard) AppFlash::show(guard, AppFlashStatus::error, ar ? QStringLiteral("فشلت الطباعة") : QStringLiteral("Print failed"));
}
