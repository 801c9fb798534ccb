/*
 * Defines every input of the point-of-sale carts as a plain value type and joins them in one
 * variant, which PosOrdersBloc takes apart by type. Some events act on the shown tab and others
 * find their tab by an id or by a tender. Indexes and amounts are carried unchecked; ranges and
 * locks are tested when the event is handled. A macro adds equality and a text form to each type.
 */
#pragma once

#include <QString>
#include <memory>
#include <optional>
#include <variant>

#include "core/helpers/money.h"
#include "features/point_of_sale/domain/entities/pos_customer_entity.h"
#include "features/point_of_sale/domain/entities/pos_enums.h"
#include "features/point_of_sale/domain/entities/pos_item_entity.h"

// A forward declaration is enough for the shared_ptr below; code that reads the receipt's fields
// needs the full definition.
struct ReceiptData;

// Takes the type's name because operator== must name it. The last declaration has no semicolon, so
// each use supplies it.
#define VANTO_POS_EVENT(Name) \
    bool operator==(const Name&) const = default; \
    QString describe() const

struct PosOrdersCreateNewOrder { VANTO_POS_EVENT(PosOrdersCreateNewOrder); };
struct PosOrdersSelectTab { int index = 0; VANTO_POS_EVENT(PosOrdersSelectTab); };
struct PosOrdersChangeView { VANTO_POS_EVENT(PosOrdersChangeView); };
// The order id as decimal text, unlike the numeric tab ids of the collection events.
struct PosOrdersRemoveTab { QString tabId; VANTO_POS_EVENT(PosOrdersRemoveTab); };
// The quantity is added to a line that already exists, not set on it.
struct PosOrdersAddItem { PosItemEntity item; qint64 quantity = 1; VANTO_POS_EVENT(PosOrdersAddItem); };
struct PosOrdersRemoveItem { qint64 itemId = 0; VANTO_POS_EVENT(PosOrdersRemoveItem); };
// A given note replaces the line's note, an empty one clears it; none keeps it.
struct PosOrdersUpdateQuantity {
    qint64 itemId = 0;
    // The new total and not a difference. Zero or less asks for the line to be removed, and a
    // locked line keeps at least its locked quantity.
    qint64 qty = 0;
    std::optional<QString> note;
    VANTO_POS_EVENT(PosOrdersUpdateQuantity);
};
struct PosOrdersUpdateUnitPrice { qint64 itemId = 0; Money price; VANTO_POS_EVENT(PosOrdersUpdateUnitPrice); };
// In percent, so 15 means 15 %; the handler limits it to 0 to 100.
struct PosOrdersApplyLineDiscount { qint64 itemId = 0; Money percent; VANTO_POS_EVENT(PosOrdersApplyLineDiscount); };
// The caller chooses the id. Later amount, status and reversal events find the tender by it, so it
// has to be unique across all open tabs.
struct PosOrdersAddTender { QString method; Money amount; QString id; VANTO_POS_EVENT(PosOrdersAddTender); };
// Names the tender by its position in the shown tab's list, unlike the events that use its id, so
// it fits only the list as it stands when the event is handled.
struct PosOrdersRemoveTender { int index = 0; VANTO_POS_EVENT(PosOrdersRemoveTender); };
struct PosOrdersUpdateTender { QString tenderId; Money amount; VANTO_POS_EVENT(PosOrdersUpdateTender); };
struct PosOrdersSelectLine { int index = 0; VANTO_POS_EVENT(PosOrdersSelectLine); };
struct PosOrdersSelectCustomer { PosCustomerEntity customer; VANTO_POS_EVENT(PosOrdersSelectCustomer); };
struct PosOrdersClearCustomer { VANTO_POS_EVENT(PosOrdersClearCustomer); };
struct PosOrdersSelectField { KeypadMode field = KeypadMode::qty; VANTO_POS_EVENT(PosOrdersSelectField); };
struct PosOrdersKeyInput { QString input; VANTO_POS_EVENT(PosOrdersKeyInput); };
// The three values replace the old ones together; a category left out is cleared, not kept.
struct PosOrdersUpdateCatalogSelection {
    std::optional<qint64> selectedCategoryId;
    QString searchQuery;
    std::optional<qint64> preSearchCategoryId;
    VANTO_POS_EVENT(PosOrdersUpdateCatalogSelection);
};
struct PosOrdersSwitchView { PosViewMode mode = PosViewMode::order; VANTO_POS_EVENT(PosOrdersSwitchView); };
struct PosOrdersUpdatePaymentInput {
    QString amountBuffer;
    std::optional<QString> selectedTenderId;
    bool isPreFilled = false;
    VANTO_POS_EVENT(PosOrdersUpdatePaymentInput);
};
// Acts on the tab that holds the tender, whichever tab is shown.
struct PosOrdersUpdateTenderStatus {
    QString tenderId;
    TenderStatus status = TenderStatus::idle;
    // An empty optional here means no news: the tender keeps the value it already has.
    std::optional<QString> transactionUuid;
    std::optional<QString> approvalCode;
    std::optional<QString> cardScheme;
    std::optional<QString> receiptData;
    VANTO_POS_EVENT(PosOrdersUpdateTenderStatus);
};
struct PosOrdersBeginCollection { VANTO_POS_EVENT(PosOrdersBeginCollection); };
// The collection events name the sale's tab; without one they act on the shown tab.
struct PosOrdersAdvanceCollectionStep { std::optional<qint64> tabId; VANTO_POS_EVENT(PosOrdersAdvanceCollectionStep); };
struct PosOrdersSetCollectionError {
    // Without a value the event clears the tab's collection error.
    std::optional<QString> error;
    std::optional<qint64> tabId;
    VANTO_POS_EVENT(PosOrdersSetCollectionError);
};
struct PosOrdersCollectionComplete {
    std::shared_ptr<const ReceiptData> receiptData;  // compared by identity
    std::optional<qint64> tabId;
    VANTO_POS_EVENT(PosOrdersCollectionComplete);
};
struct PosOrdersCancelCollection { VANTO_POS_EVENT(PosOrdersCancelCollection); };
struct PosOrdersPauseCollection { VANTO_POS_EVENT(PosOrdersPauseCollection); };
struct PosOrdersBeginCancellation { VANTO_POS_EVENT(PosOrdersBeginCancellation); };
// Acts on the tab that holds the tender.
struct PosOrdersTenderReversed { QString tenderId; VANTO_POS_EVENT(PosOrdersTenderReversed); };
struct PosOrdersCancellationFailed { QString error; VANTO_POS_EVENT(PosOrdersCancellationFailed); };
// The highest order number already used. A value below the current counter has no effect.
struct PosOrdersInitCounter { qint64 lastSequence = 0; VANTO_POS_EVENT(PosOrdersInitCounter); };

#undef VANTO_POS_EVENT

using PosOrdersEvent =
    std::variant<PosOrdersCreateNewOrder, PosOrdersSelectTab, PosOrdersChangeView, PosOrdersRemoveTab, PosOrdersAddItem,
                 PosOrdersRemoveItem, PosOrdersUpdateQuantity, PosOrdersUpdateUnitPrice, PosOrdersApplyLineDiscount,
                 PosOrdersAddTender, PosOrdersRemoveTender, PosOrdersUpdateTender, PosOrdersSelectLine,
                 PosOrdersSelectCustomer, PosOrdersClearCustomer, PosOrdersSelectField, PosOrdersKeyInput,
                 PosOrdersUpdateCatalogSelection, PosOrdersSwitchView, PosOrdersUpdatePaymentInput,
                 PosOrdersUpdateTenderStatus, PosOrdersBeginCollection, PosOrdersAdvanceCollectionStep,
                 PosOrdersSetCollectionError, PosOrdersCollectionComplete, PosOrdersCancelCollection,
                 PosOrdersPauseCollection, PosOrdersBeginCancellation, PosOrdersTenderReversed,
                 PosOrdersCancellationFailed, PosOrdersInitCounter>;
// Stops the build when the number of event types changes. A new type also needs a handler in one
// of the PosOrdersBloc groups: the dispatch compiles without one, and the event would be dropped
// silently.
static_assert(std::variant_size_v<PosOrdersEvent> == 31);
