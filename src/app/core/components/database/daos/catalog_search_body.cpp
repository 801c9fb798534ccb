// The item search's texts made without SQL (the rest of CatalogDao::SearchIndex is in catalog_dao.cpp):
// what the record decoders need, with no database call.
#include "core/components/database/daos/catalog_dao.h"

// Makes an item's searched text and its fingerprint without a database call. body() joins the
// name's string values, the sku and the barcode, and hands their stored bytes to sourceOf(), which
// seeds each hash with the one before, so the order of the parts counts. A missing sku or barcode
// alters the seed in its own way, so null and an empty string are told apart.
std::size_t CatalogDao::SearchIndex::sourceOf(QByteArrayView name, std::optional<QByteArrayView> sku,
                                              std::optional<QByteArrayView> barcode) {
    std::size_t seed = qHash(name, std::size_t{1});
    for (const auto& part : {sku, barcode}) seed = part ? qHash(*part, seed) : qHash(seed ^ std::size_t{0x5bd1e995});
    return seed;
}

std::optional<CatalogDao::SearchIndex::Body> CatalogDao::SearchIndex::body(const db::ItemsCompanion& item,
                                                                           const QJsonObject& name) {
    if (!item.name.hasValue() || !item.sku.isPresent() || !item.barcode.isPresent()) return std::nullopt;
    QString text;
    bool first = true;
    for (auto value = name.begin(); value != name.end(); ++value) {
        // How SQL writes a number is not reproduced here, so one number gives up the whole item;
        // booleans, nulls and nested values are just left out.
        if (value->isDouble()) return std::nullopt;
        if (!value->isString()) continue;
        if (!first) text += QChar(31);
        text += value->toString();
        first = false;
    }
    // Names "Tee" and "Tea" with sku "T1" and a null barcode give four parts, the last one empty:
    // a null part still keeps its separator.
    text += QChar(31) + item.sku.valueOr(QString()) + QChar(31) + item.barcode.valueOr(QString());
    // Text SQL would cut or read otherwise.
    if (!QStringView(text).isValidUtf16() || text.contains(QChar(0))) return std::nullopt;
    const QByteArray sku = item.sku.hasValue() ? item.sku.value().toUtf8() : QByteArray();
    const QByteArray barcode = item.barcode.hasValue() ? item.barcode.value().toUtf8() : QByteArray();
    auto present = [](const db::Value<QString>& slot, const QByteArray& bytes) {
        return slot.hasValue() ? std::optional<QByteArrayView>(bytes) : std::nullopt;
    };
    return Body{sourceOf(item.name.value().toUtf8(), present(item.sku, sku), present(item.barcode, barcode)),
                text.toUtf8()};
}
