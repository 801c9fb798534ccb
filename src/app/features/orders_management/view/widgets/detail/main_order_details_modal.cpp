/*
 * Shows a main order's summary in a modal that is fed by the order detail slice. The opening
 * function requests the detail, then hands a follower widget a factory that builds the summary
 * from a given slice. The summary does all its work in its constructor and has no setters, so
 * different data means a new instance. Whether the slice holds an order decides between the full
 * content and a spinner or error.
 */
#include "features/orders_management/view/widgets/detail/main_order_details_modal.h"

#include <QScrollArea>
#include <QVBoxLayout>

#include "core/helpers/clock.h"
#include "features/orders_management/view/state/orders_bloc.h"
#include "features/orders_management/view/utils/order_format.h"
#include "features/orders_management/view/utils/order_method_labels.h"
#include "features/orders_management/view/widgets/detail/detail_client_section.h"
#include "features/orders_management/view/widgets/detail/detail_pricing_footer.h"
#include "features/orders_management/view/widgets/detail/detail_sub_orders_section.h"
#include "features/orders_management/view/widgets/detail/order_field.h"
#include "ui_kit/layout/responsive_info.h"
#include "ui_kit/widgets/bidi_text.h"
#include "ui_kit/widgets/buttons/app_spinner.h"
#include "ui_kit/widgets/cards/app_section_card.h"
#include "ui_kit/widgets/context_extension.h"
#include "ui_kit/widgets/display/kit_text.h"
#include "ui_kit/widgets/feedback/app_feedback_state.h"

namespace {

// An upper bound, not a fixed size: a 1200 wide window gives 480, a 400 wide one gives 400.
constexpr double kModalWidth = 480;

// The widest the modal is in this window.
double modalWidth(const QWidget* context) { return std::min<double>(responsive(context).width, kModalWidth); }

}  // namespace

// The stage is settled here once. With an order the content shows, under a bar if still loading;
// without one, loading gives the spinner and anything else the error. The error text is read only
// when there is no order.
MainOrderDetailsModal::MainOrderDetailsModal(OrderDetailSection detail, std::optional<OrderConfigEntity> config, bool compact,
                                             Clock* clock, QWidget* parent)
    : QWidget(parent) {
    setObjectName(QStringLiteral("mainOrderDetailsModal"));
    const bool ar = ctx::isAr(parent ? parent : this);
    // Modal styling from a 640 wide window, whatever the modal's own width.
    const bool modal = !responsive(parent ? parent : this).isPhone();
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    // Compact fixes only a minimum height, 85% of the window's: 680 in an 800 high window, 510
    // from the 600 fallback without a parent. Otherwise the width is fixed and the height left
    // free.
    if (compact) setMinimumHeight(int(0.85 * (parent ? parent->window()->height() : 600)));
    else setFixedWidth(int(modalWidth(parent ? parent : this)));
    // Set before any section is created below, with the same width the modal takes, so that
    // sections do not go by the wider window.
    DetailSection::provideLayoutWidth(this, compact ? responsive(parent ? parent : this).width : modalWidth(parent ? parent : this));

    if (detail.loading && detail.order) {
        bar_ = related_order::loadingBar();
        column->addWidget(bar_);
    }
    if (!detail.order) {
        if (detail.loading) {
            stage_ = Stage::loading;
            auto* spinner = new AppSpinner(28, 3, std::nullopt, this);
            spinner->setObjectName(QStringLiteral("relatedSpinner"));
            column->addStretch(1);
            column->addWidget(spinner, 0, Qt::AlignCenter);
            column->addStretch(1);
        } else {
            stage_ = Stage::error;
            // An empty error text counts as none and gets the general message.
            error_ = detail.error && !detail.error->isEmpty() ? *detail.error : tr2(ar, u"Something went wrong!", u"حدث خطأ ما !");
            AppFeedbackState::Options failed;
            failed.isError = true;
            auto* state = new AppFeedbackState(error_, QStringLiteral(":/widgets/animations/error.json"), failed, this);
            state->setObjectName(QStringLiteral("relatedErrorState"));
            state->messageText()->setObjectName(QStringLiteral("relatedError"));
            column->addWidget(state, 1);
        }
        // Everything below dereferences the order, so both stages without one must leave here;
        // sections_ then stays empty.
        return;
    }
    stage_ = Stage::content;
    const OrderEntity& order = *detail.order;
    // Null when the order carries no main details. The client, sub-order and pricing sections are
    // then left out, while the information and items cards still show.
    const MainOrderDetails* main = order.mainDetails();

    auto* scroll = new QScrollArea(this);
    scroll->setObjectName(QStringLiteral("relatedScroll"));
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->viewport()->setAutoFillBackground(false);
    auto* content = new QWidget(scroll);
    content->setAutoFillBackground(false);
    auto* stack = new QVBoxLayout(content);
    stack->setContentsMargins(16, 10, 16, 16);
    stack->setSpacing(16);
    // The order of these calls is both the order on screen and the order sections() returns.
    const auto add = [this, stack](QWidget* section) {
        stack->addWidget(section);
        sections_.append(section);
    };

    // Without a clock the creation time stands in for now, so the date is formatted relative to
    // itself.
    const QDateTime now = clock ? clock->now() : order.createdAt;
    // Payment starts empty and shipping starts at the placeholder, but both end alike: a missing
    // or blank method shows missingValue().
    QString payment;
    QString shipping = missingValue();
    if (main) {
        payment = order_format::localizedMap(ar, main->localizedPaymentMethod, main->paymentMethod);
        const QString method = order_format::localizedMap(ar, main->localizedShippingMethod, main->shippingMethod.value_or(QString()));
        if (!method.trimmed().isEmpty()) shipping = method;
    }
    if (payment.trimmed().isEmpty()) payment = missingValue();
    add(related_order::infoCard(ar,
                                {new TextOrderField(tr2(ar, u"Order ID", u"رقم الطلب"), order_format::shownRef(ar, order)),
                                 new TextOrderField(tr2(ar, u"Creation Date", u"تاريخ الإنشاء"),
                                                    order_format::orderDate(ar, order.createdAt, now)),
                                 new TextOrderField(tr2(ar, u"Payment Method", u"طريقة الدفع"), payment),
                                 new TextOrderField(tr2(ar, u"Shipment method", u"طريقة الشحن"), shipping)},
                                related_order::statusChip(ar, order, config), modal));
    if (main) add(new DetailClientSection(main->customer, modal, content));
    // The empty braces are the open action; passing none is what makes these rows display only.
    if (main && !main->subOrders.isEmpty()) add(new DetailSubOrdersSection(main->subOrders, config, modal, {}, clock, content));
    add(related_order::itemsCard(this, tr2(ar, u"Order Items", u"عناصر الطلب"), ar, order.items, true, modal));
    if (main) add(new DetailPricingFooter(*main, order.items, modal, content));
    // Takes up spare height, so a short order keeps its sections at the top instead of spreading
    // them.
    stack->addStretch(1);
    // The scroll area takes ownership of content here. Its layout has to be set before this call,
    // or the content would not become visible.
    scroll->setWidget(content);
    column->addWidget(scroll, 1);
}

// Returns null and opens nothing without a context or a bloc, so callers must check the result.
DetailSliceFollower* showMainOrderDetail(QWidget* context, const RelatedOrderDeps& deps, std::optional<OrderConfigEntity> config,
                                         int orderId, OrderPtr seed) {
    if (!context || !deps.bloc) return nullptr;
    deps.bloc->add(LoadOrderDetail{orderId, QStringLiteral("order"), seed});
    const bool compact = related_order::isCompact(context);
    Clock* clock = deps.clock;
    // Loading starts as true unless the seed is a full order: no seed opens on the spinner, a
    // partial seed on its content with the bar, a full one on plain content.
    OrderDetailSection initial{seed, !(seed && seed->isFull), std::nullopt};
    auto* content = new DetailSliceFollower(
        deps.bloc, orderId, OrderType::order, initial,
        [config, compact, clock](const OrderDetailSection& detail, QWidget* parent) -> QWidget* {
            return new MainOrderDetailsModal(detail, config, compact, clock, parent);
        },
        context);
    related_order::open(context, content, u"Order Details", u"تفاصيل الطلب");
    return content;
}
