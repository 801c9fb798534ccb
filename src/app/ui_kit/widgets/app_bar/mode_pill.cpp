/*
 * Shows the session's device mode as a tinted pill. Whether it shows is decided once, in the
 * constructor, from the snapshot it keeps; the other methods test that flag before they touch the
 * snapshot or the label. Text and colour are worked out on demand, so language and theme changes
 * appear at the next paint.
 */
#include "ui_kit/widgets/app_bar/mode_pill.h"

#include <QHBoxLayout>
#include <QPainter>

#include "ui_kit/theme/color_blend.h"
#include "ui_kit/widgets/context_extension.h"
#include "ui_kit/widgets/display/kit_text.h"

ModePill::ModePill(AppSessionSnapshotPtr snapshot, QWidget* parent)
    : QWidget(parent), snapshot_(std::move(snapshot)), shown_(snapshot_ && snapshot_->deviceMode != DeviceMode::unClaimed) {
    setObjectName(QStringLiteral("modePill"));
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    if (!shown_) {
        // Takes no room and returns before a label exists, so text_ stays null for a hidden pill.
        setFixedSize(0, 0);
        return;
    }
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(7, 1, 7, 1);
    text_ = new KitText(QString(), TextRole::labelSmall, this);
    text_->setObjectName(QStringLiteral("modePillLabel"));
    text_->setFontSize(9);
    text_->setWeight(700);
    text_->setLetterSpacing(0.5);
    text_->setUppercase(true);
    text_->setColor([this](const QWidget*) { return toneColor(); });
    row->addWidget(text_);
    text_->setText(label());
}

QString ModePill::label() const {
    if (!shown_) return {};
    switch (snapshot_->deviceMode) {
        case DeviceMode::personal: return ctx::tr2(this, QStringLiteral("Personal"), QStringLiteral("شخصي"));
        case DeviceMode::locationPersonal: return ctx::tr2(this, QStringLiteral("Location"), QStringLiteral("الموقع"));
        case DeviceMode::store: return ctx::tr2(this, QStringLiteral("Store"), QStringLiteral("المتجر"));
        case DeviceMode::unClaimed: break;
    }
    return {};
}

QColor ModePill::toneColor() const {
    const ColorScheme& s = ctx::colorScheme(this);
    if (!shown_) return s.primary;
    switch (snapshot_->deviceMode) {
        // A scheme without a tertiary colour falls back to secondary, the tone that store also
        // uses.
        case DeviceMode::locationPersonal: return s.tertiary.isValid() ? s.tertiary : s.secondary;
        case DeviceMode::store: return s.secondary;
        default: return s.primary;
    }
}

QSize ModePill::sizeHint() const { return shown_ ? QWidget::sizeHint() : QSize(0, 0); }

void ModePill::paintEvent(QPaintEvent*) {
    if (!shown_) return;
    // The label is compared first because setting it on each paint could ask for yet another
    // paint.
    if (text_ && text_->text() != label()) text_->setText(label());
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QColor tone = toneColor();
    p.setPen(QPen(withAlpha(tone, 0.35), 1));
    p.setBrush(withAlpha(tone, 0.12));
    // Half a pixel of inset keeps the 1-wide outline inside the widget. At a height of 16 the
    // shape is 15 high with a radius of 7.5, which gives fully round ends.
    const QRectF r = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    p.drawRoundedRect(r, r.height() / 2, r.height() / 2);
}
