/*
 * Builds a code field and its button over one text controller and hands the trimmed text to a
 * callback. Both the button and the keyboard's action key end in submit, which empties the
 * controller, closes the enclosing modal route and then calls back. The controller belongs to the
 * form, not to the field, so retranslate can replace the field for a new language without losing
 * typed text.
 */
#include "features/orders_delivery/view/widgets/shared/manual_code_form.h"

#include <QHideEvent>
#include <QPointer>
#include <QVBoxLayout>

#include "features/orders_delivery/view/widgets/shared/delivery_buttons.h"
#include "ui_kit/widgets/buttons/app_action_button.h"
#include "ui_kit/widgets/inputs/app_input.h"
#include "ui_kit/widgets/inputs/text_controller.h"
#include "ui_kit/widgets/modals/modal_route.h"
#include "ui_kit/widgets/theme_follower.h"

namespace delivery {

ManualCodeForm::ManualCodeForm(Look look, std::function<void(const QString&)> onCode, QWidget* parent)
    : QWidget(parent), look_(std::move(look)), onCode_(std::move(onCode)), code_(new TextController({}, this)) {
    setObjectName(look_.name);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(look_.margins);
    column->setSpacing(look_.spacing);
    inputSlot_ = new QVBoxLayout;
    column->addLayout(inputSlot_);
    button_ = new AppActionButton({}, [this] { submit(); }, styledButton());
    button_->setObjectName(look_.buttonName);
    column->addWidget(button_);
    if (look_.atTop) column->addStretch(1);
    connect(code_, &TextController::changed, this, [this] { button_->setActionEnabled(!code_->text().trimmed().isEmpty()); });
    ThemeFollower::install(this, [this] { retranslate(); });
}

ManualCodeForm::~ManualCodeForm() { code_->setText(QString()); }

void ManualCodeForm::retranslate() {
    // Read before the delete, since the new field must take the focus back if the old one had it.
    const bool focused = input_ && input_->editor() && input_->editor()->hasFocus();
    delete input_;
    AppInput::Options o;
    o.label = look_.label(this);
    o.dense = look_.dense;
    o.autofocus = true;
    o.textInputAction = TextInputAction::done;
    QPointer<ManualCodeForm> self(this);
    // After the key's own handling: submitting empties the field and closes the sheet.
    o.onSubmitted = [self](const QString&) {
        QMetaObject::invokeMethod(self.data(), [self] {
            if (self) self->submit();
        }, Qt::QueuedConnection);
    };
    input_ = AppInput::text(code_, o.label, o);
    input_->setObjectName(look_.inputName);
    inputSlot_->addWidget(input_);
    if (focused && input_->editor()) input_->editor()->setFocus();
    button_->setLabel(look_.button(this));
    button_->setActionEnabled(!code_->text().trimmed().isEmpty());
}

void ManualCodeForm::submit() {
    const QString code = code_->text().trimmed();
    // A second submit in a row stops here, as the first has emptied the field.
    if (code.isEmpty()) return;
    // The code leaves the field before it goes: only the receiver holds it.
    code_->setText(QString());
    // A copy, because closing the route may delete this form along with onCode_; nothing after the
    // pop touches a member.
    std::function<void(const QString&)> pass = onCode_;
    if (ModalRoute* route = ModalRoute::enclosing(this)) route->pop();
    if (pass) pass(code);
}

void ManualCodeForm::hideEvent(QHideEvent* event) {
    QWidget::hideEvent(event);
    // A spontaneous hide comes from the window system, such as minimising, and keeps the typed
    // text.
    if (!event->spontaneous()) code_->setText(QString());
}

}  // namespace delivery
