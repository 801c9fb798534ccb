// The sync pages (bootstrap pages and change-feed answers) read as the engines read them, and each
// record through its mapper into the rows the catalog stores. A bad page fails with JsonReadError.
#include "core/sync/dtos/category_dto.h"
#include "core/sync/dtos/change_entry.h"
#include "core/sync/dtos/customer_dto.h"
#include "core/sync/dtos/item_dto.h"
#include "core/sync/dtos/order_dto.h"
#include "core/sync/dtos/pos_session_dto.h"
#include "core/sync/engine/page_reader.h"
#include "fuzz_support.h"

namespace {

// Treats one object as every kind of record in turn, whatever key it was found under. Where a DTO
// has toCompanion, it runs in the same lambda, so it is reached only when fromMap has succeeded.
void record(const QJsonObject& o) {
    fuzz::decodes([&] { (void)CategoryDtoMapper::fromMap(o).toCompanion(); });
    fuzz::decodes([&] { (void)CustomerDtoMapper::fromMap(o).toCompanion(); });
    fuzz::decodes([&] { (void)ItemDtoMapper::fromMap(o).toCompanion(); });
    fuzz::decodes([&] { (void)OrderDtoMapper::fromMap(o).toCompanion(); });
    // A POS session has two readers, fromBackendJson and fromMap, and both are tried on the same
    // object.
    fuzz::decodes([&] { (void)PosSessionDto::fromBackendJson(o); });
    fuzz::decodes([&] { (void)PosSessionDtoMapper::fromMap(o); });
    fuzz::decodes([&] { (void)ChangeEntryMapper::fromMap(o); });
}

void page(const QJsonObject& page) {
    // The whole page is read in one lambda, so the first read that throws ends it: records are
    // reached only when the fields above them could be read.
    fuzz::decodes([&] {
        (void)page_reader::errorMessage(page, QStringLiteral("Bootstrap"));
        (void)page_reader::integer(page, QStringLiteral("latest_sync_id"));
        (void)page_reader::flag(page, QStringLiteral("has_more"));
        (void)page_reader::text(page, QStringLiteral("next_cursor"));
        const QJsonObject data = page_reader::object(page, QStringLiteral("data"));
        const QJsonObject pagination = page_reader::object(data, QStringLiteral("pagination"));
        (void)page_reader::text(pagination, QStringLiteral("next_cursor"));
        (void)page_reader::flag(pagination, QStringLiteral("has_more_pages"));
        (void)page_reader::integer(pagination, QStringLiteral("total"));
        // An entry that is not an object becomes an empty one through toObject, so the mappers
        // also meet records with no keys at all.
        for (const QString& key : {QStringLiteral("categories"), QStringLiteral("items"), QStringLiteral("customers"),
                                   QStringLiteral("orders"), QStringLiteral("pos"), QStringLiteral("changes")})
            for (const QJsonValue& each : page_reader::records(data, key)) record(each.toObject());
    });
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QJsonValue value = fuzz::json(data, size);
    if (value.isObject()) page(value.toObject());
    // The objects are also tried as records directly, so an input can reach the mappers without a
    // well-formed page around it.
    fuzz::forEachObject(value, record);
    return 0;
}
