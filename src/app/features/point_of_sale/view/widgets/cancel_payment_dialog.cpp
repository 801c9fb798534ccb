/*
 * Shows the dialog that cancels a partly paid order, reversing its approved card payments one
 * after another. showCancelPaymentDialog picks a sheet or a centred dialog and awaits its result;
 * the page inside moves between confirmation, processing, success and error, and render() redraws
 * it after a change. cancelAndRefund drives those phases: it checks that the approved cards can be
 * reversed, then sends one reversal request at a time and waits for the matching answer through
 * ReversalWait. Figures come from a snapshot taken at opening, while tender statuses are read
 * again from the orders bloc before a card is handled.
 */
#include "features/point_of_sale/view/widgets/cancel_payment_dialog.h"

#include <QAbstractButton>
#include <QEasingCurve>
#include <QHBoxLayout>
#include <QLabel>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QTimer>
#include <QVBoxLayout>
#include <QVariantAnimation>
#include <cmath>
#include <coroutine>

#include "core/constant/count_text.h"
#include "core/helpers/clock.h"
#include "core/helpers/detached.h"
#include "core/helpers/first_of.h"
#include "core/state/scope.h"
#include "features/point_of_sale/domain/near_pay_service_contract.h"
#include "features/point_of_sale/view/near_pay_bloc.h"
#include "features/point_of_sale/view/pos_orders_bloc.h"
#include "features/point_of_sale/view/widgets/modals/pos_modal_layout.h"
#include "features/point_of_sale/view/widgets/pos_paint.h"
#include "ui_kit/layout/app_colors.h"
#include "ui_kit/layout/app_motion.h"
#include "ui_kit/theme/color_blend.h"
#include "ui_kit/widgets/bidi_text.h"
#include "ui_kit/widgets/buttons/app_close_button.h"
#include "ui_kit/widgets/context_extension.h"
#include "ui_kit/widgets/display/app_dot.h"
#include "ui_kit/widgets/display/app_icon_badge.h"
#include "ui_kit/widgets/display/kit_text.h"
#include "ui_kit/widgets/display/sar_price.h"
#include "ui_kit/widgets/kit_icons.h"
#include "ui_kit/widgets/theme_follower.h"
#include "ui_kit/widgets/modals/bottom_sheet_presentation.h"
#include "ui_kit/widgets/modals/modal_host.h"
#include "ui_kit/widgets/modals/modal_route.h"

using namespace std::chrono_literals;

// Sums what has been collected from the tab as it stands. A tender counts as paid when it lies
// before collectionIndex or is approved. With a total of 100, a cash tender of 30 at index 0, an
// approved card of 20 at index 1 and collectionIndex 1, the paid amount is 50, the remainder 50
// and the share 50 percent.
CancelPaymentSnapshot CancelPaymentSnapshot::of(const SectionState& tab) {
    CancelPaymentSnapshot s;
    s.total = tab.total();
    s.itemCount = tab.lineCount();
    const auto& tenders = tab.payment.tenders;
    for (std::size_t i = 0; i < tenders.size(); ++i) {
        const TenderEntity& tender = tenders[i];
        if (int(i) < tab.payment.collectionIndex || tender.status == TenderStatus::approved) {
            s.paidTenders.push_back(tender);
            s.paidAmount += tender.amount;
        }
        // Only approved cards need a reversal, so a card that merely lies before collectionIndex
        // is shown as paid but is not sent to the terminal.
        if (tender.isCard() && tender.status == TenderStatus::approved) s.approvedCards.push_back(tender);
    }
    // Overpayment gives a remainder of zero instead of a negative one. The upper bound is raised
    // to zero for a negative total, since std::clamp needs its lower bound to be no greater than
    // its upper one.
    s.remaining = std::clamp(s.total - s.paidAmount, Money(), std::max(s.total, Money()));
    // Guards the division: without a positive total the share keeps the value it was created with.
    // It is rounded to the nearest whole number, so 2 of 3 gives 67, and it can pass 100 when more
    // than the total was paid.
    if (s.total > Money())
        s.percent = int(std::llround(double(s.paidAmount.micros()) * 100.0 / double(s.total.micros())));
    return s;
}

CancelDialogType::CancelDialogType() : DialogPresentation(480, true, std::nullopt) {
    radius = 16;
    enterDuration = 300ms;
    exitDuration = 250ms;
}

// The largest size the dialog may take. The two width branches meet at 528, where 528 - 48 is also
// 480, so a resize across that point does not jump. The height is 80 percent of the available one
// but at least 360: 1000 gives 800, while 440 gives 352 and so 360.
QSize CancelDialogType::layoutModal(QSize available) {
    const int width = available.width() > 528 ? 480 : std::max(0, available.width() - 48);
    const int height = int(std::max(0.8 * available.height(), 360.0));
    return {width, height};
}

// Fits the panel to its content within the limit from layoutModal and centres it. In 1000 by 900
// the limit is 480 by 720, so content 500 high gives a panel at 260, 200. Without a height
// function the panel takes the full limit.
QRect CancelDialogType::panelRect(QSize available, Qt::LayoutDirection, const HeightFor& heightFor) const {
    const QSize limit = layoutModal(available);
    const int h = std::clamp(heightFor ? heightFor(limit.width()) : limit.height(), 0, limit.height());
    return QRect((available.width() - limit.width()) / 2, (available.height() - h) / 2, limit.width(), h);
}

namespace {

// The normal path is confirmation, processing, then success or error. Retry leads from error back
// to processing; success has no way back and ends with the dialog closing.
enum class Phase { confirmation, processing, success, error };

QString tr2(const QWidget* w, const char* en, const char* ar) {
    return ctx::tr2(w, QString::fromUtf8(en), QString::fromUtf8(ar));
}

const char* phaseName(Phase phase) {
    switch (phase) {
    case Phase::confirmation: return "confirmation";
    case Phase::processing: return "processing";
    case Phase::success: return "success";
    case Phase::error: return "error";
    }
    return "";
}

// A footer button filled with a gradient and a soft shadow; flat in the outline colour while it
// has no action, blending between the two over 150 ms. A spinner replaces the icon while loading.
class GradientButton : public QAbstractButton {
public:
    GradientButton(ThemeColor color, QString icon, const QString& label, QWidget* parent)
        : QAbstractButton(parent), color_(std::move(color)), icon_(std::move(icon)) {
        setText(label);
        setFixedHeight(44);
        setCursor(Qt::PointingHandCursor);
        spin_ = pos_paint::spinnerTurn(this);
        decoration_ = new QVariantAnimation(this);
        decoration_->setObjectName(QStringLiteral("decoration"));
        decoration_->setEasingCurve(QEasingCurve::InOutQuad);
        connect(decoration_, &QVariantAnimation::valueChanged, this, [this](const QVariant& v) {
            lit_ = v.toDouble();
            update();
        });
        lit_ = isEnabled() ? 1 : 0;
    }
    // The spinner's turning is separate from its drawing: when motion is reduced to a zero
    // duration the animation stays stopped, but loading_ still makes paintEvent draw the spinner
    // in place of the icon.
    void setLoading(bool loading) {
        loading_ = loading;
        if (loading && AppMotion::fromContext(this, 900ms).count() > 0) spin_->start();
        else spin_->stop();
        update();
    }
    bool isLoading() const { return loading_; }
    QSize sizeHint() const override {
        const QFontMetrics metrics(ctx::font(this, TextRole::labelLarge, 700));
        // The 64 covers more than the 54 that paintEvent takes from the width before eliding: 4
        // for the box's side margins, 18 for the icon, 8 for the gap and 24 for padding. At its
        // hinted width the label therefore has 10 to spare and is not shortened.
        return {metrics.horizontalAdvance(text()) + 64, 44};
    }
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void changeEvent(QEvent* event) override {
        QAbstractButton::changeEvent(event);
        // The look follows the enabled state from here, so callers only use setEnabled; a change
        // that comes through the parent widget arrives by the same event.
        if (event->type() == QEvent::EnabledChange) blendTo(isEnabled() ? 1 : 0);
    }
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        // The box is drawn inset to leave room for the shadow, which is the same shape moved down
        // by 2: with 4 left free at the bottom it stays inside the widget and is not cut off.
        const QRectF box = QRectF(rect()).adjusted(2, 2, -2, -4);
        // The dark scheme's accents are light: white text needs their deeper tone.
        const QColor base = ctx::isDark(this) ? color_(this).darker(190) : color_(this);
        // Disabled: the outline grey in light; in dark that grey is a light block, the highest
        // container is its dark form.
        const QColor flat = ctx::isDark(this) ? ctx::colorScheme(this).surfaceContainerHighest : ctx::colorScheme(this).outline;
        p.setPen(Qt::NoPen);
        if (lit_ > 0) {
            p.setBrush(withAlpha(base, 0.25 * lit_));
            p.drawRoundedRect(box.translated(0, 2), 12, 12);
        }
        QLinearGradient gradient(box.topLeft(), box.bottomRight());
        gradient.setColorAt(0, lerpColor(flat, base, lit_));
        gradient.setColorAt(1, lerpColor(flat, base.darker(120), lit_));
        p.setBrush(gradient);
        p.drawRoundedRect(box, 12, 12);
        const QFont font = ctx::font(this, TextRole::labelLarge, 700);
        const QFontMetrics metrics(font);
        const double iconSize = 18;
        const double gap = 8;
        const QString label = metrics.elidedText(text(), Qt::ElideRight, int(box.width() - iconSize - gap - 24));
        const double contentWidth = iconSize + gap + metrics.horizontalAdvance(label);
        const bool rtl = layoutDirection() == Qt::RightToLeft;
        // Icon, gap and label are centred as one group. For a label 100 wide the group is 126;
        // left to right the icon takes the first 18, right to left the last 18 with the label
        // starting at the group's left edge.
        const double start = box.center().x() - contentWidth / 2;
        QRectF icon(rtl ? start + contentWidth - iconSize : start, box.center().y() - iconSize / 2, iconSize, iconSize);
        if (loading_) {
            pos_paint::spinner(p, icon.adjusted(1, 1, -1, -1), Qt::white, spin_);
        } else {
            KitIcons::paint(p, icon, icon_, Qt::white, 2);
        }
        p.setPen(Qt::white);
        p.setFont(font);
        const QRectF textBox(rtl ? start : start + iconSize + gap, box.top(), contentWidth - iconSize - gap, box.height());
        p.drawText(textBox, Qt::AlignVCenter | Qt::AlignHCenter, label);
    }

private:
    // A button not on screen yet, or under reduce motion, takes its new look at once.
    void blendTo(double target) {
        decoration_->stop();
        const auto duration = AppMotion::fromContext(this, 150ms);
        if (duration.count() == 0 || !isVisible() || lit_ == target) {
            lit_ = target;
            update();
            return;
        }
        // Starts from the present value of lit_, so a blend that is reversed halfway turns back
        // from where it is and does not jump.
        decoration_->setDuration(int(duration.count()));
        decoration_->setStartValue(lit_);
        decoration_->setEndValue(target);
        decoration_->start();
    }

    ThemeColor color_;
    QString icon_;
    bool loading_ = false;
    QVariantAnimation* spin_ = nullptr;
    // 1 shows the gradient and its shadow, 0 the flat look; between while the two blend.
    double lit_ = 1;
    QVariantAnimation* decoration_ = nullptr;
};

// Builds the outlined button, with font and colours read through the parent at the time of the
// call. An empty icon name gives a text-only button, as the Confirm button of the success footer
// uses.
QPushButton* secondaryButton(const QString& icon, const QString& label, QWidget* parent) {
    auto* button = new QPushButton(label, parent);
    const ColorScheme& scheme = ctx::colorScheme(parent);
    button->setCursor(Qt::PointingHandCursor);
    button->setFont(ctx::font(parent, TextRole::labelLarge, 600));
    if (!icon.isEmpty()) {
        button->setIconSize(QSize(18, 18));
        // A start or end arrow turns with the direction where the button stands.
        ThemeFollower::install(button, [button, icon] {
            button->setIcon(KitIcons::pixmap(button, KitIcons::forDirection(icon, button->layoutDirection()), 18,
                                             ctx::colorScheme(button).onSurface, button->devicePixelRatioF()));
        });
    }
    button->setStyleSheet(QStringLiteral("QPushButton { background: %1; color: %2; border: 1px solid %3; border-radius: 12px; "
                                         "padding: 0 14px; }")
                              .arg(scheme.surfaceContainerLowest.name(), scheme.onSurface.name(), scheme.outlineVariant.name()));
    button->ensurePolished();
    button->setFixedHeight(44);  // after the style sheet, whose polish resets the minimum
    return button;
}

// A round or square tile with a glyph.
AppIconBadge* badge(const QString& icon, int side, bool round, AppIconBadge::ColorFn fill, AppIconBadge::ColorFn ink,
                    QWidget* parent) {
    AppIconBadge::Options options;
    options.icon = icon;
    options.side = side;
    options.radius = round ? -1 : 8;
    options.fill = std::move(fill);
    options.ink = std::move(ink);
    // Small tiles let the glyph nearly fill them: a side of 22 has an inset of 1, while 40 has
    // 10.8 and 60 has 16.2.
    options.inset = side < 30 ? 1.0 : side * 0.27;
    options.strokeWidth = 2;
    return new AppIconBadge(std::move(options), parent);
}

// The collected share, in green on a track.
class ProgressTrack : public QWidget {
public:
    // The fraction is clamped because the snapshot's percent is not: 120 percent collected fills
    // the track and does not run past it.
    ProgressTrack(double fraction, QWidget* parent) : QWidget(parent), fraction_(std::clamp(fraction, 0.0, 1.0)) {
        setFixedHeight(8);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(ctx::colorScheme(this).surfaceContainerHighest);
        p.drawRoundedRect(QRectF(rect()), 4, 4);
        if (fraction_ <= 0) return;
        QRectF filled(0, 0, width() * fraction_, height());
        // The bar grows from the reading side: at half of a 400 wide track it covers 0 to 200, or
        // 200 to 400 right to left.
        if (layoutDirection() == Qt::RightToLeft) filled.moveRight(width());
        const QColor green = ctx::colors(this).success;
        QLinearGradient gradient(filled.topLeft(), filled.topRight());
        gradient.setColorAt(0, green.lighter(125));
        gradient.setColorAt(1, green);
        p.setBrush(gradient);
        p.drawRoundedRect(filled, 4, 4);
    }

private:
    double fraction_;
};

QLabel* boxLabel(const QString& text, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    // Plain text keeps Qt from reading markup in the text, and the word wrap makes the label's
    // height depend on its width, which heightForWidth on the page then carries to the panel.
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    return label;
}

// The text of an approved card that the terminal gave no transaction id: it cannot be reversed
// from here, so the cashier is told what to reverse on the terminal.
QString unreversibleText(const QWidget* w, const TenderEntity& card) {
    const QString amount = card.amount.text(2);
    const QString code = card.approvalCode.value_or(QString());
    if (code.isEmpty())
        return ctx::tr2(w,
                        QStringLiteral("A card payment of %1 SAR was approved without a transaction ID and cannot be "
                                       "reversed here. Reverse it on the terminal.")
                            .arg(amount),
                        QStringLiteral("تمت الموافقة على دفعة بطاقة بمبلغ %1 ر.س دون معرّف معاملة ولا يمكن عكسها من "
                                       "هنا. اعكسها على جهاز الدفع.")
                            .arg(amount));
    return ctx::tr2(w,
                    QStringLiteral("A card payment of %1 SAR (approval code %2) was approved without a transaction ID "
                                   "and cannot be reversed here. Reverse it on the terminal.")
                        .arg(amount, code),
                    QStringLiteral("تمت الموافقة على دفعة بطاقة بمبلغ %1 ر.س (رمز الموافقة %2) دون معرّف معاملة ولا "
                                   "يمكن عكسها من هنا. اعكسها على جهاز الدفع.")
                        .arg(amount, code));
}

// One reversal's wait: listens to the terminal's states from before the request until the
// reversal of this tender succeeds or fails, or the limit passes; the listening ends with it.
class ReversalWait {
public:
    // Three endings share this type: success, a failure with the terminal's message, and a timeout
    // with an empty message, for which the caller supplies its own text.
    struct Outcome {
        bool succeeded = false;
        bool timedOut = false;
        QString message;
    };

    // Must be called before the request is sent, or an answer given at once would be missed. The
    // slot holds only a weak pointer, so the connection does not keep the wait alive, and the bloc
    // as context object ends the connection when it is destroyed. Without a bloc the wait is still
    // returned, and only the time limit can end it.
    static std::shared_ptr<ReversalWait> listen(NearPayBloc* bloc, QString tenderId) {
        auto wait = std::make_shared<ReversalWait>();
        if (!bloc) return wait;
        wait->connection_ = QObject::connect(bloc, &BlocBase::stateChanged, bloc,
                                             [weak = std::weak_ptr(wait), bloc, tenderId] {
                                                 auto self = weak.lock();
                                                 if (!self) return;
                                                 maybeWhen(
                                                     bloc->state(), [] {},
                                                     [&](const NearPayReversalSucceeded& s) {
                                                         // States of other tenders are ignored, so a late
                                                         // answer for an earlier card cannot settle this one.
                                                         if (s.tenderId == tenderId) self->finish({true, false, {}});
                                                     },
                                                     [&](const NearPayReversalFailed& s) {
                                                         if (s.tenderId == tenderId) self->finish({false, false, s.message});
                                                     });
                                             });
        return wait;
    }
    ~ReversalWait() { QObject::disconnect(connection_); }

    // Lets a coroutine co_await the wait. It holds a shared pointer so that the wait outlives the
    // suspension, and it does not suspend at all when the outcome came before the await. There is
    // room for one waiting coroutine, as a second handle would replace the first.
    struct Awaiter {
        std::shared_ptr<ReversalWait> wait;
        bool await_ready() const { return wait->done_; }
        void await_suspend(std::coroutine_handle<> h) { wait->waiter_ = h; }
        Outcome await_resume() const { return wait->outcome_; }
    };
    // Awaits the outcome for at most the limit.
    Awaiter within(std::shared_ptr<ReversalWait> self, Clock& clock, std::chrono::milliseconds limit) {
        // self must be the shared pointer to this same object; it goes into the awaiter, while the
        // timer gets a weak one. No timer is started when the outcome is already known.
        if (!done_) {
            timer_ = clock.singleShot(limit, [weak = std::weak_ptr(self)] {
                if (auto s = weak.lock()) s->finish({false, true, {}});
            });
        }
        return Awaiter{std::move(self)};
    }

private:
    // The first outcome wins; later calls return at the guard. The listening and the timer end
    // here, and the coroutine is resumed from the event loop rather than directly, so that its
    // code does not run inside the bloc's stateChanged emission or the timer's callback. The
    // handle is exchanged for an empty one so that it cannot be resumed twice.
    void finish(Outcome outcome) {
        if (done_) return;
        done_ = true;
        outcome_ = std::move(outcome);
        QObject::disconnect(connection_);
        timer_.reset();
        if (const std::coroutine_handle<> h = std::exchange(waiter_, {})) QTimer::singleShot(0, [h] { h.resume(); });
    }

    QMetaObject::Connection connection_;
    std::unique_ptr<ClockTimer> timer_;
    std::coroutine_handle<> waiter_;
    bool done_ = false;
    Outcome outcome_;
};

// Gives the terminal's dismissal a bool result so that FirstOf<bool> can race it against a time
// limit. The terminal must not be null; cancelAndRefund checks that before the call.
QCoro::Task<bool> dismissTerminal(NearPayServiceContract* terminal) {
    co_await terminal->dismiss();
    co_return true;
}

// The dialog's content: a fixed header, a scrolling body with two alternative pages, and a footer
// that depends on the phase. The phase changes through setPhase or fail, and the page does no
// refunding itself; it starts cancelAndRefund and shows what that reports.
class CancelPaymentPage : public QWidget {
public:
    CancelPaymentPage(QWidget* context, const SectionState& tab, CancelPaymentServices services, bool narrow)
        // Made inside the context so that it reads the context's theme; the route then takes it.
        : QWidget(context), snapshot_(CancelPaymentSnapshot::of(tab)), tabId_(tab.order.id),
          services_(services), narrow_(narrow) {
        setObjectName(QStringLiteral("cancelPaymentPage"));
        setLocale(context->locale());
        setLayoutDirection(context->layoutDirection());
        // The payment list may take 32 percent of the screen height, at most 240: 600 gives 192,
        // and from 750 on the limit is 240.
        listMaxHeight_ = std::min(240, int(0.32 * ctx::deviceSizeHeight(context)));
        auto* column = new QVBoxLayout(this);
        column->setContentsMargins(0, 0, 0, 0);
        column->setSpacing(0);
        header_ = new QWidget(this);
        header_->setObjectName(QStringLiteral("cancelPaymentHeader"));
        header_->setFixedHeight(72);
        column->addWidget(header_);
        auto* divider = new QFrame(this);
        divider->setFixedHeight(1);
        divider->setStyleSheet(QStringLiteral("background: %1;").arg(ctx::colorScheme(context).outlineVariant.name()));
        column->addWidget(divider);
        scroll_ = new QScrollArea(this);
        scroll_->setObjectName(QStringLiteral("cancelPaymentBody"));
        scroll_->setWidgetResizable(true);
        scroll_->setFrameShape(QFrame::NoFrame);
        scroll_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        scroll_->setStyleSheet(QStringLiteral("QScrollArea, QScrollArea > QWidget > QWidget { background: transparent; }"));
        // Made without a parent, as the scroll area takes ownership in setWidget. Both pages are
        // built once and kept, and a phase change only swaps which one is hidden.
        body_ = new QWidget;
        auto* pages = new QVBoxLayout(body_);
        pages->setContentsMargins(0, 0, 0, 0);
        normal_ = buildNormalBody();
        success_ = buildSuccessBody();
        success_->hide();
        pages->addWidget(normal_);
        pages->addWidget(success_);
        scroll_->setWidget(body_);
        column->addWidget(scroll_, 1);
        footer_ = new QWidget(this);
        footer_->setObjectName(QStringLiteral("cancelPaymentFooter"));
        column->addWidget(footer_);
        buildHeader();
        render();
    }

    const CancelPaymentSnapshot& snapshot() const { return snapshot_; }
    const CancelPaymentServices& services() const { return services_; }
    qint64 tabId() const { return tabId_; }
    Phase phase() const { return phase_; }

    // Still on screen: in its route, which is not closing.
    bool isOpen() const {
        const ModalRoute* route = ModalRoute::enclosing(this);
        return route && !route->isClosing();
    }

    void setPhase(Phase phase) {
        if (phase == phase_) return;
        phase_ = phase;
        // The offer to go back belongs to one failure and must not carry over to the next.
        if (phase != Phase::error) offerBack_ = false;
        render();
    }
    // Sets the phase directly instead of through setPhase, whose check for an equal phase would
    // swallow a second failure's new text. An empty text is allowed and shows the general failure
    // message.
    void fail(QString text, bool offerBack) {
        errorText_ = std::move(text);
        offerBack_ = offerBack;
        phase_ = Phase::error;
        render();
    }
    // The result crosses the route as an int inside a QVariant; showCancelPaymentDialog turns it
    // back into the enum, so both sides must keep to this form.
    void resolve(CancelDialogResult result) {
        if (ModalRoute* route = ModalRoute::enclosing(this)) route->pop(QVariant(int(result)));
    }

    QSize sizeHint() const override {
        const int bodyHeight = shownBody()->sizeHint().height();
        // 73 is the header's 72 and the divider's 1; the same sum appears in heightForWidth and
        // must change with them.
        return {480, 73 + bodyHeight + footer_->sizeHint().height()};
    }
    bool hasHeightForWidth() const override { return true; }
    // Gives the panel the height its content needs at a real width, counting only the body page
    // that is shown. The footer is measured through its layout, and its minimum height is a floor
    // so that the buttons are not squeezed.
    int heightForWidth(int width) const override {
        QWidget* current = shownBody();
        const int bodyHeight = current->hasHeightForWidth() ? current->heightForWidth(width) : current->sizeHint().height();
        QLayout* footer = footer_->layout();
        int footerHeight = 0;
        if (footer) {
            footerHeight = footer->hasHeightForWidth() ? footer->totalHeightForWidth(width) : footer->totalSizeHint().height();
            footerHeight = std::max(footerHeight, footer->totalMinimumSize().height());
        }
        return 73 + bodyHeight + footerHeight;
    }

private:
    void buildHeader() {
        auto* row = new QHBoxLayout(header_);
        row->setContentsMargins(18, 12, 18, 12);
        row->setSpacing(12);
        row->addWidget(badge(QStringLiteral("x"), 34, false, [](const QWidget* w) { return ctx::colorScheme(w).error; },
                                 [](const QWidget* w) { return ctx::colorScheme(w).onError; }, header_));
        auto* title = new KitText(tr2(this, "Cancel Payment", "إلغاء الدفع"), TextRole::titleMedium, header_);
        title->setObjectName(QStringLiteral("cancelPaymentTitle"));
        title->setWeight(700);
        row->addWidget(title, 1);
        close_ = new AppCloseButton(AppCloseButton::Look::outlined, QSize(34, 34), header_);
        close_->setObjectName(QStringLiteral("cancelPaymentClose"));
        connect(close_, &QAbstractButton::clicked, this, [this] { resolve(CancelDialogResult::continuePaying); });
        row->addWidget(close_);
    }

    // Lays out the page from the snapshot alone, so its figures stay fixed while reversals change
    // the tab. The banner, progress track, figures and payment list appear only when something was
    // collected; the order card and the note are there in each case.
    QWidget* buildNormalBody() {
        const ColorScheme& scheme = ctx::colorScheme(this);
        auto* page = new QWidget;
        page->setObjectName(QStringLiteral("cancelPaymentNormal"));
        auto* column = new QVBoxLayout(page);
        column->setContentsMargins(18, 16, 18, 16);
        column->setSpacing(14);
        const bool paid = snapshot_.paidAmount > Money();
        if (paid) {
            auto* banner = boxLabel(tr2(this, "Partial payments collected — all collected amounts will be refunded upon cancellation",
                                        "تم تحصيل دفعات جزئية — سيتم استرداد جميع المبالغ المحصّلة عند الإلغاء"),
                                    page);
            banner->setObjectName(QStringLiteral("cancelPartialBanner"));
            banner->setStyleSheet(QStringLiteral("QLabel { background: %1; color: %2; border: 1px solid %3; border-radius: 10px; "
                                                 "padding: 10px 12px; font-weight: 600; }")
                                      .arg(scheme.dark ? QStringLiteral("#3B2F0B") : QStringLiteral("#FEF3C7"),
                                           scheme.dark ? QStringLiteral("#FBBF24") : QStringLiteral("#92400E"),
                                           scheme.dark ? QStringLiteral("#92400E") : QStringLiteral("#FCD34D")));
            column->addWidget(banner);
        }

        // The order card.
        auto* card = new QFrame(page);
        card->setObjectName(QStringLiteral("cancelOrderCard"));
        pos_paint::outlineBox(card, scheme.surfaceContainerLow, scheme.outlineVariant);
        auto* cardRow = new QHBoxLayout(card);
        cardRow->setContentsMargins(14, 12, 14, 12);
        cardRow->setSpacing(12);
        cardRow->addWidget(badge(QStringLiteral("shopping-bag"), 40, false,
                                     [](const QWidget* w) { return withAlpha(ctx::colorScheme(w).primary, 0.12); },
                                     [](const QWidget* w) { return ctx::colorScheme(w).primary; }, card));
        auto* orderColumn = new QVBoxLayout;
        orderColumn->setSpacing(2);
        auto* orderTitle = new KitText(tr2(this, "Order", "الطلب"), TextRole::titleSmall, card);
        orderTitle->setWeight(700);
        auto* items = new KitText(countText(snapshot_.itemCount, count_nouns::lowerItems, ctx::isAr(this)), TextRole::bodySmall, card);
        items->setObjectName(QStringLiteral("cancelItemCount"));
        items->setColor([](const QWidget* w) { return ctx::colorScheme(w).onSurfaceVariant; });
        orderColumn->addWidget(orderTitle);
        orderColumn->addWidget(items);
        cardRow->addLayout(orderColumn, 1);
        auto* totalColumn = new QVBoxLayout;
        totalColumn->setSpacing(2);
        auto* total = new SarPrice(snapshot_.total.text(2), SarPrice::Style{TextRole::titleMedium, {}, 800, {}}, {}, card);
        total->setObjectName(QStringLiteral("cancelOrderTotal"));
        totalColumn->addWidget(total, 0, Qt::AlignTrailing);
        auto* totalLabel = new KitText(tr2(this, "Order Total", "إجمالي الطلب"), TextRole::labelSmall, card);
        totalLabel->setColor([](const QWidget* w) { return ctx::colorScheme(w).onSurfaceVariant; });
        totalColumn->addWidget(totalLabel, 0, Qt::AlignTrailing);
        cardRow->addLayout(totalColumn);
        column->addWidget(card);

        if (paid) {
            column->addWidget(new ProgressTrack(snapshot_.percent / 100.0, page));
            auto* figures = new QHBoxLayout;
            const QString paidText = snapshot_.paidAmount.text(2);
            const QString restText = snapshot_.remaining.text(2);
            // The Arabic text wraps the number and its percent sign with bidi::ltr, so that the
            // two keep their order inside a right-to-left line.
            auto* collected = new KitText(
                ctx::tr2(this, QStringLiteral("Collected: %1 SAR (%2%)").arg(paidText).arg(snapshot_.percent),
                         QStringLiteral("تم تحصيل: %1 ر.س (%2)").arg(paidText, bidi::ltr(QString::number(snapshot_.percent) + u'%'))),
                TextRole::labelMedium, page);
            collected->setObjectName(QStringLiteral("cancelCollected"));
            collected->setWeight(700);
            collected->setColor([](const QWidget* w) { return ctx::colors(w).success; });
            auto* remaining = new KitText(ctx::tr2(this, QStringLiteral("Remaining: %1 SAR").arg(restText),
                                                   QStringLiteral("متبقي: %1 ر.س").arg(restText)),
                                          TextRole::labelMedium, page);
            remaining->setObjectName(QStringLiteral("cancelRemaining"));
            remaining->setWeight(700);
            remaining->setColor([](const QWidget* w) { return ctx::colorScheme(w).error; });
            figures->addWidget(collected);
            figures->addStretch();
            figures->addWidget(remaining);
            column->addLayout(figures);

            auto* heading = new KitText(tr2(this, "COLLECTED PAYMENTS", "المدفوعات المحصّلة") + QStringLiteral(" (") +
                                            QString::number(snapshot_.paidTenders.size()) + QStringLiteral(")"),
                                        TextRole::labelMedium, page);
            heading->setObjectName(QStringLiteral("cancelPaymentsHeading"));
            heading->setWeight(700);
            heading->setColor([](const QWidget* w) { return ctx::colorScheme(w).onSurfaceVariant; });
            column->addWidget(heading);
            column->addWidget(buildPaymentList());
        }

        auto* note = boxLabel(tr2(this, "Upon cancellation: Cash will be returned immediately and card payments will be "
                                        "reversed instantly. This action cannot be undone.",
                                  "عند الإلغاء: سيتم إرجاع النقد فوراً وعكس مدفوعات البطاقة على الفور. لا يمكن التراجع عن هذا "
                                  "الإجراء."),
                              page);
        note->setObjectName(QStringLiteral("cancelNote"));
        note->setStyleSheet(QStringLiteral("QLabel { background: %1; color: %2; border-radius: 10px; padding: 10px 12px; }")
                                .arg(scheme.surfaceContainerHigh.name(), scheme.onSurfaceVariant.name()));
        column->addWidget(note);
        column->addStretch();
        return page;
    }

    QWidget* buildPaymentList() {
        const ColorScheme& scheme = ctx::colorScheme(this);
        auto* rows = new QWidget;
        rows->setObjectName(QStringLiteral("cancelPaymentRows"));
        auto* column = new QVBoxLayout(rows);
        column->setContentsMargins(12, 4, 12, 4);
        column->setSpacing(0);
        for (std::size_t i = 0; i < snapshot_.paidTenders.size(); ++i) {
            const TenderEntity& tender = snapshot_.paidTenders[i];
            auto* row = new QWidget(rows);
            row->setFixedHeight(44);
            auto* line = new QHBoxLayout(row);
            line->setContentsMargins(0, 0, 0, 0);
            line->setSpacing(10);
            const bool card = tender.isCard();
            line->addWidget(new AppDot(8, [card](const QWidget* w) { return card ? ctx::colorScheme(w).primary : ctx::colors(w).success; },
                                       row));
            // The card's scheme name is preferred; a missing or empty one falls back to the
            // general card label.
            const QString label = card ? (tender.cardScheme && !tender.cardScheme->isEmpty()
                                              ? *tender.cardScheme
                                              : tr2(this, "Credit Card", "بطاقة ائتمان"))
                                       : tr2(this, "Cash", "نقدي");
            auto* name = new KitText(label, TextRole::bodyMedium, row);
            name->setWeight(600);
            line->addWidget(name);
            auto* done = new QLabel(tr2(this, "Completed", "مكتمل"), row);
            done->setTextFormat(Qt::PlainText);
            done->setFont(ctx::font(this, TextRole::labelSmall, 700));
            const QColor green = ctx::colors(this).success;
            // The tint keeps its 12 percent opacity only in the HexArgb form, since the plain
            // name() leaves the alpha out.
            done->setStyleSheet(QStringLiteral("QLabel { background: %1; color: %2; border-radius: 8px; padding: 2px 8px; }")
                                    .arg(withAlpha(green, 0.12).name(QColor::HexArgb), green.name()));
            line->addWidget(done, 0, Qt::AlignVCenter);
            line->addStretch();
            line->addWidget(new SarPrice(tender.amount.text(2), SarPrice::Style{TextRole::bodyMedium, {}, 700, {}}, {}, row));
            column->addWidget(row);
            if (i + 1 < snapshot_.paidTenders.size()) {
                auto* rule = new QFrame(rows);
                rule->setFixedHeight(1);
                rule->setStyleSheet(QStringLiteral("background: %1;").arg(scheme.outlineVariant.name()));
                column->addWidget(rule);
            }
        }
        auto* frame = new QScrollArea;
        frame->setObjectName(QStringLiteral("cancelPaymentList"));
        frame->setWidgetResizable(true);
        frame->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        frame->setStyleSheet(QStringLiteral("QScrollArea#cancelPaymentList { background: %1; border: 1px solid %2; border-radius: 12px; }")
                                 .arg(scheme.surfaceContainerLowest.name(), scheme.outlineVariant.name()));
        frame->setWidget(rows);
        // Three rows need 3 * 44 for themselves, 2 for the rules and 8 for the margins, so 142,
        // and the frame becomes 146 high. Six rows would make it 281, which is more than the cap
        // of at most 240, and the rows scroll inside it.
        frame->setFixedHeight(std::min(listMaxHeight_, rows->sizeHint().height() + 4));
        return frame;
    }

    QWidget* buildSuccessBody() {
        auto* page = new QWidget;
        page->setObjectName(QStringLiteral("cancelPaymentSuccess"));
        auto* column = new QVBoxLayout(page);
        column->setContentsMargins(24, 28, 24, 28);
        column->setSpacing(12);
        successBadge_ = badge(QStringLiteral("x"), 60, true, [](const QWidget* w) { return ctx::colorScheme(w).error; },
                                  [](const QWidget*) { return QColor(Qt::white); }, page);
        column->addWidget(successBadge_, 0, Qt::AlignHCenter);
        auto* title = new KitText(tr2(this, "Order Cancelled", "تم إلغاء الطلب"), TextRole::titleLarge, page);
        title->setObjectName(QStringLiteral("cancelSuccessTitle"));
        title->setWeight(800);
        title->setAlignment(Qt::AlignHCenter | Qt::AlignVCenter);
        column->addWidget(title);
        auto* text = new KitText(tr2(this, "The order has been cancelled and collected amounts have been refunded successfully",
                                     "تم إلغاء الطلب واسترداد المبالغ المحصّلة بنجاح"),
                                 TextRole::bodyMedium, page);
        text->setObjectName(QStringLiteral("cancelSuccessText"));
        text->setMaxLines(0);
        text->setAlignment(Qt::AlignHCenter | Qt::AlignVCenter);
        text->setColor([](const QWidget* w) { return ctx::colorScheme(w).onSurfaceVariant; });
        column->addWidget(text);
        column->addStretch();
        return page;
    }

    // Lets the badge spring in: the elastic curve overshoots 1 before settling there. With no
    // motion allowed, the badge is set to its full scale at once.
    void playSuccess() {
        const auto duration = AppMotion::fromContext(this, 350ms);
        if (duration.count() == 0) {
            successBadge_->setScale(1);
            return;
        }
        auto* animation = new QVariantAnimation(this);
        animation->setStartValue(0.0);
        animation->setEndValue(1.0);
        animation->setDuration(int(duration.count()));
        animation->setEasingCurve(QEasingCurve::OutElastic);
        connect(animation, &QVariantAnimation::valueChanged, successBadge_, [badge = successBadge_](const QVariant& v) {
            badge->setScale(v.toDouble());
        });
        // The badge begins at nothing even before the first value of the animation arrives.
        successBadge_->setScale(0);
        animation->start(QAbstractAnimation::DeleteWhenStopped);
    }

    void render();
    void rebuildFooter();
    // Confirming: every button reacts; processing: none does, and the refund button spins.
    void setFooterActive(bool active) {
        // The three pointers are null while the footer shows success or error, so each is checked
        // first.
        for (QAbstractButton* button : {static_cast<QAbstractButton*>(refund_), static_cast<QAbstractButton*>(keep_),
                                        static_cast<QAbstractButton*>(back_)})
            if (button) button->setEnabled(active);
        if (refund_) refund_->setLoading(!active);
    }

    CancelPaymentSnapshot snapshot_;
    qint64 tabId_;
    CancelPaymentServices services_;
    bool narrow_;
    Phase phase_ = Phase::confirmation;
    QString errorText_;
    bool offerBack_ = false;
    int listMaxHeight_ = 240;
    QWidget* header_ = nullptr;
    QAbstractButton* close_ = nullptr;
    QScrollArea* scroll_ = nullptr;
    // Asks isHidden and not isVisible, because before the dialog is on screen neither page is
    // visible, while the hidden flag already tells which one was chosen.
    QWidget* shownBody() const { return success_->isHidden() ? normal_ : success_; }

    QWidget* body_ = nullptr;
    QWidget* normal_ = nullptr;
    QWidget* success_ = nullptr;
    AppIconBadge* successBadge_ = nullptr;
    QWidget* footer_ = nullptr;
    // The phase the present footer was made for; empty until the first build, which is how
    // rebuildFooter knows that it must build.
    std::optional<Phase> footerPhase_;
    // Non-null only while the footer shows the buttons that confirmation and processing share. The
    // footer widget owns them; rebuildFooter clears the pointers before it deletes the buttons.
    GradientButton* refund_ = nullptr;
    GradientButton* keep_ = nullptr;
    QPushButton* back_ = nullptr;
};

QCoro::Task<> cancelAndRefund(QPointer<CancelPaymentPage> page);

// Starts the cancellation again from the error phase. The orders bloc is told that the earlier
// attempt failed before a new one begins, with the two events in that order. Cards that are no
// longer approved are skipped by cancelAndRefund, so a retry continues with those still open.
void retry(CancelPaymentPage* page) {
    if (PosOrdersBloc* orders = page->services().orders) {
        orders->add(PosOrdersCancellationFailed{QString()});
        orders->add(PosOrdersBeginCancellation{});
    }
    detached(cancelAndRefund(QPointer<CancelPaymentPage>(page)));
}

void CancelPaymentPage::render() {
    setProperty("phase", QString::fromLatin1(phaseName(phase_)));
    close_->setVisible(phase_ == Phase::confirmation);
    const bool success = phase_ == Phase::success;
    // True only when the shown page does not match the phase, so the success animation is played
    // on the change and not on a later render.
    if (success_->isHidden() == success) {
        normal_->setVisible(!success);
        success_->setVisible(success);
        if (success) playSuccess();
    }
    // Closing by the barrier, Escape or a drag only while nothing has started.
    if (ModalRoute* route = ModalRoute::enclosing(this)) {
        route->presentation().barrierDismissible = phase_ == Phase::confirmation;
        route->presentation().dragToDismiss = narrow_ && phase_ == Phase::confirmation;
    }
    rebuildFooter();
    updateGeometry();
    // The route sizes the panel from the content's height, which settles once the new parts show.
    if (ModalRoute* route = ModalRoute::enclosing(this)) route->relayout();
    // The page is the timer's context object, so the call is dropped if the dialog is gone by
    // then.
    QTimer::singleShot(0, this, [this] {
        updateGeometry();
        if (ModalRoute* route = ModalRoute::enclosing(this)) route->relayout();
    });
}

void CancelPaymentPage::rebuildFooter() {
    // The error footer is rebuilt even for the same phase, since its text and its Back button can
    // differ from one failure to the next.
    if (footerPhase_ == phase_ && phase_ != Phase::error) return;
    // Confirming and processing show the same buttons: they stay and change their state in place.
    const auto confirming = [](std::optional<Phase> p) { return p == Phase::confirmation || p == Phase::processing; };
    if (confirming(footerPhase_) && confirming(phase_)) {
        footerPhase_ = phase_;
        setFooterActive(phase_ == Phase::confirmation);
        return;
    }
    footerPhase_ = phase_;
    // Cleared before the widgets go, so setFooterActive cannot reach a deleted button.
    refund_ = keep_ = nullptr;
    back_ = nullptr;
    // A widget accepts a new layout only after the old one is deleted. Deleting the layout leaves
    // its widgets in place, so they are removed one by one after it.
    delete footer_->layout();
    for (QWidget* child : footer_->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) delete child;
    const ColorScheme& scheme = ctx::colorScheme(this);
    auto* column = new QVBoxLayout(footer_);
    column->setContentsMargins(18, 12, 18, 16);
    column->setSpacing(10);
    switch (phase_) {
    case Phase::confirmation:
    case Phase::processing: {
        auto* refund = new GradientButton([](const QWidget* w) { return ctx::colorScheme(w).error; }, QStringLiteral("x"),
                                          tr2(this, "Cancel Order & Refund", "إلغاء الطلب واسترداد المبلغ"), footer_);
        refund->setObjectName(QStringLiteral("cancelRefundButton"));
        connect(refund, &QAbstractButton::clicked, this,
                [this] { detached(cancelAndRefund(QPointer<CancelPaymentPage>(this))); });
        column->addWidget(refund);
        auto* row = new QHBoxLayout;
        row->setSpacing(10);
        auto* keep = new GradientButton([](const QWidget* w) { return ctx::colorScheme(w).secondary; }, QStringLiteral("check"), tr2(this, "Continue Payment", "متابعة الدفع"),
                                        footer_);
        keep->setObjectName(QStringLiteral("continuePaymentButton"));
        connect(keep, &QAbstractButton::clicked, this, [this] { resolve(CancelDialogResult::continuePaying); });
        auto* back = secondaryButton(QStringLiteral("chevron-start"), tr2(this, "Back", "العودة"), footer_);
        back->setObjectName(QStringLiteral("cancelBackButton"));
        connect(back, &QAbstractButton::clicked, this, [this] { resolve(CancelDialogResult::back); });
        row->addWidget(keep, 1);
        row->addWidget(back, 1);
        column->addLayout(row);
        refund_ = refund;
        keep_ = keep;
        back_ = back;
        // A retry comes here from the error footer with the phase already at processing, so new
        // buttons may have to start disabled and spinning.
        setFooterActive(phase_ == Phase::confirmation);
        break;
    }
    case Phase::success: {
        auto* confirm = secondaryButton(QString(), tr2(this, "Confirm", "تأكيد"), footer_);
        confirm->setObjectName(QStringLiteral("cancelConfirmButton"));
        connect(confirm, &QAbstractButton::clicked, this, [this] { resolve(CancelDialogResult::reversed); });
        column->addWidget(confirm);
        break;
    }
    case Phase::error: {
        auto* box = new QFrame(footer_);
        box->setObjectName(QStringLiteral("cancelErrorBox"));
        pos_paint::outlineBox(box, withAlpha(scheme.error, 0.08), withAlpha(scheme.error, 0.4), 10);
        auto* line = new QHBoxLayout(box);
        line->setContentsMargins(12, 10, 12, 10);
        line->setSpacing(10);
        line->addWidget(badge(QStringLiteral("alert-circle"), 22, true, [](const QWidget*) { return QColor(Qt::transparent); },
                                  [](const QWidget* w) { return ctx::colorScheme(w).error; }, box),
                        0, Qt::AlignTop);
        auto* text = new KitText(errorText_.isEmpty() ? tr2(this, "Reversal Failed", "فشل العكس") : errorText_,
                                 TextRole::bodySmall, box);
        text->setObjectName(QStringLiteral("cancelErrorText"));
        text->setMaxLines(3);
        text->setColor([](const QWidget* w) { return ctx::colorScheme(w).error; });
        line->addWidget(text, 1);
        column->addWidget(box);
        auto* again = new GradientButton([](const QWidget* w) { return ctx::colorScheme(w).tertiary; }, QStringLiteral("refresh"), tr2(this, "Retry", "إعادة المحاولة"), footer_);
        again->setObjectName(QStringLiteral("cancelRetryButton"));
        connect(again, &QAbstractButton::clicked, this, [this] { retry(this); });
        column->addWidget(again);
        // The flag is set for a card that must be reversed on the terminal, where a retry alone
        // may not help; after a failed or timed-out reversal it is unset and Retry stands alone.
        if (offerBack_) {
            auto* back = secondaryButton(QStringLiteral("chevron-start"), tr2(this, "Back", "العودة"), footer_);
            back->setObjectName(QStringLiteral("cancelBackButton"));
            connect(back, &QAbstractButton::clicked, this, [this] { resolve(CancelDialogResult::back); });
            column->addWidget(back);
        }
        break;
    }
    }
    // Children added to a parent that is already on screen start hidden, and a layout leaves
    // hidden widgets out of its size. They are shown here so that the relayout that follows in
    // render() counts them.
    for (QWidget* child : footer_->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) child->show();
}

// The tab's tender with the card's id as it stands now; the snapshot's copy once it is gone.
TenderEntity currentTender(const PosOrdersBloc* orders, qint64 tabId, const TenderEntity& card) {
    // Without an orders bloc the snapshot's copy is the only one there is, so its status stays
    // approved through the whole run.
    if (!orders) return card;
    for (const SectionState& tab : orders->state().tabs) {
        if (tab.order.id != tabId) continue;
        for (const TenderEntity& tender : tab.payment.tenders)
            if (tender.id == card.id) return tender;
    }
    return card;
}

// Runs the whole cancellation for a page that may disappear at each await. The cards are checked
// first, and the reversals start only when no approved one lacks a transaction id; they then run
// strictly one after another, stopping at the first failure. If the dialog closes, no further card
// is requested, but a success that arrives afterwards is still passed to the orders bloc.
QCoro::Task<> cancelAndRefund(QPointer<CancelPaymentPage> page) {
    // The processing phase doubles as the lock against a second run, and it is set below before
    // the first await.
    if (!page || page->phase() == Phase::processing) co_return;
    // Copied out while the page surely exists. The blocs are held by QPointer, so one that is
    // destroyed during an await reads as null.
    const CancelPaymentServices services = page->services();
    const qint64 tabId = page->tabId();
    const std::vector<TenderEntity> cards = page->snapshot().approvedCards;
    QPointer<PosOrdersBloc> orders(services.orders);
    QPointer<NearPayBloc> nearPay(services.nearPay);
    Clock& clock = Clock::required(services.clock, "CancelPaymentDialog");
    const auto open = [&page] { return page && page->isOpen(); };

    page->setPhase(Phase::processing);
    if (orders) orders->add(PosOrdersBeginCancellation{});
    // A payment still running on the terminal is dismissed first. The wait is limited to 5 seconds
    // and its result is not looked at: the run goes on after an answer and after a timeout alike.
    if (nearPay && services.terminal && std::holds_alternative<NearPayProcessing>(nearPay->state())) {
        QCoro::Task<bool> dismissal = dismissTerminal(services.terminal);
        QCoro::Task<std::optional<bool>> limited = FirstOf<bool>::race(std::move(dismissal), clock, 5s);
        co_await std::move(limited);
    }
    if (!open()) co_return;

    // A card approved without a transaction id cannot be reversed by the terminal state holder:
    // the cashier must reverse it on the terminal, so nothing is reversed and nothing reported done.
    for (const TenderEntity& card : cards) {
        const TenderEntity now = currentTender(orders, tabId, card);
        if (now.status == TenderStatus::approved && !(now.transactionUuid && !now.transactionUuid->isEmpty())) {
            page->fail(unreversibleText(page, now), true);
            co_return;
        }
    }
    // With no approved card in the snapshot there is nothing to reverse, so the run ends in
    // success without a request to the terminal bloc.
    if (cards.empty()) {
        page->setPhase(Phase::success);
        co_return;
    }
    for (const TenderEntity& card : cards) {
        if (!open()) co_return;
        const TenderEntity now = currentTender(orders, tabId, card);
        // Read again because the status may have changed since the snapshot. Say cards A and B
        // were approved and B failed: once the orders state no longer lists A as approved, the
        // retry passes over it and asks for B only.
        if (now.status != TenderStatus::approved) continue;
        std::shared_ptr<ReversalWait> wait = ReversalWait::listen(nearPay, card.id);
        if (nearPay) nearPay->add(NearPayReverseTender{card.id, now.transactionUuid});
        // Without a terminal bloc no request goes out and the wait ends by its limit, so the run
        // then fails with the timeout text.
        ReversalWait::Awaiter awaiter = wait->within(wait, clock, 65s);
        const ReversalWait::Outcome outcome = co_await awaiter;
        wait.reset();
        if (outcome.succeeded) {
            // The card is reversed whether or not the dialog is still there: the cart must know.
            if (orders) orders->add(PosOrdersTenderReversed{card.id});
            if (!open()) co_return;
            continue;
        }
        // With the dialog gone there is nowhere to show the failure; the run ends without trying
        // the remaining cards.
        if (!open()) co_return;
        page->fail(outcome.timedOut ? tr2(page, "The terminal did not answer within 65 seconds.",
                                          "لم يستجب جهاز الدفع خلال 65 ثانية.")
                                    : outcome.message,
                   false);
        co_return;
    }
    // Reached when each card was reversed or was no longer approved; a failure has returned before
    // this.
    if (nearPay) nearPay->add(NearPayDismiss{});
    if (open()) page->setPhase(Phase::success);
}

template <class T>
T* lookUp(QWidget* context) {
    return Scope::maybeOf<T>(context);
}

}  // namespace

// Opens the dialog and returns the user's choice, or nothing when it was closed without one. The
// tab and the services are taken by value, since this coroutine stays suspended while the dialog
// is open and the caller's objects may be gone by then.
QCoro::Task<std::optional<CancelDialogResult>> showCancelPaymentDialog(QWidget* context, SectionState tab,
                                                                        CancelPaymentServices services) {
    if (!context) co_return std::nullopt;
    // A service passed in wins; the widget's scope fills only the gaps, and one found in neither
    // stays null.
    if (!services.orders) services.orders = lookUp<PosOrdersBloc>(context);
    if (!services.nearPay) services.nearPay = lookUp<NearPayBloc>(context);
    if (!services.terminal) services.terminal = lookUp<NearPayServiceContract>(context);
    const ColorScheme& scheme = ctx::colorScheme(context);
    const QColor barrier = withAlpha(scheme.outline, 0.3);
    // One flag decides both the presentation and, in the page, whether dragging may dismiss it.
    const bool narrow = posModalTypeFor(ctx::deviceSizeWidth(context)) == PosModalType::bottomSheet;
    std::unique_ptr<ModalPresentation> presentation;
    if (narrow) {
        BottomSheetPresentation::Options sheet;
        sheet.maxWidth = 100000;
        sheet.maxHeightFraction = 0.9;
        sheet.radius = 16;
        sheet.isDismissible = true;
        sheet.enableDrag = true;
        sheet.barrierColor = barrier;
        sheet.background = scheme.surface;
        sheet.enter = 350ms;
        sheet.exit = 250ms;
        presentation = std::make_unique<BottomSheetPresentation>(sheet);
        presentation->topCornersOnly = true;
    } else {
        presentation = std::make_unique<CancelDialogType>();
        presentation->barrierColor = barrier;
        presentation->background = scheme.surface;
    }
    auto* page = new CancelPaymentPage(context, tab, services, narrow);
    const std::optional<QVariant> result = co_await ModalHost::show(context, std::move(presentation), page);
    // A close that carries no value returns nothing, which callers can tell from continuePaying.
    if (!result || !result->isValid()) co_return std::nullopt;
    co_return CancelDialogResult(result->toInt());
}
