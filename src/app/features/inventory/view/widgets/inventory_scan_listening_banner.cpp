#include "features/inventory/view/widgets/inventory_scan_listening_banner.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QVariantAnimation>

#include "ui_kit/layout/app_motion.h"
#include "ui_kit/theme/color_blend.h"
#include "ui_kit/widgets/context_extension.h"
#include "ui_kit/widgets/display/kit_text.h"
#include "ui_kit/widgets/kit_icons.h"
#include "ui_kit/widgets/theme_follower.h"

PulseDot::PulseDot(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("pulseDot"));
    setFixedSize(12, 12);
    pulse_ = new QVariantAnimation(this);
    pulse_->setStartValue(0.0);
    pulse_->setKeyValueAt(0.5, 1.0);
    pulse_->setEndValue(0.0);
    pulse_->setDuration(1800);
    pulse_->setLoopCount(-1);
    connect(pulse_, &QVariantAnimation::valueChanged, this, [this](const QVariant& v) {
        phase_ = v.toDouble();
        update();
    });
}

void PulseDot::showEvent(QShowEvent*) {
    if (AppMotion::fromContext(this, std::chrono::milliseconds(900)).count() > 0) pulse_->start();
}

void PulseDot::hideEvent(QHideEvent*) { pulse_->stop(); }

void PulseDot::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const double diameter = 8 * (1 + 0.6 * phase_);
    p.setPen(Qt::NoPen);
    p.setBrush(withAlpha(ctx::colorScheme(this).primary, 0.45 + 0.55 * phase_));
    p.drawEllipse(QRectF(6 - diameter / 2, 6 - diameter / 2, diameter, diameter));
}

InventoryScanListeningBanner::InventoryScanListeningBanner(std::function<void()> onCancel, QWidget* parent)
    : QWidget(parent), onCancel_(std::move(onCancel)) {
    setObjectName(QStringLiteral("inventoryScanListeningBanner"));
    setAttribute(Qt::WA_TranslucentBackground);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(12, 8, 8, 8);
    row->setSpacing(10);
    row->addWidget(new PulseDot(this), 0, Qt::AlignVCenter);
    glyph_ = new QLabel(this);
    glyph_->setFixedSize(22, 22);
    row->addWidget(glyph_, 0, Qt::AlignVCenter);
    text_ = new KitText(QString(), TextRole::bodyMedium, this);
    text_->setObjectName(QStringLiteral("scanListeningText"));
    text_->setMaxLines(1);
    row->addWidget(text_, 1);
    cancel_ = new QPushButton(this);
    cancel_->setObjectName(QStringLiteral("scanListeningCancel"));
    cancel_->setFlat(true);
    cancel_->setCursor(Qt::PointingHandCursor);
    connect(cancel_, &QPushButton::clicked, this, [this] {
        if (onCancel_) onCancel_();
    });
    row->addWidget(cancel_, 0, Qt::AlignVCenter);
    ThemeFollower::install(this, [this] { retranslate(); });
}

void InventoryScanListeningBanner::retranslate() {
    const ColorScheme& scheme = ctx::colorScheme(this);
    glyph_->setPixmap(KitIcons::pixmap(QStringLiteral("barcode"), 22, scheme.primary, devicePixelRatioF()));
    text_->setText(ctx::tr2(this, QStringLiteral("Scanner mode active — scan a barcode"),
                            QStringLiteral("وضع الماسح مفعّل — قم بمسح الباركود")));
    text_->setColor(scheme.onSurface);
    cancel_->setText(ctx::tr2(this, QStringLiteral("Cancel"), QStringLiteral("إلغاء")));
    cancel_->setStyleSheet(QStringLiteral("QPushButton { color: %1; background: transparent; border: none; padding: 4px 10px; }")
                               .arg(scheme.error.name()));
    update();
}

void InventoryScanListeningBanner::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath path;
    path.addRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 12, 12);
    p.fillPath(path, ctx::surfaces(this).elevated());
    p.setPen(QPen(withAlpha(ctx::colorScheme(this).primary, 0.4), 0.6));
    p.drawPath(path);
}
