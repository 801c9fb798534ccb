#pragma once

#include <QByteArray>
#include <QJsonObject>
#include <QString>
#include <exception>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "core/components/database/daos/catalog_dao.h"
#include "core/components/database/tables/all_tables.h"

// A bootstrap page's records as rows ready to bind, decoded from the page's object (Qt's parser) or
// straight from its JSON text (simdjson, for large pages): both give the same rows and fail with the
// same error. The failure is kept for the moment the page would be stored: a page that is not an
// object (SyncResponseTypeError), a "data" that is not an object or records that are not a list of
// objects (JsonReadError naming the key), or the first record that fails, in page order.
struct BootstrapPage {
    enum class Dataset { categories, items, customers };

    // The page as the engine reads its paging: everything but the records.
    QJsonObject page;
    qsizetype records = 0;
    std::vector<db::CategoriesCompanion> categories;
    CatalogDao::ItemsWithCategories items;
    // The items' searched texts where they can be made here, for the index's one fill at the end.
    std::vector<std::pair<qint64, CatalogDao::SearchIndex::Body>> searchBodies;
    std::vector<db::CustomersCompanion> customers;
    // Each item's id and image address ("" for none).
    std::vector<std::pair<qint64, QString>> images;
    std::exception_ptr failure;

    // The records are decoded in slices on the worker threads.
    static std::shared_ptr<BootstrapPage> decode(Dataset dataset, const QString& recordsKey, QJsonObject page);
    // On the calling thread; a text simdjson cannot read as Qt's parser would is read by Qt's parser.
    static std::shared_ptr<BootstrapPage> decodeText(Dataset dataset, const QString& recordsKey, const QByteArray& text);
    // A page's paging read from its text without decoding the records: `page` and `records` as
    // decodeText gives them; none for a text decodeText leaves to Qt's parser or a page that fails
    // before its records.
    struct Paging {
        QJsonObject page;
        qsizetype records = 0;
    };
    static std::optional<Paging> pagingOfText(const QString& recordsKey, const QByteArray& text);
    // A text as the page comes when it is parsed: Qt's parser as the HTTP client decodes a body, a body
    // that is no object refused as the remote refuses it, then decode().
    static std::shared_ptr<BootstrapPage> decodeParsed(Dataset dataset, const QString& recordsKey, const QByteArray& text);

    // The same page and rows (the failures left aside).
    bool sameRows(const BootstrapPage& other) const;
};
