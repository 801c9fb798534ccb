/*
 * Draws the frame, the caption and the removable value pill of filter fields. Colours and fonts
 * come from the widget's context, read while painting or in a theme callback. Mouse releases
 * become calls of the stored callbacks, which may be empty. The pill's size hint, painting and hit
 * test are computed separately from the same insets, so a change to one has to be carried into the
 * others.
 */
#include "core/dynamic_form/widgets/filter_fields/filter_field_shell.h"

#include <QFontMetricsF>
#include <cmath>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

#include "ui_kit/theme/color_blend.h"
#include "ui_kit/widgets/bidi_text.h"
#include "ui_kit/widgets/kit_caches.h"
#include "ui_kit/widgets/context_extension.h"
#include "ui_kit/widgets/kit_icons.h"
#include "ui_kit/widgets/theme_follower.h"

// Measures the text and font the label has at this moment, so call it again after either changes.
// The height is rounded up, since rounding down could cut the lowest marks.
void fitLineBox(QLabel* label) {
    label->setMinimumHeight(int(std::ceil(KitCaches::lineBoxOf(label, label->font(), label->text()).height())));
}

FilterFieldShell::FilterFieldShell(QWidget* content, std::function<void()> onTap, QWidget* trailing, QWidget* parent)
    : QWidget(parent), onTap_(std::move(onTap)) {
    setObjectName(QStringLiteral("filterFieldShell"));
    setMinimumHeight(32);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Minimum);
    auto* row = new QHBoxLayout(this);
    // Margins are whole pixels, so the inset of 12.5 is split into 12 above and 13 below, which
    // keeps the sum of 25.
    row->setContentsMargins(16, 12, 16, 13);
    row->setSpacing(8);
    row->addWidget(content, 1);
    if (trailing) row->addWidget(trailing, 0, Qt::AlignVCenter);
    setCursor(onTap_ ? Qt::PointingHandCursor : Qt::ArrowCursor);
}

void FilterFieldShell::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QColor border = withAlpha(ctx::colorScheme(this).outlineVariant, 0.5);
    painter.setPen(QPen(border, 1));
    painter.setBrush(Qt::NoBrush);
    // A pen 1 wide is centred on its path; moving the path in by half a pixel keeps the whole
    // stroke inside the widget.
    painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 8, 8);
}

void FilterFieldShell::mouseReleaseEvent(QMouseEvent* event) {
    // Acts on release, and only inside the frame, so dragging out before letting go cancels the
    // tap.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()) && onTap_) onTap_();
}

FilterFieldLabel::FilterFieldLabel(QString caption, QWidget* parent) : QWidget(parent), label_(new QLabel(this)) {
    setObjectName(QStringLiteral("filterFieldLabel"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 6);
    column->addWidget(label_);
    label_->setText(caption);
    label_->setWordWrap(true);
    ThemeFollower::install(this, [this] {
        label_->setFont(ctx::font(this, TextRole::titleSmall));
        QPalette palette = label_->palette();
        palette.setColor(QPalette::WindowText, ctx::colorScheme(this).onSurface);
        label_->setPalette(palette);
    });
}

void FilterFieldLabel::setCaption(const QString& caption) { label_->setText(caption); }
QString FilterFieldLabel::caption() const { return label_->text(); }

namespace {
constexpr double kChipMaxText = 160;
constexpr double kChipClose = 14;
QFont chipFont(const QWidget* widget) { return ctx::font(widget, TextRole::labelMedium, 700); }
}  // namespace

FilterValueChip::FilterValueChip(QString caption, std::function<void()> onRemove, QWidget* parent)
    : QWidget(parent), caption_(std::move(caption)), onRemove_(std::move(onRemove)) {
    setObjectName(QStringLiteral("filterValueChip"));
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    setCursor(Qt::PointingHandCursor);
}

QString FilterValueChip::shownCaption() const {
    return bidi::elided(caption_, chipFont(this), kChipMaxText);
}

QSize FilterValueChip::sizeHint() const {
    const QFontMetricsF metrics(chipFont(this));
    // The spare 1 keeps rounding from cutting the last letter. A caption 50 wide gives 10 + 51 + 6
    // + 14 + 8 = 89, and one that needs the full 160 gives 198.
    const double text = std::min(kChipMaxText, metrics.horizontalAdvance(shownCaption()) + 1);
    return QSize(int(std::ceil(10 + text + 6 + kChipClose + 8)), int(std::ceil(std::max(26.0, metrics.height() + 8))));
}

QRectF FilterValueChip::closeRect() const {
    // The icon sits 8 from the trailing edge, which is the left one in right-to-left. In a pill 89
    // wide it starts at 67, and the text box painted beside it runs from 10 to 61.
    const double x = isRightToLeft() ? 8 : width() - 8 - kChipClose;
    return QRectF(x, (height() - kChipClose) / 2, kChipClose, kChipClose);
}

void FilterValueChip::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QColor primary = ctx::colorScheme(this).primary;
    painter.setPen(QPen(withAlpha(primary, 0.22), 1));
    painter.setBrush(withAlpha(primary, 0.08));
    const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    painter.drawRoundedRect(box, box.height() / 2, box.height() / 2);
    painter.setFont(chipFont(this));
    painter.setPen(ctx::colorScheme(this).onSurface);
    const QRectF text = isRightToLeft() ? QRectF(8 + kChipClose + 6, 0, width() - 10 - 8 - kChipClose - 6, height())
                                        : QRectF(10, 0, width() - 10 - 8 - kChipClose - 6, height());
    painter.drawText(text, Qt::AlignVCenter | (isRightToLeft() ? Qt::AlignRight : Qt::AlignLeft), shownCaption());
    KitIcons::paint(painter, closeRect(), QStringLiteral("x"), primary);
}

void FilterValueChip::mouseReleaseEvent(QMouseEvent* event) {
    // The target reaches 4 beyond the icon on each side, 22 by 22 in all; a release elsewhere on
    // the pill removes nothing.
    if (closeRect().adjusted(-4, -4, 4, 4).contains(event->position())) remove();
}
