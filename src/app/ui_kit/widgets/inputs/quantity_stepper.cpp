/*
 * Lays out minus, a digit field and plus in a row, and passes taps and typed numbers to commit,
 * which clamps them to 1..max and reports a changed one through onChanged. Nothing is stored at
 * that point: the held value moves only when the owner calls setValue, which then updates the
 * field and the buttons' disabled states. An owner that ignores a report therefore leaves the held
 * value as it was, and a field left with other text returns to it.
 */
#include "ui_kit/widgets/inputs/quantity_stepper.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPainter>
#include <QRegularExpressionValidator>

#include "ui_kit/widgets/context_extension.h"
#include "ui_kit/widgets/inputs/bare_line_edit.h"
#include "ui_kit/widgets/inputs/step_button.h"

namespace {
// The validator's pattern repeats this 7, so the two have to change together.
constexpr int kMaxDigits = 7;
}

// boxed_ is worked out from the member options_, which is declared before it, and not from the
// parameter that has been moved from.
QuantityStepper::QuantityStepper(Options options, QWidget* parent)
    : QWidget(parent), options_(std::move(options)),
      boxed_(options_.backgroundColor || options_.borderColor || options_.padding) {
    setObjectName(QStringLiteral("quantityStepper"));
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    // A max below 1 would give std::clamp a lower bound above its upper one, which is undefined
    // behaviour.
    options_.max = std::max(1, options_.max);
    const QtyStepperMetrics m = qtyStepperMetrics(options_.size);
    auto* row = new QHBoxLayout(this);
    const QMarginsF pad = options_.padding.value_or(QMarginsF());
    row->setContentsMargins(pad.toMargins());
    row->setSpacing(int(m.gap));
    field_ = new BareLineEdit({.role = TextRole::labelMedium, .textColor = {}, .hintColor = {}, .cursorColor = {}}, this);
    field_->setObjectName(QStringLiteral("quantityField"));
    field_->setAlignment(Qt::AlignCenter);
    field_->setMaxLength(kMaxDigits);
    field_->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("^[0-9]{0,7}$")), field_));
    field_->setInputMethodHints(Qt::ImhDigitsOnly);
    field_->setFixedHeight(int(m.buttonSide));
    field_->setMaximumWidth(int(m.fieldWidth));
    field_->setMinimumWidth(int(m.fieldWidth / 2));
    field_->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    field_->setText(QString::number(options_.value));
    field_->installEventFilter(this);
    // textEdited fires for the user's edits but not for setText, so a value written by setValue
    // does not come back here as a new report.
    connect(field_, &QLineEdit::textEdited, this, [this](const QString& text) {
        bool ok = false;
        const qint64 n = text.toLongLong(&ok);
        // An empty field reports nothing, so the user can clear it and type anew. With max 50,
        // typing 80 reports 50; typing 0 reports 1.
        if (!text.isEmpty() && ok) commit(n);
    });
    connect(field_, &QLineEdit::returnPressed, this, [this] {
        bool ok = false;
        qint64 n = field_->text().toLongLong(&ok);
        // The validator accepts an empty field, so Return can arrive with no number; it then
        // counts as 1.
        if (!ok) n = 1;
        const int clamped = int(std::clamp<qint64>(n, 1, options_.max));
        commit(clamped);
        // Written even when commit reported nothing: with value 1 held, "0" and Return must still
        // show 1.
        field_->setText(QString::number(clamped));
    });
    row->addWidget(field_);
    // Comes after the field is in the row, because the buttons are placed on either side of it.
    refreshButtons();
}

void QuantityStepper::refreshButtons() {
    auto* row = static_cast<QHBoxLayout*>(layout());
    const QtyStepperMetrics m = qtyStepperMetrics(options_.size);
    const ColorScheme& s = ctx::colorScheme(this);
    const StepButton::Options minus{.icon = QStringLiteral("minus"),
                                    .size = m.buttonSide,
                                    .iconSize = m.iconSize,
                                    .iconColor = s.onSurface,
                                    .fillColor = s.onPrimary,
                                    .disabled = minusDisabled(),
                                    .radius = m.buttonRadius};
    const StepButton::Options plus{.icon = QStringLiteral("plus"),
                                   .size = m.buttonSide,
                                   .iconSize = m.iconSize,
                                   .iconColor = s.onPrimary,
                                   .fillColor = s.primary,
                                   .disabled = plusDisabled(),
                                   .radius = m.buttonRadius};
    // Updated in place: the owner gives a tapped value back from inside the button's release.
    if (minus_ && plus_) {
        minus_->setOptions(minus);
        plus_->setOptions(plus);
        return;
    }
    // Widened to 64 bits before the step, so that adding 1 to the largest int cannot overflow
    // ahead of the clamp.
    minus_ = new StepButton(minus, [this] { commit(qint64(options_.value) - 1); }, this);
    minus_->setObjectName(QStringLiteral("quantityMinus"));
    plus_ = new StepButton(plus, [this] { commit(qint64(options_.value) + 1); }, this);
    plus_->setObjectName(QStringLiteral("quantityPlus"));
    row->insertWidget(0, minus_);
    row->addWidget(plus_);
}

void QuantityStepper::commit(qint64 candidate) {
    const int clamped = int(std::clamp<qint64>(candidate, 1, options_.max));
    if (clamped != options_.value && options_.onChanged) options_.onChanged(clamped);
}

void QuantityStepper::setValue(int value) {
    // An equal value leaves the field's text alone, even when it differs from the value held.
    if (value == options_.value) return;
    options_.value = value;
    // The text is rewritten only when it differs, so that a number the user has just typed keeps
    // its cursor position.
    if (field_->text() != QString::number(value)) {
        field_->setText(QString::number(value));
        field_->end(false);
    }
    refreshButtons();
}

void QuantityStepper::setMax(int max) {
    // The held value is not lowered with the limit. With value 9 and a new max of 5, plus is
    // disabled and a tap on minus reports 5, not 8.
    options_.max = std::max(1, max);
    refreshButtons();
}

void QuantityStepper::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    // Such an event can arrive before the buttons exist; refreshButtons would then create them too
    // early.
    if ((event->type() == QEvent::PaletteChange || event->type() == QEvent::StyleChange) && minus_ && plus_) refreshButtons();
}

bool QuantityStepper::eventFilter(QObject* watched, QEvent* event) {
    // A typed value the owner does not hold (0, above max, empty) goes back to the value shown
    // before it once the field is left; nothing is committed here.
    if (watched == field_ && event->type() == QEvent::FocusOut) {
        if (field_->text() != QString::number(options_.value)) field_->setText(QString::number(options_.value));
    }
    return QWidget::eventFilter(watched, event);
}

void QuantityStepper::paintEvent(QPaintEvent*) {
    if (!boxed_) return;
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(options_.borderColor ? QPen(*options_.borderColor, 1) : Qt::NoPen);
    p.setBrush(options_.backgroundColor.value_or(Qt::transparent));
    // The half-pixel inset keeps the 1-pixel border, drawn centred on its path, inside the widget.
    p.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), options_.borderRadius, options_.borderRadius);
}
