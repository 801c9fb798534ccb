/*
 * Turns one downloaded page into typed rows plus a page object stripped of its records. Raw text
 * enters through decodeParsed, which parses it and hands the object to decode; decode takes the
 * record list out of "data", maps the records on worker threads and then gathers the results in
 * page order. Errors met while reading records are stored in the page's failure instead of being
 * thrown, so a caller has to look there before using the rows.
 */
#include "core/sync/engine/bootstrap_page.h"

#include <QJsonArray>
#include <algorithm>

#include "core/helpers/sliced_map.h"
#include "core/networking/http_types.h"
#include "core/sync/data_sources/sync_remote_data_source.h"
#include "core/sync/dtos/category_dto.h"
#include "core/sync/dtos/customer_dto.h"
#include "core/sync/engine/item_record.h"
#include "core/sync/engine/page_reader.h"

namespace {

// Decodes the records in slices on the worker threads: a page of 100 items in four (the pages'
// arrival, not their store, sets the pace, so the fourth thread woken pays; in two, each slice waits
// too long); the first record that fails (in page order) fails the page with its own error.
constexpr qsizetype kRecordsPerSlice = 25;

template <class T, class F>
std::vector<T> decodeAll(const QJsonArray& records, F decodeOne) {
    // decodeOne runs on several threads at once, so it must not write to anything the records
    // share.
    return mapInSlices<std::vector<T>>(
        records.size(), [&records, &decodeOne](qsizetype i) { return decodeOne(records.at(i).toObject()); },
        kRecordsPerSlice);
}

void decodeRecords(BootstrapPage::Dataset dataset, const QJsonArray& records, BootstrapPage& page) {
    // Set before any record is decoded, so a page that fails on a record still reports its size.
    page.records = records.size();
    if (dataset == BootstrapPage::Dataset::categories) {
        page.categories = decodeAll<db::CategoriesCompanion>(
            records, [](const QJsonObject& record) { return CategoryDtoMapper::fromMap(record).toCompanion(); });
    } else if (dataset == BootstrapPage::Dataset::items) {
        // Keeps a record's item and search text together, since concurrent slices cannot append to
        // the page's vectors themselves.
        struct Decoded {
            item_record::ItemWithCategories item;
            std::optional<CatalogDao::SearchIndex::Body> body;
        };
        std::vector<Decoded> decoded = decodeAll<Decoded>(records, [](const QJsonObject& record) {
            Decoded out;
            out.item = item_record::read(record, false, &out.body);
            return out;
        });
        page.items.reserve(decoded.size());
        for (Decoded& one : decoded) {
            // The id has to be read before the item is moved into page.items below. An item
            // without an id or a text adds no search body, so searchBodies can be shorter than
            // items.
            if (one.body && one.item.first.id.hasValue())
                page.searchBodies.emplace_back(one.item.first.id.value(), std::move(*one.body));
            page.items.push_back(std::move(one.item));
        }
        page.images.reserve(page.items.size());
        // Record i and item i match because the decoded results keep page order.
        for (qsizetype i = 0; i < records.size(); ++i) {
            const QJsonValue url = records.at(i).toObject().value(QStringLiteral("image_view_url"));
            page.images.emplace_back(page.items[std::size_t(i)].first.id.value(), url.isString() ? url.toString() : QString());
        }
    } else {
        page.customers = decodeAll<db::CustomersCompanion>(
            records, [](const QJsonObject& record) { return CustomerDtoMapper::fromMap(record).toCompanion(); });
    }
}

}  // namespace

std::shared_ptr<BootstrapPage> BootstrapPage::decode(Dataset dataset, const QString& recordsKey, QJsonObject page) {
    auto rows = std::make_shared<BootstrapPage>();
    rows->page = std::move(page);
    try {
        QJsonObject data = page_reader::object(rows->page, QStringLiteral("data"));
        const QJsonArray records = page_reader::records(data, recordsKey);
        decodeRecords(dataset, records, *rows);
        // Reached only when all records decoded, so a failed page keeps its records in "data".
        // data is a detached copy and must be inserted back for the removal to show.
        if (data.contains(recordsKey)) {
            data.remove(recordsKey);
            rows->page.insert(QStringLiteral("data"), data);
        }
    } catch (...) {
        rows->failure = std::current_exception();
    }
    return rows;
}

std::shared_ptr<BootstrapPage> BootstrapPage::decodeParsed(Dataset dataset, const QString& recordsKey,
                                                           const QByteArray& text) {
    HttpResponse decoded;
    decodeBody(text, decoded);
    try {
        return decode(dataset, recordsKey, SyncRemoteDataSource::bootstrapObject(decoded.data));
    } catch (...) {
        auto rows = std::make_shared<BootstrapPage>();
        rows->failure = std::current_exception();
        return rows;
    }
}

bool BootstrapPage::sameRows(const BootstrapPage& other) const {
    // The four-iterator std::equal below also compares lengths: two bodies against three are
    // unequal.
    auto sameBody = [](const auto& a, const auto& b) {
        return a.first == b.first && a.second.source == b.second.source && a.second.text == b.second.text;
    };
    return page == other.page && records == other.records && categories == other.categories && items == other.items &&
           customers == other.customers && images == other.images &&
           std::equal(searchBodies.begin(), searchBodies.end(), other.searchBodies.begin(), other.searchBodies.end(), sameBody);
}
