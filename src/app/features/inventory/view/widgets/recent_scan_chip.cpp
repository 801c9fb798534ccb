/*
 * Shows one scanned item as a rounded, tinted chip. The constructor builds the layout once and
 * leaves the name, barcode and count empty; retranslate() fills them and sets the colours that
 * depend on theme and language. The background is drawn in paintEvent(), which reads the scheme
 * afresh each time, so retranslate() ends by asking for a repaint.
 */
#include "features/inventory/view/widgets/recent_scan_chip.h"

#include <QFontMetrics>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

#include "ui_kit/widgets/bidi_text.h"
#include "ui_kit/theme/color_blend.h"
#include "ui_kit/widgets/context_extension.h"
#include "ui_kit/widgets/display/kit_text.h"
#include "ui_kit/widgets/display/sar_price.h"
#include "ui_kit/widgets/kit_icons.h"
#include "ui_kit/widgets/theme_follower.h"

RecentScanChip::RecentScanChip(InventoryItemEntity item, qint64 quantity, std::optional<double> width, bool onDark,
                               QWidget* parent)
    : QWidget(parent), item_(std::move(item)), quantity_(quantity), onDark_(onDark) {
    setObjectName(QStringLiteral("recentScanChip"));
    setAttribute(Qt::WA_TranslucentBackground);
    // The fraction is cut off, so 180.7 becomes 180. With no width given the layout decides.
    if (width) setFixedWidth(int(*width));
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(10, 8, 10, 8);
    row->setSpacing(10);
    check_ = new QLabel(this);
    check_->setFixedSize(32, 32);
    check_->setAlignment(Qt::AlignCenter);
    row->addWidget(check_, 0, Qt::AlignVCenter);
    auto* lines = new QVBoxLayout;
    lines->setSpacing(2);
    name_ = new KitText(QString(), TextRole::bodyMedium, this);
    name_->setObjectName(QStringLiteral("recentScanName"));
    name_->setWeight(700);
    name_->setMaxLines(1);
    lines->addWidget(name_);
    barcode_ = new KitText(QString(), TextRole::labelSmall, this);
    barcode_->setObjectName(QStringLiteral("recentScanBarcode"));
    barcode_->setMaxLines(1);
    // Read from item_, as the parameter was moved into it. The visibility is settled here once,
    // since item_ does not change later.
    const QString code = item_.barcode.value_or(QString());
    barcode_->setVisible(!code.isEmpty());
    lines->addWidget(barcode_);
    // The stretch of 1 gives the spare width to the text, which keeps the price and count at the
    // trailing edge.
    row->addLayout(lines, 1);
    auto* end = new QVBoxLayout;
    end->setSpacing(4);
    auto* price = new SarPrice(item_.priceWithTax.text(2), SarPrice::Style{TextRole::bodyMedium, std::nullopt, 700, {}}, {}, this);
    end->addWidget(price, 0, Qt::AlignTrailing);
    count_ = new QLabel(this);
    count_->setObjectName(QStringLiteral("recentScanCount"));
    count_->setAlignment(Qt::AlignCenter);
    end->addWidget(count_, 0, Qt::AlignTrailing);
    row->addLayout(end);
    // Installed last, because retranslate() uses the labels created above.
    ThemeFollower::install(this, [this] { retranslate(); });
}

void RecentScanChip::retranslate() {
    const ColorScheme& scheme = ctx::colorScheme(this);
    check_->setPixmap(KitIcons::pixmap(this, QStringLiteral("check"), 18, scheme.primary, devicePixelRatioF()));
    // The radius of 16 is half the label's 32, which makes a circle. HexArgb keeps the alpha in
    // the colour text; the plain name() would drop it.
    check_->setStyleSheet(QStringLiteral("background: %1; border-radius: 16px;")
                              .arg(withAlpha(scheme.primary, onDark_ ? 0.2 : 0.15).name(QColor::HexArgb)));
    name_->setText(item_.name.valueFor(ctx::locale(this)).value_or(QString()));
    name_->setColor(onDark_ ? QColor(Qt::white) : scheme.onSurface);
    barcode_->setText(bidi::ltr(item_.barcode.value_or(QString())));
    barcode_->setColor(onDark_ ? withAlpha(Qt::white, 0.7) : scheme.onSurfaceVariant);
    count_->setText(bidi::ltr(QStringLiteral("×%1").arg(quantity_)));
    count_->setFont(ctx::font(this, TextRole::labelSmall, 700));
    // Measured after setFont(), as it reads the label's font back. A font 14 high gives at least
    // 20, of which the style's padding takes 2.
    count_->setMinimumHeight(QFontMetrics(count_->font()).height() + 6);
    count_->setStyleSheet(QStringLiteral("background: %1; color: %2; border-radius: 8px; padding: 1px 8px;")
                              .arg(scheme.primary.name(), scheme.onPrimary.name()));
    update();
}

void RecentScanChip::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QColor primary = ctx::colorScheme(this).primary;
    QPainterPath path;
    // The inset of half a pixel keeps the 1 wide outline, which is centred on the path, inside the
    // widget: at a width of 200 it runs from 0.5 to 199.5.
    path.addRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 12, 12);
    p.fillPath(path, withAlpha(primary, onDark_ ? 0.12 : 0.08));
    p.setPen(QPen(withAlpha(primary, onDark_ ? 0.35 : 0.25), 1));
    p.drawPath(path);
}
