/*
 * Turns the visible orders and the two full lists into the rows of the delivery list, and tells
 * the view as little as it can when they change. entriesOf() builds the rows without touching a
 * model; setEntries() then compares them with the current ones and either resets the model or
 * signals single rows. The selection is kept beside the rows by kind and id, not by row number, so
 * it outlives both kinds of change and rowOf() finds its row when needed.
 */
#include "features/orders_delivery/view/widgets/list/delivery_list_model.h"

#include <QSet>
#include <algorithm>

namespace delivery {

std::optional<DeliverySelection> DeliverySelection::of(const std::optional<ChangedOrder>& selected) {
    if (!selected) return std::nullopt;
    if (const Order* o = std::get_if<Order>(&*selected)) return DeliverySelection{OrderKind::order, o->id};
    return DeliverySelection{OrderKind::sub, std::get<SubOrder>(*selected).id};
}

namespace {

// True when either side is missing: operator== compares the optionals themselves first, so a
// one-sided order has already made the entries differ.
bool sameMaps(const std::optional<Order>& a, const std::optional<Order>& b) {
    return !a || !b ||
           (a->localizedStatus.map() == b->localizedStatus.map() && a->localizedPaymentMethod == b->localizedPaymentMethod);
}

}  // namespace

bool DeliveryListEntry::operator==(const DeliveryListEntry& o) const {
    return kind == o.kind && onSite == o.onSite && order == o.order && sameMaps(order, o.order) && sections == o.sections &&
           group == o.group && parent == o.parent && sameMaps(parent, o.parent);
}

DeliveryListModel::DeliveryListModel(QObject* parent) : QAbstractListModel(parent) {}

namespace {

// Every on-site order of the full lists by reference, with-action list first.
QHash<QString, const Order*> onSiteParents(const QList<BaseOrder>& withAction, const QList<BaseOrder>& withoutAction) {
    // The pointers lead into the two lists passed in, which must outlive the hash. Of several
    // orders with one reference the first stays.
    QHash<QString, const Order*> parents;
    for (const QList<BaseOrder>* list : {&withAction, &withoutAction})
        for (const BaseOrder& row : *list)
            if (const Order* o = std::get_if<Order>(&row); o && o->isOnSiteDelivery() && !parents.contains(o->referenceNumber))
                parents.insert(o->referenceNumber, o);
    return parents;
}

// The sub-orders of every group of the reference in the full lists, each id once, ascending.
QList<SubOrder> sectionsOf(const QString& reference, const QList<BaseOrder>& withAction,
                           const QList<BaseOrder>& withoutAction) {
    QList<SubOrder> out;
    // The first copy of an id wins, so the with-action list's copy is preferred: ids 7, 3 there
    // and 3, 5 in the other list give 3, 5, 7, with 3 from the with-action list.
    QSet<qint64> seen;
    for (const QList<BaseOrder>* list : {&withAction, &withoutAction})
        for (const BaseOrder& row : *list)
            if (const SubGroup* g = std::get_if<SubGroup>(&row); g && g->referenceNumber == reference)
                for (const SubOrder& s : g->subOrders)
                    if (!seen.contains(s.id)) {
                        seen.insert(s.id);
                        out << s;
                    }
    std::stable_sort(out.begin(), out.end(), [](const SubOrder& a, const SubOrder& b) { return a.id < b.id; });
    return out;
}

}  // namespace

QList<DeliveryListEntry> DeliveryListModel::entriesOf(const QList<BaseOrder>& visible, const QList<BaseOrder>& withAction,
                                                      const QList<BaseOrder>& withoutAction) {
    // Collected in a pass of its own, since a group may stand before its on-site order in the
    // visible list and must be left out all the same.
    QSet<QString> shownOnSite;
    for (const BaseOrder& row : visible)
        if (const Order* o = std::get_if<Order>(&row); o && o->isOnSiteDelivery()) shownOnSite.insert(o->referenceNumber);
    const QHash<QString, const Order*> parents = onSiteParents(withAction, withoutAction);
    QList<DeliveryListEntry> entries;
    entries.reserve(visible.size() + 1);
    for (const BaseOrder& row : visible) {
        DeliveryListEntry e;
        if (const Order* o = std::get_if<Order>(&row)) {
            e.kind = DeliveryListEntry::Kind::order;
            e.order = *o;
            e.onSite = o->isOnSiteDelivery();
            if (e.onSite) e.sections = sectionsOf(o->referenceNumber, withAction, withoutAction);
        } else {
            const SubGroup& g = std::get<SubGroup>(row);
            if (shownOnSite.contains(g.referenceNumber)) continue;  // inside its parent's card
            e.kind = DeliveryListEntry::Kind::group;
            e.group = g;
            // The parent is looked up in the full lists, so a group can have one that isn't
            // visible; value() gives null when there is none.
            if (const Order* parent = parents.value(g.referenceNumber)) e.parent = *parent;
        }
        entries << std::move(e);
    }
    // Added even when nothing is visible: an empty list gives one row and a cardCount() of 0.
    DeliveryListEntry space;
    space.kind = DeliveryListEntry::Kind::space;
    entries << std::move(space);
    return entries;
}

int DeliveryListModel::cardCount() const {
    return int(std::count_if(entries_.begin(), entries_.end(),
                             [](const DeliveryListEntry& e) { return e.kind != DeliveryListEntry::Kind::space; }));
}

namespace {

// Names a row whatever its content. The prefix keeps the kinds apart: order id 12 is "o12", a
// group of reference 12 is "g12".
QString keyOf(const DeliveryListEntry& e) {
    if (e.order) return QStringLiteral("o") + QString::number(e.order->id);
    if (e.group) return QStringLiteral("g") + e.group->referenceNumber;
    return QStringLiteral("s");
}

}  // namespace

// Same keys in the same order: o1, g7, s against o1, g7, s holds even if order 1 has a new status,
// while g7, o1, s doesn't.
bool DeliveryListModel::sameShape(const QList<DeliveryListEntry>& next) const {
    if (next.size() != entries_.size()) return false;
    for (qsizetype i = 0; i < next.size(); ++i)
        if (keyOf(next[i]) != keyOf(entries_[i])) return false;
    return true;
}

// A row added, removed or moved resets the whole model; otherwise each differing row is signalled
// alone.
void DeliveryListModel::setEntries(QList<DeliveryListEntry> entries) {
    if (!sameShape(entries)) {
        beginResetModel();
        entries_ = std::move(entries);
        endResetModel();
        return;
    }
    for (qsizetype i = 0; i < entries.size(); ++i) {
        if (entries[i] == entries_[i]) continue;
        // Stored before the signal, so that whoever handles it reads the new entry.
        entries_[i] = std::move(entries[i]);
        Q_EMIT dataChanged(index(int(i)), index(int(i)));
    }
}

void DeliveryListModel::setSelection(std::optional<DeliverySelection> selection) {
    if (selection == selection_) return;
    // The old row must be looked up before selection_ is replaced: it has to lose its highlight as
    // the new one gains it. A selection with no row gives -1 and is skipped; two sub-orders of one
    // group signal the same row twice.
    const int before = selection_ ? rowOf(*selection_) : -1;
    selection_ = selection;
    const int after = selection_ ? rowOf(*selection_) : -1;
    for (int row : {before, after})
        if (row >= 0) Q_EMIT dataChanged(index(row), index(row));
}

// Null outside the rows, including -1 from an invalid index. The pointer leads into entries_, so
// don't hold it across setEntries().
const DeliveryListEntry* DeliveryListModel::entryAt(int row) const {
    return row >= 0 && row < entries_.size() ? &entries_[row] : nullptr;
}

// A sub-order is found through the group row that holds it: with sub-orders 4 and 5 in the group
// at row 2, either id gives 2.
int DeliveryListModel::rowOf(const DeliverySelection& key) const {
    for (qsizetype i = 0; i < entries_.size(); ++i) {
        const DeliveryListEntry& e = entries_[i];
        if (key.kind == OrderKind::order && e.order && e.order->id == key.id) return int(i);
        if (key.kind == OrderKind::sub && e.group)
            for (const SubOrder& s : e.group->subOrders)
                if (s.id == key.id) return int(i);
    }
    return -1;
}

// The list is flat, so a valid parent has no children.
int DeliveryListModel::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : int(entries_.size()); }

QVariant DeliveryListModel::data(const QModelIndex& index, int role) const {
    const DeliveryListEntry* e = entryAt(index.row());
    if (!e || role != Qt::DisplayRole) return {};
    if (e->order) return e->order->referenceNumber;
    if (e->group) return e->group->referenceNumber;
    return {};
}

}  // namespace delivery
