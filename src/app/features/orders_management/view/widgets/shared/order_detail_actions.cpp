/*
 * Turns an availability selection into the event sent to the orders state holder, and turns an
 * ended operation into a message on screen. The two directions meet only through the state:
 * confirming returns nothing, and the outcome is read later from an OperationFlow. From that flow
 * the feedback function picks the failure or success text, then chooses between a flash and a
 * sheet by the window's width and the action.
 */
#include "features/orders_management/view/widgets/shared/order_detail_actions.h"

#include <QPointer>

#include "core/state/scope.h"
#include "features/orders_management/view/state/orders_bloc.h"
#include "features/orders_management/view/utils/order_format.h"
#include "ui_kit/layout/responsive_info.h"
#include "ui_kit/widgets/context_extension.h"
#include "ui_kit/widgets/buttons/app_action_button.h"
#include "ui_kit/widgets/feedback/app_flash.h"
#include "ui_kit/widgets/feedback/app_success_sheet.h"
#include "ui_kit/widgets/modals/app_modal.h"
#include "ui_kit/widgets/modals/modal_route.h"

ConfirmAvailabilityParams availabilityParams(const OrderEntity& order, const QList<ItemAvailability>& selection) {
    ConfirmAvailabilityParams params;
    params.orderId = order.id;
    // Handled before the size test below, where an order without items would count as full (0 of
    // 0).
    if (selection.isEmpty()) {
        params.availability = QStringLiteral("not_available");
        return params;
    }
    // Only the number of lines is compared, so the selection must hold an item at most once. For
    // items ordered at 2 and 3, lines of 2 and 3 are full; lines of 2 and 1, or a single line, are
    // partial.
    bool full = selection.size() == order.items.size();
    for (const ItemAvailability& line : selection) {
        if (line.quantity < line.item.quantity) full = false;
        params.items.append(OrderItemQuantity{line.item.id, line.quantity});
    }
    params.availability = full ? QStringLiteral("full_available") : QStringLiteral("partial_available");
    return params;
}

void confirmItemAvailability(OrdersBloc& bloc, const OrderEntity& order, const QList<ItemAvailability>& selection) {
    bloc.add(ConfirmAvailability{availabilityParams(order, selection), order.status});
}

void confirmItemAvailability(QWidget* context, const OrderEntity& order, const QList<ItemAvailability>& selection) {
    confirmItemAvailability(Scope::of<OrdersBloc>(context), order, selection);
}

// The two known actions have fixed copy and ignore serverText. Any other action, or none at all,
// falls through to "Done" with the server's words.
SuccessCopy successCopy(bool arabic, const std::optional<QString>& action, const QString& serverText) {
    const auto pick = [arabic](const char16_t* en, const char16_t* ar) { return QString::fromUtf16(arabic ? ar : en); };
    if (action == u"check_availability")
        return {pick(u"Order Confirmed Successfully", u"تم تأكيد الطلب بنجاح"),
                pick(u"Order has been confirmed and is now being processed.", u"تم تأكيد الطلب وجاري معالجته الآن.")};
    if (action == u"complete")
        return {pick(u"Order Successfully Completed", u"تم إكمال الطلب بنجاح"),
                pick(u"Your order has been completed successfully.", u"تم إكمال طلبك بنجاح.")};
    return {pick(u"Done", u"تم"), serverText};
}

QString failureText(bool arabic, const Failure& failure) {
    return order_format::localizedMap(arabic, BilingualMessage{failure.en, failure.ar},
                                      arabic ? QStringLiteral("حدث خطأ ما !") : QStringLiteral("Something went wrong!"));
}

void showOrderOperationFeedback(QWidget* context, const OperationFlow& flow, std::function<void()> closeDetailPage) {
    // Language and window width are both read from the context, so without one nothing is shown.
    if (!context) return;
    const bool ar = ctx::isAr(context);
    if (const OperationFlow::Failed* failed = flow.asFailure()) {
        AppFlash::show(context, AppFlashStatus::error, failureText(ar, failed->failure));
        return;
    }
    const OperationFlow::Loaded* loaded = flow.asLoaded();
    if (!loaded) return;
    const QString serverText = order_format::localizedMap(ar, std::optional<QJsonObject>(loaded->message.message));
    const SuccessCopy copy = successCopy(ar, loaded->action, serverText);
    const bool compact = !responsive(context).isWide();
    if (!compact || loaded->action == u"complete") {
        AppFlash::show(context, AppFlashStatus::success, copy.title, copy.message);
        return;
    }
    auto* sheet = new AppSuccessSheet(copy.title, copy.message, ar ? QStringLiteral("العودة لصفحة الطلبات") : QStringLiteral("Back to Orders"),
                                      {}, QStringLiteral(":/widgets/animations/doodle_success.json"));
    sheet->setObjectName(QStringLiteral("orderSuccessSheet"));
    // The sheet's route first, then the page beneath it.
    const QPointer<QWidget> content = sheet;
    // The route is looked up at the press, since the sheet belongs to none until AppModal::sheet()
    // shows it below.
    sheet->button()->setOnPressed([content, closeDetailPage] {
        if (content)
            if (ModalRoute* route = ModalRoute::enclosing(content)) route->pop();
        if (closeDetailPage) closeDetailPage();
    });
    AppModal::SheetOptions options;
    // Dismissing and dragging are switched off so that the user leaves through the button, whose
    // callback also closes the detail page.
    options.isDismissible = false;
    options.enableDrag = false;
    options.showDragHandle = false;
    [[maybe_unused]] auto shown = AppModal::sheet(context, sheet, options);
}
