/*
 * Keeps a cart's lines and derives a tab's figures from them. No figure is stored: subtotal,
 * discount and tax are summed from the lines at each call, total() combines them, and remaining()
 * sets the tendered sum against that total. Whether the tab can be validated follows from these
 * figures, and whether a line is locked from the tenders' statuses. The describe methods write the
 * same state as nested text.
 */
#include "features/point_of_sale/domain/entities/pos_orders_state.h"

#include <algorithm>
#include <stdexcept>

#include "features/point_of_sale/domain/entities/pos_fields_text.h"

using namespace pos_text;

// The pointer leads into the vector, so the next append or remove can leave it dangling.
const PosCartLineEntity* PosCartLines::find(qint64 itemId) const {
    const int index = indexOf(itemId);
    return index < 0 ? nullptr : &lines_[std::size_t(index)];
}

int PosCartLines::indexOf(qint64 itemId) const {
    for (std::size_t i = 0; i < lines_.size(); ++i) {
        if (lines_[i].itemId == itemId) return int(i);
    }
    return -1;
}

// An item id that is not in the cart is ignored, not appended.
void PosCartLines::replace(const PosCartLineEntity& line) {
    const int index = indexOf(line.itemId);
    if (index >= 0) lines_[std::size_t(index)] = line;
}

// The old line of the same item goes first, which keeps item ids unique and moves the item to the
// end: appending 7 to [7, 9] gives [9, 7]. The line is taken by value, so it stays intact even
// when the caller passes the very line being removed.
void PosCartLines::append(PosCartLineEntity line) {
    remove(line.itemId);
    lines_.push_back(std::move(line));
}

void PosCartLines::remove(qint64 itemId) {
    std::erase_if(lines_, [itemId](const PosCartLineEntity& line) { return line.itemId == itemId; });
}

namespace {
QString linesText(const PosCartLines& lines) {
    QStringList parts;
    for (const auto& line : lines.values()) parts << QString::number(line.itemId) + QStringLiteral(": ") + line.describe();
    return QLatin1Char('{') + parts.join(QStringLiteral(", ")) + QLatin1Char('}');
}
}  // namespace

// The free describe functions need the leading "::" here, because the member of the same name
// hides them. A refusal is written by its English text only.
QString OrderState::describe() const {
    return record(QStringLiteral("OrderState"),
                  {{"id", of(id)}, {"items", linesText(items)}, {"selectedItem", of(selectedItem)},
                   {"selectedCustomer", selectedCustomer ? selectedCustomer->describe() : QStringLiteral("null")},
                   {"activeField", ::describe(activeField)}, {"input", of(input)},
                   {"refusal", refusal ? refusal->en : QStringLiteral("null")}, {"refusals", of(qint64(refusals))}});
}

QString PaymentState::describe() const {
    QStringList tenderTexts;
    for (const auto& tender : tenders) tenderTexts << tender.describe();
    QStringList locks;
    for (const auto& [item, qty] : lockedQuantities) locks << QStringLiteral("%1: %2").arg(item).arg(qty);
    // ReceiptData is only forward-declared in the header, so the text tells whether a receipt is
    // there, not what it holds.
    return record(QStringLiteral("PaymentState"),
                  {{"tenders", QLatin1Char('[') + tenderTexts.join(QStringLiteral(", ")) + QLatin1Char(']')},
                   {"status", ::describe(status)}, {"errorMessage", of(errorMessage)}, {"amountBuffer", of(amountBuffer)},
                   {"selectedTenderId", of(selectedTenderId)}, {"isPreFilled", of(isPreFilled)},
                   {"collectionIndex", of(qint64(collectionIndex))},
                   {"completedReceiptData", completedReceiptData ? QStringLiteral("ReceiptData") : QStringLiteral("null")},
                   {"collectionError", of(collectionError)}, {"isCancelling", of(isCancelling)},
                   {"cancellationError", of(cancellationError)},
                   {"lockedQuantities", QLatin1Char('{') + locks.join(QStringLiteral(", ")) + QLatin1Char('}')}});
}

QString CatalogViewState::describe() const {
    return record(QStringLiteral("CatalogViewState"),
                  {{"preSearchSubCategoryId", of(preSearchSubCategoryId)},
                   {"selectedSubcategoryId", of(selectedSubcategoryId)},
                   {"selectedCategoryId", of(selectedCategoryId)}, {"searchQuery", of(searchQuery)},
                   {"preSearchCategoryId", of(preSearchCategoryId)}});
}

SectionState SectionState::initial(qint64 id) {
    SectionState tab;
    tab.order.id = id;
    return tab;
}

Money SectionState::subtotal() const {
    Money sum;
    for (const auto& line : order.items.values()) sum += line.gross();
    return sum.round();
}

// Rounding comes after the sum so that small parts are not lost: three discounts of 0.004 make
// 0.012 and give 0.01, while rounding each one first would give 0.
Money SectionState::discountTotal() const {
    ExactMoney sum;
    for (const auto& line : order.items.values()) sum += line.lineDiscount();
    return sum.round();
}

Money SectionState::taxTotal() const {
    ExactMoney sum;
    for (const auto& line : order.items.values()) sum += line.lineTax();
    return sum.round();
}

// The amounts are computed only to see whether one throws std::overflow_error, so the results are
// dropped. Another kind of exception passes through to the caller.
bool SectionState::figuresInRange() const {
    try {
        // The lines are tried one by one because the tab's sums do not cover these figures: a line
        // of quantity 0 adds nothing to the subtotal, yet its unit price with tax may still be out
        // of range.
        for (const auto& line : order.items.values()) {
            (void)line.lineDiscount().round();
            (void)line.lineTotal().round();
            (void)line.lineTax().round();
            (void)(line.lineTotal() + line.lineTax()).round();
            (void)(line.unitPrice + line.unitPrice.timesPercent(line.taxRate)).round();
        }
        (void)remaining();  // the subtotal, discount, tax, total and tendered figures with it
        return true;
    } catch (const std::overflow_error&) {
        return false;
    }
}

// Each tender's amount counts, whatever its status.
Money SectionState::tenderedAmount() const {
    Money sum;
    for (const auto& tender : payment.tenders) sum += tender.amount;
    return sum;
}

// A total of 10.00 with 4.00 and 7.00 tendered gives -1.00.
Money SectionState::remaining() const { return (total() - tenderedAmount()).round(); }

// Tendering too much passes, as remaining is then negative. The check for a tender matters when
// the total is 0: nothing remains to pay, but the tab still needs a tender.
bool SectionState::canValidate() const {
    return lineCount() > 0 && remaining() <= Money() && !payment.tenders.empty();
}

// One tender must meet both conditions: a pending card beside an approved tender that is not a
// card locks nothing.
bool SectionState::hasLockedPayments() const {
    return std::ranges::any_of(payment.tenders, [](const TenderEntity& t) {
        return t.isCard() && t.status == TenderStatus::approved;
    });
}

bool SectionState::hasPendingTender() const {
    return std::ranges::any_of(payment.tenders, [](const TenderEntity& t) { return t.status == TenderStatus::pending; });
}

// Quantities held in lockedQuantities have no effect by themselves; without an approved card
// tender no line is locked.
bool SectionState::isLocked(qint64 itemId) const {
    return hasLockedPayments() && payment.lockedQuantities.contains(itemId);
}

QString SectionState::describe() const {
    return record(QStringLiteral("SectionState"), {{"order", order.describe()}, {"payment", payment.describe()},
                                                   {"catalog", catalog.describe()}, {"viewMode", ::describe(viewMode)}});
}

QString PosOrdersState::describe() const {
    QStringList tabTexts;
    for (const auto& tab : tabs) tabTexts << tab.describe();
    return record(QStringLiteral("PosOrdersState"),
                  {{"tabs", QLatin1Char('[') + tabTexts.join(QStringLiteral(", ")) + QLatin1Char(']')},
                   {"activeTabIndex", of(qint64(activeTabIndex))}, {"catalogView", of(catalogView)}});
}
