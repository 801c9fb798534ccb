/*
 * Implements the catalog interface by handing each call to the next layer, so a derived layer
 * overrides just the operations it changes. The layer keeps no state besides that pointer:
 * subscriptions and tasks come back exactly as the next layer made them, and callbacks are moved
 * through without being wrapped.
 */
#pragma once

#include <memory>

#include "features/point_of_sale/domain/repositories/pos_catalog_repository.h"

// A catalog layer that passes every operation on to the next one unchanged.
class PosCatalogForwarder : public PosCatalogRepository {
public:
    // next must not be null: the methods dereference it without a check.
    explicit PosCatalogForwarder(std::shared_ptr<PosCatalogRepository> next) : next_(std::move(next)) {}

    db::WatchSubscription watchRootCategories(QObject* context, OnList<PosCategoryEntity> onValue,
                                              OnError onError = {}) override {
        return next_->watchRootCategories(context, std::move(onValue), std::move(onError));
    }
    db::WatchSubscription watchSubcategories(qint64 parentId, QObject* context, OnList<PosCategoryEntity> onValue,
                                             OnError onError = {}) override {
        return next_->watchSubcategories(parentId, context, std::move(onValue), std::move(onError));
    }
    db::WatchSubscription watchItemsByCategory(std::optional<qint64> categoryId, QObject* context,
                                               OnItems onValue, OnError onError = {}) override {
        return next_->watchItemsByCategory(categoryId, context, std::move(onValue), std::move(onError));
    }
    // The interface has a default body for this one, which reads the whole list through
    // watchItemsByCategory. Forwarding it keeps the next layer's own block reading. It also means
    // that a derived layer overriding watchItemsByCategory alone does not affect the pages.
    db::WatchSubscription watchAllItemPages(QObject* context, OnPages onValue, OnError onError = {}) override {
        return next_->watchAllItemPages(context, std::move(onValue), std::move(onError));
    }
    db::WatchSubscription searchItems(QString query, QObject* context, OnItems onValue,
                                      OnError onError = {}) override {
        return next_->searchItems(std::move(query), context, std::move(onValue), std::move(onError));
    }
    db::WatchSubscription searchItemsInCategory(QString query, qint64 categoryId, QObject* context,
                                                OnItems onValue, OnError onError = {}) override {
        return next_->searchItemsInCategory(std::move(query), categoryId, context, std::move(onValue),
                                            std::move(onError));
    }
    QCoro::Task<std::optional<PosItemEntity>> findByBarcode(QString barcode) override {
        return next_->findByBarcode(std::move(barcode));
    }

private:
    // Shared ownership keeps the next layer alive for as long as this one.
    std::shared_ptr<PosCatalogRepository> next_;
};
