#pragma once

#include <QPointer>
#include <QWidget>

#include "features/orders_management/view/state/operation_flow.h"

class Clock;
class KitText;
class OrdersBloc;
class OtpModal;
struct OrdersState;

// The content of the "Complete Order #42" modal: the kit's code modal driven by the action and
// resend flows. A submit sends CompleteOrder once, for the order as the state now holds it
// (refused with the changed text when it no longer offers completion); from its success on, the
// code and the button stay locked until the modal closes 1.5 s later; a failure leaves it open
// for another try. The code cannot be copied and is cleared when the modal goes. It closes its
// own route when the state holder goes.
class OtpCompletionModal : public QWidget {
public:
    static constexpr std::chrono::milliseconds kCloseDelay{1500};

    OtpCompletionModal(QPointer<OrdersBloc> bloc, OrderPtr order, Clock* clock, QWidget* parent = nullptr);
    ~OtpCompletionModal() override;

    // Opens the modal over the context's window and returns its content.
    static OtpCompletionModal* open(QWidget* context, QPointer<OrdersBloc> bloc, OrderPtr order, Clock* clock);

    OtpModal* otp() const { return otp_; }
    KitText* changedNote() const { return changed_; }
    bool isSubmitted() const { return submitted_; }
    bool isLocked() const { return locked_; }
    void submit(const QString& code);

private:
    void follow();
    void closeRoute();

    QPointer<OrdersBloc> bloc_;
    OrderPtr order_;
    Clock* clock_;
    OtpModal* otp_;
    KitText* changed_;
    bool submitted_ = false;
    bool locked_ = false;
    bool showChanged_ = false;
    OperationFlow lastAction_;
    OperationFlow lastResend_;
};
