/*
 * Builds and paints the close-session sheet's small widgets: a read-only figure row, a framed
 * one-line input and a footer button with a busy state. The row only displays what setValue() and
 * setGlyph() hand it. The input keeps its clear button in step through follow(), which runs on
 * text changes and on enabling or disabling. The button sends its busy and enabled changes to
 * fadeTo(), which drives opacity_, and paintEvent() draws with whatever opacity_ holds at that
 * moment.
 */
#include "features/point_of_sale/view/widgets/modals/close_session/close_session_widgets.h"

#include <utility>

#include <QEvent>
#include <QHBoxLayout>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QVariantAnimation>

#include "ui_kit/layout/app_motion.h"
#include "ui_kit/widgets/buttons/app_spinner.h"
#include "ui_kit/widgets/context_extension.h"
#include "ui_kit/widgets/display/sar_price.h"
#include "ui_kit/widgets/feedback/kit_icon_button.h"
#include "ui_kit/widgets/inputs/bare_line_edit.h"
#include "ui_kit/widgets/inputs/framed_field_box.h"
#include "ui_kit/widgets/kit_icons.h"

// The label takes all the stretch, which pushes the glyph, value and sign to the end of the row.
// The edge colour may be empty; paintEvent() then falls back to the outline colour.
CloseSessionRow::CloseSessionRow(const QString& label, ThemeColor edge, QWidget* parent)
    : QWidget(parent), edge_(std::move(edge)) {
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(12, 8, 12, 8);
    row->setSpacing(6);
    label_ = new KitText(label, TextRole::bodySmall, this);
    label_->setColor([](const QWidget* w) { return ctx::colorScheme(w).onSurfaceVariant; });
    row->addWidget(label_, 1);
    glyphBox_ = new CloseSessionGlyph(QString(), 14, {}, this);
    row->addWidget(glyphBox_);
    value_ = new KitText(QString(), TextRole::bodyMedium, this);
    value_->setWeight(600);
    value_->setLayoutDirection(Qt::LeftToRight);  // an amount keeps its sign before its digits
    row->addWidget(value_);
    sign_ = new SarIcon(13, std::nullopt, this);
    row->addWidget(sign_);
}

// An omitted colour means the normal text colour, so a call without one also undoes an earlier
// highlight.
void CloseSessionRow::setValue(const QString& text, ThemeColor color) {
    value_->setText(text);
    value_->setColor(color ? color : ThemeColor([](const QWidget* w) { return ctx::colorScheme(w).onSurface; }));
}

// The name is kept here as well as in the glyph widget because glyph() reports it from glyph_.
void CloseSessionRow::setGlyph(const QString& name, ThemeColor color) {
    glyph_ = name;
    glyphBox_->setGlyph(name, std::move(color));
}

QString CloseSessionRow::valueText() const { return value_->text(); }

void CloseSessionRow::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    const ColorScheme& scheme = ctx::colorScheme(this);
    painter.fillRect(rect(), scheme.surfaceContainerLow);
    // In a right-to-left layout the edge moves to the far side: a row 300 wide paints it from 298
    // to 300, otherwise from 0 to 2.
    const double x = layoutDirection() == Qt::RightToLeft ? width() - 2 : 0;
    painter.fillRect(QRectF(x, 0, 2, height()), edge_ ? edge_(this) : scheme.outlineVariant);
}

CloseSessionField::CloseSessionField(QWidget* parent) : QWidget(parent) {
    auto* outer = new QHBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    box_ = new FramedFieldBox(outlinedInputDecoration(this), this);
    outer->addWidget(box_);
    auto* row = new QHBoxLayout(box_);
    row->setContentsMargins(12, 4, 6, 4);
    row->setSpacing(4);
    BareLineEdit::Look look;
    look.role = TextRole::bodyMedium;
    edit_ = new BareLineEdit(look, box_);
    edit_->setMinimumHeight(36);
    row->addWidget(edit_, 1);
    clear_ = new KitIconButton(QStringLiteral("x"), 16, 28,
                               [](const QWidget* w) { return ctx::colorScheme(w).onSurfaceVariant; }, box_);
    clear_->setObjectName(QStringLiteral("closeSessionFieldClear"));
    // Clicking the clear button must not take keyboard focus, so the user can go on typing a new
    // value at once.
    clear_->setFocusPolicy(Qt::NoFocus);
    row->addWidget(clear_);
    QObject::connect(clear_, &QAbstractButton::clicked, edit_, [this] {
        // Clearing emits textChanged first, so follow() has already hidden this button by the time
        // textEdited goes out.
        edit_->clear();
        // A clear is an edit: the field's own listeners hear it as typing.
        Q_EMIT edit_->textEdited(QString());
    });
    // textChanged fires for typing and for text set from code, so the clear button is right in
    // both cases.
    QObject::connect(edit_, &QLineEdit::textChanged, this, [this] { follow(); });
    edit_->installEventFilter(this);
    follow();
}

QAbstractButton* CloseSessionField::clearButton() const { return clear_; }

void CloseSessionField::setError(bool error) { box_->setError(error); }

// Watches the inner edit so that the frame shows its focus and the clear button follows its
// enabled state. The events are only observed: the base class decides the result, and the edit
// still handles them.
bool CloseSessionField::eventFilter(QObject* watched, QEvent* event) {
    if (watched == edit_ && (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut))
        box_->setFocused(event->type() == QEvent::FocusIn);
    if (watched == edit_ && event->type() == QEvent::EnabledChange) follow();
    return QWidget::eventFilter(watched, event);
}

// A disabled field hides its clear button even when it holds text, so its value can't be wiped by
// a click.
void CloseSessionField::follow() { clear_->setVisible(!edit_->text().isEmpty() && edit_->isEnabled()); }

CloseSessionFooterButton::CloseSessionFooterButton(Look look, const QString& icon, const QString& text,
                                                   QWidget* parent)
    : QAbstractButton(parent), look_(look), icon_(icon), fade_(new QVariantAnimation(this)),
      spinner_(new AppButtonSpinner(this)) {
    setText(text);
    setCursor(Qt::PointingHandCursor);
    setMinimumHeight(48);
    spinner_->hide();
    fade_->setEasingCurve(QEasingCurve::OutCubic);
    connect(fade_, &QVariantAnimation::valueChanged, this, [this](const QVariant& v) {
        opacity_ = v.toDouble();
        update();
    });
}

// Repeating the current state does nothing, so the focus hand-over below runs once per change.
// Focus must move to the parent before setEnabled(false), since disabling is what would push it on
// to another field.
void CloseSessionFooterButton::setBusy(bool busy) {
    if (busy_ == busy) return;
    busy_ = busy;
    spinner_->setVisible(busy);
    // Disabling a focused button would hand focus to the next field (and scroll to it): the
    // parent holds focus while the button is busy and gives it back afterwards.
    QWidget* holder = parentWidget();
    if (busy && hasFocus() && holder) {
        holder->setFocus(Qt::OtherFocusReason);
        focusHeld_ = true;
    }
    setEnabled(!busy);
    // std::exchange drops the flag whether or not focus comes back. Focus is taken back only while
    // the parent still has it; if the user has moved to another field meanwhile, it stays there.
    if (!busy && std::exchange(focusHeld_, false) && holder && holder->hasFocus()) setFocus(Qt::OtherFocusReason);
    // setEnabled() reaches fadeTo() through changeEvent() only when the enabled state really
    // changes; this call covers a button that was already disabled when it turned busy.
    fadeTo();
    update();
}

void CloseSessionFooterButton::fadeTo() {
    const double target = isEnabled() && !busy_ ? 1.0 : 0.4;
    // A fade still running would go on writing opacity_, so it stops before the new target is
    // applied.
    fade_->stop();
    const int duration = int(AppMotion::fromContext(this, std::chrono::milliseconds(150)).count());
    // With no animation time, or while the button is hidden, the opacity jumps straight to its
    // target.
    if (duration <= 0 || !isVisible()) {
        opacity_ = target;
        update();
        return;
    }
    // The fade starts from the opacity shown now, so a reversal halfway, say at 0.7, goes from 0.7
    // to 1.0 without a jump.
    fade_->setStartValue(opacity_);
    fade_->setEndValue(target);
    fade_->setDuration(duration);
    fade_->start();
}

// Catches enabling and disabling from outside too, so the dimming doesn't depend on setBusy().
void CloseSessionFooterButton::changeEvent(QEvent* event) {
    QAbstractButton::changeEvent(event);
    if (event->type() == QEvent::EnabledChange) fadeTo();
}

// Icon 18, gap 8 and 40 of padding around the text: a text 90 wide asks for 156 by 48. The icon
// and gap must match those in paintEvent().
QSize CloseSessionFooterButton::sizeHint() const {
    const QFontMetrics metrics(ctx::font(this, TextRole::labelLarge, 600));
    return QSize(metrics.horizontalAdvance(text()) + 18 + 8 + 40, 48);
}

void CloseSessionFooterButton::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setOpacity(opacity_);
    const ColorScheme& scheme = ctx::colorScheme(this);
    // The one-unit inset keeps the outlined look's border from being cut off at the widget's edge.
    const QRectF box = QRectF(rect()).adjusted(1, 1, -1, -1);
    QPainterPath path;
    path.addRoundedRect(box, 12, 12);
    QColor foreground;
    switch (look_) {
    case Look::destructive: {
        if (isEnabled()) {
            QLinearGradient gradient(box.topLeft(), box.bottomRight());
            gradient.setColorAt(0, scheme.error);
            gradient.setColorAt(1, scheme.error.darker(125));
            painter.fillPath(path, gradient);
        } else {
            painter.fillPath(path, scheme.error);
        }
        foreground = scheme.onError;
        break;
    }
    case Look::outlined:
        painter.setPen(QPen(scheme.outline, 1));
        painter.drawPath(path);
        foreground = scheme.onSurface;
        break;
    case Look::inverse:
        painter.fillPath(path, scheme.inverseSurface);
        foreground = scheme.onInverseSurface;
        break;
    }
    // While busy the spinner stands in for the icon and text. It is coloured and centred here, so
    // it follows the look, the theme and the button's current size.
    if (busy_) {
        spinner_->setColor(foreground);
        spinner_->move((width() - spinner_->width()) / 2, (height() - spinner_->height()) / 2);
        return;
    }
    const QFont font = ctx::font(this, TextRole::labelLarge, 600);
    const QFontMetricsF metrics(font);
    const double textWidth = metrics.horizontalAdvance(text());
    const double total = 18 + 8 + textWidth;
    const bool rtl = layoutDirection() == Qt::RightToLeft;
    // Icon and text are centred as one block. In a button 200 wide with a text of 90 the block is
    // 116 and starts at 42: left to right the icon is at 42 and the text at 68; right to left the
    // text is at 42 and the icon at 140.
    const double start = (width() - total) / 2;
    const QRectF iconRect(rtl ? start + total - 18 : start, (height() - 18) / 2.0, 18, 18);
    const QRectF textRect(rtl ? start : start + 26, 0, textWidth + 1, height());
    KitIcons::paint(painter, iconRect, icon_, foreground, 2);
    painter.setFont(font);
    painter.setPen(foreground);
    painter.drawText(textRect, Qt::AlignCenter, text());
}
