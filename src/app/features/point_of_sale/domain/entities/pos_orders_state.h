#pragma once

#include <QString>
#include <map>
#include <memory>
#include <optional>
#include <vector>

#include "core/helpers/failure.h"
#include "core/helpers/money.h"
#include "features/point_of_sale/domain/entities/pos_cart_line_entity.h"
#include "features/point_of_sale/domain/entities/pos_customer_entity.h"
#include "features/point_of_sale/domain/entities/pos_enums.h"
#include "features/point_of_sale/domain/entities/tender_entity.h"

struct ReceiptData;

// A tab's lines keyed by item id, in insertion order (the display order and the order of every sum).
class PosCartLines {
public:
    const std::vector<PosCartLineEntity>& values() const { return lines_; }
    std::size_t size() const { return lines_.size(); }
    bool empty() const { return lines_.empty(); }
    const PosCartLineEntity* find(qint64 itemId) const;
    bool contains(qint64 itemId) const { return find(itemId) != nullptr; }
    // Position in insertion order, or -1.
    int indexOf(qint64 itemId) const;
    // Replaces the line with the same item id in its place.
    void replace(const PosCartLineEntity& line);
    void append(PosCartLineEntity line);
    void remove(qint64 itemId);

    bool operator==(const PosCartLines&) const = default;

private:
    std::vector<PosCartLineEntity> lines_;
};

struct OrderState {
    qint64 id = 0;
    PosCartLines items;
    std::optional<qint64> selectedItem;
    std::optional<PosCustomerEntity> selectedCustomer;
    KeypadMode activeField = KeypadMode::qty;
    QString input;
    // The last change refused (an amount beyond what the cart can hold), and how many were, so
    // each one is shown; cleared by the next change made.
    std::optional<Failure> refusal;
    int refusals = 0;

    bool operator==(const OrderState&) const = default;
    QString describe() const;
};

struct PaymentState {
    std::vector<TenderEntity> tenders;
    PaymentStatus status = PaymentStatus::idle;
    std::optional<QString> errorMessage;
    QString amountBuffer;
    std::optional<QString> selectedTenderId;
    bool isPreFilled = false;
    int collectionIndex = 0;
    std::shared_ptr<const ReceiptData> completedReceiptData;  // compared by identity
    std::optional<QString> collectionError;
    bool isCancelling = false;
    std::optional<QString> cancellationError;
    std::map<qint64, qint64> lockedQuantities;

    bool operator==(const PaymentState&) const = default;
    QString describe() const;
};

struct CatalogViewState {
    std::optional<qint64> preSearchSubCategoryId;
    std::optional<qint64> selectedSubcategoryId;
    std::optional<qint64> selectedCategoryId;
    QString searchQuery;
    std::optional<qint64> preSearchCategoryId;

    bool operator==(const CatalogViewState&) const = default;
    QString describe() const;
};

// One tab. Its figures are exact sums, each rounded once to 0.01.
struct SectionState {
    OrderState order;
    PaymentState payment;
    CatalogViewState catalog;
    PosViewMode viewMode = PosViewMode::order;

    static SectionState initial(qint64 id);

    int lineCount() const { return int(order.items.size()); }
    Money subtotal() const;
    Money discountTotal() const;
    Money afterDiscount() const { return subtotal() - discountTotal(); }
    Money taxTotal() const;
    Money total() const { return afterDiscount() + taxTotal(); }
    Money tenderedAmount() const;
    // total - tendered, to 0.01 (below 0.005 in magnitude: 0); negative when more was tendered.
    Money remaining() const;
    bool canValidate() const;
    bool hasLockedPayments() const;
    bool hasPendingTender() const;
    // A locked line: a card payment is approved and the line's quantity was frozen.
    bool isLocked(qint64 itemId) const;
    bool hasReceipt() const { return payment.completedReceiptData != nullptr; }
    // Whether every figure of the tab and of its lines lies within Money's range.
    bool figuresInRange() const;

    bool operator==(const SectionState&) const = default;
    QString describe() const;
};

struct PosOrdersState {
    std::vector<SectionState> tabs;
    int activeTabIndex = 0;
    bool catalogView = true;

    bool hasTabs() const { return !tabs.empty(); }
    // Valid only when hasTabs().
    const SectionState& activeTab() const { return tabs.at(std::size_t(activeTabIndex)); }

    bool operator==(const PosOrdersState&) const = default;
    QString describe() const;
};
