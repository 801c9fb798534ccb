/*
 * Gives the sign-in pages their accent colour, phone number format, page background and fade-in.
 * The functions keep no state; the effect and animation of a fade belong to the faded widget.
 */
#include "features/authenticate/view/pages/auth_view_helpers.h"

#include <QGraphicsOpacityEffect>
#include <QVariantAnimation>
#include <QWidget>

#include "ui_kit/layout/app_motion.h"
#include "ui_kit/widgets/context_extension.h"
#include "ui_kit/widgets/inputs/phone_controller.h"
#include "ui_kit/widgets/inputs/phone_number_rules.h"

namespace auth_view {

QColor accent() { return QColor(0xFF2A82D5u); }

QString internationalNumber(const PhoneController& phone) {
    QString digits;
    // digitValue() maps digits of other scripts to ASCII and other characters are dropped: with
    // dial code 966, "50 123-4567" becomes +966501234567.
    for (const QChar c : phone.nationalNumber())
        if (c.isDigit()) digits += QChar(u'0' + c.digitValue());
    const int dial = PhoneNumberRules::country(phone.regionCode()).dialCode;
    return QStringLiteral("+") + QString::number(dial) + digits;
}

void fillWithPageBackground(QWidget* widget, const QWidget* context) {
    // Without this flag a child widget would not paint its Window colour by itself.
    widget->setAutoFillBackground(true);
    QPalette palette = widget->palette();
    palette.setColor(QPalette::Window, ctx::pageBackground(context));
    widget->setPalette(palette);
}

void fadeIn(QWidget* widget, std::chrono::milliseconds duration) {
    const std::chrono::milliseconds ms = AppMotion::fromContext(widget->parentWidget() ? widget->parentWidget() : widget, duration);
    if (ms.count() == 0) return;
    auto* effect = new QGraphicsOpacityEffect(widget);
    effect->setOpacity(0);
    widget->setGraphicsEffect(effect);
    auto* animation = new QVariantAnimation(widget);
    animation->setStartValue(0.0);
    animation->setEndValue(1.0);
    animation->setDuration(static_cast<int>(ms.count()));
    // The effect is the receiver, so the updates stop if it is deleted before the animation ends.
    QObject::connect(animation, &QVariantAnimation::valueChanged, effect,
                     [effect](const QVariant& v) { effect->setOpacity(v.toDouble()); });
    // Passing nullptr makes the widget delete its effect, so later paints no longer go through it.
    QObject::connect(animation, &QVariantAnimation::finished, widget, [widget] { widget->setGraphicsEffect(nullptr); });
    animation->start(QAbstractAnimation::DeleteWhenStopped);
}

}  // namespace auth_view
