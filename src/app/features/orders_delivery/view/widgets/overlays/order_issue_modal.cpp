/*
 * Lets the user pick one of a fixed list of reasons, or type another, and reports it for an order.
 * Presses, typing and operation results change the view's own state, and `render` then brings the
 * rows, the text field, the error and the button in line with it. `report` adds one event to the
 * state holder and marks the view as pending; the follower brings the operation's progress back to
 * `onAction`. `retranslate` supplies the texts and creates the text field, so the view is complete
 * only after it has run.
 */
#include "features/orders_delivery/view/widgets/overlays/order_issue_modal.h"

#include <QAbstractButton>
#include <QPainter>
#include <QScrollArea>
#include <QVariantAnimation>
#include <QVBoxLayout>

#include "core/helpers/detached.h"
#include "features/orders_delivery/view/state/orders_delivery_bloc.h"
#include "features/orders_delivery/view/widgets/shared/operation_follower.h"
#include "ui_kit/layout/app_motion.h"
#include "ui_kit/theme/color_blend.h"
#include "features/orders_delivery/view/widgets/shared/delivery_buttons.h"
#include "ui_kit/widgets/buttons/app_action_button.h"
#include "ui_kit/widgets/context_extension.h"
#include "ui_kit/widgets/display/kit_text.h"
#include "ui_kit/widgets/holder_layout.h"
#include "ui_kit/widgets/inputs/app_input.h"
#include "ui_kit/widgets/inputs/text_controller.h"
#include "ui_kit/widgets/modals/app_modal.h"
#include "ui_kit/widgets/theme_follower.h"

namespace delivery {

namespace {

// One reason: its text and, at the end, a radio mark; the selected row is outlined in primary.
class ReasonRow : public QAbstractButton {
public:
    explicit ReasonRow(int position) {
        setObjectName(QStringLiteral("issueReason_%1").arg(position));
        setCheckable(true);
        setCursor(Qt::PointingHandCursor);
        QSizePolicy policy(QSizePolicy::Expanding, QSizePolicy::Preferred);
        policy.setHeightForWidth(true);
        setSizePolicy(policy);
        auto* row = new QHBoxLayout(this);
        // The end margin leaves room for the mark that `paintEvent` draws itself: 14 + 20 + 12 =
        // 46, so a long label wraps before it reaches the mark.
        row->setContentsMargins(14, 10, 14 + kMark + 12, 10);
        label_ = new KitText({}, TextRole::bodyMedium, this);
        label_->setMaxLines(2);
        row->addWidget(label_, 1);
        // The highlight follows the selection over 150 ms.
        highlight_ = new QVariantAnimation(this);
        connect(highlight_, &QVariantAnimation::valueChanged, this, [this](const QVariant& v) {
            shown_ = v.toDouble();
            update();
        });
        // Also fires when `render` unchecks a row, so the old and the new selection change
        // together. The animation starts from the value on screen: a row turned off at 0.4 runs
        // from 0.4 to 0 instead of jumping to 1 first.
        connect(this, &QAbstractButton::toggled, this, [this](bool on) {
            highlight_->stop();
            const int ms = int(AppMotion::fromContext(this, std::chrono::milliseconds(kHighlightMs)).count());
            // With no duration, or while the row is not visible, the end value is set directly, so
            // a row that is shown later already looks settled.
            if (ms <= 0 || !isVisible()) {
                shown_ = on ? 1.0 : 0.0;
                update();
                return;
            }
            highlight_->setDuration(ms);
            highlight_->setStartValue(shown_);
            highlight_->setEndValue(on ? 1.0 : 0.0);
            highlight_->start();
        });
    }
    static constexpr int kHighlightMs = 150;
    void setReason(const QString& text) {
        // Set again with each text because the mark changes sides in a right-to-left layout, and
        // the wide margin has to be on the mark's side.
        setStartEndMargins(this, 14, 10, 14 + kMark + 12, 10);
        label_->setText(text);
        // `paintEvent` does not draw this text, the label does; it gives the button a name for
        // accessibility tools.
        setText(text);
        updateGeometry();
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const ColorScheme& s = ctx::colorScheme(this);
        const bool on = isChecked();
        const double t = shown_;
        // The outline grows with the highlight, to 0.9 at t = 0.5. The box is inset by half of
        // that because a pen is centred on its path, and its outer half would otherwise be cut off
        // at the widget's edge.
        const double width = 0.6 + (1.2 - 0.6) * t;
        const QRectF box = QRectF(rect()).adjusted(width / 2, width / 2, -width / 2, -width / 2);
        const QColor rest = withAlpha(s.outline, 0.5);
        const QColor border = QColor::fromRgbF(float(rest.redF() + (s.primary.redF() - rest.redF()) * t),
                                               float(rest.greenF() + (s.primary.greenF() - rest.greenF()) * t),
                                               float(rest.blueF() + (s.primary.blueF() - rest.blueF()) * t),
                                               float(rest.alphaF() + (1.0 - rest.alphaF()) * t));
        p.setPen(QPen(border, width));
        p.setBrush(t > 0 ? withAlpha(s.primary, 0.06 * t) : QColor(Qt::transparent));
        p.drawRoundedRect(box, 10, 10);
        const bool rtl = layoutDirection() == Qt::RightToLeft;
        // In a row 300 wide the mark starts at 300 - 14 - 20 = 266, or at 14 when right to left.
        // It switches at once with the checked state, while outline and fill follow the animated
        // value.
        const double x = rtl ? 14 : width_() - 14 - kMark;
        const QRectF mark(x, (height() - kMark) / 2.0, kMark, kMark);
        p.setPen(QPen(on ? s.primary : s.outline, 1.6));
        p.setBrush(Qt::NoBrush);
        // An inset of 1 leaves a ring 18 across; the inset of 5 below leaves a dot 10 across at
        // its centre.
        p.drawEllipse(mark.adjusted(1, 1, -1, -1));
        if (on) {
            p.setPen(Qt::NoPen);
            p.setBrush(s.primary);
            p.drawEllipse(mark.adjusted(5, 5, -5, -5));
        }
    }
    QSize sizeHint() const override { return {280, std::max(48, layout()->sizeHint().height())}; }
    bool hasHeightForWidth() const override { return true; }
    // A label that wraps makes the row taller, so the height depends on the width. The floor of 48
    // also covers a layout that answers -1.
    int heightForWidth(int w) const override { return std::max(48, layout()->heightForWidth(w)); }

private:
    static constexpr int kMark = 20;
    // `paintEvent` has a local named `width` that hides the widget's method, so it asks for the
    // widget's width through this.
    double width_() const { return width(); }
    KitText* label_;
    QVariantAnimation* highlight_;
    double shown_ = 0;  // 0 unselected, 1 selected; between them while the highlight changes
};

}  // namespace

void OrderIssueModal::show(QWidget* context, OrdersDeliveryBloc& bloc, Order order) {
    auto* content = new OrderIssueModalPageContent(bloc, std::move(order));
    AppModal::AdaptiveOptions options;
    options.title = ctx::tr2(context, QStringLiteral("Select The Issue faced?"), QStringLiteral("اختر المشكلة التي تواجهها؟"));
    options.showDragHandle = true;
    openAdaptiveModal(context, content, std::move(options));
}

const QList<TextPair>& OrderIssueModalPageContent::reasons() {
    // The order matters: rows, `select` and `issueText` use the place in this list counted from 1,
    // and `kOtherPosition` has to stay on the entry for another reason. The wording matters too,
    // as the text itself is what gets reported.
    static const QList<TextPair> list{
        {QStringLiteral("Customer not responding to calls"), QStringLiteral("العميل لا يرد علي الجوال")},
        {QStringLiteral("Customer requested delivery time change"), QStringLiteral("العميل طلب تغيير وقت التوصيل")},
        {QStringLiteral("Customer requested order cancellation"), QStringLiteral("العميل طلب الغاء الطلب")},
        {QStringLiteral("Customer objects to the bill"), QStringLiteral("العميل اعترض او رفض دفع الفاتورة ")},
        {QStringLiteral("Customer objects to the deductible amount"), QStringLiteral("العميل اعترض او رفض دفع نسبة التحمل")},
        {QStringLiteral("Repeated order"), QStringLiteral("طلب مكرر")},
        {QStringLiteral("Missing items in the order"), QStringLiteral("طلب غير مكتمل")},
        {QStringLiteral("Wrong mobile number"), QStringLiteral("رقم جوال العميل غير صحيح")},
        {QStringLiteral("Wrong Address"), QStringLiteral("عنوان العميل غير صحيح")},
        {QStringLiteral("Change order to Store pickup"), QStringLiteral("تعديل نوع الطلب الي استلام من الفرع")},
        {QStringLiteral("Other Reason"), QStringLiteral("سبب اخر")},
    };
    return list;
}

OrderIssueModalPageContent::OrderIssueModalPageContent(OrdersDeliveryBloc& bloc, Order order, QWidget* parent)
    : QWidget(parent), bloc_(&bloc), order_(std::move(order)), other_(new TextController({}, this)) {
    setObjectName(QStringLiteral("orderIssueContent"));
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);

    auto* body = new QWidget;
    auto* column = new QVBoxLayout(body);
    column->setContentsMargins(16, 4, 16, 12);
    column->setSpacing(8);
    for (int position = 1; position <= reasons().size(); ++position) {
        auto* row = new ReasonRow(position);
        // `clicked` comes only from a press, not from the `setChecked` in `render`, so the two do
        // not call each other in a loop. Pressing the selected row first unchecks it, and the
        // `render` that follows checks it again.
        connect(row, &QAbstractButton::clicked, this, [this, position] { select(position); });
        rows_ << row;
        column->addWidget(row);
    }
    // An empty place between the rows and the error; `retranslate` puts the text field here and
    // can replace it without moving its neighbours.
    otherSlot_ = new QVBoxLayout;
    otherSlot_->setContentsMargins(0, 4, 0, 0);
    column->addLayout(otherSlot_);
    error_ = new KitText({}, TextRole::bodySmall);
    error_->setObjectName(QStringLiteral("orderIssueError"));
    error_->setMaxLines(0);
    error_->setColor([](const QWidget* w) { return ctx::colorScheme(w).error; });
    column->addWidget(error_);
    column->addStretch(1);
    auto* scroll = seeThroughScrollArea(body);
    scroll->setObjectName(QStringLiteral("orderIssueScroll"));
    // Only the reasons scroll. The bar is added outside the scroll area, so Report stays in view
    // however long the list is.
    outer->addWidget(scroll, 1);

    auto* bar = new QWidget;
    bar->setObjectName(QStringLiteral("orderIssueActionBar"));
    auto* barRow = new QVBoxLayout(bar);
    barRow->setContentsMargins(16, 12, 16, 16);
    button_ = new AppActionButton({}, [this] { report(); },
                                  styledButton());
    button_->setObjectName(QStringLiteral("orderIssueReport"));
    barRow->addWidget(button_);
    outer->addWidget(bar);

    // Report may depend on the typed text, so each change has to refresh the button.
    connect(other_, &TextController::changed, this, [this] { render(); });
    new OperationFollower(bloc, this, [this](const OperationFlow& action) { onAction(action); });
    // Comes last: `retranslate` fills the rows, labels the button and uses the slot, so all of
    // them must exist by then.
    ThemeFollower::install(this, [this] { retranslate(); });
}

OrderIssueModalPageContent::~OrderIssueModalPageContent() = default;

QAbstractButton* OrderIssueModalPageContent::reasonRow(int position) const {
    return position >= 1 && position <= rows_.size() ? rows_[position - 1] : nullptr;
}

void OrderIssueModalPageContent::retranslate() {
    const bool arabic = arabicTexts(this);
    for (int i = 0; i < rows_.size(); ++i) static_cast<ReasonRow*>(rows_[i])->setReason(reasons()[i].in(arabic));
    button_->setLabel(ctx::tr2(this, QStringLiteral("Report"), QStringLiteral("إبلاغ")));
    // The field's label is its own: a new field over the same text.
    const bool shown = otherInput_ && otherInput_->isVisible();
    // The text lives in `other_`, which belongs to the view, so what the user typed survives the
    // change of field.
    delete otherInput_;
    AppInput::Options o;
    o.label = ctx::tr2(this, QStringLiteral("What's the Issue ?"), QStringLiteral("ادخل المشكلة"));
    o.hint = o.label;
    o.dense = true;
    otherInput_ = AppInput::text(other_, o.label, o);
    otherInput_->setObjectName(QStringLiteral("orderIssueOther"));
    otherInput_->setVisible(shown);
    otherSlot_->addWidget(otherInput_);
    render();
}

void OrderIssueModalPageContent::select(int position) {
    // Anything outside the list becomes -1, which matches no row: with 11 reasons, 0 and 12 both
    // clear the selection.
    selected_ = position >= 1 && position <= reasons().size() ? position : -1;
    render();
}

bool OrderIssueModalPageContent::canReport() const {
    // A listed reason is enough by itself; otherwise, also with nothing selected, there must be
    // typed text. `issueText` makes the same split, so an allowed report has a text to send.
    if (selected_ >= 1 && selected_ != kOtherPosition) return true;
    return !other_->text().isEmpty();
}

QString OrderIssueModalPageContent::issueText() const {
    // Position 6 reads index 5, "Repeated order", in the interface language at the time of the
    // call. Text typed earlier is ignored here but kept, and counts again once the other reason is
    // selected.
    if (selected_ >= 1 && selected_ <= reasons().size() && selected_ != kOtherPosition)
        return reasons()[selected_ - 1].in(arabicTexts(this));
    return other_->text();  // as typed
}

void OrderIssueModalPageContent::report() {
    // The button's state is not relied on: a press while a report is pending, without a usable
    // reason or after the state holder is gone does nothing.
    if (!bloc_ || progress_.pending || !canReport()) return;
    // Set before the event goes out, so a second press cannot add another one while the first is
    // under way.
    progress_.pending = true;
    bloc_->add(DeliveryDeliveryIssue{OrderIssueParam{QString::number(order_.id), issueText()},
                                     order_.localizedStatus.key()});
    render();
}

void OrderIssueModalPageContent::onAction(const OperationFlow& action) {
    // A new attempt removes the old message first. A failure that `follow` returns is put into
    // words once, in the language in use when it arrives.
    if (action.isLoading()) errorText_.clear();
    if (const Failure* failure = progress_.follow(action)) errorText_ = failureMessageIn(*failure, arabicTexts(this));
    render();
}

void OrderIssueModalPageContent::render() {
    // Setting a row to the state it already has emits nothing, so only the rows that really change
    // start their highlight.
    for (int i = 0; i < rows_.size(); ++i) rows_[i]->setChecked(i + 1 == selected_);
    // The field does not exist until `retranslate` has run, hence the check.
    if (otherInput_) otherInput_->setVisible(selected_ == kOtherPosition);
    error_->setText(errorText_);
    error_->setVisible(!errorText_.isEmpty());
    button_->setLoading(progress_.loading);
    button_->setActionEnabled(canReport());
}

}  // namespace delivery
