/*
 * Paints a button whose look is worked out from the theme again at each measure and paint, so no
 * style is cached. The options and the press handler are the state: changing the loading flag, the
 * enabled flag or the handler goes through refresh(), which sets the widget's enabled state and
 * the spinner's visibility and asks for layout and repaint. A click passes acceptsPress() before
 * the handler runs. sizeHint() and paintEvent() use the same font, icon size and gap, so the
 * content fits the hinted width.
 */
#include "ui_kit/widgets/buttons/app_action_button.h"

#include <QEvent>
#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>
#include <cmath>

#include "ui_kit/widgets/kit_caches.h"
#include "ui_kit/widgets/buttons/app_spinner.h"
#include "ui_kit/widgets/context_extension.h"
#include "ui_kit/widgets/kit_icons.h"

AppActionButton::AppActionButton(const QString& label, std::function<void()> onPressed, Options options,
                                 QWidget* parent)
    : QAbstractButton(parent), onPressed_(std::move(onPressed)), options_(std::move(options)),
      spinner_(new AppButtonSpinner(this)) {
    setObjectName(QStringLiteral("appActionButton"));
    setText(label);
    setCursor(Qt::PointingHandCursor);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    // Passed as a function, not a fixed colour, so the spinner can read the foreground of the
    // current theme and enabled state.
    spinner_->setColorSource([this] { return currentStyle().foregroundFor(isEnabled()); });
    connect(this, &QAbstractButton::clicked, this, [this] {
        // The check is needed at click time because a loading button stays enabled and still emits
        // clicked.
        if (acceptsPress() && onPressed_) onPressed_();
    });
    refresh();
}

void AppActionButton::setLabel(const QString& label) {
    setText(label);
    updateGeometry();
}

void AppActionButton::setLoading(bool loading) {
    options_.isLoading = loading;
    refresh();
}

void AppActionButton::setActionEnabled(bool enabled) {
    options_.enabled = enabled;
    refresh();
}

void AppActionButton::setOnPressed(std::function<void()> onPressed) {
    onPressed_ = std::move(onPressed);
    refresh();
}

bool AppActionButton::acceptsPress() const {
    // Loading blocks the press in both modes, while `enabled` counts only in styled mode.
    if (!onPressed_ || (options_.isLoading && !options_.pressWhileLoading)) return false;
    return isStyledMode() ? options_.enabled : true;
}

QString AppActionButton::shownIcon() const { return KitIcons::forDirection(options_.icon, layoutDirection()); }

ButtonStyle AppActionButton::currentStyle() const {
    if (options_.style) return (*options_.style)(this);
    return AppButtonStyles::pill(this, options_.filled);
}

void AppActionButton::refresh() {
    // Loading is left out, so a loading button keeps its enabled colours. Each refresh sets this
    // state anew, so a setEnabled() from outside lasts only until the next one.
    const bool hasHandler = onPressed_ && (!isStyledMode() || options_.enabled);
    setEnabled(hasHandler);
    spinner_->setVisible(options_.isLoading);
    spinner_->update();
    updateGeometry();
    update();
}

QFont AppActionButton::textFont() const {
    // Styled mode uses labelMedium whatever textRole the style carries.
    return ctx::font(this, isStyledMode() ? TextRole::labelMedium : currentStyle().textRole);
}

// The loading state plays no part, so the button keeps its size while the spinner replaces the
// label. A pill with an icon and a 60 px label needs 60 + 16 + 6 for content and 14 + 14 for
// padding, 110 px wide.
QSize AppActionButton::sizeHint() const {
    const ButtonStyle style = currentStyle();
    const QFont font = textFont();
    const QFontMetricsF fm(font);
    double content = fm.horizontalAdvance(text());
    if (!options_.icon.isEmpty()) content += iconSize() + iconGap();
    // The style's minimum is a floor: a pill with a 20 px line box needs only 40 px, so its 58
    // applies.
    const double h = std::max(style.minHeight,
                              style.padding.top() + style.padding.bottom() + KitCaches::lineBoxOf(this, font, text()).height());
    const double w = std::max(style.minWidth, style.padding.left() + style.padding.right() + content);
    return QSize(int(std::ceil(w)), int(std::ceil(h)));
}

void AppActionButton::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const ButtonStyle style = currentStyle();
    const bool on = isEnabled();
    // The half-pixel inset keeps the 1 px border, drawn centred on the path, inside the widget.
    const QRectF r = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    QPainterPath shape;
    shape.addRoundedRect(r, style.radius, style.radius);
    p.fillPath(shape, style.backgroundFor(on));
    // Hover, press and focus share one overlay, so two of them together look no stronger than one.
    if (on && (hovered_ || isDown() || hasFocus())) p.fillPath(shape, style.overlay);
    if (auto border = style.borderFor(on)) {
        p.setPen(QPen(*border, 1));
        p.drawPath(shape);
    }
    const QColor fg = style.foregroundFor(on);
    if (options_.isLoading) {
        // The spinner is centred at each paint, which follows any resize; returning here leaves
        // out the icon and label.
        spinner_->move(int((width() - spinner_->width()) / 2), int((height() - spinner_->height()) / 2));
        return;
    }
    const QFont font = textFont();
    const QFontMetricsF fm(font);
    const double textWidth = fm.horizontalAdvance(text());
    const double total = textWidth + (options_.icon.isEmpty() ? 0 : iconSize() + iconGap());
    const bool rtl = layoutDirection() == Qt::RightToLeft;
    // Icon, gap and label are centred as one block. At 110 px with a 60 px label, x is 14: left to
    // right the icon stands at 14 and the label at 36, right to left the label at 14 and the icon
    // at 80.
    double x = (width() - total) / 2;
    if (!options_.icon.isEmpty()) {
        // The iconColor option works only for a pill; a styled button's icon takes the text
        // colour.
        const QColor iconColor = isStyledMode() ? fg : options_.iconColor.value_or(fg);
        const double iconX = rtl ? x + total - iconSize() : x;
        KitIcons::paint(p, QRectF(iconX, (height() - iconSize()) / 2, iconSize(), iconSize()), shownIcon(), iconColor);
        if (!rtl) x += iconSize() + iconGap();
    }
    p.setFont(font);
    p.setPen(fg);
    p.drawText(QRectF(x, 0, textWidth + 1, height()), Qt::AlignVCenter | Qt::AlignLeft | Qt::TextDontClip, text());
}

void AppActionButton::changeEvent(QEvent* event) {
    // These events can change the colours, the metrics or the icon's side, so both size and
    // picture are renewed.
    if (event->type() == QEvent::PaletteChange || event->type() == QEvent::StyleChange ||
        event->type() == QEvent::LayoutDirectionChange)
        refresh();
    QAbstractButton::changeEvent(event);
}

void AppActionButton::enterEvent(QEnterEvent* event) {
    hovered_ = true;
    update();
    QAbstractButton::enterEvent(event);
}

void AppActionButton::leaveEvent(QEvent* event) {
    hovered_ = false;
    update();
    QAbstractButton::leaveEvent(event);
}
