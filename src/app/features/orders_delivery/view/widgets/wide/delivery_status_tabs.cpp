/*
 * Shows the order statuses as a row of tabs with counts and tells the bloc which one was tapped.
 * Each state change goes through render(), which compares what the tabs depend on with the copies
 * kept from the last build and calls rebuild() only on a difference. rebuild() makes a whole new
 * row from those copies, so a language change can run it again without a new state. A tap does not
 * move the selection itself: it adds an event to the bloc, and the tabs follow when a state with
 * another selected status comes back.
 */
#include "features/orders_delivery/view/widgets/wide/delivery_status_tabs.h"

#include <QHBoxLayout>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollArea>
#include <QScrollBar>
#include <QSet>

#include "features/orders_delivery/view/state/orders_delivery_bloc.h"
#include "ui_kit/widgets/chips/vanto_badge.h"
#include "ui_kit/widgets/context_extension.h"
#include "ui_kit/widgets/display/kit_text.h"
#include "ui_kit/widgets/skeleton/app_skeleton.h"
#include "ui_kit/widgets/theme_follower.h"

namespace delivery {

DeliveryStatusTab::DeliveryStatusTab(const QString& label, bool selected, int count, std::function<void()> onTap,
                                     QWidget* parent)
    : QWidget(parent), selected_(selected), count_(count), onTap_(std::move(onTap)) {
    setObjectName(QStringLiteral("deliveryStatusTab"));
    // An empty function marks a tab that takes no tap: it keeps the normal cursor, and tap() does
    // nothing.
    if (onTap_) setCursor(Qt::PointingHandCursor);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(12, 10, 12, 10);
    row->setSpacing(8);
    label_ = new KitText(label, TextRole::titleSmall, this);
    label_->setMaxLines(1);
    label_->setWeight(selected ? 700 : 500);
    label_->setColor(selected ? ThemeColor([](const QWidget* w) { return ctx::colorScheme(w).primary; })
                              : ThemeColor([](const QWidget* w) { return ctx::colorScheme(w).outline; }));
    badge_ = new AppCountBadge(count, selected, {}, this);
    row->addWidget(label_);
    row->addWidget(badge_);
}

QString DeliveryStatusTab::label() const { return label_->text(); }

void DeliveryStatusTab::tap() {
    if (onTap_) onTap_();
}

void DeliveryStatusTab::paintEvent(QPaintEvent*) {
    if (!selected_) return;
    QPainter p(this);
    // The last two pixel rows: in a tab 40 high, rows 38 and 39.
    p.fillRect(QRect(0, height() - 2, width(), 2), ctx::colorScheme(this).primary);
}

void DeliveryStatusTab::mouseReleaseEvent(QMouseEvent* event) {
    // The button must be released inside the tab, so dragging off it before letting go cancels the
    // tap.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint())) tap();
}

QHash<QString, int> DeliveryStatusTabs::counts(const QList<BaseOrder>& withAction, const QList<BaseOrder>& withoutAction) {
    QHash<QString, int> out;
    // Separate id sets, because an order and a sub-order may share a number: order 7 and sub-order
    // 7 make 2 under "all". Order 7 found in both lists makes 1, under the status it has where it
    // is met first, and withAction is read first.
    QSet<qint64> orders;
    QSet<qint64> subOrders;
    const QString all = QStringLiteral("all");
    for (const QList<BaseOrder>* list : {&withAction, &withoutAction}) {
        for (const BaseOrder& row : *list) {
            if (const Order* o = std::get_if<Order>(&row)) {
                if (orders.contains(o->id)) continue;
                orders.insert(o->id);
                ++out[all];
                ++out[o->statusKey()];
                continue;
            }
            for (const SubOrder& s : std::get<SubGroup>(row).subOrders) {
                if (subOrders.contains(s.id)) continue;
                subOrders.insert(s.id);
                ++out[all];
                // A sub-order without a status key still counts under "all".
                ++out[s.statusKey().value_or(QString())];
            }
        }
    }
    return out;
}

DeliveryStatusTabs::DeliveryStatusTabs(OrdersDeliveryBloc& bloc, QWidget* parent) : QWidget(parent), bloc_(&bloc) {
    setObjectName(QStringLiteral("deliveryStatusTabs"));
    auto* column = new QVBoxLayout(this);
    // The bottom margin of 1 keeps the scroll area off the line that paintEvent() draws there; a
    // child widget would cover it.
    column->setContentsMargins(0, 0, 0, 1);
    scroll_ = new QScrollArea(this);
    scroll_->setFrameShape(QFrame::NoFrame);
    scroll_->setWidgetResizable(true);
    scroll_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll_->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    scroll_->viewport()->setAutoFillBackground(false);
    scroll_->setAutoFillBackground(false);
    column->addWidget(scroll_);
    connect(&bloc, &BlocBase::stateChanged, this, [this] {
        if (bloc_) render(bloc_->state());
    });
    ThemeFollower::install(this, [this] { retranslate(); });
    render(bloc.state());
}

void DeliveryStatusTabs::retranslate() {
    // Before the first render() there is nothing to build from, and that call builds the row
    // anyway.
    if (rendered_) rebuild();
}

void DeliveryStatusTabs::render(const OrdersDeliveryState& state) {
    const bool failed = state.activeOrders.asError() != nullptr;
    // rendered_ forces the first build: a state without statuses can equal the default members,
    // and the skeletons would then not appear. The failure is compared too, because with no
    // statuses it decides between skeletons and an empty row.
    if (rendered_ && state.statuses == statuses_ && state.filteredStatus == selected_ &&
        state.ordersWithAction == withAction_ && state.ordersWithoutAction == withoutAction_ && failed == failed_)
        return;
    rendered_ = true;
    failed_ = failed;
    statuses_ = state.statuses;
    selected_ = state.filteredStatus;
    withAction_ = state.ordersWithAction;
    withoutAction_ = state.ordersWithoutAction;
    rebuild();
}

void DeliveryStatusTabs::rebuild() {
    ++builds_;
    // These pointers lead into the old row, which is given up below.
    tabs_.clear();
    skeletons_ = nullptr;
    auto* row = new QWidget;
    row->setAutoFillBackground(false);
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 4, 0, 0);
    layout->setSpacing(4);
    // No statuses and no failure gives skeletons; statuses give tabs, even when a later load has
    // failed; no statuses after a failure leaves only the stretch.
    if (statuses_.isEmpty() && !failed_) {
        auto* blocks = new QWidget;
        auto* l = new QHBoxLayout(blocks);
        l->setContentsMargins(12, 6, 12, 6);
        l->setSpacing(12);
        for (int i = 0; i < 6; ++i) l->addWidget(AppSkeleton::box(6, 74, 25));
        skeletons_ = AppSkeleton::wrap(blocks);
        skeletons_->setObjectName(QStringLiteral("deliveryTabSkeletons"));
        layout->addWidget(skeletons_);
    } else if (!statuses_.isEmpty()) {
        const QHash<QString, int> counts = DeliveryStatusTabs::counts(withAction_, withoutAction_);
        const QString lang = ctx::locale(this);
        const QString selectedKey = selected_.value(QStringLiteral("en")).toString();
        for (const StatusEntry& status : statuses_) {
            // The English text is the key in every language: it finds the selected tab and the
            // count, while only the label follows the locale. A status that no order has gets 0.
            const QString key = status.value(QStringLiteral("en")).toString();
            const bool selected = key == selectedKey;
            std::function<void()> onTap;
            if (!selected) {
                QPointer<OrdersDeliveryBloc> bloc = bloc_;
                // The tap comes long after this loop, when statuses_ may have been replaced, so
                // the function keeps its own copy of the status.
                onTap = [bloc, status] {
                    if (bloc) bloc->add(DeliveryFilteredStatus{status, false});
                };
            }
            auto* tab = new DeliveryStatusTab(status.value(lang).toString(), selected, counts.value(key, 0), std::move(onTap));
            tab->setProperty("status", key);
            layout->addWidget(tab);
            tabs_ << tab;
        }
    }
    layout->addStretch(1);
    // Taken out first, because setWidget() would delete the old row on the spot. If a tap changes
    // the state at once, this runs inside a mouse handler of a tab in that row, so its deletion
    // waits for the event loop.
    QWidget* old = scroll_->takeWidget();
    scroll_->setWidget(row);
    row->setAutoFillBackground(false);  // the scroll area fills what it holds
    row_ = row;
    if (old) old->deleteLater();
    // The row's own height, 1 for the bottom line, and 8 more while the horizontal scroll bar is
    // visible: a row of 44 gives 45 or 53.
    setFixedHeight(row->sizeHint().height() + 1 + (scroll_->horizontalScrollBar()->isVisible() ? 8 : 0));
}

void DeliveryStatusTabs::paintEvent(QPaintEvent*) {
    QPainter p(this);
    QColor line = ctx::colorScheme(this).outline;
    line.setAlphaF(0.2);
    p.fillRect(QRect(0, height() - 1, width(), 1), line);
}

}  // namespace delivery
