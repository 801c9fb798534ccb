/*
 * Styles a frameless line edit from theme roles and can paint its hint in a different role than
 * its text. New looks, hint roles and style changes all lead to restyle(), which sets font, style
 * sheet and palette together. Those setters raise change events of their own, so restyling_ keeps
 * them from starting another round. With a hint role set, the built-in hint is made transparent
 * and paintEvent draws the replacement.
 */
#include "ui_kit/widgets/inputs/bare_line_edit.h"

#include <QEvent>
#include <QKeyEvent>
#include <QPainter>
#include <QStyle>

#include "ui_kit/widgets/context_extension.h"
#include "ui_kit/theme/color_blend.h"
#include "ui_kit/theme/text_theme.h"

BareLineEdit::BareLineEdit(Look look, QWidget* parent) : QLineEdit(parent), look_(std::move(look)) {
    setFrame(false);
    setAttribute(Qt::WA_MacShowFocusRect, false);
    restyle();
}

void BareLineEdit::setLook(Look look) {
    look_ = std::move(look);
    restyle();
}

void BareLineEdit::setHintRole(std::optional<TextRole> role) {
    hintRole_ = role;
    restyle();
}

void BareLineEdit::restyle() {
    // setFont and setStyleSheet send change events back to changeEvent, which would call this
    // again without end.
    if (restyling_) return;
    restyling_ = true;
    const ColorScheme& s = ctx::colorScheme(this);
    // The look's colours are functions asked anew with this widget on each restyle; an empty one
    // falls back to the colour scheme.
    const QColor text = look_.textColor ? look_.textColor(this) : s.onSurface;
    const QColor hint = look_.hintColor ? look_.hintColor(this) : s.outlineVariant;
    QFont f = ctx::textTheme(this)[look_.role].toFont();
    // Weight 0 keeps the weight that the role itself brings.
    if (look_.weight) f.setWeight(fontWeightOf(look_.weight));
    setFont(f);
    setStyleSheet(QStringLiteral("QLineEdit { background: transparent; border: none; padding: 0; color: %1; "
                                 "selection-background-color: %2; }")
                      .arg(text.name(QColor::HexArgb), withAlpha(s.primary, 0.3).name(QColor::HexArgb)));
    // Read after setStyleSheet, since the sheet's text colour can also land in the palette's hint
    // colour; the wanted colours have to be written last.
    QPalette pal = palette();
    // A hint in its own role is painted here; the line edit's own one is then not drawn.
    pal.setColor(QPalette::PlaceholderText, hintRole_ ? QColor(Qt::transparent) : hint);
    pal.setColor(QPalette::Text, text);
    setPalette(pal);
    restyling_ = false;
}

// A style sheet's text colour (this one's or an ancestor's) also colours the line edit's own hint
// on each polish; with a hint painted here that one is made unseen again.
void BareLineEdit::hideOwnHint() {
    // The alpha test ends the cycle: setPalette raises another PaletteChange, and a hint that is
    // already transparent needs no further write.
    if (!hintRole_ || restyling_ || palette().color(QPalette::PlaceholderText).alpha() == 0) return;
    restyling_ = true;
    QPalette pal = palette();
    pal.setColor(QPalette::PlaceholderText, Qt::transparent);
    setPalette(pal);
    restyling_ = false;
}

void BareLineEdit::mousePressEvent(QMouseEvent* event) {
    // The base class goes first, so listeners of tapped() find the cursor already placed by this
    // press.
    QLineEdit::mousePressEvent(event);
    Q_EMIT tapped();
}

void BareLineEdit::focusInEvent(QFocusEvent* event) {
    QLineEdit::focusInEvent(event);
    Q_EMIT focusChanged(true);
}

void BareLineEdit::focusOutEvent(QFocusEvent* event) {
    QLineEdit::focusOutEvent(event);
    Q_EMIT focusChanged(false);
}

void BareLineEdit::keyPressEvent(QKeyEvent* event) {
    // The signal does not consume the key: the base class still handles Escape afterwards.
    if (event->key() == Qt::Key_Escape) Q_EMIT escapePressed();
    QLineEdit::keyPressEvent(event);
}

void BareLineEdit::paintEvent(QPaintEvent* event) {
    QLineEdit::paintEvent(event);
    // Draws only where the built-in hint would stand, in an empty field with a placeholder, and on
    // top of what the base class painted.
    if (!hintRole_ || !text().isEmpty() || placeholderText().isEmpty()) return;
    // The line edit's text rectangle: inside the text margins, two pixels in on each side.
    const QRect area = contentsRect().marginsRemoved(textMargins()).adjusted(2, 0, -2, 0);
    const QFont f = ctx::textTheme(this)[*hintRole_].toFont();
    const QFontMetrics metrics(f);
    QPainter p(this);
    p.setFont(f);
    p.setPen(look_.hintColor ? look_.hintColor(this) : ctx::colorScheme(this).outlineVariant);
    // Turns leading alignment into a real side, so the default lands on the right in a
    // right-to-left layout. The vertical part is masked off because the hint is centred by itself.
    const Qt::Alignment side = QStyle::visualAlignment(layoutDirection(), alignment() & Qt::AlignHorizontal_Mask);
    p.drawText(area, int(side | Qt::AlignVCenter), metrics.elidedText(placeholderText(), Qt::ElideRight, area.width()));
}

void BareLineEdit::changeEvent(QEvent* event) {
    QLineEdit::changeEvent(event);
    // A new parent counts as well, because theme lookups start from this widget and may give other
    // values there.
    if (event->type() == QEvent::StyleChange || event->type() == QEvent::ParentChange ||
        event->type() == QEvent::LocaleChange)
        restyle();
    if (event->type() == QEvent::PaletteChange) hideOwnHint();
}
