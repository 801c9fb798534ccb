/*
 * Turns the current orders state into the options of a filter sheet and shows that sheet in an
 * adaptive modal. The configuration, dataset and filter values are copied out of the state first,
 * and the callbacks given to the sheet work on those copies. For the "all" dataset a leading order
 * type field is added, and the remaining fields are computed again from the type picked there.
 * Applying goes the other way: the draft leaves the sheet as a SetFilters event for the bloc.
 */
#include "features/orders_management/view/widgets/header/orders_filter_sheet.h"

#include <QPointer>

#include "core/dynamic_form/widgets/dynamic_filter_sheet.h"
#include "core/dynamic_form/widgets/paginated_select_field.h"
#include "core/helpers/clock.h"
#include "ui_kit/widgets/scopes/widget_clock.h"
#include "core/state/scope.h"
#include "features/orders_management/view/state/orders_bloc.h"
#include "features/orders_management/view/widgets/shell/orders_shell_deps.h"
#include "ui_kit/widgets/context_extension.h"
#include "ui_kit/widgets/modals/app_modal.h"
#include "ui_kit/widgets/modals/modal_route.h"

namespace {

DynamicFilterOption option(const QString& value, const QString& label) {
    return DynamicFilterOption{QJsonValue(value), label, label, std::nullopt};
}

}  // namespace

DynamicFilterField ordersOrderTypeField(bool arabic) {
    const auto pick = [arabic](const char16_t* en, const char16_t* ar) {
        return arabic ? QString::fromUtf16(ar) : QString::fromUtf16(en);
    };
    DynamicFilterField field;
    field.key = QStringLiteral("order_type");
    const QString label = pick(u"Order Type", u"نوع الطلب");
    // Both language keys hold the text already picked for the current language, so a reader of
    // either key gets the same label.
    field.labels = {{QStringLiteral("en"), label}, {QStringLiteral("ar"), label}};
    field.input = DynamicFilterInput::select;
    field.multiple = false;
    field.datatype = QStringLiteral("string");
    field.options = {option(QStringLiteral("all"), pick(u"All", u"الكل")),
                     option(QStringLiteral("order"), pick(u"Orders", u"الطلبات")),
                     option(QStringLiteral("sub_order"), pick(u"Sub Orders", u"الطلبات الفرعية"))};
    return field;
}

QList<DynamicFilterField> ordersFilterFieldsFor(const std::optional<OrderConfigEntity>& config, OrderDataset dataset,
                                                const std::optional<QString>& orderType) {
    if (!config) return {};
    switch (dataset) {
    // A missing type falls back to "all", so std::nullopt and "all" give the same fields. The two
    // cases below ignore the type.
    case OrderDataset::all: return config->filtersForType(orderType.value_or(QStringLiteral("all")));
    case OrderDataset::subOrders: return config->subOrderFilters();
    case OrderDataset::orders: return config->orderFilters();
    }
    return {};
}

DynamicFilterSheet* openOrdersFilter(QWidget* context, OrdersBloc& bloc, RemoteOptionsFetcher options, Clock* clock,
                                     bool compact) {
    const OrdersState& state = bloc.state();
    // These are copies because state refers to the bloc's own data, while the sheet's callbacks
    // run long after this function has returned.
    const std::optional<OrderConfigEntity> config = state.config;
    const OrderDataset dataset = state.activeDataset;
    const FilterValues values = state.scope().filterValues;
    const bool all = dataset == OrderDataset::all;
    const bool arabic = ctx::isAr(context);
    std::optional<QString> orderType;
    // A missing or non-string value leaves the type empty, which ordersFilterFieldsFor treats as
    // "all". The string "sub_order", for instance, is passed on and narrows the first set of
    // fields.
    if (const QJsonValue type = values.value(QStringLiteral("order_type")); type.isString()) orderType = type.toString();

    DynamicFilterSheet::Options sheet;
    const bool subs = dataset == OrderDataset::subOrders;
    sheet.title = subs ? QStringLiteral("Filter Sub Orders") : QStringLiteral("Filter Orders");
    sheet.titleAr = subs ? QStringLiteral("تصفية الطلبات الفرعية") : QStringLiteral("تصفية الطلبات");
    sheet.fields = ordersFilterFieldsFor(config, dataset, orderType);
    sheet.values = values;
    sheet.compact = compact;
    if (all) {
        sheet.leadingField = ordersOrderTypeField(arabic);
        // Captures the configuration by value, so the fields can be worked out again for each
        // newly picked type without going back to the bloc.
        sheet.fieldsForLeading = [config](const std::optional<QString>& type) {
            return ordersFilterFieldsFor(config, OrderDataset::all, type);
        };
    }
    Clock& fieldClock = widgetClock(context, clock);
    // The fetcher is held by value but the clock by reference, so the clock must outlive the sheet
    // and the fields it builds.
    sheet.fieldBuilder = [options, &fieldClock](const DynamicFilterField& field, const QJsonValue& value,
                                                FilterEditor::OnChanged onChanged) -> FilterEditor* {
        // Only a remote field with a fetcher at hand gets the paginated editor. A null result
        // means that this builder supplies none.
        if (!field.remote || !options) return nullptr;
        return new PaginatedSelectField(field, value, std::move(onChanged), options, fieldClock);
    };
    // Becomes null if the bloc is destroyed while the sheet is open; applying then only closes the
    // sheet.
    QPointer<OrdersBloc> target(&bloc);
    // The callbacks reach the sheet once it exists.
    auto self = std::make_shared<QPointer<DynamicFilterSheet>>();
    // Both callbacks share this holder, which is empty until the sheet has been created and
    // becomes null again when it is destroyed. Closing therefore does nothing in either case, nor
    // when no modal route encloses the sheet.
    const auto close = [self] {
        if (!*self) return;
        if (ModalRoute* route = ModalRoute::enclosing(*self)) route->pop();
    };
    sheet.onApply = [target, close](const FilterValues& draft) {
        close();
        if (target) target->add(SetFilters{draft});
    };
    sheet.onClose = close;
    // The options are moved from here, so every one of them has to be set above this point.
    auto* content = new DynamicFilterSheet(std::move(sheet));
    content->setObjectName(QStringLiteral("ordersFilterSheet"));
    *self = content;
    AppModal::AdaptiveOptions modal;
    modal.showDragHandle = true;
    modal.side = SideSheetSide::start;
    modal.maxWidth = 460;
    modal.maxHeightFraction = 0.9;
    modal.expanded = !compact;
    [[maybe_unused]] auto shown = AppModal::adaptive(context, content, modal);
    return content;
}

DynamicFilterSheet* openOrdersFilter(QWidget* context, bool compact) {
    const OrdersShellDeps* deps = Scope::maybeOf<OrdersShellDeps>(context);
    if (!deps || !deps->bloc) return nullptr;
    return openOrdersFilter(context, *deps->bloc, deps->detail.actions.locationOptions, deps->detail.actions.clock, compact);
}
