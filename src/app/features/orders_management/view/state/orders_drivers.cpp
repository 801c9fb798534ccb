// The drivers list of the assign-driver drawer and the split form's cached options.
#include <QSet>

#include "core/env/env.h"
#include "features/orders_management/view/state/orders_bloc.h"

namespace {

// Both seed lists are read the same way, with options under "data" and their values under "id";
// the URL is the one difference.
DynamicFilterRemote seedSource(const QString& url) {
    DynamicFilterRemote remote;
    remote.fullUrl = url;
    remote.allowSearch = true;
    remote.itemsPath = QStringLiteral("data");
    remote.valuePath = QStringLiteral("id");
    remote.hasMoreOptions = true;
    return remote;
}

// Shifting pages may repeat a driver: the first of each id stays.
QList<DriverEntity> withNewDrivers(QList<DriverEntity> drivers, const QList<DriverEntity>& page) {
    // Ids are added as the page is read, so repeats inside the page are dropped too: drivers 1, 2
    // and a page of 2, 3, 3 give 1, 2, 3.
    QSet<int> seen;
    for (const DriverEntity& driver : drivers) seen.insert(driver.id);
    for (const DriverEntity& driver : page) {
        if (seen.contains(driver.id)) continue;
        seen.insert(driver.id);
        drivers.append(driver);
    }
    return drivers;
}

}  // namespace

// Loads the first page or extends the list. An initializing event starts over with its own search
// text, while a continuing one keeps the stored query and ignores the event's, so pages of two
// searches do not mix.
QCoro::Task<> OrdersBloc::onGetDrivers(GetDrivers event, Emitter emit) {
    const DriversSection section = state().drivers;
    const DriverList& list = section.list;
    // A further page is not asked for at the end of the list or while one is loading; an
    // initializing event passes regardless.
    if (!event.initialize && (list.hasReachedMax() || list.isLoadingMore())) co_return;
    // With no loaded list to extend, a continuing event also starts from the first page.
    const bool fresh = event.initialize || !list.isLoaded();
    const QString search = event.initialize ? event.search : section.query;
    log_(QStringLiteral("→ drivers ") + (fresh ? QStringLiteral("load") : QStringLiteral("more")) +
         (search.isEmpty() ? QString() : QStringLiteral(" q=\"%1\"").arg(search)));

    OrdersState next = state();
    PageRequest request = PageRequest::first(search, kPageSize, {});
    if (fresh) {
        next.drivers.list = DriverList::loading();
        next.drivers.query = search;
    } else {
        next.drivers.list = list.withLoadingMore(true);
        // The next page is addressed by the URL from the last answer, so the page number is
        // cleared. asLoaded() can be dereferenced here because fresh is false only for a loaded
        // list.
        request.page.reset();
        request.nextUrl = list.asLoaded()->meta.nextPageUrl;
    }
    emit(std::move(next));

    const auto useCase = useCases_.fetchDrivers;
    QPointer<OrdersBloc> self(this);
    Result<Paginated<DriverEntity>> result = co_await (*useCase)(request);
    if (!self) co_return;
    // The state is read anew, so the page is appended to the list as it stands now and changes
    // made during the wait are kept.
    OrdersState after = state();
    if (result) {
        QList<DriverEntity> items = fresh ? withNewDrivers({}, result->items)
                                          : withNewDrivers(after.drivers.list.itemsOrEmpty(), result->items);
        after.drivers.list = DriverList::loaded(std::move(items), result->meta, false);
        after.drivers.query = search;
    } else {
        log_(QStringLiteral("✗ drivers fetch failed: ") + result.error().en);
        // A failed first load turns the list into an error. A failed further page keeps the
        // drivers and clears the loading mark, so the page can be asked for again.
        after.drivers.list = fresh ? DriverList::error(result.error()) : after.drivers.list.withLoadingMore(false);
    }
    emit(std::move(after));
}

// Fetches the first page of locations once: held seeds end the run early. After a failure or an
// empty answer the seeds are still empty, so the next request tries again.
QCoro::Task<> OrdersBloc::onReceivingLocations(Emitter emit) {
    if (!state().receivingLocationSeeds.isEmpty() || !seeds_.receivingLocations) co_return;
    const auto fetch = seeds_.receivingLocations;
    const DynamicFilterRemote remote = seedSource(ApiRoutes::order_fullfillment_locations());
    QPointer<OrdersBloc> self(this);
    Result<RemoteOptionsPage> page = co_await fetch(remote, 1, QString());
    if (!self) co_return;
    if (!page) {
        log_(QStringLiteral("✗ receiving locations prefetch failed: ") + page.error().en);
        co_return;
    }
    log_(QStringLiteral("← receiving locations seeded: %1").arg(page->options.size()));
    OrdersState next = state();
    next.receivingLocationSeeds = page->options;
    emit(std::move(next));
}

// Unlike the locations, the counts are fetched on each request, even when some are held. A failure
// leaves the earlier ones in place.
QCoro::Task<> OrdersBloc::onDriverCounts(Emitter emit) {
    if (!seeds_.driverCounts) co_return;
    const auto fetch = seeds_.driverCounts;
    const DynamicFilterRemote remote = seedSource(ApiRoutes::location_driver_counts());
    QPointer<OrdersBloc> self(this);
    Result<RemoteOptionsPage> page = co_await fetch(remote, 1, QString());
    if (!self) co_return;
    if (!page) {
        log_(QStringLiteral("✗ driver counts prefetch failed: ") + page.error().en);
        co_return;
    }
    log_(QStringLiteral("← driver counts seeded: %1").arg(page->options.size()));
    OrdersState next = state();
    next.driverCountSeeds = page->options;
    emit(std::move(next));
}
