/*
 * Lays out, paints and hit-tests a grid of location cards without a child widget per card.
 * columnsFor sets the column count from the width, and rectAt turns an index into a box; painting,
 * cardRect and indexAt all go through rectAt, so a tap lands on the card that is drawn there.
 * heightForWidth repeats the same tile arithmetic to tell the layout how tall the rows are, and
 * must change along with rectAt. A tap only reports an id: the selection shown is the one given at
 * construction.
 */
#include "features/location/view/widgets/setup/shared/setup_location_cards.h"

#include <QMouseEvent>
#include <QPainter>
#include <cmath>

#include "ui_kit/widgets/setup/setup_accent.h"
#include "ui_kit/theme/color_blend.h"
#include "ui_kit/widgets/bidi_text.h"
#include "ui_kit/widgets/context_extension.h"
#include "ui_kit/widgets/kit_icons.h"

namespace {
// Gap between columns and between rows alike; the column count, the tile size and the total height
// all depend on it.
constexpr double kSpacing = 16;
constexpr double kPadding = 16;
constexpr double kBadge = 55;
}  // namespace

// A ratio that isn't positive becomes 1, since tile heights are found by dividing by it.
SetupLocationCards::SetupLocationCards(QList<SetupLocation> locations, std::optional<QString> selectedId,
                                       std::function<void(QString)> onSelect, double aspectRatio, double maxCardWidth,
                                       QWidget* parent)
    : QWidget(parent),
      locations_(std::move(locations)),
      selectedId_(std::move(selectedId)),
      onSelect_(std::move(onSelect)),
      aspectRatio_(aspectRatio > 0 ? aspectRatio : 1),
      maxCardWidth_(maxCardWidth) {
    setObjectName(QStringLiteral("setupLocationCards"));
    setCursor(Qt::PointingHandCursor);
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
}

// Finds the fewest columns that keep a tile within maxCardWidth_. The extra gap added to the width
// stands for the one missing after the last column. At width 600 and maximum 200, 616 / 216 rounds
// up to 3 columns of about 189.3; two columns would be 292 wide. The result is at least 1, so
// callers can divide by it.
int SetupLocationCards::columnsFor(double width) const {
    if (maxCardWidth_ <= 0) return 1;
    return std::max(1, int(std::ceil((width + kSpacing) / (maxCardWidth_ + kSpacing))));
}

// Fills row by row. With 3 columns, index 4 is column 1 of row 1; at width 600 and ratio 1 its x
// and y are both about 205.3. Right to left mirrors x only, so index 0 starts at the right edge
// and the rows keep their order.
QRectF SetupLocationCards::rectAt(int index, double width) const {
    const int cols = columnsFor(width);
    const double tileW = (width - (cols - 1) * kSpacing) / cols;
    const double tileH = tileW / aspectRatio_;
    const int col = index % cols, row = index / cols;
    const double x = col * (tileW + kSpacing);
    const bool rtl = layoutDirection() == Qt::RightToLeft;
    return QRectF(rtl ? width - x - tileW : x, row * (tileH + kSpacing), tileW, tileH);
}

int SetupLocationCards::heightForWidth(int width) const {
    if (locations_.isEmpty()) return 0;
    const int cols = columnsFor(width);
    const double tileW = (width - (cols - 1) * kSpacing) / cols;
    // Rounds up so a part-filled last row counts: 7 cards in 3 columns give 9 / 3 = 3 rows. At
    // width 600 and ratio 1 the height is 3 * 189.33 + 2 * 16 = 600.
    const int rows = int((locations_.size() + cols - 1) / cols);
    return int(std::ceil(rows * (tileW / aspectRatio_) + std::max(0, rows - 1) * kSpacing));
}

QRect SetupLocationCards::cardRect(const QString& id) const {
    for (int i = 0; i < locations_.size(); ++i)
        if (locations_[i].id == id) return rectAt(i, width()).toAlignedRect();
    return {};
}

int SetupLocationCards::indexAt(const QPoint& point) const {
    const int cols = columnsFor(width());
    const double tileW = (width() - (cols - 1) * kSpacing) / cols;
    const double tileH = tileW / aspectRatio_;
    // Tile and gap count as one row step, so a point in the gap below a card gets that card's row
    // and is then turned down by the box test, giving -1.
    const int row = int(point.y() / (tileH + kSpacing));
    // Tries each column's box instead of dividing x, which leaves the right-to-left mirroring to
    // rectAt. The index check also drops the empty places of the last row and points far above the
    // widget.
    for (int col = 0; col < cols; ++col) {
        const int index = row * cols + col;
        if (index >= 0 && index < locations_.size() && rectAt(index, width()).contains(point)) return index;
    }
    return -1;
}

void SetupLocationCards::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) {
        const int index = indexAt(event->position().toPoint());
        if (index >= 0 && onSelect_) onSelect_(locations_[index].id);
    }
    // Runs after the callback, so the callback must not delete this widget directly; a deferred
    // delete is fine.
    QWidget::mouseReleaseEvent(event);
}

void SetupLocationCards::paintEvent(QPaintEvent* event) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const ColorScheme& scheme = ctx::colorScheme(this);
    const QColor accent = setupAccent();
    const QFont titleFont = ctx::font(this, TextRole::labelLarge);
    const QFont subtitleFont = ctx::font(this, TextRole::bodySmall);
    const QFontMetricsF titleMetrics(titleFont);
    const QFontMetricsF subtitleMetrics(subtitleFont);
    const QRectF exposed = QRectF(event->rect());
    for (int i = 0; i < locations_.size(); ++i) {
        const QRectF card = rectAt(i, width());
        // Skips cards outside the area to repaint, so scrolling a long list draws only the cards
        // that come into view.
        if (!card.intersects(exposed)) continue;
        const SetupLocation& location = locations_[i];
        const bool selected = selectedId_ == location.id;
        const double border = selected ? 1.5 : 1.0;
        p.setPen(QPen(selected ? accent : scheme.outlineVariant, border));
        p.setBrush(selected ? withAlpha(accent, 0.06) : scheme.surface);
        // The pen is centred on the outline, so the box shrinks by half the border, 0.75 when
        // selected, to keep the stroke inside the card.
        p.drawRoundedRect(card.adjusted(border / 2, border / 2, -border / 2, -border / 2), 12, 12);

        const QRectF inner = card.adjusted(kPadding, kPadding, -kPadding, -kPadding);
        const bool subtitled = !location.subtitle.isEmpty();
        // Height of badge, name and optional subtitle with their 12 gaps, used to centre the
        // block. A 20 high name alone gives 87, which starts about 35 down in an inner height of
        // 157.3. A block taller than the card starts at the inner top and runs over below.
        const double content = kBadge + 12 + titleMetrics.height() + (subtitled ? 12 + subtitleMetrics.height() : 0);
        double y = inner.top() + std::max(0.0, (inner.height() - content) / 2);
        const QRectF badge(inner.center().x() - kBadge / 2, y, kBadge, kBadge);
        p.setPen(Qt::NoPen);
        p.setBrush(withAlpha(accent, 0.12));
        p.drawEllipse(badge);
        const double glyph = 0.45 * kBadge;
        KitIcons::paint(p, QRectF(badge.center().x() - glyph / 2, badge.center().y() - glyph / 2, glyph, glyph),
                        QStringLiteral("map-pin"), selected ? accent : scheme.onSurfaceVariant);
        y += kBadge + 12;
        p.setFont(titleFont);
        p.setPen(selected ? accent : scheme.onSurface);
        const QRectF titleBox(inner.left(), y, inner.width(), titleMetrics.height());
        p.drawText(titleBox, Qt::AlignCenter, bidi::elided(location.name, titleFont, inner.width()));
        if (subtitled) {
            y += titleMetrics.height() + 12;
            p.setFont(subtitleFont);
            p.setPen(scheme.onSurfaceVariant);
            const QRectF subtitleBox(inner.left(), y, inner.width(), subtitleMetrics.height());
            p.drawText(subtitleBox, Qt::AlignCenter,
                       subtitleMetrics.elidedText(location.subtitle, Qt::ElideRight, inner.width()));
        }
    }
}
