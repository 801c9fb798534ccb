/*
 * Lets the user pick a quantity of one item, sends it and waits for the outcome. Submitting checks
 * the quantity locally, locks the button and hands the item to the bloc; the answer returns
 * through stateChanged to onState, which frees the button and either shows the failure or reports
 * completion. The reason for an error is kept beside its text, so retranslate can word it again.
 * showError, setQuantity and retranslate keep the stepper, error row and button in step with that
 * shared state.
 */
#include "features/inventory/view/widgets/add_product_inline_panel.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

#include "features/inventory/view/state/inventory_bloc.h"
#include "features/inventory/view/widgets/inventory_texts.h"
#include "ui_kit/widgets/bidi_text.h"
#include "ui_kit/widgets/buttons/app_action_button.h"
#include "ui_kit/widgets/context_extension.h"
#include "ui_kit/widgets/display/kit_text.h"
#include "ui_kit/widgets/inputs/quantity_stepper.h"
#include "ui_kit/widgets/kit_icons.h"
#include "ui_kit/widgets/theme_follower.h"

// The outcome already in the state is recorded as seen, so an add that ended before the panel
// opened is not taken for its own. The quantity is clamped: 0 or less starts at 1.
AddProductInlinePanel::AddProductInlinePanel(InventoryBloc& bloc, InventoryItemEntity item, int initialQuantity,
                                             std::function<void(qint64)> onCompleted, QWidget* parent)
    : QWidget(parent),
      bloc_(&bloc),
      item_(std::move(item)),
      onCompleted_(std::move(onCompleted)),
      lastAction_(bloc.state().addProductAction),
      qty_(std::clamp(initialQuantity, 1, kMaxQuantity)) {
    setObjectName(QStringLiteral("addProductInlinePanel"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 8, 0, 0);
    column->setSpacing(8);
    auto* row = new QHBoxLayout;
    row->setSpacing(12);
    label_ = new KitText(QString(), TextRole::bodyMedium, this);
    label_->setWeight(600);
    QuantityStepper::Options options;
    options.max = kMaxQuantity;
    options.value = qty_;
    options.size = QtyStepperSize::md;
    options.onChanged = [this](int value) { setQuantity(value); };
    stepper_ = new QuantityStepper(std::move(options), this);
    stepper_->setObjectName(QStringLiteral("addProductQuantity"));
    // Only a click focuses the quantity: a scanner typing into the page never lands in it.
    stepper_->field()->setFocusPolicy(Qt::ClickFocus);
    row->addWidget(label_, 1);
    row->addWidget(stepper_);
    column->addLayout(row);

    errorRow_ = new QWidget(this);
    auto* errorLayout = new QHBoxLayout(errorRow_);
    errorLayout->setContentsMargins(0, 0, 0, 0);
    errorLayout->setSpacing(6);
    errorIcon_ = new QLabel(errorRow_);
    errorIcon_->setFixedSize(16, 16);
    errorLabel_ = new KitText(QString(), TextRole::bodySmall, errorRow_);
    errorLabel_->setObjectName(QStringLiteral("addProductError"));
    errorLabel_->setMaxLines(3);
    errorLayout->addWidget(errorIcon_, 0, Qt::AlignTop);
    errorLayout->addWidget(errorLabel_, 1);
    errorRow_->hide();
    column->addWidget(errorRow_);

    AppActionButton::Options buttonOptions;
    buttonOptions.icon = QStringLiteral("check");
    button_ = new AppActionButton(QString(), [this] { submit(); }, buttonOptions, this);
    button_->setObjectName(QStringLiteral("addProductSubmit"));
    column->addWidget(button_);

    // Passing this as the context ends the connection when the panel is destroyed.
    connect(&bloc, &BlocBase::stateChanged, this, [this] { onState(); });
    ThemeFollower::install(this, [this] { retranslate(); });
}

QString AddProductInlinePanel::buttonText() const {
    // A quantity of 3 reads "Add to inventory · ×3". The count goes through bidi::ltr because it
    // may stand beside Arabic text.
    return ctx::tr2(this, QStringLiteral("Add to inventory"), QStringLiteral("إضافة إلى المخزون")) + QStringLiteral(" · ") +
           bidi::ltr(QStringLiteral("×%1").arg(qty_));
}

void AddProductInlinePanel::retranslate() {
    label_->setText(ctx::tr2(this, QStringLiteral("Quantity"), QStringLiteral("الكمية")));
    errorLabel_->setColor([](const QWidget* w) { return ctx::colorScheme(w).error; });
    errorIcon_->setPixmap(KitIcons::pixmap(this, QStringLiteral("alert-circle"), 16, ctx::colorScheme(this).error, devicePixelRatioF()));
    // The text is rebuilt from the reason, so submit and onState set errorKind_ first and then
    // call retranslate. With none, the error row is left as it is.
    switch (errorKind_) {
        case ErrorKind::none: break;
        case ErrorKind::zero:
            showError(ctx::tr2(this, QStringLiteral("Enter a quantity greater than zero"), QStringLiteral("أدخل كمية أكبر من صفر")));
            break;
        case ErrorKind::exceeds:
            showError(ctx::tr2(this, QStringLiteral("Quantity exceeds available stock"),
                               QStringLiteral("الكمية أكبر من المخزون المتاح")));
            break;
        case ErrorKind::server:
            if (failure_) showError(inventory_texts::failureText(*failure_, this));
            break;
    }
    button_->setLabel(buttonText());
}

void AddProductInlinePanel::showError(std::optional<QString> text) {
    error_ = std::move(text);
    // Clearing the text must also clear the reason, or the next retranslate would bring the old
    // message back.
    if (!error_) errorKind_ = ErrorKind::none;
    errorLabel_->setText(error_.value_or(QString()));
    errorRow_->setVisible(error_.has_value());
}

void AddProductInlinePanel::setQuantity(int quantity) {
    if (error_) showError(std::nullopt);
    qty_ = quantity;
    // The stepper's onChanged leads back here. Writing only a differing value keeps a change that
    // came from the stepper from being sent back to it.
    if (stepper_->value() != quantity) stepper_->setValue(quantity);
    button_->setLabel(buttonText());
}

void AddProductInlinePanel::submit() {
    if (submitting_ || !bloc_) return;
    // Must come before a new reason is set, since clearing resets errorKind_ to none.
    showError(std::nullopt);
    if (qty_ <= 0) {
        errorKind_ = ErrorKind::zero;
        retranslate();
        return;
    }
    // With 5 available, 5 passes and 6 is refused. A missing quantity counts as 0, and 0 skips the
    // check, so the add is then sent whatever the amount.
    const qint64 available = item_.quantity.value_or(0);
    if (available > 0 && available < qty_) {
        errorKind_ = ErrorKind::exceeds;
        retranslate();
        return;
    }
    // Both flags are set before addProduct, so an outcome emitted during that call already finds
    // the panel waiting.
    submitting_ = true;
    awaitingResult_ = true;
    button_->setLoading(true);
    bloc_->addProduct(item_, qty_);
    if (onSent_) onSent_();
}

void AddProductInlinePanel::onState() {
    if (!bloc_) return;
    // A copy, so the values stay put if the completion callback leads to another state.
    const InventoryAddProductState action = bloc_->state().addProductAction;
    // stateChanged also reports changes to other parts of the state; an unchanged outcome means
    // there is nothing to handle. A new one is recorded even when it belongs to another item,
    // which the next check then drops.
    if (action == lastAction_) return;
    lastAction_ = action;
    if (!awaitingResult_ || action.itemId != item_.itemId) return;
    if (action.kind == InventoryAddProductState::Kind::failure) {
        submitting_ = false;
        awaitingResult_ = false;
        button_->setLoading(false);
        failure_ = action.failure;
        errorKind_ = ErrorKind::server;
        retranslate();
    } else if (action.kind == InventoryAddProductState::Kind::success) {
        // The panel is settled before the callback runs, since its owner may close the tile and
        // schedule this panel for deletion.
        submitting_ = false;
        awaitingResult_ = false;
        button_->setLoading(false);
        QPointer<AddProductInlinePanel> self(this);
        if (onCompleted_) onCompleted_(action.quantity);
        Q_UNUSED(self);
    }
}
