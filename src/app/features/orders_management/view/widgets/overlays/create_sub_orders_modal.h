#pragma once

#include <QCoroTask>
#include <QPointer>
#include <QWidget>

#include "features/orders_management/view/widgets/overlays/split_flow_state.h"
#include "features/orders_management/view/widgets/shared/order_action_buttons.h"

class AppActionButton;
class ItemCheckbox;
class KitText;
class PaginatedSelectField;
class QBoxLayout;
class QVBoxLayout;

// The split of an on-site order into sub-orders: one driver for all, the items picked into
// drafts, each with its responsible location and the receiver, then one request for every
// draft. At the send it takes the order as the state now holds it and refuses with the changed
// text when it no longer offers the check or its lines differ. It closes its own route 1.2 s
// after success, and at once when its state holder goes.
class CreateSubOrdersModal : public QWidget {
public:
    static constexpr std::chrono::milliseconds kCloseDelay{1200};

    CreateSubOrdersModal(OrderPtr order, OrderActionDeps deps, QWidget* parent = nullptr);

    // Asks for the seeds and opens the modal; ends when it closes.
    static QCoro::Task<> show(QWidget* context, OrderPtr order, OrderActionDeps deps);

    SplitFlowState& flow() { return state_; }
    const SplitFlowState& flow() const { return state_; }
    bool showsChanged() const { return changed_; }

    // The user's steps, as the controls run them.
    void toggleItem(int line);
    void toggleAll();
    void chooseResponsible(const QJsonValue& value);
    void chooseDriver(const QJsonValue& value);
    void createDraft();
    void removeDraft(int index);
    void sendAll();

    // Shows the flow state as it now is.
    void refresh() { render(); }
    AppActionButton* addButton() const { return add_; }
    AppActionButton* sendButton() const { return send_; }
    QList<QWidget*> poolRows() const;
    QList<QWidget*> draftCards() const;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void render();
    void renderPool(bool arabic);
    void renderDrafts(bool arabic);
    void follow();
    void closeRoute();
    void rebuildResponsibleField();
    void relayout();
    bool orderUnchanged() const;
    RemoteOptionsFetcher caching(RemoteOptionsFetcher inner);

    OrderPtr order_;
    OrderActionDeps deps_;
    SplitFlowState state_;
    bool changed_ = false;
    OperationFlow lastFlow_;

    KitText* driverHint_;
    QWidget* driverFieldHost_;
    QPointer<PaginatedSelectField> driverField_;
    QBoxLayout* split_;
    ItemCheckbox* selectAll_;
    KitText* poolCount_;
    QVBoxLayout* poolRows_;
    std::optional<bool> poolArabic_;
    QWidget* responsibleHost_;
    QPointer<PaginatedSelectField> responsibleField_;
    KitText* receiver_;
    AppActionButton* add_;
    KitText* builderError_;
    KitText* draftsCount_;
    QVBoxLayout* drafts_;
    KitText* narrowNote_;
    KitText* footerNote_;
    AppActionButton* send_;
    QList<KitText*> texts_;
};
