/*
 * Gives each point-of-sale event its text form. The describe methods pass a short name and their
 * fields to the local event helper, which adds the common prefix and lets record build the text.
 * Values are converted by the of overloads, by the describe functions of enums and entities, or by
 * masked where the content is not to be shown plainly. The code only reads the events, so the
 * order of calls does not matter.
 */
#include "features/point_of_sale/view/pos_orders_event.h"

#include "features/point_of_sale/domain/entities/pos_fields_text.h"

using namespace pos_text;

namespace {
// The names are plain ASCII literals, which fromLatin1 converts unchanged. Events without data
// leave out the second argument and pass an empty field list.
QString event(const char* name, const std::vector<Field>& fields = {}) {
    return record(QStringLiteral("PosOrdersEvent.") + QString::fromLatin1(name), fields);
}
// Tells only whether a receipt is there. The pointer is tested and never followed, so the forward
// declaration of ReceiptData is enough and no receipt content reaches the text.
QString receiptText(const std::shared_ptr<const ReceiptData>& receipt) {
    return receipt ? QStringLiteral("ReceiptData") : QStringLiteral("null");
}
}  // namespace

QString PosOrdersCreateNewOrder::describe() const { return event("createNewOrder"); }
// The index is an int, and the cast makes it the same type as the item ids, so the choice of
// overload for of is plain.
QString PosOrdersSelectTab::describe() const { return event("selectTab", {{"index", of(qint64(index))}}); }
QString PosOrdersChangeView::describe() const { return event("changeView"); }
QString PosOrdersRemoveTab::describe() const { return event("removeTab", {{"tabId", of(tabId)}}); }
QString PosOrdersAddItem::describe() const {
    return event("addItem", {{"item", item.describe()}, {"quantity", of(quantity)}});
}
QString PosOrdersRemoveItem::describe() const { return event("removeItem", {{"itemId", of(itemId)}}); }
QString PosOrdersUpdateQuantity::describe() const {
    // The note is optional and is passed on as it is, so the text is built the same way with or
    // without one.
    return event("updateQuantity", {{"itemId", of(itemId)}, {"qty", of(qty)}, {"note", of(note)}});
}
QString PosOrdersUpdateUnitPrice::describe() const {
    return event("updateUnitPrice", {{"itemId", of(itemId)}, {"price", of(price)}});
}
QString PosOrdersApplyLineDiscount::describe() const {
    return event("applyLineDiscount", {{"itemId", of(itemId)}, {"percent", of(percent)}});
}
QString PosOrdersAddTender::describe() const {
    return event("addTender", {{"method", of(method)}, {"amount", of(amount)}, {"id", of(id)}});
}
QString PosOrdersRemoveTender::describe() const { return event("removeTender", {{"index", of(qint64(index))}}); }
QString PosOrdersUpdateTender::describe() const {
    return event("updateTender", {{"tenderId", of(tenderId)}, {"amount", of(amount)}});
}
QString PosOrdersSelectLine::describe() const { return event("selectLine", {{"index", of(qint64(index))}}); }
QString PosOrdersSelectCustomer::describe() const { return event("selectCustomer", {{"customer", customer.describe()}}); }
QString PosOrdersClearCustomer::describe() const { return event("clearCustomer"); }
// The leading :: is needed: inside a member function, a plain describe would find the member
// without parameters and hide the free function for the enum. The same holds for the view mode and
// the tender status below.
QString PosOrdersSelectField::describe() const { return event("selectField", {{"field", ::describe(field)}}); }
QString PosOrdersKeyInput::describe() const { return event("keyInput", {{"input", of(input)}}); }
QString PosOrdersUpdateCatalogSelection::describe() const {
    return event("updateCatalogSelection", {{"selectedCategoryId", of(selectedCategoryId)},
                                            {"searchQuery", of(searchQuery)},
                                            {"preSearchCategoryId", of(preSearchCategoryId)}});
}
QString PosOrdersSwitchView::describe() const { return event("switchView", {{"mode", ::describe(mode)}}); }
QString PosOrdersUpdatePaymentInput::describe() const {
    return event("updatePaymentInput", {{"amountBuffer", of(amountBuffer)},
                                        {"selectedTenderId", of(selectedTenderId)},
                                        {"isPreFilled", of(isPreFilled)}});
}
QString PosOrdersUpdateTenderStatus::describe() const {
    // The approval code and the terminal's receipt text go through masked, while the transaction
    // id and card scheme are given through of. A new field with payment details needs the same
    // choice.
    return event("updateTenderStatus", {{"tenderId", of(tenderId)}, {"status", ::describe(status)},
                                        {"transactionUuid", of(transactionUuid)},
                                        {"approvalCode", masked(approvalCode)}, {"cardScheme", of(cardScheme)},
                                        {"receiptData", masked(receiptData)}});
}
QString PosOrdersBeginCollection::describe() const { return event("beginCollection"); }
QString PosOrdersAdvanceCollectionStep::describe() const {
    return event("advanceCollectionStep", {{"tabId", of(tabId)}});
}
QString PosOrdersSetCollectionError::describe() const {
    return event("setCollectionError", {{"error", of(error)}, {"tabId", of(tabId)}});
}
QString PosOrdersCollectionComplete::describe() const {
    // This receipt is a shared object and not a string as in updateTenderStatus, hence receiptText
    // in place of masked.
    return event("collectionComplete", {{"receiptData", receiptText(receiptData)}, {"tabId", of(tabId)}});
}
QString PosOrdersCancelCollection::describe() const { return event("cancelCollection"); }
QString PosOrdersPauseCollection::describe() const { return event("pauseCollection"); }
QString PosOrdersBeginCancellation::describe() const { return event("beginCancellation"); }
QString PosOrdersTenderReversed::describe() const { return event("tenderReversed", {{"tenderId", of(tenderId)}}); }
QString PosOrdersCancellationFailed::describe() const {
    return event("cancellationFailed", {{"error", of(error)}});
}
QString PosOrdersInitCounter::describe() const { return event("initCounter", {{"lastSequence", of(qint64(lastSequence))}}); }
