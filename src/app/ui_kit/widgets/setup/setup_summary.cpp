/*
 * Provides the parts of a setup summary: leading squares with a glyph or initials, labelled rows,
 * the outlined card that stacks them, and an error section with a retry link. Rows and cards take
 * ready-made widgets and adopt them through their layouts. The painted parts read the theme while
 * painting, so a repaint is enough to pick up new colours.
 */
#include "ui_kit/widgets/setup/setup_summary.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>

#include "ui_kit/theme/color_blend.h"
#include "ui_kit/widgets/buttons/app_text_link.h"
#include "ui_kit/widgets/context_extension.h"
#include "ui_kit/widgets/display/kit_text.h"
#include "ui_kit/widgets/feedback/vanto_banner.h"
#include "ui_kit/widgets/kit_icons.h"

namespace {
// A scheme may leave the container colour unset; the primary colour then stands in for it.
QColor containerOf(const ColorScheme& s) { return s.primaryContainer.isValid() ? s.primaryContainer : s.primary; }
}  // namespace

namespace {

AppIconBadge::Options iconCircle(const QString& icon, bool success) {
    // A function rather than a colour, so ink and fill are worked out from the widget handed in
    // and not fixed when the options are built.
    const auto tone = [success](const QWidget* w) { return success ? ctx::colors(w).success : ctx::colorScheme(w).primary; };
    AppIconBadge::Options options;
    options.icon = icon;
    options.side = 38;
    options.radius = 10;
    options.inset = 9;
    options.ink = tone;
    options.fill = [success, tone](const QWidget* w) {
        // The success tint is derived from the ink itself at 14 percent, the other one from the
        // container colour at 60 percent.
        return success ? withAlpha(tone(w), 0.14) : withAlpha(containerOf(ctx::colorScheme(w)), 0.6);
    };
    return options;
}

}  // namespace

SetupIconCircle::SetupIconCircle(const QString& icon, bool success, QWidget* parent)
    : AppIconBadge(iconCircle(icon, success), parent) {
    setObjectName(QStringLiteral("setupIconCircle"));
}

SetupMonogram::SetupMonogram(const QString& initials, QWidget* parent) : QWidget(parent), initials_(initials) {
    setObjectName(QStringLiteral("setupMonogram"));
    // The same 38 side and, in paintEvent, the same radius of 10 as the glyph square, so rows line
    // up whichever of the two leads them.
    setFixedSize(38, 38);
}

void SetupMonogram::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const ColorScheme& s = ctx::colorScheme(this);
    p.setPen(Qt::NoPen);
    p.setBrush(containerOf(s));
    p.drawRoundedRect(QRectF(rect()), 10, 10);
    p.setPen(s.primary);
    p.setFont(ctx::font(this, TextRole::labelMedium, 700));
    p.drawText(rect(), Qt::AlignCenter, initials_);
}

SetupSummaryRow::SetupSummaryRow(QWidget* leading, const QString& label, const QString& value, QWidget* trailing,
                                 QWidget* parent)
    : QWidget(parent) {
    setObjectName(QStringLiteral("setupSummaryRow"));
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 6, 0, 6);
    row->setSpacing(12);
    // Both side widgets are optional. A null one is skipped and leaves no gap, since spacing
    // applies only between items present.
    if (leading) row->addWidget(leading, 0, Qt::AlignVCenter);
    auto* texts = new QVBoxLayout;
    texts->setSpacing(2);
    auto* caption = new KitText(label, TextRole::labelSmall);
    caption->setObjectName(QStringLiteral("setupSummaryLabel"));
    caption->setUppercase(true);
    caption->setColor([](const QWidget* w) { return ctx::colorScheme(w).onSurfaceVariant; });
    auto* shown = new KitText(value, TextRole::titleSmall);
    shown->setObjectName(QStringLiteral("setupSummaryValue"));
    shown->setWeight(600);
    shown->setMaxLines(2);
    texts->addWidget(caption);
    texts->addWidget(shown);
    // The stretch gives the texts all the spare width, which pushes a trailing widget to the end
    // edge. Adding the nested layout also makes this row the parent of the two texts, which were
    // created without one.
    row->addLayout(texts, 1);
    if (trailing) row->addWidget(trailing, 0, Qt::AlignVCenter);
}

SetupSummaryCard::SetupSummaryCard(std::vector<QWidget*> rows, QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("setupSummaryCard"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(16, 10, 16, 10);
    column->setSpacing(4);
    // The layout already sits on the card, so adding a row makes the card its parent and owner.
    // The pointers must not be null.
    for (QWidget* row : rows) column->addWidget(row);
}

void SetupSummaryCard::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(withAlpha(ctx::colorScheme(this).outlineVariant, 0.6), 1));
    p.setBrush(Qt::NoBrush);
    // A pen 1 wide is centred on its path, so the half pixel inset keeps the stroke inside the
    // widget: at 100 by 50 the path runs from 0.5 to 99.5 and from 0.5 to 49.5.
    p.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 12, 12);
}

SetupSectionError::SetupSectionError(const QString& message, std::function<void()> onRetry, const QString& retryLabel,
                                     QWidget* parent)
    : QWidget(parent) {
    setObjectName(QStringLiteral("setupSectionError"));
    AppTextLink::Options options;
    options.icon = QStringLiteral("refresh");
    options.size = AppTextLinkSize::small;
    options.weight = AppTextLinkWeight::thick;
    // Taken once at construction, so the link keeps this colour until the section is built again.
    options.color = ctx::colorScheme(this).error;
    auto* retry = new AppTextLink(retryLabel, std::move(onRetry), options);
    retry->setObjectName(QStringLiteral("setupRetry"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    // The link goes into the banner, and the column makes this section the banner's parent.
    column->addWidget(new VantoErrorBanner(message, retry));
}
