#pragma once

#include <QCoroTask>
#include <functional>
#include <memory>
#include <unordered_map>
#include <vector>

#include "core/helpers/shared_list.h"
#include "features/point_of_sale/domain/entities/pos_item_entity.h"

// A long item list read a block at a time: the ids in the list's order, and a reader of the items of
// some of those ids (in the order given; an id whose item is gone is left out). Each reading of the
// list has its own reader, so a list read again after a change differs from the one before even with
// the same ids.
struct PosItemPages {
    using Reader = std::function<QCoro::Task<std::vector<PosItemEntity>>(std::vector<qint64> ids)>;

    SharedList<qint64> ids;
    std::shared_ptr<const Reader> read;

    bool empty() const { return ids.empty(); }
    std::size_t size() const { return ids.size(); }
    bool operator==(const PosItemPages& other) const { return read == other.read && ids == other.ids; }

    // A list already in memory, served from there.
    static PosItemPages of(const SharedList<PosItemEntity>& items);
};

namespace pos_item_pages_detail {

inline QCoro::Task<std::vector<PosItemEntity>> pick(SharedList<PosItemEntity> items,
                                                    std::shared_ptr<const std::unordered_map<qint64, std::size_t>> rows,
                                                    std::vector<qint64> ids) {
    std::vector<PosItemEntity> out;
    out.reserve(ids.size());
    for (const qint64 id : ids) {
        if (const auto found = rows->find(id); found != rows->end()) out.push_back(items[found->second]);
    }
    co_return out;
}

}  // namespace pos_item_pages_detail

inline PosItemPages PosItemPages::of(const SharedList<PosItemEntity>& items) {
    std::vector<qint64> ids;
    auto rows = std::make_shared<std::unordered_map<qint64, std::size_t>>();
    ids.reserve(items.size());
    rows->reserve(items.size());
    for (std::size_t i = 0; i < items.size(); ++i) {
        ids.push_back(items[i].id);
        rows->emplace(items[i].id, i);
    }
    std::shared_ptr<const std::unordered_map<qint64, std::size_t>> index = std::move(rows);
    Reader reader = [items, index](std::vector<qint64> wanted) {
        return pos_item_pages_detail::pick(items, index, std::move(wanted));
    };
    return {SharedList<qint64>(std::move(ids)), std::make_shared<const Reader>(std::move(reader))};
}
