/*
 * Builds the two point-of-sale blocs for widget tests: the catalog bloc reads through a use case,
 * repository and data source stacked on the DAO of a temporary database, while the orders bloc
 * stands alone. A test either pushes the sample entities straight into the catalog bloc, or writes
 * the same samples to the database and starts the bloc, so that they arrive through the watch.
 * After adding an event a test calls settle before it reads the state.
 */
#pragma once

#include <QCoreApplication>
#include <memory>

#include "core/components/database/daos/catalog_dao.h"
#include "features/point_of_sale/data/datasources/pos_locale_data_source.h"
#include "features/point_of_sale/data/repositories/pos_catalog_repository_impl.h"
#include "features/point_of_sale/view/pos_catalog_bloc.h"
#include "features/point_of_sale/view/pos_orders_bloc.h"
#include "support/await.h"
#include "support/temp_database.h"

// The two point-of-sale holders over a temporary database, with sample items and categories.
struct PosWidgetsFixture {
    // The database owns its DAO, so the shared pointer gets a deleter that does nothing; the
    // default one would free a part of the database. The members build on each other in
    // declaration order: database, dao, useCase, then catalog.
    PosWidgetsFixture()
        : dao(&database.db().catalogDao(), [](CatalogDao*) {}),
          useCase(std::make_shared<WatchCatalogUseCase>(
              std::make_shared<PosCatalogRepositoryImpl>(std::make_shared<POSLocaleDataSource>(dao)))),
          catalog(useCase) {}

    static PosItemEntity item(qint64 id, const char* en, const char* ar, const char* price, const char* tax = "15",
                              std::optional<const char*> description = std::nullopt) {
        PosItemEntity entity;
        entity.id = id;
        // The two texts go into the JSON unescaped, so they must hold no quotes or backslashes.
        entity.name = QStringLiteral("{\"en\":\"%1\",\"ar\":\"%2\"}").arg(QString::fromUtf8(en), QString::fromUtf8(ar));
        // The parse result is dereferenced unchecked, so price and tax must be valid decimal
        // literals such as "8.70".
        entity.price = *Money::parse(QString::fromLatin1(price));
        entity.taxPercent = *Money::parse(QString::fromLatin1(tax));
        if (description) entity.description = QString::fromUtf8(*description);
        return entity;
    }
    static std::vector<PosItemEntity> sampleItems() {
        return {item(1, "Green tea", "شاي أخضر", "8.70", "15", "Loose leaves"), item(2, "Espresso", "إسبريسو", "12.50"),
                item(3, "Croissant", "كرواسون", "9.00", "15", "Butter"), item(4, "Orange juice", "عصير برتقال", "14.00"),
                item(5, "Water", "ماء", "2.00"), item(6, "Latte", "لاتيه", "16.00")};
    }
    static std::vector<PosCategoryEntity> sampleCategories() {
        auto cat = [](qint64 id, const char* en, const char* ar) {
            return PosCategoryEntity{id, QStringLiteral("{\"en\":\"%1\",\"ar\":\"%2\"}").arg(QString::fromUtf8(en), QString::fromUtf8(ar)),
                                     {}, {}, true, {}};
        };
        PosCategoryEntity drinks = cat(1, "Drinks", "مشروبات");
        drinks.subcategories = {cat(11, "Hot", "ساخن"), cat(12, "Cold", "بارد")};
        return {drinks, cat(2, "Bakery", "مخبوزات"), cat(3, "Snacks", "وجبات خفيفة")};
    }
    // The sample catalog in the database: items 1, 2, 4 and 6 under "Drinks", 3 under "Bakery".
    void storeSamples() {
        std::vector<db::CategoriesCompanion> categories;
        auto category = [&](const PosCategoryEntity& c, std::optional<qint64> parent) {
            db::CategoriesCompanion values = db::CategoriesCompanion::insert(c.name);
            values.id = c.id;
            values.parentId = parent;
            values.isActive = true;
            categories.push_back(values);
        };
        // Each parent goes into the list before its sub-categories, which refer to it through
        // parentId.
        for (const auto& c : sampleCategories()) {
            category(c, std::nullopt);
            for (const auto& sub : c.subcategories) category(sub, c.id);
        }
        test_support::await(dao->upsertCategories(categories));
        CatalogDao::ItemsWithCategories items;
        for (const auto& i : sampleItems()) {
            db::ItemsCompanion values = db::ItemsCompanion::insert(i.name);
            values.id = i.id;
            values.price = i.price.toDouble();
            values.taxPercent = i.taxPercent->toDouble();
            values.description = i.description;
            values.isActive = true;
            // Item 5 gets an empty list and so belongs to no category.
            const std::vector<qint64> links = i.id == 3 ? std::vector<qint64>{2} : i.id == 5 ? std::vector<qint64>{} : std::vector<qint64>{1};
            items.emplace_back(values, links);
        }
        test_support::await(dao->upsertItemsWithCategories(items));
    }
    void settle() {
        // A handled event can post another, so one pass may not be enough. The number of passes is
        // fixed and nothing here waits for the database; tests that depend on it poll with
        // waitUntil.
        for (int i = 0; i < 3; ++i) QCoreApplication::processEvents();
    }

    // Members are destroyed in reverse order, so both blocs are gone before the DAO pointer and
    // the database they read.
    test_support::TempDatabase database;
    std::shared_ptr<CatalogDao> dao;
    std::shared_ptr<WatchCatalogUseCase> useCase;
    PosOrdersBloc orders;
    PosCatalogBloc catalog;
};
