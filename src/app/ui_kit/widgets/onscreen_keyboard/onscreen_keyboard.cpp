/*
 * Decides whether a field uses the in-app keyboard and keeps that keyboard's state. The free
 * functions choose colours, platform, mode and height; the host applies them when a field reports
 * a focus change. Gaining focus records the field, raises the shared visibility flag, sets the
 * mode and shows the host. Losing it lowers the flag, yet the host stays open until close().
 */
#include "ui_kit/widgets/onscreen_keyboard/onscreen_keyboard.h"

#include <algorithm>

#include "ui_kit/layout/window_size.h"
#include "ui_kit/widgets/context_extension.h"

OnscreenKeyboardTheme onscreenKeyboardThemeFor(bool dark) {
    OnscreenKeyboardTheme theme;
    if (dark) {
        theme.background = QColor::fromRgba(0xFF1C1C1E);
        theme.textKeyBackground = QColor::fromRgba(0xFF6B6B6E);
        theme.textKeyForeground = QColor::fromRgba(0xFFFFFFFF);
        theme.actionKeyBackground = QColor::fromRgba(0xFF3A3A3C);
        theme.actionKeyForeground = QColor::fromRgba(0xFFFFFFFF);
        theme.actionKeyActiveBackground = QColor::fromRgba(0xFF6B6B6E);
    } else {
        theme.background = QColor::fromRgba(0xFFD1D3D9);
        theme.textKeyBackground = QColor::fromRgba(0xFFFFFFFF);
        theme.textKeyForeground = QColor::fromRgba(0xFF000000);
        // Only the light theme sets this; the dark one leaves the optional empty. The leading 55
        // is the alpha, about a third.
        theme.textKeyShadow = QColor::fromRgba(0x55000000);
        theme.actionKeyBackground = QColor::fromRgba(0xFFADB1BA);
        theme.actionKeyForeground = QColor::fromRgba(0xFF000000);
        theme.actionKeyActiveBackground = QColor::fromRgba(0xFFFFFFFF);
    }
    return theme;
}

TargetPlatform currentTargetPlatform() {
#if defined(Q_OS_ANDROID)
    return TargetPlatform::android;
#elif defined(Q_OS_IOS)
    return TargetPlatform::iOS;
#elif defined(Q_OS_MACOS)
    return TargetPlatform::macOS;
#elif defined(Q_OS_WIN)
    return TargetPlatform::windows;
#else
    return TargetPlatform::linuxDesktop;
#endif
}

bool useOnscreenKeyboardFor(TargetPlatform platform, double shortestSide) {
    return (platform == TargetPlatform::android || platform == TargetPlatform::iOS) && shortestSide >= 600;
}

bool useOnscreenKeyboard(const QWidget* widget) {
    const QWidget* window = widget ? widget->window() : nullptr;
    // Without a widget the side counts as 0, which is below the limit, so the answer is false.
    const double shortest = window ? std::min(window->width(), window->height()) : 0;
    return useOnscreenKeyboardFor(currentTargetPlatform(), shortest);
}

QString onscreenKeyboardModeFor(const QLocale& locale) {
    return languageCodeOf(locale) == QLatin1String("ar") ? QStringLiteral("arabic") : QStringLiteral("english");
}

double estimatedOnscreenKeyboardHeight(double windowWidth) {
    // Both formulas meet at the limit, as 840 / 3 + 80 = 360, so the estimate doesn't jump there;
    // a width of 600 gives 280.
    return windowWidth >= 840 ? 360 : windowWidth / 3 + 80;
}

void OnscreenKeyboardVisibility::setValue(bool value) {
    if (value_ == value) return;
    // Stored before the signal, so a listener that reads value() sees the new state.
    value_ = value;
    Q_EMIT changed(value);
}

OnscreenKeyboardHost::OnscreenKeyboardHost(OnscreenKeyboardVisibility& visibility, QWidget* parent)
    : QWidget(parent), visibility_(&visibility) {
    setObjectName(QStringLiteral("onscreenKeyboardHost"));
    hide();
}

double OnscreenKeyboardHost::keyboardWidth() const { return std::min(windowWidthOf(this), 840.0); }

void OnscreenKeyboardHost::onFieldFocusChanged(QWidget* field, bool focused, std::optional<QString> mode) {
    if (!useOnscreenKeyboard(field)) return;
    if (focused) {
        field_ = field;
        if (visibility_) visibility_->setValue(true);
        // A mode passed by the field wins over the one derived from its locale.
        mode_ = mode.value_or(onscreenKeyboardModeFor(field ? field->locale() : QLocale()));
        open_ = true;
        show();
    } else {
        // open_ and mode_ are left alone, so the keyboard remains up while the focus moves between
        // fields.
        if (visibility_) visibility_->setValue(false);
        field_ = nullptr;
    }
}

void OnscreenKeyboardHost::close() {
    // This has to come before field_ is reset. A field that reports the loss straight away
    // re-enters onFieldFocusChanged, and the lines below then repeat part of its work with the
    // same outcome.
    if (field_) field_->clearFocus();
    field_ = nullptr;
    open_ = false;
    hide();
    if (visibility_) visibility_->setValue(false);
}
