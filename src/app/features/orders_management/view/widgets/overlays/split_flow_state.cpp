/*
 * Holds a split as linked pieces: the picked lines, the map from line to draft index, and the
 * drafts. createDraft() moves the selection into a new draft, removeDraft() gives its lines back,
 * and sendAll() builds the request from the map once every line is placed. sendAll() also marks
 * the split submitted, and the send reports count only while that mark is set. After a success
 * sent_ stays set, and the user's steps no longer change anything.
 */
#include "features/orders_management/view/widgets/overlays/split_flow_state.h"

#include <algorithm>

SplitFlowState::SplitFlowState(QList<OrderItemEntity> items) : items_(std::move(items)) {}

// A location without an id is left out, and so is a responsible one without a name; a nameless
// pickup still shows as the bare prefix. When both share an id the first label stays: pickup 7
// "Room 12" with responsible 7 gives the single entry "Guest location (Room 12)".
void SplitFlowState::seedReceivers(bool arabic, const OrderLocationEntity& pickup, const OrderLocationEntity& responsible) {
    QList<int> ids;
    const auto add = [&](const OrderLocationEntity& location, const QString& prefix) {
        if (!location.id || ids.contains(*location.id)) return;
        const QString name = location.name.message(arabic).trimmed();
        QString label = name;
        if (!prefix.isEmpty()) label = name.isEmpty() ? prefix : prefix + QStringLiteral(" (") + name + QLatin1Char(')');
        if (label.isEmpty()) return;
        ids.append(*location.id);
        labels_.insert(*location.id, label);
    };
    add(pickup, arabic ? QStringLiteral("موقع الضيف") : QStringLiteral("Guest location"));
    add(responsible, QString());
    if (pickup.id && ids.contains(*pickup.id)) receiver_ = *pickup.id;
    else if (!ids.isEmpty()) receiver_ = ids.front();
    else receiver_.reset();
}

std::optional<int> SplitFlowState::draftOf(int line) const {
    const auto it = assignment_.constFind(line);
    if (it == assignment_.constEnd()) return std::nullopt;
    return *it;
}

QList<int> SplitFlowState::selectableLines() const {
    QList<int> lines;
    for (int i = 0; i < items_.size(); ++i)
        if (!assignment_.contains(i)) lines.append(i);
    return lines;
}

bool SplitFlowState::allSelectableSelected() const {
    const QList<int> selectable = selectableLines();
    // The empty check is needed because all_of is true for an empty list, which would count a
    // used-up pool as fully selected.
    return !selectable.isEmpty() && std::ranges::all_of(selectable, [this](int line) { return selection_.contains(line); });
}

// The map's keys are distinct valid line indexes, so equal sizes mean that every line is placed.
bool SplitFlowState::allDistributed() const { return !drafts_.isEmpty() && assignment_.size() == items_.size(); }

void SplitFlowState::toggleItem(int line) {
    if (sent_ || line < 0 || line >= items_.size() || assignment_.contains(line)) return;
    // removeOne() fails when the line is not picked, and it is then added at the end, which keeps
    // the order of picking.
    if (!selection_.removeOne(line)) selection_.append(line);
    builderProblem_ = Problem::none;
}

void SplitFlowState::toggleAll() {
    if (sent_) return;
    // A partial selection is completed rather than cleared; only a full one is emptied.
    if (allSelectableSelected()) selection_.clear();
    else selection_ = selectableLines();
    builderProblem_ = Problem::none;
}

void SplitFlowState::setResponsible(std::optional<int> id) {
    if (sent_) return;
    responsible_ = id;
    builderProblem_ = Problem::none;
}

void SplitFlowState::setReceiver(std::optional<int> id) {
    if (sent_) return;
    receiver_ = id;
}

void SplitFlowState::setDriver(std::optional<int> id) {
    if (sent_) return;
    driver_ = id;
    sendProblem_ = Problem::none;
}

bool SplitFlowState::createDraft() {
    if (sent_) return false;
    // The first missing piece in this order is the one reported; nothing is changed besides the
    // problem.
    if (selection_.isEmpty()) builderProblem_ = Problem::noSelection;
    else if (!responsible_) builderProblem_ = Problem::noResponsible;
    else if (!receiver_) builderProblem_ = Problem::noReceiver;
    else builderProblem_ = Problem::none;
    if (builderProblem_ != Problem::none) return false;
    // Taken before the append, so it equals the new draft's position, which the map must store.
    const int index = int(drafts_.size());
    // The labels are copied, so a later setLocationLabel() leaves existing drafts as they were.
    drafts_.append({selection_, *responsible_, locationLabel(*responsible_), *receiver_, locationLabel(*receiver_)});
    for (int line : selection_) assignment_.insert(line, index);
    selection_.clear();
    // The responsible location is chosen anew for each draft, while the receiver carries over to
    // the next.
    responsible_.reset();
    return true;
}

// Removes a draft and closes the gap in the numbering. With drafts 0, 1 and 2, removing 1 frees
// its lines and turns every 2 in the map into 1, matching the shifted list. The freed lines return
// to the pool unselected.
void SplitFlowState::removeDraft(int index) {
    if (sent_ || sending_ || index < 0 || index >= drafts_.size()) return;
    drafts_.removeAt(index);
    for (auto it = assignment_.begin(); it != assignment_.end();) {
        if (*it == index) {
            // erase() already returns the next entry, so the loop must not advance again.
            it = assignment_.erase(it);
            continue;
        }
        if (*it > index) --*it;
        ++it;
    }
    builderProblem_ = Problem::none;
    sendProblem_ = Problem::none;
    sendFailure_.clear();
}

std::optional<CreateSubOrdersParams> SplitFlowState::sendAll(int orderId) {
    // These cases return nothing and set no problem; only a missing driver is reported.
    if (sent_ || sending_ || submitted_ || !allDistributed()) return std::nullopt;
    if (!driver_) {
        sendProblem_ = Problem::noDriver;
        return std::nullopt;
    }
    CreateSubOrdersParams params;
    params.orderId = orderId;
    for (int d = 0; d < drafts_.size(); ++d) {
        SubOrderDraftParams draft;
        draft.responsibleLocationId = drafts_[d].responsibleId;
        draft.receiverLocationId = drafts_[d].receiverId;
        draft.driverId = *driver_;
        // Walks the lines in order, so a draft picked as 2, 0 is sent as 0, 2. The default of -1
        // matches no draft index.
        for (int line = 0; line < items_.size(); ++line)
            if (assignment_.value(line, -1) == d) draft.items.append({items_[line].id, items_[line].quantity});
        params.subOrders.append(std::move(draft));
    }
    // Blocks a second send even before loading is reported.
    submitted_ = true;
    sendProblem_ = Problem::none;
    sendFailure_.clear();
    return params;
}

void SplitFlowState::sendLoading() {
    if (submitted_) sending_ = true;
}

void SplitFlowState::sendSucceeded() {
    if (!submitted_) return;
    submitted_ = false;
    sending_ = false;
    sent_ = true;
}

void SplitFlowState::sendFailed(QString text) {
    if (!submitted_) return;
    // The drafts and the driver stay, so sendAll() can be called again as things stand.
    submitted_ = false;
    sending_ = false;
    sendFailure_ = std::move(text);
}

QString SplitFlowState::problemText(bool arabic, Problem problem) {
    switch (problem) {
    case Problem::noSelection:
        return arabic ? QStringLiteral("حدد صنفًا واحدًا على الأقل") : QStringLiteral("Select at least one item");
    case Problem::noResponsible:
        return arabic ? QStringLiteral("اختر الموقع المسؤول") : QStringLiteral("Choose the responsible location");
    case Problem::noReceiver:
        return arabic ? QStringLiteral("اختر موقع الاستلام") : QStringLiteral("Choose the receiving location");
    case Problem::noDriver:
        return arabic ? QStringLiteral("اختر السائق للمتابعة") : QStringLiteral("Choose a driver to continue");
    case Problem::none:
        break;
    }
    return {};
}

QString SplitFlowState::sendErrorText(bool arabic) const {
    // A failure text from the send goes before the local problem.
    if (!sendFailure_.isEmpty()) return sendFailure_;
    return problemText(arabic, sendProblem_);
}

QString SplitFlowState::locationLabel(int id) const {
    const QString label = labels_.value(id);
    return label.isEmpty() ? QStringLiteral("#%1").arg(id) : label;
}

void SplitFlowState::setLocationLabel(int id, QString label) {
    // An empty label is ignored, so it cannot wipe one already known.
    if (!label.isEmpty()) labels_.insert(id, std::move(label));
}

std::optional<Money> SplitFlowState::draftTotal(int index) const {
    if (index < 0 || index >= drafts_.size()) return std::nullopt;
    QList<OrderItemEntity> lines;
    // The stored indexes stay valid because items_ is not changed after construction.
    for (int line : drafts_[index].lines) lines.append(items_[line]);
    const OrderItemsPricingX pricing(lines);
    if (!pricing.hasLinePricing()) return std::nullopt;
    return pricing.totalInclTaxSum();
}

QString SplitFlowState::itemName(bool arabic, const OrderItemEntity& item) {
    const QString own = arabic ? item.name.ar : item.name.en;
    // A missing Arabic name falls back to the English one.
    return own.isEmpty() ? item.name.en : own;
}

QString SplitFlowState::draftItemNames(bool arabic, int index) const {
    if (index < 0 || index >= drafts_.size()) return {};
    QStringList names;
    // Names follow the order of picking, unlike the request; the Arabic comma joins them in both
    // languages.
    for (int line : drafts_[index].lines) names.append(itemName(arabic, items_[line]));
    return names.join(QStringLiteral("، "));
}
