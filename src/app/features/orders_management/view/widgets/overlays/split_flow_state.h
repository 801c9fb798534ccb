#pragma once

#include <QHash>
#include <QList>
#include <QString>
#include <optional>

#include "core/helpers/money.h"
#include "features/orders_management/domain/entities/order_entity.h"
#include "features/orders_management/domain/entities/order_request_params.h"

// One sub-order being built: order lines (by their index in the order), where it is prepared
// and where it goes, with the labels those locations had when it was made.
struct SubOrderDraft {
    QList<int> lines;  // in the order they were picked
    int responsibleId = 0;
    QString responsibleLabel;
    int receiverId = 0;
    QString receiverLabel;
    bool operator==(const SubOrderDraft&) const = default;
};

// The split of an order into sub-orders, without widgets. Lines are keyed by their index, so
// lines without an id or sharing one still split; the request carries each line's id and full
// quantity. A line is in the selection or in one draft, never both; drafts are numbered from 0
// without gaps.
class SplitFlowState {
public:
    enum class Problem { none, noSelection, noResponsible, noReceiver, noDriver };

    explicit SplitFlowState(QList<OrderItemEntity> items);

    // The receivers: the pickup location ("Guest location (name)"), then the responsible one;
    // the receiver becomes the pickup location, else the first option.
    void seedReceivers(bool arabic, const OrderLocationEntity& pickup, const OrderLocationEntity& responsible);

    const QList<OrderItemEntity>& items() const { return items_; }
    const QList<int>& selection() const { return selection_; }
    const QList<SubOrderDraft>& drafts() const { return drafts_; }
    // The draft a line is in; none while it is in the pool.
    std::optional<int> draftOf(int line) const;
    bool isSelected(int line) const { return selection_.contains(line); }
    // Lines in no draft, in order.
    QList<int> selectableLines() const;
    bool allSelectableSelected() const;
    bool allDistributed() const;

    void toggleItem(int line);
    void toggleAll();
    void setResponsible(std::optional<int> id);
    void setReceiver(std::optional<int> id);
    void setDriver(std::optional<int> id);
    std::optional<int> responsible() const { return responsible_; }
    std::optional<int> receiver() const { return receiver_; }
    std::optional<int> driver() const { return driver_; }
    // Adds a draft of the selection; false with the builder problem set when something is missing.
    bool createDraft();
    void removeDraft(int index);
    // The request of every draft, once all lines are placed and a driver is chosen (else none,
    // with the send problem set for a missing driver). Marks the split submitted.
    std::optional<CreateSubOrdersParams> sendAll(int orderId);

    // What the state holder reports of the send.
    void sendLoading();
    void sendSucceeded();
    void sendFailed(QString text);
    bool isSubmitted() const { return submitted_; }
    bool isSending() const { return sending_; }
    bool isSent() const { return sent_; }

    Problem builderProblem() const { return builderProblem_; }
    Problem sendProblem() const { return sendProblem_; }
    // A server's failure text; empty otherwise.
    const QString& sendFailure() const { return sendFailure_; }
    static QString problemText(bool arabic, Problem problem);
    // The send error as shown, empty for none.
    QString sendErrorText(bool arabic) const;

    // A location's label, else "#" and its id.
    QString locationLabel(int id) const;
    void setLocationLabel(int id, QString label);
    // The draft's lines' totals including tax; none when no line carries pricing.
    std::optional<Money> draftTotal(int index) const;
    // "Item 1، Item 2"
    QString draftItemNames(bool arabic, int index) const;
    static QString itemName(bool arabic, const OrderItemEntity& item);

private:
    QList<OrderItemEntity> items_;
    QList<int> selection_;
    QHash<int, int> assignment_;
    QList<SubOrderDraft> drafts_;
    std::optional<int> responsible_;
    std::optional<int> receiver_;
    std::optional<int> driver_;
    bool submitted_ = false;
    bool sending_ = false;
    bool sent_ = false;
    Problem builderProblem_ = Problem::none;
    Problem sendProblem_ = Problem::none;
    QString sendFailure_;
    QHash<int, QString> labels_;
};
