#pragma once

#include <QImage>
#include <QPointer>
#include <QWidget>
#include <functional>
#include <memory>
#include <optional>

#include "features/orders_delivery/domain/entities/delivery_order.h"
#include "features/orders_delivery/view/widgets/shared/operation_follower.h"

class AppActionButton;
class Clock;
class ClockTimer;
class KitText;
class OtpModal;
class QStackedLayout;

namespace delivery {

class OrdersDeliveryBloc;
class ProofPhotoCopy;
class ProofPhotoSource;

// Completes a main order: the customer's code first (unless `otpRequired` is false), then for
// cash on delivery how the customer paid. The state holder closes it on success.
class OrderCompleteModal {
public:
    static void show(QWidget* parent, OrdersDeliveryBloc& bloc, Order order, Clock& clock, bool dismissible = true,
                     bool otpRequired = true);
};

// Completes a sub-order with a photo as proof of delivery.
class PartialOrderCompleteModal {
public:
    static void show(QWidget* parent, OrdersDeliveryBloc& bloc, SubOrder subOrder,
                     std::shared_ptr<ProofPhotoSource> photos, QString cacheDir);
};

// The code step: four boxes, a resend link with its 120 s countdown and Send. Paid online, the
// completion goes at once with "credit"; cash on delivery moves on to the payment step.
class OtpStep : public QWidget {
public:
    OtpStep(OrdersDeliveryBloc& bloc, Order order, Clock& clock, std::function<void()> onVerified,
            QWidget* parent = nullptr);
    ~OtpStep() override;

    void submit(const QString& code);
    void resend();
    OtpModal* otp() const { return otp_; }
    bool isCompleting() const { return completing_; }

private:
    void onAction(const OperationFlow& action);
    void render();

    QPointer<OrdersDeliveryBloc> bloc_;
    Order order_;
    std::function<void()> onVerified_;
    OtpModal* otp_ = nullptr;
    bool completing_ = false;
    bool resending_ = false;
};

// The payment view: the total, the Cash / Card choice (cash on delivery) or the paid note, and
// Send / Complete Order. A failure of its own completion shows the error view, and 2 s later
// returns `action` to idle and calls `onBack` (once per failure).
class OrderCompleteSendModalPageContent : public QWidget {
public:
    OrderCompleteSendModalPageContent(OrdersDeliveryBloc& bloc, Order order, bool paymentChoice,
                                      std::function<void()> onBack, Clock& clock, QWidget* parent = nullptr);
    ~OrderCompleteSendModalPageContent() override;

    void choose(int method);  // 0 Cash, 1 Card
    std::optional<int> chosen() const { return method_; }
    bool canSend() const;
    void send();
    bool showsError() const { return errorShown_; }
    QString errorText() const { return errorText_; }
    AppActionButton* sendButton() const { return button_; }
    QWidget* methodCard(int method) const;

private:
    void retranslate();
    void render();
    void onAction(const OperationFlow& action);

    QPointer<OrdersDeliveryBloc> bloc_;
    Order order_;
    bool paymentChoice_;
    std::function<void()> onBack_;
    Clock& clock_;
    std::optional<int> method_;
    OperationProgress progress_;
    bool submitted_ = false;
    bool errorShown_ = false;
    QString errorText_;
    std::unique_ptr<ClockTimer> back_;
    QStackedLayout* pages_ = nullptr;
    QWidget* content_ = nullptr;
    QWidget* error_ = nullptr;
    KitText* errorMessage_ = nullptr;
    KitText* totalCaption_ = nullptr;
    KitText* choiceLabel_ = nullptr;
    QList<QWidget*> cards_;
    KitText* paidNote_ = nullptr;
    AppActionButton* button_ = nullptr;
};

// The two steps of the flow with a code: a fresh code step each time it is shown.
class CompleteFlow : public QWidget {
public:
    CompleteFlow(OrdersDeliveryBloc& bloc, Order order, Clock& clock, QWidget* parent = nullptr);
    enum class Step { otp, payment };
    Step step() const { return step_; }
    QWidget* current() const { return current_; }
    void show(Step step);

private:
    OrdersDeliveryBloc& bloc_;
    Order order_;
    Clock& clock_;
    Step step_ = Step::otp;
    QWidget* current_ = nullptr;
};

// The photo view of a sub-order's completion. The photo is copied into `cacheDir` once it reads
// as an image (the copy is shown and sent) and deleted when the view goes; a cancelled pick
// keeps the earlier photo; Send sends one upload and ignores presses until its result.
class OrderCompleteOTPModalPageContent : public QWidget {
public:
    OrderCompleteOTPModalPageContent(OrdersDeliveryBloc& bloc, SubOrder subOrder,
                                     std::shared_ptr<ProofPhotoSource> photos, QString cacheDir,
                                     QWidget* parent = nullptr);
    ~OrderCompleteOTPModalPageContent() override;

    void takePhoto();
    // Takes a picked file as the photo (what a pick does after the source answered).
    void usePicked(const QString& path);
    void deletePhoto();
    void send();
    QString photoPath() const;
    bool hasPhoto() const { return photo_ != nullptr; }
    bool isPreparing() const { return preparing_; }
    QString errorText() const { return errorText_; }
    AppActionButton* sendButton() const { return button_; }
    QWidget* captureArea() const { return area_; }

private:
    void retranslate();
    void render();
    void onAction(const OperationFlow& action);
    void replacePhoto(std::shared_ptr<const ProofPhotoCopy> photo, QImage preview);

    QPointer<OrdersDeliveryBloc> bloc_;
    SubOrder subOrder_;
    std::shared_ptr<ProofPhotoSource> photos_;
    QString cacheDir_;
    std::shared_ptr<const ProofPhotoCopy> photo_;  // the copy lives only as long as the view
    QImage preview_;
    OperationProgress progress_;
    bool preparing_ = false;
    QString errorText_;
    KitText* intro_ = nullptr;
    QWidget* area_ = nullptr;
    KitText* error_ = nullptr;
    AppActionButton* button_ = nullptr;
};

}  // namespace delivery
