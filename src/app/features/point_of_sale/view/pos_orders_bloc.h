#pragma once

#include <functional>
#include <optional>

#include "core/state/bloc.h"
#include "features/point_of_sale/domain/entities/pos_orders_state.h"
#include "features/point_of_sale/view/pos_orders_event.h"

// The point-of-sale carts: the open tabs, their lines, tenders and collection. Every handler is
// synchronous, so events take effect in arrival order. A tab that holds a finished sale's receipt
// takes only removeTab, selectTab and changeView; while a tab collects, its lines, prices and
// discounts do not change.
class PosOrdersBloc final : public Bloc<PosOrdersEvent, PosOrdersState> {
public:
    explicit PosOrdersBloc(QObject* parent = nullptr);

    // The quantity of the item's line in the shown tab; 0 without a tab or a line.
    qint64 getItemQty(qint64 itemId) const;
    qint64 orderCounter() const { return orderCounter_; }

protected:
    QCoro::Task<> onEvent(PosOrdersEvent event, Emitter emit) override;

private:
    using TabChange = std::function<bool(SectionState&)>;
    void handle(PosOrdersEvent event, const Emitter& emit);
    // One per group of events: true when the event belongs to the group (and was handled).
    bool onTabs(const PosOrdersEvent& event, const Emitter& emit);
    bool onLines(const PosOrdersEvent& event, const Emitter& emit);
    bool onEntry(const PosOrdersEvent& event, const Emitter& emit);
    bool onTenders(const PosOrdersEvent& event, const Emitter& emit);
    bool onCollection(const PosOrdersEvent& event, const Emitter& emit);
    // Changes one tab (the shown one without an id); a change that returns false emits nothing.
    void changeTab(std::optional<qint64> tabId, const Emitter& emit, const TabChange& change);
    // The shown tab, unless it holds a receipt.
    void changeActive(const Emitter& emit, const TabChange& change) { changeTab(std::nullopt, emit, change); }
    // The tab whose lines may change: not collecting and holding no receipt.
    void changeLines(const Emitter& emit, const TabChange& change);
    void changeTabOfTender(const QString& tenderId, const Emitter& emit, const TabChange& change);
    void emitUpdatedTab(const SectionState& tab, const Emitter& emit);

    void createNewOrder(const Emitter& emit);
    void removeTab(const QString& tabId, const Emitter& emit);

    qint64 orderCounter_ = 0;
};
