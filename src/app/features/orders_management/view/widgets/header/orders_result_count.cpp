/*
 * Keeps a caption in step with the total of the active dataset's current list. Each state change
 * goes through render(), which stores the total and hides the whole widget when there is none;
 * retranslate() then builds the text from the stored total, so a language change needs no new
 * state.
 */
#include "features/orders_management/view/widgets/header/orders_result_count.h"

#include <QVBoxLayout>

#include "features/orders_management/view/state/orders_bloc.h"
#include "features/orders_management/view/utils/orders_pages_footer.h"
#include "ui_kit/widgets/bidi_text.h"
#include "ui_kit/widgets/context_extension.h"
#include "ui_kit/widgets/display/kit_text.h"
#include "ui_kit/widgets/theme_follower.h"

OrdersResultCount::OrdersResultCount(OrdersBloc& bloc, std::optional<QMargins> padding, QWidget* parent)
    : QWidget(parent), bloc_(&bloc) {
    setObjectName(QStringLiteral("ordersResultCount"));
    auto* box = new QVBoxLayout(this);
    // The start side and the bottom by default.
    box->setContentsMargins(padding.value_or(QMargins(4, 0, 0, 6)));
    caption_ = new KitText(QString(), TextRole::labelMedium, this);
    caption_->setAlignment(Qt::AlignLeading | Qt::AlignVCenter);
    caption_->setColor([](const QWidget* w) { return ctx::colorScheme(w).outline; });
    box->addWidget(caption_);
    connect(&bloc, &BlocBase::stateChanged, this, [this] {
        if (bloc_) render(bloc_->state());
    });
    ThemeFollower::install(this, [this] { retranslate(); });
    render(bloc.state());
}

// Tests isHidden() rather than isVisible(), so the text can be read even while a parent is not yet
// on screen.
QString OrdersResultCount::text() const { return isHidden() ? QString() : caption_->text(); }

void OrdersResultCount::render(const OrdersState& state) {
    const OrderList list = state.scope().currentList();
    // list_ is empty before the first render, so that one always goes through. The dataset is
    // compared too because the total is worked out for it.
    if (list_ && *list_ == list && dataset_ == state.activeDataset) return;
    list_ = list;
    dataset_ = state.activeDataset;
    const std::optional<OrderPaginationEntity> meta = list.meta();
    total_ = orders_pages_footer::totalForDataset(meta ? &*meta : nullptr, dataset_);
    setVisible(total_.has_value());
    retranslate();
}

void OrdersResultCount::retranslate() {
    // The old caption may stay in place here, since render() has hidden the widget.
    if (!total_) return;
    caption_->setText(bidi::ltr(QString::number(*total_)) + QLatin1Char(' ') +
                      ctx::tr2(this, QStringLiteral("Orders"), QStringLiteral("الطلبات")));
}
