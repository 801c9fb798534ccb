#pragma once

#include <QPointer>
#include <QWidget>
#include <functional>

#include "features/orders_delivery/view/widgets/shared/operation_follower.h"

class AppActionButton;
class AppInput;
class KitText;
class QVBoxLayout;
class TextController;

namespace delivery {

class OrdersDeliveryBloc;

// The sub-order assignment in a dialog (at most 460 wide) titled "Assign"; closes itself after
// a successful assignment.
class PartialOrderAssignModal {
public:
    static void show(QWidget* context, OrdersDeliveryBloc& bloc);
};

// The form: the sub-order number and "Assign", which sends one `assignPartialOrder` and ignores
// further presses until the result. After a success it returns `action` to idle and calls
// `close` (when empty: closes the modal route it stands in); after a failure the number stays.
class PartialOrderAssignForm : public QWidget {
public:
    PartialOrderAssignForm(OrdersDeliveryBloc& bloc, std::function<void()> close, QWidget* parent = nullptr);

    bool isValid() const;
    bool isLoading() const { return progress_.loading; }
    void submit();

    TextController* number() const { return number_; }
    AppInput* input() const { return input_; }
    AppActionButton* assignButton() const { return button_; }

private:
    void retranslate();
    void render();
    void onAction(const OperationFlow& action);

    QPointer<OrdersDeliveryBloc> bloc_;
    std::function<void()> close_;
    TextController* number_;
    KitText* note_ = nullptr;
    QVBoxLayout* inputSlot_ = nullptr;
    AppInput* input_ = nullptr;
    AppActionButton* button_ = nullptr;
    OperationProgress progress_;
};

// The page of the assignment route: a compact app bar "Assign" with a back button over the form.
class PartialOrderAssign : public QWidget {
public:
    PartialOrderAssign(OrdersDeliveryBloc& bloc, std::function<void()> back, QWidget* parent = nullptr);
    PartialOrderAssignForm* form() const { return form_; }

private:
    void retranslate();
    std::function<void()> back_;
    QVBoxLayout* barSlot_ = nullptr;
    QWidget* bar_ = nullptr;
    PartialOrderAssignForm* form_ = nullptr;
};

}  // namespace delivery
