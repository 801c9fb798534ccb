/*
 * Builds and draws a minus / number / plus stepper whose value belongs to its owner. Clicks and
 * typed text end in commit(), which clamps the number and calls onChanged; the stored value
 * changes only when the owner answers with setValue(), which also refreshes the text and the minus
 * button's look. The static paint() and partAt() give the same look and its hit testing without
 * child widgets, both from the boxes of boxesIn(), so they must be given the same rect, size and
 * widget to agree.
 */
#include "features/point_of_sale/view/widgets/quantity_stepper.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QPainter>
#include <QRegularExpressionValidator>
#include <algorithm>

#include "ui_kit/widgets/context_extension.h"
#include "ui_kit/widgets/kit_icons.h"

namespace pos {
namespace {

QColor buttonBackground(const QWidget* w) {
    const ColorScheme& scheme = ctx::colorScheme(w);
    return ctx::isDark(w) ? scheme.surfaceContainerHigh : scheme.surfaceContainerHighest;
}

void paintCircleButton(QPainter& p, const QRectF& rect, const QString& icon, const QColor& iconColor, double iconSize,
                       const QWidget* themed) {
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(buttonBackground(themed));
    p.drawEllipse(rect);
    const QRectF glyph(rect.center().x() - iconSize / 2, rect.center().y() - iconSize / 2, iconSize, iconSize);
    KitIcons::paint(p, glyph, icon, iconColor, 2.0);
    p.restore();
}

QString minusIcon(int value) { return value == 1 ? QStringLiteral("trash") : QStringLiteral("minus"); }
QColor minusColor(int value, const QWidget* w) {
    return value == 1 ? ctx::colorScheme(w).error : ctx::colorScheme(w).primary;
}

// The circles and the field box of a stepper drawn in `rect`, leading side first.
struct Boxes {
    QRectF minus, field, plus;
};
// The boxes start at the left edge of `rect` and are centred on its height; afterPlus is not part
// of them. For sm at left 0 the circles span 0 to 34 and 90 to 124 with the field from 40 to 84.
// Right to left only swaps which circle is minus, so minus then sits at 90.
Boxes boxesIn(const QRectF& rect, const QtyMetrics& metrics, bool rtl) {
    const double y = rect.center().y() - metrics.button / 2;
    double x = rect.left();
    QRectF first(x, y, metrics.button, metrics.button);
    x += metrics.button + metrics.gap;
    QRectF field(x, rect.center().y() - metrics.height / 2, metrics.field, metrics.height);
    x += metrics.field + metrics.gap;
    QRectF last(x, y, metrics.button, metrics.button);
    return rtl ? Boxes{last, field, first} : Boxes{first, field, last};
}

class CircleButton : public QAbstractButton {
public:
    CircleButton(QString icon, double size, double iconSize, QWidget* parent)
        : QAbstractButton(parent), icon_(std::move(icon)), iconSize_(iconSize) {
        setFixedSize(int(size), int(size));
        setCursor(Qt::PointingHandCursor);
        setFocusPolicy(Qt::NoFocus);
    }
    void setLook(QString icon, QColor color) {
        icon_ = std::move(icon);
        color_ = color;
        update();
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        // A colour that was not set is invalid, so the plus button, which gets no setLook(), takes
        // the theme's primary at each paint.
        paintCircleButton(p, QRectF(rect()), icon_, color_.isValid() ? color_ : ctx::colorScheme(this).primary, iconSize_,
                          this);
    }

private:
    QString icon_;
    QColor color_;
    double iconSize_;
};

}  // namespace

QtyMetrics QtyMetrics::of(QtyStepperSize size) {
    switch (size) {
    case QtyStepperSize::sm: return {42, 34, 16, 44, 6, 0};
    case QtyStepperSize::md: return {48, 40, 18, 52, 8, 6};
    case QtyStepperSize::lg: return {56, 48, 20, 64, 10, 8};
    }
    return {42, 34, 16, 44, 6, 0};
}

// Both buttons compute from options_.value at the time of the click, so a click counts from the
// last value the owner set and not from a number kept in the button.
QuantityStepper::QuantityStepper(Options options, QWidget* parent) : QWidget(parent), options_(std::move(options)) {
    const QtyMetrics metrics = QtyMetrics::of(options_.size);
    setObjectName(QStringLiteral("quantityStepper"));
    setFixedHeight(int(metrics.height));
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, int(metrics.afterPlus), 0);
    row->setSpacing(int(metrics.gap));
    minus_ = new CircleButton(minusIcon(options_.value), metrics.button, metrics.icon, this);
    minus_->setObjectName(QStringLiteral("stepperMinus"));
    plus_ = new CircleButton(QStringLiteral("plus"), metrics.button, metrics.icon, this);
    plus_->setObjectName(QStringLiteral("stepperPlus"));
    field_ = new QLineEdit(QString::number(options_.value), this);
    field_->setObjectName(QStringLiteral("stepperField"));
    field_->setFixedSize(int(metrics.field), int(metrics.button));
    field_->setAlignment(Qt::AlignCenter);
    field_->setFrame(false);
    // The pattern also accepts empty text, so the field can be cleared while typing; edited() then
    // turns that into 0.
    field_->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("\\d*")), field_));
    field_->setInputMethodHints(Qt::ImhDigitsOnly);
    field_->setEnabled(options_.inputEnabled);
    field_->setStyleSheet(QStringLiteral("QLineEdit { background: transparent; border: none; padding: 0; margin: 0; min-height: 0; color: %1; "
                                             "font-weight: 600; }")
                              .arg(ctx::colorScheme(this).outline.name()));
    row->addWidget(minus_);
    row->addWidget(field_);
    row->addWidget(plus_);
    // minus_ is held as a QAbstractButton because CircleButton is local to this file; the cast
    // holds as long as the constructor creates it as one.
    static_cast<CircleButton*>(minus_)->setLook(minusIcon(options_.value), minusColor(options_.value, this));
    connect(minus_, &QAbstractButton::clicked, this, [this] { commit(options_.value - 1); });
    connect(plus_, &QAbstractButton::clicked, this, [this] { commit(options_.value + 1); });
    connect(field_, &QLineEdit::textEdited, this, [this](const QString& text) { edited(text); });
    connect(field_, &QLineEdit::returnPressed, this, [this] { submitted(); });
}

QString QuantityStepper::text() const { return field_->text(); }

void QuantityStepper::setValue(int value) {
    options_.value = value;
    showText(QString::number(value));
    static_cast<CircleButton*>(minus_)->setLook(minusIcon(value), minusColor(value, this));
}

// Reports without storing. With min 0, max 999 and value 1, minus calls onChanged(0); with min 1
// the same click clamps back to 1, equals the value and reports nothing. std::clamp needs min <=
// max.
void QuantityStepper::commit(int number) {
    const int clamped = std::clamp(number, options_.min, options_.max);
    if (clamped != options_.value && options_.onChanged) options_.onChanged(clamped);
}

void QuantityStepper::showText(const QString& text) {
    // Leaving equal text alone keeps the cursor where the user put it; otherwise the cursor goes
    // to the end.
    if (field_->text() == text) return;
    field_->setText(text);
    field_->setCursorPosition(int(text.size()));
}

// Runs on user edits only, since the setText() in showText() does not emit textEdited and so
// cannot lead back here. With max 999, typing 1500 shows and reports 999, and "07" becomes "7".
void QuantityStepper::edited(const QString& text) {
    if (text.isEmpty()) {
        showText(QStringLiteral("0"));
        commit(0);
        return;
    }
    bool ok = false;
    const qint64 number = text.toLongLong(&ok);
    // Digits too long for 64 bits fail to parse; the text stays as typed and nothing is reported.
    if (!ok) return;
    const int clamped = int(std::clamp<qint64>(number, options_.min, options_.max));
    showText(QString::number(clamped));
    commit(clamped);
}

void QuantityStepper::submitted() {
    bool ok = false;
    const qint64 number = field_->text().toLongLong(&ok);
    // On Return, text that does not parse counts as 0, unlike in edited(), where it is left alone.
    // The clamp is done in 64 bits before narrowing to int, so a large number cannot wrap.
    const int clamped = ok ? int(std::clamp<qint64>(number, options_.min, options_.max)) : 0;
    showText(QString::number(clamped));
    commit(clamped);
}

void QuantityStepper::paint(QPainter& painter, const QRectF& rect, int value, QtyStepperSize size, const QWidget* themed) {
    const QtyMetrics metrics = QtyMetrics::of(size);
    const Boxes boxes = boxesIn(rect, metrics, ctx::isRtl(themed));
    paintCircleButton(painter, boxes.minus, minusIcon(value), minusColor(value, themed), metrics.icon, themed);
    paintCircleButton(painter, boxes.plus, QStringLiteral("plus"), ctx::colorScheme(themed).primary, metrics.icon, themed);
    painter.save();
    painter.setPen(ctx::colorScheme(themed).outline);
    painter.setFont(ctx::font(themed, TextRole::bodyMedium, 600));
    painter.drawText(boxes.field, Qt::AlignCenter, QString::number(value));
    painter.restore();
}

// Tests the circles' bounding squares, so a corner outside the drawn circle still counts as a hit.
// The field and the gaps give Part::none.
QuantityStepper::Part QuantityStepper::partAt(const QRectF& rect, const QPointF& point, QtyStepperSize size,
                                              const QWidget* themed) {
    const Boxes boxes = boxesIn(rect, QtyMetrics::of(size), ctx::isRtl(themed));
    if (boxes.minus.contains(point)) return Part::minus;
    if (boxes.plus.contains(point)) return Part::plus;
    return Part::none;
}

}  // namespace pos
