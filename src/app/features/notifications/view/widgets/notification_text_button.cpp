/*
 * A flat text button with an optional glyph before its label. Colours, font and icon are all set
 * in restyle(), which runs again on a theme change and whenever the glyph is replaced.
 */
#include "features/notifications/view/widgets/notification_text_button.h"

#include "ui_kit/widgets/context_extension.h"
#include "ui_kit/widgets/kit_icons.h"
#include "ui_kit/widgets/theme_follower.h"

NotificationTextButton::NotificationTextButton(QString objectName, QString glyph, QWidget* parent)
    : QToolButton(parent), glyph_(std::move(glyph)) {
    setObjectName(objectName);
    setCursor(Qt::PointingHandCursor);
    setAutoRaise(true);
    ThemeFollower::install(this, [this] { restyle(); });
}

void NotificationTextButton::setGlyph(const QString& glyph) {
    glyph_ = glyph;
    restyle();
}

// Busy is shown as disabled, which blocks clicks and brings in the outline colour of the style
// sheet.
void NotificationTextButton::setBusy(bool busy) { setEnabled(!busy); }

void NotificationTextButton::restyle() {
    const ColorScheme& s = ctx::colorScheme(this);
    setToolButtonStyle(glyph_.isEmpty() ? Qt::ToolButtonTextOnly : Qt::ToolButtonTextBesideIcon);
    if (!glyph_.isEmpty()) {
        // Drawn in the theme's primary colour at the screen's pixel ratio, so the pixmap has to be
        // made anew when the theme changes.
        setIcon(QIcon(KitIcons::pixmap(this, glyph_, 18, s.primary, devicePixelRatioF())));
        setIconSize(QSize(18, 18));
    }
    setFont(ctx::font(this, TextRole::labelLarge, 600));
    // The hover fill is the primary colour at alpha 24 of 255, and HexArgb keeps that alpha in the
    // text: #112233 becomes #18112233.
    setStyleSheet(QStringLiteral("QToolButton { color: %1; border: none; padding: 4px 8px; background: transparent; }"
                                 "QToolButton:hover { background: %2; border-radius: 8px; }"
                                 "QToolButton:disabled { color: %3; }")
                      .arg(s.primary.name(), QColor(s.primary.red(), s.primary.green(), s.primary.blue(), 24).name(QColor::HexArgb),
                           s.outline.name()));
}
