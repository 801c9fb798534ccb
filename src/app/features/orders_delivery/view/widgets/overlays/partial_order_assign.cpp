/*
 * Builds the form that assigns a sub-order by its number, and its two hosts: a modal and a full
 * page. A press runs submit(), which turns the text into a number and adds one event to the bloc;
 * the outcome comes back through OperationFollower to onAction(), which updates the button or
 * closes the host. The hosts differ in how they close: the page hands the form its back callback,
 * the modal hands it none. Texts are set in retranslate(), which also rebuilds the widgets whose
 * label or title is fixed at creation.
 */
#include "features/orders_delivery/view/widgets/overlays/partial_order_assign.h"

#include <QScrollArea>
#include <QVBoxLayout>

#include "core/helpers/detached.h"
#include "features/orders_delivery/view/state/orders_delivery_bloc.h"
#include "features/orders_delivery/view/widgets/shared/code_text.h"
#include "features/orders_delivery/view/widgets/shared/delivery_animation.h"
#include "features/orders_delivery/view/widgets/shared/operation_follower.h"
#include "ui_kit/widgets/app_bar/compact_app_bar.h"
#include "features/orders_delivery/view/widgets/shared/delivery_buttons.h"
#include "ui_kit/widgets/buttons/app_action_button.h"
#include "ui_kit/widgets/context_extension.h"
#include "ui_kit/widgets/display/kit_text.h"
#include "ui_kit/widgets/holder_layout.h"
#include "ui_kit/widgets/inputs/app_input.h"
#include "ui_kit/widgets/inputs/text_controller.h"
#include "ui_kit/widgets/lottie_view.h"
#include "ui_kit/widgets/modals/app_modal.h"
#include "ui_kit/widgets/modals/modal_route.h"
#include "ui_kit/widgets/theme_follower.h"

namespace delivery {

void PartialOrderAssignModal::show(QWidget* context, OrdersDeliveryBloc& bloc) {
    // The empty close callback makes onAction() look for the enclosing modal route and pop that
    // after a success.
    auto* form = new PartialOrderAssignForm(bloc, {});
    AppModal::AdaptiveOptions options;
    options.desktop = ModalShape::dialog;
    options.maxWidth = 460;
    options.title = ctx::tr2(context, QStringLiteral("Assign"), QStringLiteral("تعيين"));
    openAdaptiveModal(context, form, std::move(options));
}

PartialOrderAssignForm::PartialOrderAssignForm(OrdersDeliveryBloc& bloc, std::function<void()> close, QWidget* parent)
    : QWidget(parent), bloc_(&bloc), close_(std::move(close)), number_(new TextController({}, this)) {
    setObjectName(QStringLiteral("partialOrderAssignForm"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(20, 8, 20, 20);
    column->setSpacing(0);
    auto* animation = deliveryAnimation(DeliveryAnimation::emptyOrderBox, 64, this);
    column->addWidget(animation, 0, Qt::AlignHCenter);
    column->addSpacing(12);
    note_ = new KitText({}, TextRole::bodyMedium);
    note_->setObjectName(QStringLiteral("partialOrderAssignNote"));
    note_->setMaxLines(0);
    note_->setAlignment(Qt::AlignHCenter | Qt::AlignVCenter);
    note_->setColor([](const QWidget* w) { return ctx::colorScheme(w).outline; });
    column->addWidget(note_);
    column->addSpacing(16);
    // A layout of its own keeps the field's place between the note and the button, so a field
    // rebuilt by retranslate() lands in the same spot.
    inputSlot_ = new QVBoxLayout;
    inputSlot_->setContentsMargins(0, 0, 0, 0);
    column->addLayout(inputSlot_);
    column->addSpacing(20);
    button_ = new AppActionButton({}, [this] { submit(); },
                                  styledButton());
    button_->setObjectName(QStringLiteral("partialOrderAssignButton"));
    column->addWidget(button_);

    // Each edit re-evaluates whether the button is enabled, since isValid() depends on the text
    // alone.
    connect(number_, &TextController::changed, this, [this] { render(); });
    new OperationFollower(bloc, this, [this](const OperationFlow& action) { onAction(action); });
    // Comes last because retranslate() uses note_, button_ and inputSlot_, which must exist by
    // then.
    ThemeFollower::install(this, [this] { retranslate(); });
}

void PartialOrderAssignForm::retranslate() {
    note_->setText(ctx::tr2(this, QStringLiteral("Enter the order number below to get started with your delivery."),
                            QStringLiteral("أدخل رقم الطلب أدناه لبدء عملية التوصيل.")));
    button_->setLabel(ctx::tr2(this, QStringLiteral("Assign"), QStringLiteral("تعيين")));
    // The field's label is its own: a new field over the same text (no submit action: only the
    // button sends).
    const bool focused = input_ && input_->editor() && input_->editor()->hasFocus();
    // The focus is read before this delete, as it goes with the old editor. The typed number
    // survives because number_ belongs to the form, not to the field. On the first run input_ is
    // null and the delete does nothing.
    delete input_;
    AppInput::Options o;
    o.label = ctx::tr2(this, QStringLiteral("Sub Order No."), QStringLiteral("رقم الطلب الفرعي"));
    o.dense = true;
    o.showClearButton = true;
    o.textInputAction = TextInputAction::done;
    input_ = AppInput::text(number_, o.label, o);
    input_->setObjectName(QStringLiteral("sub_order_assign"));
    inputSlot_->addWidget(input_);
    if (focused && input_->editor()) input_->editor()->setFocus();
    // Brings the button's loading and enabled state in line again after its label was set.
    render();
}

bool PartialOrderAssignForm::isValid() const { return !number_->text().trimmed().isEmpty(); }

void PartialOrderAssignForm::submit() {
    // The bloc is held weakly and may be gone. The pending check drops a second press while the
    // first is still unanswered, and isValid() asks only for text that is not blank.
    if (!bloc_ || progress_.pending || !isValid()) return;
    // Decides the actual number: "١٢٣" and " 123 " both become 123.
    const std::optional<qint64> id = subOrderNumberOf(number_->text());
    if (!id) return;
    // Set before the event is added, so that the guard above already holds if the bloc answers at
    // once.
    progress_.pending = true;
    bloc_->add(DeliveryAssignPartialOrder{*id});
}

void PartialOrderAssignForm::onAction(const OperationFlow& action) {
    // Must run first: render() reads the loading flag from progress_.
    progress_.follow(action);
    if (action.asLoaded()) {
        if (bloc_) bloc_->add(DeliveryReInitialize{});
        // Drawn before closing, because closing may destroy the form; nothing touches members
        // after the close.
        render();
        if (close_) {
            close_();
        } else if (ModalRoute* route = ModalRoute::enclosing(this)) {
            route->pop();
        }
        return;
    }
    // Other states, failure included, only refresh the button, so the typed number stays for
    // another try.
    render();
}

void PartialOrderAssignForm::render() {
    button_->setLoading(progress_.loading);
    button_->setActionEnabled(isValid());
}

PartialOrderAssign::PartialOrderAssign(OrdersDeliveryBloc& bloc, std::function<void()> back, QWidget* parent)
    : QWidget(parent), back_(std::move(back)) {
    setObjectName(QStringLiteral("partialOrderAssignPage"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    barSlot_ = new QVBoxLayout;
    barSlot_->setContentsMargins(0, 0, 0, 0);
    column->addLayout(barSlot_);
    auto* body = new QWidget;
    auto* centre = new QVBoxLayout(body);
    // Side margins are 8 % of the device width and the top and bottom ones 3 % of its height, cut
    // to whole pixels: 1280 × 768 gives 102 and 23. They are computed once, at construction.
    const int side = int(ctx::deviceSizeWidth(this) * 0.08);
    const int top = int(ctx::deviceSizeHeight(this) * 0.03);
    centre->setContentsMargins(side, top, side, top);
    centre->addStretch(1);
    // The form gets a copy of back_; the page keeps its own because retranslate() passes it to
    // each new bar.
    form_ = new PartialOrderAssignForm(bloc, back_);
    form_->setMaximumWidth(560);
    centre->addWidget(form_, 0, Qt::AlignHCenter);
    centre->addStretch(1);
    auto* scroll = seeThroughScrollArea(body);
    scroll->setObjectName(QStringLiteral("partialOrderAssignScroll"));
    column->addWidget(scroll, 1);
    ThemeFollower::install(this, [this] { retranslate(); });
}

void PartialOrderAssign::retranslate() {
    // The title goes in through the options at construction, so a language change replaces the
    // whole bar; barSlot_ keeps it above the scroll area.
    delete bar_;
    CompactAppBarOptions o;
    o.title = ctx::tr2(this, QStringLiteral("Assign"), QStringLiteral("تعيين"));
    o.centerTitle = true;
    o.showBack = true;
    o.onBack = back_;
    bar_ = new CompactAppBar(std::move(o));
    bar_->setObjectName(QStringLiteral("partialOrderAssignBar"));
    barSlot_->addWidget(bar_);
}

}  // namespace delivery
