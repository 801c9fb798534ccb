#pragma once

#include <QColor>
#include <QLocale>
#include <QMarginsF>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QWidget>
#include <optional>

#include "ui_kit/widgets/onscreen_keyboard/onscreen_keyboard_layout.h"

// The colours and sizes of the on-screen keyboard.
struct OnscreenKeyboardTheme {
    QColor background;  // also the keyboard's second surface colour
    QMarginsF padding{4, 4, 4, 14};
    double cornerRadius = 0;
    QColor textKeyBackground, textKeyForeground;
    std::optional<QColor> textKeyShadow;  // offset (0, 1), no blur
    double keyLabelSize = 18;
    int keyLabelWeight = 500;
    QColor actionKeyBackground, actionKeyForeground, actionKeyActiveBackground;
    QMarginsF keyPadding{3, 6, 3, 6};
    double keyCornerRadius = 6;

    bool operator==(const OnscreenKeyboardTheme&) const = default;
};

OnscreenKeyboardTheme onscreenKeyboardThemeFor(bool dark);

enum class TargetPlatform { android, iOS, macOS, windows, linuxDesktop };
// The platform this build runs on.
TargetPlatform currentTargetPlatform();

// Android and iOS with a shorter window side of at least 600 use the in-app keyboard.
bool useOnscreenKeyboardFor(TargetPlatform platform, double shortestSide);
// Always false on the desktop builds: the platform keyboard serves.
bool useOnscreenKeyboard(const QWidget* widget);
// "arabic" for Arabic locales, else "english".
QString onscreenKeyboardModeFor(const QLocale& locale);
// 360 from a width of 840, else a third of the width plus 80.
double estimatedOnscreenKeyboardHeight(double windowWidth);

// The application-wide flag that a field using the on-screen keyboard has the focus; the run
// has one, made by the registry.
class OnscreenKeyboardVisibility : public QObject {
    Q_OBJECT
public:
    bool value() const { return value_; }
    void setValue(bool value);

Q_SIGNALS:
    void changed(bool value);

private:
    bool value_ = false;
};

// The one keyboard of the window. Fields report their focus changes; on a platform that
// does not use the in-app keyboard (every desktop build) it never opens. It sets the
// visibility flag it is given.
class OnscreenKeyboardHost : public QWidget {
    Q_OBJECT
public:
    explicit OnscreenKeyboardHost(OnscreenKeyboardVisibility& visibility, QWidget* parent = nullptr);

    const KeyboardLayout& keyboardLayout() const { return bilingualKeyboardLayout(); }
    bool isOpen() const { return open_; }
    QString currentMode() const { return mode_; }
    double keyboardWidth() const;  // the window width capped at 840

    // The focus protocol of a field: nothing when the keyboard is not used for it.
    void onFieldFocusChanged(QWidget* field, bool focused, std::optional<QString> mode = std::nullopt);
    // "Close": takes the focus from the field and closes.
    void close();

private:
    bool open_ = false;
    QString mode_ = QStringLiteral("english");
    QPointer<QWidget> field_;
    QPointer<OnscreenKeyboardVisibility> visibility_;
};
