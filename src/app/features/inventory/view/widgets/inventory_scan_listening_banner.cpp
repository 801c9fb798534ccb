/*
 * Builds a one-row bar with a pulsing dot, a barcode glyph, a text and a cancel button, and paints
 * its rounded background. The constructor creates the parts without texts or colours;
 * retranslate(), run through ThemeFollower, fills those in. The bar holds no scan state:
 * cancelling only calls the callback given by the owner, who decides what happens to the bar.
 */
#include "features/inventory/view/widgets/inventory_scan_listening_banner.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>

#include "ui_kit/theme/color_blend.h"
#include "ui_kit/widgets/context_extension.h"
#include "ui_kit/widgets/display/app_dot.h"
#include "ui_kit/widgets/display/kit_text.h"
#include "ui_kit/widgets/kit_icons.h"
#include "ui_kit/widgets/theme_follower.h"

namespace {

using namespace std::chrono_literals;

// Grows to 1.6 times its 8 and brightens from 0.45, 900 ms each way, in a 12 box.
AppDot* pulseDot(QWidget* parent) {
    AppDot::Options options;
    options.diameter = 8;
    // The colour is given as a function of the widget rather than a fixed value, so it can be
    // looked up from the theme in force.
    options.color = [](const QWidget* w) { return ctx::colorScheme(w).primary; };
    options.box = 12;
    AppDot::Pulse pulse;
    pulse.halfPeriod = 900ms;
    pulse.opacityFrom = 0.45;
    pulse.scaleTo = 1.6;
    pulse.stillLevel = 0;
    options.pulse = pulse;
    auto* dot = new AppDot(std::move(options), parent);
    dot->setObjectName(QStringLiteral("pulseDot"));
    return dot;
}

}  // namespace

InventoryScanListeningBanner::InventoryScanListeningBanner(std::function<void()> onCancel, QWidget* parent)
    : QWidget(parent), onCancel_(std::move(onCancel)) {
    setObjectName(QStringLiteral("inventoryScanListeningBanner"));
    setAttribute(Qt::WA_TranslucentBackground);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(12, 8, 8, 8);
    row->setSpacing(10);
    row->addWidget(pulseDot(this), 0, Qt::AlignVCenter);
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
    // An empty callback makes the click do nothing. The bar neither hides nor deletes itself here.
    connect(cancel_, &QPushButton::clicked, this, [this] {
        if (onCancel_) onCancel_();
    });
    row->addWidget(cancel_, 0, Qt::AlignVCenter);
    ThemeFollower::install(this, [this] { retranslate(); });
}

void InventoryScanListeningBanner::retranslate() {
    const ColorScheme& scheme = ctx::colorScheme(this);
    // The pixmap has its colour and pixel density baked in, so it has to be made again for a new
    // theme; a repaint alone would keep the old colour.
    glyph_->setPixmap(KitIcons::pixmap(this, QStringLiteral("barcode"), 22, scheme.primary, devicePixelRatioF()));
    text_->setText(ctx::tr2(this, QStringLiteral("Scanner mode active — scan a barcode"),
                            QStringLiteral("وضع الماسح مفعّل — قم بمسح الباركود")));
    text_->setColor(scheme.onSurface);
    cancel_->setText(ctx::tr2(this, QStringLiteral("Cancel"), QStringLiteral("إلغاء")));
    // The stylesheet also holds a fixed colour, so it is rebuilt with the current error colour
    // each time.
    cancel_->setStyleSheet(QStringLiteral("QPushButton { color: %1; background: transparent; border: none; padding: 4px 10px; }")
                               .arg(scheme.error.name()));
    // The background colours are read in paintEvent(), so the bar itself needs a repaint besides
    // its updated children.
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
