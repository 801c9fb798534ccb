#pragma once

#include <QList>
#include <QPointer>
#include <QWidget>

#include "features/orders_delivery/domain/entities/delivery_order.h"
#include "features/orders_delivery/view/widgets/shared/delivery_text.h"
#include "features/orders_delivery/view/widgets/shared/operation_follower.h"

class AppActionButton;
class AppInput;
class KitText;
class QAbstractButton;
class QVBoxLayout;
class TextController;

namespace delivery {

class OrdersDeliveryBloc;

// The report of a delivery issue for a main order: opens the adaptive modal titled
// "Select The Issue faced?" over the content below. The state holder closes it on success.
class OrderIssueModal {
public:
    static void show(QWidget* context, OrdersDeliveryBloc& bloc, Order order);
};

// Ten fixed reasons and "Other Reason" with a free text; "Report" sends one `deliveryIssue` and
// ignores further presses until the state holder's result.
class OrderIssueModalPageContent : public QWidget {
public:
    OrderIssueModalPageContent(OrdersDeliveryBloc& bloc, Order order, QWidget* parent = nullptr);
    ~OrderIssueModalPageContent() override;

    // The reasons, in their order (positions 1 to 11).
    static const QList<TextPair>& reasons();
    static constexpr int kOtherPosition = 11;

    // Selects a position (1 to 11); -1 clears it.
    void select(int position);
    int selected() const { return selected_; }
    bool canReport() const;
    // The issue text a press would send.
    QString issueText() const;
    void report();

    bool isLoading() const { return progress_.loading; }
    QString errorText() const { return errorText_; }
    TextController* otherText() const { return other_; }
    AppInput* otherInput() const { return otherInput_; }
    AppActionButton* reportButton() const { return button_; }
    QAbstractButton* reasonRow(int position) const;

private:
    void retranslate();
    void render();
    void onAction(const OperationFlow& action);

    QPointer<OrdersDeliveryBloc> bloc_;
    Order order_;
    int selected_ = -1;
    OperationProgress progress_;
    QString errorText_;
    TextController* other_;
    QList<QAbstractButton*> rows_;
    QVBoxLayout* otherSlot_ = nullptr;
    AppInput* otherInput_ = nullptr;
    KitText* error_ = nullptr;
    AppActionButton* button_ = nullptr;
};

}  // namespace delivery
