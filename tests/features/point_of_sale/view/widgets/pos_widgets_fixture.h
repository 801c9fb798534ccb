#pragma once

#include <QCoreApplication>
#include <memory>

#include "core/components/database/daos/catalog_dao.h"
#include "features/point_of_sale/data/datasources/pos_locale_data_source.h"
#include "features/point_of_sale/data/repositories/pos_catalog_repository_impl.h"
#include "features/point_of_sale/view/pos_catalog_bloc.h"
#include "features/point_of_sale/view/pos_orders_bloc.h"
#include "support/temp_database.h"

// The two point-of-sale holders over a temporary database, with sample items and categories.
struct PosWidgetsFixture {
    PosWidgetsFixture()
        : dao(&database.db().catalogDao(), [](CatalogDao*) {}),
          catalog(std::make_shared<WatchCatalogUseCase>(
              std::make_shared<PosCatalogRepositoryImpl>(std::make_shared<POSLocaleDataSource>(dao)))) {}

    static PosItemEntity item(qint64 id, const char* en, const char* ar, const char* price, const char* tax = "15",
                              std::optional<const char*> description = std::nullopt) {
        PosItemEntity entity;
        entity.id = id;
        entity.name = QStringLiteral("{\"en\":\"%1\",\"ar\":\"%2\"}").arg(QString::fromUtf8(en), QString::fromUtf8(ar));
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
    void settle() {
        for (int i = 0; i < 3; ++i) QCoreApplication::processEvents();
    }

    test_support::TempDatabase database;
    std::shared_ptr<CatalogDao> dao;
    PosOrdersBloc orders;
    PosCatalogBloc catalog;
};
