/*
 * Counts the driver's orders by status and adds up the cash-on-delivery figures from the two order
 * lists, then gives the results as text for describe(). Both computations go through OnceEach,
 * which scans the ids of both lists first and then hands out each order and sub-order on its first
 * sighting. The list with actions is walked first, so an entity present in both lists is credited
 * to that side. The marks live in the OnceEach object, so each computation makes its own and uses
 * it for both walks.
 */
#include "features/orders_delivery/domain/entities/delivery_figures.h"

#include <QSet>
#include <algorithm>
#include <array>
#include <limits>
#include <vector>

namespace delivery {

namespace {

// Counts by status text, in the order first met. A known status finds its entry by its value;
// only other texts are looked up by text.
class Tally {
public:
    // -1 marks a status that has no entry in the counts yet; 0 could not serve, as it is a real
    // position.
    explicit Tally(StatusCounts& counts) : counts_(counts) { entries_.fill(-1); }

    void add(const QString& text, OrderStatus status) {
        // All unrecognised texts share this one status, so only the text itself can tell them
        // apart. It also keeps the array below for known statuses.
        if (status == OrderStatus::unknown) return addText(text);
        qsizetype& entry = entries_[status];
        if (entry < 0) {
            // The size before the append is the position the new entry will get. Positions stay
            // right because entries are only ever appended, while a pointer could dangle once the
            // list grows.
            entry = counts_.size();
            counts_.append({text, 0});
        }
        ++counts_[entry].second;
    }

private:
    void addText(const QString& text) {
        for (auto& [key, value] : counts_)
            if (key == text) {
                ++value;
                return;
            }
        counts_.append({text, 1});
    }

    StatusCounts& counts_;
    std::array<qsizetype, OrderStatus::count> entries_;
};

// Whether an id was met before. Ids within a range not much wider than their number are marked in
// a bitmap over that range; scattered ids go into a hash set.
class IdsMet {
public:
    // Picks the storage for the ids to come, so it has to run before firstTime, with bounds that
    // cover each id asked about later.
    void prepare(qint64 lowest, qint64 highest, qsizetype count) {
        if (count == 0) return;
        // Unsigned arithmetic, because the signed difference of two distant ids can overflow. Ids
        // spanning the whole 64-bit range wrap to 0, which the next check sends to the hash set.
        const quint64 span = static_cast<quint64>(highest) - static_cast<quint64>(lowest) + 1;
        // The bitmap costs at most one 64-bit word per id, or 512 bytes for short lists. With 100
        // ids the limit is 6400, so a span of 5000 takes (5000 + 63) / 64 = 79 words; with 10 ids
        // the floor of 4096 applies.
        if (span != 0 && span <= std::max<quint64>(4096, 64 * static_cast<quint64>(count))) {
            lowest_ = lowest;
            bits_.assign((span + 63) / 64, 0);
        } else {
            hashed_.reserve(count);
        }
    }

    // True the first time `id` is met.
    bool firstTime(qint64 id) {
        // An empty bitmap means the hash set was chosen: a span that passes the check in prepare
        // is at least 1 and so gives at least one word.
        if (bits_.empty()) {
            if (hashed_.contains(id)) return false;
            hashed_.insert(id);
            return true;
        }
        // With a lowest id of 1000, id 1070 is at offset 70, which is bit 6 of word 1.
        const quint64 at = static_cast<quint64>(id) - static_cast<quint64>(lowest_);
        quint64& word = bits_[at / 64];
        const quint64 bit = quint64(1) << (at % 64);
        if (word & bit) return false;
        word |= bit;
        return true;
    }

private:
    qint64 lowest_ = 0;
    std::vector<quint64> bits_;
    QSet<qint64> hashed_;
};

// Calls the visitors with each order and each sub-order of the lists once: a copy met again (by
// kind and id, across both lists) is skipped.
class OnceEach {
public:
    // Both lists are scanned before either is walked, since the storage must fit the ids of both.
    // Orders and sub-orders are kept apart because the same number may occur in each kind.
    OnceEach(const QList<BaseOrder>& first, const QList<BaseOrder>& second) {
        Range orderIds;
        Range subIds;
        for (const QList<BaseOrder>* rows : {&first, &second})
            for (const BaseOrder& row : *rows) {
                if (const auto* order = std::get_if<Order>(&row)) {
                    orderIds.add(order->id);
                    continue;
                }
                for (const SubOrder& sub : std::get<SubGroup>(row).subOrders) subIds.add(sub.id);
            }
        orders_.prepare(orderIds.lowest, orderIds.highest, orderIds.count);
        subOrders_.prepare(subIds.lowest, subIds.highest, subIds.count);
    }

    template <class OnOrder, class OnSubOrder>
    void walk(const QList<BaseOrder>& rows, OnOrder onOrder, OnSubOrder onSubOrder) {
        for (const BaseOrder& row : rows) {
            if (const auto* order = std::get_if<Order>(&row)) {
                if (orders_.firstTime(order->id)) onOrder(*order);
                continue;
            }
            for (const SubOrder& sub : std::get<SubGroup>(row).subOrders)
                if (subOrders_.firstTime(sub.id)) onSubOrder(sub);
        }
    }

private:
    struct Range {
        // The bounds start inverted so that the first id replaces both. With no id they stay
        // inverted, and prepare returns on the zero count before using them.
        qint64 lowest = std::numeric_limits<qint64>::max();
        qint64 highest = std::numeric_limits<qint64>::min();
        qsizetype count = 0;
        void add(qint64 id) {
            lowest = std::min(lowest, id);
            highest = std::max(highest, id);
            ++count;
        }
    };

    IdsMet orders_;
    IdsMet subOrders_;
};

// Gives text such as {complete: 3, returned: 1}, and {} for no counts.
QString countsText(const StatusCounts& counts) {
    QStringList parts;
    for (const auto& [key, value] : counts) parts << key + QStringLiteral(": ") + QString::number(value);
    return u'{' + parts.join(QStringLiteral(", ")) + u'}';
}

}  // namespace

Statistics Statistics::fromLists(const QList<BaseOrder>& withAction, const QList<BaseOrder>& withoutAction) {
    Statistics out;
    Tally all(out.allOrders);
    OnceEach seen(withAction, withoutAction);
    // Makes the visitor for one side. Its parameter is generic so that the same body serves orders
    // and sub-orders, and each counted entity goes to its side and to the overall counts together.
    auto tally = [&all](Tally& side) {
        return [&all, &side](const auto& entity) {
            const std::optional<QString>& status = entity.localizedStatus.key();
            if (!status) return;
            side.add(*status, entity.wireStatus());
            all.add(*status, entity.wireStatus());
        };
    };
    Tally with(out.allOrdersWithAction);
    seen.walk(withAction, tally(with), tally(with));
    Tally without(out.allOrdersWithoutAction);
    seen.walk(withoutAction, tally(without), tally(without));
    return out;
}

QString Statistics::describe() const {
    return QStringLiteral("Statistics(allOrdersWithAction: %1, allOrdersWithoutAction: %2, allOrders: %3)")
        .arg(countsText(allOrdersWithAction), countsText(allOrdersWithoutAction), countsText(allOrders));
}

// The inactive total cannot be derived from the lists, so it is carried over from this balance.
// Orders of 100 complete, 50 processing and 30 held, all cash on delivery, give 150 active and 100
// collected.
WalletBalance WalletBalance::recomputeFromLists(const QList<BaseOrder>& withAction,
                                                const QList<BaseOrder>& withoutAction) const {
    Money active;
    Money collected;
    OnceEach seen(withAction, withoutAction);
    auto add = [&active, &collected](const Order& order) {
        if (!order.isCodOrder()) return;
        const OrderStatus status = order.wireStatus();
        if (status == OrderStatus::holded) return;
        const Money total = order.totalPrice.amount();
        active += total;
        // Collected is a part of active, not a separate sum, so a complete order adds to both.
        if (status == OrderStatus::complete) collected += total;
    };
    auto skip = [](const SubOrder&) {};
    seen.walk(withAction, add, skip);
    seen.walk(withoutAction, add, skip);
    return WalletBalance{active, collected, inactiveTotal};
}

QString WalletBalance::describe() const {
    return QStringLiteral("WalletBalance(activeTotal: %1, activeCollected: %2, inactiveTotal: %3)")
        .arg(activeTotal.describe(), activeCollected.describe(), inactiveTotal.describe());
}

StatusEntry allStatusEntry() {
    return StatusEntry{{QStringLiteral("en"), QStringLiteral("all")},
                       {QStringLiteral("ar"), QStringLiteral("الكل")},
                       {QStringLiteral("type"), QStringLiteral("with_action")}};
}

QString OrderResponseEntity::describe() const {
    return QStringLiteral("OrderResponseEntity(allOrdersWithoutAction: %1, statistics: %2, statuses: %3, "
                          "allOrdersWithAction: %4, walletBalance: %5)")
        .arg(allOrdersWithoutAction.size())
        .arg(statistics ? statistics->describe() : QStringLiteral("null"))
        .arg(statuses.size())
        .arg(allOrdersWithAction.size())
        .arg(walletBalance.describe());
}

}  // namespace delivery
