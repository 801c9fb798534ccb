/*
 * Answers barcode lookups from a map that the test fills, and records each code asked for. A
 * lookup first waits, then fails or searches the map, so slow, failing and unknown codes can be
 * set up separately or together.
 */
#pragma once

#include <chrono>
#include <map>
#include <vector>

#include "core/components/database/engine/database_error.h"
#include "core/helpers/clock.h"
#include "features/point_of_sale/domain/repositories/pos_catalog_repository.h"

// A catalog of a few items found by barcode; a lookup can take a while on the test's clock and
// can fail like a locked database. Every other read is empty.
class FakeBarcodeCatalog final : public PosCatalogRepository {
public:
    explicit FakeBarcodeCatalog(Clock* clock = nullptr) : clock_(clock) {}
    // The watches drop their callbacks, so a watcher hears nothing at all rather than getting an
    // empty list.
    db::WatchSubscription watchRootCategories(QObject*, OnList<PosCategoryEntity>, OnError) override { return {}; }
    db::WatchSubscription watchSubcategories(qint64, QObject*, OnList<PosCategoryEntity>, OnError) override { return {}; }
    db::WatchSubscription watchItemsByCategory(std::optional<qint64>, QObject*, OnItems, OnError) override {
        return {};
    }
    db::WatchSubscription searchItems(QString, QObject*, OnItems, OnError) override { return {}; }
    db::WatchSubscription searchItemsInCategory(QString, qint64, QObject*, OnItems, OnError) override {
        return {};
    }
    QCoro::Task<std::optional<PosItemEntity>> findByBarcode(QString barcode) override {
        lookups.push_back(barcode);
        // Without a clock the delay is ignored and the lookup answers straight away.
        if (clock_ && delay > std::chrono::milliseconds(0)) co_await clock_->sleep(delay);
        // Read after the wait, so a test can make a lookup fail that is already running; the error
        // reaches the caller as an exception, not as an empty result.
        if (fails) throw db::DatabaseError(db::DatabaseError::Kind::Busy, QStringLiteral("database is locked"));
        const auto found = items.find(barcode);
        if (found == items.end()) co_return std::nullopt;
        co_return found->second;
    }

    std::map<QString, PosItemEntity> items;
    std::vector<QString> lookups;
    std::chrono::milliseconds delay{0};
    bool fails = false;

private:
    // Not owned, and may be null.
    Clock* clock_;
};
