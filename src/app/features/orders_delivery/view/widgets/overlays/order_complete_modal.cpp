/*
 * Drives the dialogs that complete a delivery: an optional code step, a payment view, and a photo
 * view for a sub-order. Each view adds events to the bloc and learns the result from the bloc's
 * action through an operation follower, then redraws itself in render() from its own flags.
 * CompleteFlow swaps the code step and the payment view inside one dialog, while without a code
 * the payment view is opened alone. Because the action is shared by all operations, the views keep
 * flags of what they sent themselves and read an outcome against those.
 */
#include "features/orders_delivery/view/widgets/overlays/order_complete_modal.h"

#include <QAbstractButton>
#include <QHBoxLayout>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QStackedLayout>

#include "core/helpers/clock.h"
#include "core/helpers/detached.h"
#include "features/orders_delivery/view/state/orders_delivery_bloc.h"
#include "features/orders_delivery/view/widgets/overlays/proof_photo_source.h"
#include "features/orders_delivery/view/widgets/shared/delivery_text.h"
#include "features/orders_delivery/view/widgets/shared/operation_follower.h"
#include "ui_kit/theme/color_blend.h"
#include "ui_kit/widgets/bidi_text.h"
#include "features/orders_delivery/view/widgets/shared/delivery_buttons.h"
#include "ui_kit/widgets/buttons/app_action_button.h"
#include "ui_kit/widgets/context_extension.h"
#include "ui_kit/widgets/display/kit_text.h"
#include "ui_kit/widgets/display/sar_price.h"
#include "ui_kit/widgets/feedback/app_flash.h"
#include "ui_kit/widgets/inputs/otp_modal.h"
#include "ui_kit/widgets/inputs/text_controller.h"
#include "ui_kit/widgets/kit_icons.h"
#include "ui_kit/widgets/modals/app_modal.h"
#include "ui_kit/widgets/modals/modal_route.h"
#include "ui_kit/widgets/theme_follower.h"

namespace delivery {

namespace {

// How long a failed completion stays on screen before the payment view goes back or closes.
constexpr auto kErrorPause = std::chrono::seconds(2);

// The title ends in a space to keep it apart from the suffix, as in "Complete Order #1024". The
// suffix is wrapped as left-to-right so that the # stays before the number in the Arabic title
// too.
AppModal::AdaptiveOptions completeOptions(QWidget* parent, const QString& suffix, bool dismissible) {
    AppModal::AdaptiveOptions o;
    o.desktop = ModalShape::dialog;
    o.maxWidth = 520;
    o.barrierDismissible = dismissible;
    o.title = ctx::tr2(parent, QStringLiteral("Complete Order"), QStringLiteral("إكمال الطلب")) + u' ';
    o.titleSuffix = TitleSuffix{bidi::ltr(suffix), [](const QWidget* w) { return ctx::colorScheme(w).primary; }, 700};
    return o;
}

// Does nothing when the widget is not inside a modal route.
void popEnclosing(QWidget* widget) {
    if (ModalRoute* route = ModalRoute::enclosing(widget)) route->pop();
}

// A payment method card: icon and label; the chosen one is outlined in primary with a badge.
class MethodCard : public QAbstractButton {
public:
    MethodCard(QString icon, int index) : icon_(std::move(icon)) {
        setObjectName(QStringLiteral("paymentMethod_%1").arg(index));
        // A checkable button toggles itself on a click, so clicking the chosen card would uncheck
        // it; the owner's render() sets the state again from the chosen method right after.
        setCheckable(true);
        setCursor(Qt::PointingHandCursor);
        setMinimumHeight(96);
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        auto* column = new QVBoxLayout(this);
        // The top margin of 42 keeps the label clear of the icon, which is painted from y = 10 to
        // 34.
        column->setContentsMargins(10, 42, 10, 10);
        label_ = new KitText({}, TextRole::titleSmall, this);
        label_->setAlignment(Qt::AlignHCenter | Qt::AlignVCenter);
        column->addWidget(label_);
    }
    void setLabel(const QString& text) {
        label_->setText(text);
        // paintEvent() does not draw the button's own text; it gives the card a name for
        // accessibility, while the child label is what is seen.
        setText(text);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const ColorScheme& s = ctx::colorScheme(this);
        const bool on = isChecked();
        p.setPen(QPen(on ? s.primary : withAlpha(s.outline, 0.4), on ? 1.5 : 1));
        p.setBrush(on ? withAlpha(s.primary, 0.08) : s.surface);
        p.drawRoundedRect(QRectF(rect()).adjusted(1, 1, -1, -1), 12, 12);
        KitIcons::paint(p, QRectF(width() / 2.0 - 12, 10, 24, 24), icon_, on ? s.primary : s.onSurfaceVariant);
        if (!on) return;
        const bool rtl = layoutDirection() == Qt::RightToLeft;
        // The badge sits 6 from the trailing edge: on a card 160 wide it spans x = 136 to 154, and
        // in a right-to-left layout it starts at x = 6.
        const QRectF badge(rtl ? 6 : width() - 24, 6, 18, 18);
        p.setPen(Qt::NoPen);
        p.setBrush(s.primary);
        p.drawEllipse(badge);
        KitIcons::paint(p, badge.adjusted(3, 3, -3, -3), QStringLiteral("check"), s.onPrimary);
    }

private:
    QString icon_;
    KitText* label_;
};

// An outlined box.
class Box : public QWidget {
protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const ColorScheme& s = ctx::colorScheme(this);
        p.setPen(QPen(withAlpha(s.outline, 0.35), 1));
        // Falls back to the plain surface colour when the scheme has no valid container colour.
        p.setBrush(s.surfaceContainerLow.isValid() ? s.surfaceContainerLow : s.surface);
        // The half-pixel inset keeps the whole one-pixel outline inside the widget.
        p.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 12, 12);
    }
};

// A round icon button over the photo.
class RoundButton : public QAbstractButton {
public:
    RoundButton(QString icon, bool danger) : icon_(std::move(icon)), danger_(danger) {
        setFixedSize(32, 32);
        setCursor(Qt::PointingHandCursor);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const ColorScheme& s = ctx::colorScheme(this);
        p.setPen(Qt::NoPen);
        p.setBrush(s.surface);
        p.drawEllipse(QRectF(rect()));
        // An inset of 7 leaves an 18x18 icon in the 32x32 circle.
        KitIcons::paint(p, QRectF(rect()).adjusted(7, 7, -7, -7), icon_, danger_ ? s.error : s.onSurface);
    }

private:
    QString icon_;
    bool danger_;
};

// The capture area: a tappable panel without a photo, the photo (cropped to cover) with
// retake and delete buttons with one.
class CaptureArea : public QWidget {
public:
    // `take` is kept as a member because both the retake button and a tap on the empty panel use
    // it; `remove` has one user and lives in that connection.
    CaptureArea(std::function<void()> take, std::function<void()> remove) : take_(std::move(take)) {
        setObjectName(QStringLiteral("proofCaptureArea"));
        setCursor(Qt::PointingHandCursor);
        auto* column = new QVBoxLayout(this);
        column->setContentsMargins(12, 60, 12, 12);
        caption_ = new KitText({}, TextRole::bodyMedium, this);
        caption_->setObjectName(QStringLiteral("proofCaptureCaption"));
        caption_->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
        caption_->setColor([](const QWidget* w) { return ctx::colorScheme(w).onSurfaceVariant; });
        column->addWidget(caption_);
        column->addStretch(1);
        retake_ = new RoundButton(QStringLiteral("camera-rotate"), false);
        retake_->setObjectName(QStringLiteral("proofRetake"));
        retake_->setParent(this);
        remove_ = new RoundButton(QStringLiteral("trash"), true);
        remove_->setObjectName(QStringLiteral("proofDelete"));
        remove_->setParent(this);
        connect(retake_, &QAbstractButton::clicked, this, [this] { take_(); });
        connect(remove_, &QAbstractButton::clicked, this, [remove = std::move(remove)] { remove(); });
        // Starts in the state without a photo. It must follow the creation of the caption and both
        // buttons, since it sets their visibility.
        setPhoto({});
    }
    void setCaption(const QString& text) { caption_->setText(text); }
    // The caption and the two buttons exclude each other: a null image shows the caption, any
    // other image shows the buttons.
    void setPhoto(QImage photo) {
        photo_ = std::move(photo);
        const bool has = !photo_.isNull();
        caption_->setVisible(!has);
        retake_->setVisible(has);
        remove_->setVisible(has);
        update();
    }

protected:
    void resizeEvent(QResizeEvent*) override {
        // Placed by hand from the right edge in both languages: at a width of 400 delete is at x =
        // 360 and retake at x = 322, with a gap of 6 between them.
        remove_->move(width() - 8 - 32, 8);
        retake_->move(width() - 8 - 32 - 6 - 32, 8);
    }
    void mouseReleaseEvent(QMouseEvent* event) override {
        // Once there is a photo a tap on it does nothing; only the retake button replaces it.
        if (event->button() == Qt::LeftButton && photo_.isNull()) take_();
    }
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const ColorScheme& s = ctx::colorScheme(this);
        QPainterPath path;
        path.addRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 12, 12);
        if (photo_.isNull()) {
            p.setPen(QPen(withAlpha(s.outline, 0.5), 1, Qt::DashLine));
            p.setBrush(s.surfaceContainerLow.isValid() ? s.surfaceContainerLow : s.surface);
            p.drawPath(path);
            KitIcons::paint(p, QRectF(width() / 2.0 - 16, 20, 32, 32), QStringLiteral("camera"), s.primary);
            return;
        }
        // The clip gives the photo the same rounded corners as the empty panel.
        p.setClipPath(path);
        // Scales to cover the area and shows the middle: a 1200x1600 photo in a 400x240 area
        // becomes 400x533, and the source starts at y = 146.
        const QImage scaled = photo_.scaled(size(), Qt::KeepAspectRatioByExpanding, Qt::SmoothTransformation);
        p.drawImage(QPoint(0, 0), scaled,
                    QRect((scaled.width() - width()) / 2, (scaled.height() - height()) / 2, width(), height()));
    }

private:
    std::function<void()> take_;
    KitText* caption_;
    QAbstractButton* retake_;
    QAbstractButton* remove_;
    QImage photo_;
};

}  // namespace

void OrderCompleteModal::show(QWidget* parent, OrdersDeliveryBloc& bloc, Order order, Clock& clock, bool dismissible,
                              bool otpRequired) {
    // Reads the reference number here, before the order is moved into a view.
    AppModal::AdaptiveOptions options = completeOptions(parent, u'#' + order.referenceNumber, dismissible);
    QWidget* content = nullptr;
    if (otpRequired) {
        content = new CompleteFlow(bloc, std::move(order), clock);
    } else {
        // A code an earlier flow left in the state does not go with this completion.
        bloc.add(DeliverySendOtp{QString()});
        // Read into a local first: as an argument next to std::move(order) it could be evaluated
        // after the order had been moved from.
        const bool choice = order.isCodOrder();
        // The empty callback means there is no step to go back to, so a failure closes the dialog
        // after the pause.
        auto* view = new OrderCompleteSendModalPageContent(bloc, std::move(order), choice, {}, clock);
        content = view;
    }
    openAdaptiveModal(parent, content, std::move(options));
}

void PartialOrderCompleteModal::show(QWidget* parent, OrdersDeliveryBloc& bloc, SubOrder subOrder,
                                     std::shared_ptr<ProofPhotoSource> photos, QString cacheDir) {
    // The options are built before the sub-order is moved, as they need its id. This dialog can
    // always be dismissed.
    AppModal::AdaptiveOptions options = completeOptions(parent, u'#' + QString::number(subOrder.id), true);
    openAdaptiveModal(parent,
                      new OrderCompleteOTPModalPageContent(bloc, std::move(subOrder), std::move(photos), std::move(cacheDir)),
                      std::move(options));
}

// ---- the code step

OtpStep::OtpStep(OrdersDeliveryBloc& bloc, Order order, Clock& clock, std::function<void()> onVerified, QWidget* parent)
    : QWidget(parent), bloc_(&bloc), order_(std::move(order)), onVerified_(std::move(onVerified)) {
    setObjectName(QStringLiteral("completeOtpStep"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    OtpModal::Options o;
    o.length = 4;
    o.resendSeconds = 120;
    o.clock = &clock;
    o.wide = false;
    // The code field's callbacks hold a guarded pointer, so one that arrives after this step is
    // gone has no effect.
    QPointer<OtpStep> self(this);
    o.onSubmit = [self](const QString& code) {
        if (self) self->submit(code);
    };
    o.onResend = [self] {
        if (self) self->resend();
    };
    otp_ = new OtpModal(o, this);
    column->addWidget(otp_);
    // Outcomes of both the resend and the completion arrive here; onAction() tells them apart by
    // the step's flags.
    new OperationFollower(bloc, this, [this](const OperationFlow& action) { onAction(action); });
}

OtpStep::~OtpStep() {
    // The code leaves with the view.
    if (otp_) otp_->controller()->clear();
}

// The code goes to the bloc as an event of its own, ahead of any completion, because the
// completion parameters built here do not carry it. A cash-on-delivery order then moves on to the
// payment step without being completed; any other order is completed at once as "credit".
void OtpStep::submit(const QString& code) {
    if (!bloc_ || completing_) return;
    bloc_->add(DeliverySendOtp{code});
    if (order_.isCodOrder()) {
        bloc_->add(DeliveryReInitialize{});
        // No on-screen keyboard on the desktop: the payment step follows at once.
        if (onVerified_) onVerified_();
        return;
    }
    // Set before the event is added, so that a loading state it causes already counts as this
    // completion, and a second submit is refused until an outcome arrives.
    completing_ = true;
    bloc_->add(DeliveryCompleteOrder{CompleteOrderParams{order_.id, QStringLiteral("credit"), QString()},
                                     order_.localizedStatus.key()});
    render();
}

void OtpStep::resend() {
    // One resend at a time; the flag is cleared when the outcome arrives.
    if (!bloc_ || resending_) return;
    resending_ = true;
    bloc_->add(DeliveryResendCustomerOtp{order_.id});
    render();
}

// A loaded or failed action belongs to the resend if one is running, otherwise to the completion.
// Other states, such as loading, only lead to render().
void OtpStep::onAction(const OperationFlow& action) {
    if (action.asLoaded()) {
        if (resending_) {
            AppFlash::show(this, AppFlashStatus::success,
                           ctx::tr2(this, QStringLiteral("OTP resent"), QStringLiteral("تمت إعادة إرسال الرمز")));
            otp_->setResendStatus(OtpResendStatus::sent);
            // Cleared before the render() at the end, which would otherwise overwrite the "sent"
            // status with idle.
            resending_ = false;
        } else if (completing_) {
            completing_ = false;
        }
    } else if (const auto* failure = action.asFailure()) {
        if (resending_) {
            resending_ = false;
            // A failure without details gives an empty message; nothing is flashed then, but the
            // status still turns to failed.
            const QString message = failure->failure ? failureMessageIn(*failure->failure, arabicTexts(this)) : QString();
            if (!message.isEmpty()) AppFlash::show(this, AppFlashStatus::error, message);
            otp_->setResendStatus(OtpResendStatus::failed);
        }
        // Lets the code be submitted again after a failure.
        completing_ = false;
    }
    render();
}

// The bloc's loading state alone is not enough, as another operation may be running; it is
// combined with the flag of the request this step sent.
void OtpStep::render() {
    const bool loading = bloc_ && bloc_->state().action.isLoading();
    otp_->setSubmitting(completing_ && loading);
    if (resending_) otp_->setResendStatus(loading ? OtpResendStatus::sending : OtpResendStatus::idle);
}

// ---- the payment view

OrderCompleteSendModalPageContent::OrderCompleteSendModalPageContent(OrdersDeliveryBloc& bloc, Order order,
                                                                     bool paymentChoice, std::function<void()> onBack,
                                                                     Clock& clock, QWidget* parent)
    : QWidget(parent),
      bloc_(&bloc),
      order_(std::move(order)),
      paymentChoice_(paymentChoice),
      onBack_(std::move(onBack)),
      clock_(clock) {
    setObjectName(QStringLiteral("completePaymentView"));
    // Two pages share the space: the form and the error view that covers it for a moment.
    pages_ = new QStackedLayout(this);
    content_ = new QWidget;
    auto* column = new QVBoxLayout(content_);
    column->setContentsMargins(16, 4, 16, 16);
    column->setSpacing(14);
    auto* amount = new Box;
    auto* amountColumn = new QVBoxLayout(amount);
    amountColumn->setContentsMargins(16, 12, 16, 12);
    totalCaption_ = new KitText({}, TextRole::bodyMedium);
    totalCaption_->setColor([](const QWidget* w) { return ctx::colorScheme(w).onSurfaceVariant; });
    amountColumn->addWidget(totalCaption_);
    auto* totalRow = new QHBoxLayout;
    auto* total = new KitText(bidi::ltr(order_.totalPrice.text()), TextRole::headlineSmall);
    total->setObjectName(QStringLiteral("completeTotal"));
    total->setWeight(700);
    totalRow->addWidget(total);
    totalRow->addWidget(new SarIcon(20));
    totalRow->addStretch(1);
    amountColumn->addLayout(totalRow);
    column->addWidget(amount);
    // Exactly one branch is built. With a choice there are two cards and a label, and `paidNote_`
    // stays null; without one `cards_` is empty and `choiceLabel_` null, which is what the later
    // null checks rely on.
    if (paymentChoice_) {
        choiceLabel_ = new KitText({}, TextRole::titleSmall);
        column->addWidget(choiceLabel_);
        auto* cards = new QHBoxLayout;
        cards->setSpacing(12);
        // The index is the method itself: 0 is cash and 1 is card, in choose(), send() and the
        // cards' labels alike.
        for (int i = 0; i < 2; ++i) {
            auto* card = new MethodCard(i == 0 ? QStringLiteral("cash-banknote") : QStringLiteral("credit-card"), i);
            connect(card, &QAbstractButton::clicked, this, [this, i] { choose(i); });
            cards_ << card;
            cards->addWidget(card, 1);
        }
        column->addLayout(cards);
    } else {
        auto* note = new Box;
        auto* noteRow = new QHBoxLayout(note);
        noteRow->setContentsMargins(12, 10, 12, 10);
        paidNote_ = new KitText({}, TextRole::bodyMedium);
        paidNote_->setObjectName(QStringLiteral("completePaidNote"));
        paidNote_->setMaxLines(0);
        noteRow->addWidget(paidNote_, 1);
        column->addWidget(note);
    }
    button_ = new AppActionButton({}, [this] { send(); },
                                  styledButton());
    button_->setObjectName(QStringLiteral("completeSend"));
    column->addWidget(button_);
    pages_->addWidget(content_);

    error_ = new QWidget;
    error_->setObjectName(QStringLiteral("completeErrorView"));
    // 15 percent of the device height, but at least 96: a height of 600 would give 90 and is
    // raised to 96.
    error_->setMinimumHeight(std::max(96, int(ctx::deviceSizeHeight(this) * 0.15)));
    auto* errorColumn = new QVBoxLayout(error_);
    errorColumn->setContentsMargins(16, 16, 16, 16);
    // Painted rather than set once, so the icon takes the error colour of the scheme in force at
    // each paint.
    struct Mark : QWidget {
        Mark() { setFixedSize(40, 40); }
        void paintEvent(QPaintEvent*) override {
            QPainter p(this);
            p.setRenderHint(QPainter::Antialiasing);
            KitIcons::paint(p, QRectF(rect()), QStringLiteral("alert-circle"), ctx::colorScheme(this).error);
        }
    };
    errorColumn->addWidget(new Mark, 0, Qt::AlignHCenter);
    errorMessage_ = new KitText({}, TextRole::bodyMedium);
    errorMessage_->setObjectName(QStringLiteral("completeErrorMessage"));
    errorMessage_->setMaxLines(0);
    errorMessage_->setAlignment(Qt::AlignHCenter | Qt::AlignVCenter);
    errorColumn->addWidget(errorMessage_);
    pages_->addWidget(error_);

    // Both hooks come last, because their callbacks end in render(), which writes to widgets of
    // both pages.
    new OperationFollower(bloc, this, [this](const OperationFlow& action) { onAction(action); });
    ThemeFollower::install(this, [this] { retranslate(); });
}

OrderCompleteSendModalPageContent::~OrderCompleteSendModalPageContent() = default;

// Null for an index out of range, and for any index when the view offers no choice.
QWidget* OrderCompleteSendModalPageContent::methodCard(int method) const {
    return method >= 0 && method < cards_.size() ? cards_[method] : nullptr;
}

void OrderCompleteSendModalPageContent::retranslate() {
    // The amount's box holds the faces of the current language.
    if (auto* total = findChild<QWidget*>(QStringLiteral("completeTotal"))) total->setMinimumHeight(total->sizeHint().height());
    totalCaption_->setText(ctx::tr2(this, QStringLiteral("Total Amount"), QStringLiteral("الإجمالي")));
    // The label exists only together with both cards, so this check also covers the access to
    // cards 0 and 1.
    if (choiceLabel_) {
        QString label = ctx::tr2(this, QStringLiteral("Select Customer Payment Method :"), QStringLiteral("اختر وسيلة دفع العميل :"));
        // Drops the colon and the space it leaves: "Select Customer Payment Method :" becomes
        // "Select Customer Payment Method".
        choiceLabel_->setText(label.remove(u':').trimmed());
        static_cast<MethodCard*>(cards_[0])->setLabel(ctx::tr2(this, QStringLiteral("Cash"), QStringLiteral("نقدا")));
        static_cast<MethodCard*>(cards_[1])->setLabel(ctx::tr2(this, QStringLiteral("Card"), QStringLiteral("بطاقة ")));
    }
    if (paidNote_)
        paidNote_->setText(ctx::tr2(this, QStringLiteral("Already paid online — no cash to collect"),
                                    QStringLiteral("مدفوع مسبقاً عبر الإنترنت — لا يوجد مبلغ للتحصيل")));
    button_->setLabel(paymentChoice_ ? ctx::tr2(this, QStringLiteral("Send"), QStringLiteral("إرسال"))
                                     : ctx::tr2(this, QStringLiteral("Complete Order"), QStringLiteral("إكمال الطلب")));
    render();
}

// Ignored in a view without a choice, so the method stays unset there and send() falls to
// "credit".
void OrderCompleteSendModalPageContent::choose(int method) {
    if (!paymentChoice_ || method < 0 || method > 1) return;
    method_ = method;
    render();
}

bool OrderCompleteSendModalPageContent::canSend() const {
    return !progress_.loading && (!paymentChoice_ || method_.has_value());
}

void OrderCompleteSendModalPageContent::send() {
    // `pending` closes the gap between adding the event and the first loading state, when
    // canSend() would still allow a second tap to complete the order twice.
    if (!bloc_ || progress_.pending || !canSend()) return;
    submitted_ = true;
    progress_.pending = true;
    // An unset method does not equal 0, so an order paid in advance is sent as "credit", like the
    // card choice.
    const QString method = method_ == 0 ? QStringLiteral("cash") : QStringLiteral("credit");
    bloc_->add(DeliveryCompleteOrder{CompleteOrderParams{order_.id, method, QString()}, order_.localizedStatus.key()});
}

// Only a failure after this view's own send opens the error page. `errorShown_` keeps a repeated
// state from starting a second timer while the first still runs. Without a failure the call just
// redraws the progress.
void OrderCompleteSendModalPageContent::onAction(const OperationFlow& action) {
    if (const Failure* failure = progress_.follow(action)) {
        if (submitted_ && !errorShown_) {
            errorShown_ = true;
            errorText_ = failureMessageIn(*failure, arabicTexts(this));
            // Once per failure, however often the view is drawn.
            QPointer<OrderCompleteSendModalPageContent> self(this);
            // The pause may outlast the dialog, so the callback checks the view and then the bloc
            // before using them.
            back_ = clock_.singleShot(kErrorPause, [self] {
                if (!self) return;
                if (self->bloc_) self->bloc_->add(DeliveryReInitialize{});
                self->errorShown_ = false;
                self->submitted_ = false;
                // The flags are reset and the callback copied before leaving, since going back or
                // closing can end this view. Inside the flow it returns to the code step; opened
                // alone, it closes the dialog.
                std::function<void()> back = self->onBack_;
                if (back) back();
                else popEnclosing(self);
            });
        }
    }
    render();
}

void OrderCompleteSendModalPageContent::render() {
    // Sets every card from the chosen method, so at most one is checked and none is before the
    // first choice.
    for (int i = 0; i < cards_.size(); ++i) static_cast<MethodCard*>(cards_[i])->setChecked(method_ == i);
    button_->setLoading(progress_.loading);
    // The button is enabled by the choice alone; a running request is shown through the loading
    // state above.
    button_->setActionEnabled(!paymentChoice_ || method_.has_value());
    errorMessage_->setText(errorText_);
    pages_->setCurrentWidget(errorShown_ ? error_ : content_);
}

// ---- the flow

CompleteFlow::CompleteFlow(OrdersDeliveryBloc& bloc, Order order, Clock& clock, QWidget* parent)
    : QWidget(parent), bloc_(bloc), order_(std::move(order)), clock_(clock) {
    setObjectName(QStringLiteral("completeFlow"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    show(Step::otp);
}

// Builds the requested step afresh each time, so a return to the code step starts with an empty
// field and a new resend countdown. Each step gets a copy of the order, because the flow needs it
// again for the next one.
void CompleteFlow::show(Step step) {
    step_ = step;
    QWidget* next = nullptr;
    QPointer<CompleteFlow> self(this);
    if (step == Step::otp) {
        next = new OtpStep(bloc_, order_, clock_, [self] {
            // The step calls this from inside its own code, so the switch is queued and happens
            // after that code has returned. The flow is checked again when the queued call runs,
            // as the dialog may have closed in between.
            if (self) QMetaObject::invokeMethod(self, [self] { if (self) self->show(Step::payment); }, Qt::QueuedConnection);
        }, this);
    } else {
        // Reached only after a cash-on-delivery order's code, since the code step completes other
        // orders itself.
        next = new OrderCompleteSendModalPageContent(bloc_, order_, order_.isCodOrder(), [self] {
            if (self) QMetaObject::invokeMethod(self, [self] { if (self) self->show(Step::otp); }, Qt::QueuedConnection);
        }, clock_, this);
    }
    // Nothing to remove on the first call. Later the old step leaves the layout before the new one
    // enters, so they never share the space, and its deletion waits for the event loop.
    if (current_) {
        layout()->removeWidget(current_);
        current_->deleteLater();
    }
    current_ = next;
    layout()->addWidget(next);
}

// ---- the photo view

OrderCompleteOTPModalPageContent::OrderCompleteOTPModalPageContent(OrdersDeliveryBloc& bloc, SubOrder subOrder,
                                                                   std::shared_ptr<ProofPhotoSource> photos,
                                                                   QString cacheDir, QWidget* parent)
    : QWidget(parent),
      bloc_(&bloc),
      subOrder_(std::move(subOrder)),
      photos_(std::move(photos)),
      cacheDir_(std::move(cacheDir)) {
    setObjectName(QStringLiteral("completePhotoView"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(16, 4, 16, 16);
    column->setSpacing(12);
    intro_ = new KitText({}, TextRole::bodyMedium);
    intro_->setMaxLines(0);
    intro_->setAlignment(Qt::AlignHCenter | Qt::AlignVCenter);
    column->addWidget(intro_);
    auto* area = new CaptureArea([this] { takePhoto(); }, [this] { deletePhoto(); });
    // 30 percent of the device height, but at least 160: a height of 500 would give 150 and is
    // raised to 160.
    area->setFixedHeight(std::max(160, int(ctx::deviceSizeHeight(this) * 0.3)));
    // Stored as a plain widget but always a CaptureArea, which the static casts in retranslate()
    // and replacePhoto() depend on.
    area_ = area;
    column->addWidget(area_);
    error_ = new KitText({}, TextRole::bodySmall);
    error_->setObjectName(QStringLiteral("completePhotoError"));
    error_->setMaxLines(0);
    error_->setColor([](const QWidget* w) { return ctx::colorScheme(w).error; });
    column->addWidget(error_);
    button_ = new AppActionButton({}, [this] { send(); },
                                  styledButton());
    button_->setObjectName(QStringLiteral("completePhotoSend"));
    column->addWidget(button_);
    new OperationFollower(bloc, this, [this](const OperationFlow& action) { onAction(action); });
    ThemeFollower::install(this, [this] { retranslate(); });
}

OrderCompleteOTPModalPageContent::~OrderCompleteOTPModalPageContent() = default;

QString OrderCompleteOTPModalPageContent::photoPath() const { return photo_ ? photo_->path() : QString(); }

void OrderCompleteOTPModalPageContent::retranslate() {
    intro_->setText(ctx::tr2(this, QStringLiteral("To complete the delivery, please capture a photo for verification purposes."),
                             QStringLiteral("لإتمام عملية التوصيل، يرجى التقاط صورة كدليل على التسليم.")));
    static_cast<CaptureArea*>(area_)->setCaption(ctx::tr2(this, QStringLiteral("capture photo"), QStringLiteral("إلتقط الصورة")));
    button_->setLabel(ctx::tr2(this, QStringLiteral("Send"), QStringLiteral("إرسال")));
    render();
}

// Runs the photo source in a detached coroutine and passes a picked file on to usePicked(). While
// a capture or its preparation is under way, further taps are ignored.
void OrderCompleteOTPModalPageContent::takePhoto() {
    if (!photos_ || preparing_) return;
    preparing_ = true;
    // The coroutine holds its own share of the source, which therefore outlives the wait even if
    // this view is closed meanwhile.
    detached([](QPointer<OrderCompleteOTPModalPageContent> self, std::shared_ptr<ProofPhotoSource> source) -> QCoro::Task<> {
        const PhotoPick pick = co_await source->take(self);
        // The view may have gone during the wait, so no member is touched before this check.
        if (!self) co_return;
        // Released for the cancelled and failed cases; with a file, usePicked() raises it again
        // with no wait in between.
        self->preparing_ = false;
        if (pick.kind == PhotoPick::Kind::cancelled) co_return;  // the earlier photo stays
        if (pick.kind == PhotoPick::Kind::failed) {
            ctx::showSnackBarMessage(self, QStringLiteral("alert-circle"),
                                     ctx::tr2(self, QStringLiteral("Could not take the photo."), QStringLiteral("تعذّر التقاط الصورة.")),
                                     true);
            co_return;
        }
        self->usePicked(pick.path);
    }(this, photos_));
}

// Turns the file at `path` into a copy for the upload and a preview for the area, passing the
// area's size at the time of the call.
void OrderCompleteOTPModalPageContent::usePicked(const QString& path) {
    preparing_ = true;
    detached([](QPointer<OrderCompleteOTPModalPageContent> self, QString picked, QString dir, QSize size) -> QCoro::Task<> {
        const std::optional<ProofPhoto> photo = co_await prepareProofPhoto(picked, dir, size);
        if (!self) co_return;  // the copy goes with the result
        self->preparing_ = false;
        // A file that cannot be prepared is reported and nothing is replaced, so an earlier photo
        // and its preview remain.
        if (!photo) {
            ctx::showSnackBarMessage(self, QStringLiteral("alert-circle"),
                                     ctx::tr2(self, QStringLiteral("The file is not a photo."), QStringLiteral("الملف ليس صورة.")),
                                     true);
            self->render();
            co_return;
        }
        self->replacePhoto(photo->copy, photo->preview);
    }(this, path, cacheDir_, area_->size()));
}

// The one place where the photo changes: the copy to upload and the picture on screen are replaced
// together, and the send button is then judged anew. Assigning also gives up this view's hold on
// the previous copy.
void OrderCompleteOTPModalPageContent::replacePhoto(std::shared_ptr<const ProofPhotoCopy> photo, QImage preview) {
    photo_ = std::move(photo);
    preview_ = std::move(preview);
    static_cast<CaptureArea*>(area_)->setPhoto(preview_);
    render();
}

// Two empty values bring back the caption panel and disable sending.
void OrderCompleteOTPModalPageContent::deletePhoto() { replacePhoto({}, {}); }

void OrderCompleteOTPModalPageContent::send() {
    // The photo check also protects the access to `photo_` below, and `pending` stops a second tap
    // from uploading twice.
    if (!bloc_ || progress_.pending || !hasPhoto()) return;
    progress_.pending = true;
    OrderUploadPodParams params;
    params.id = subOrder_.id;
    params.filePath = photo_->path();
    bloc_->add(DeliveryUploadPartialOrderPod{params, subOrder_.localizedStatus.key(), true});
}

// A failure is written under the photo and the view stays open with the photo kept, unlike the
// payment view, which leaves after a pause.
void OrderCompleteOTPModalPageContent::onAction(const OperationFlow& action) {
    if (const Failure* failure = progress_.follow(action)) errorText_ = failureMessageIn(*failure, arabicTexts(this));
    render();
}

void OrderCompleteOTPModalPageContent::render() {
    error_->setText(errorText_);
    // Hidden while there is no error, so the empty label takes no room in the column.
    error_->setVisible(!errorText_.isEmpty());
    button_->setLoading(progress_.loading);
    button_->setActionEnabled(hasPhoto());
}

}  // namespace delivery
