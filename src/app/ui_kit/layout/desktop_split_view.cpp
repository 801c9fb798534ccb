/*
 * Builds a two-pane page and keeps its panes coloured to match the current scheme. The constructor
 * creates the whole widget tree once from the stored config, putting each DecoratedPane inside a
 * plain holder widget, and ends with restyle. Later palette, style or parent changes and the
 * decoration setter also lead to restyle, which works out both pane decorations again and hands
 * them to the panes to paint. DesktopEmptyPane stands apart from this: a static centred column
 * with nothing to refresh.
 */
#include "ui_kit/layout/desktop_split_view.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

#include "ui_kit/widgets/context_extension.h"
#include "ui_kit/widgets/text_style_helpers.h"

// The invalid border colour and the zero width each lead paintEvent to Qt::NoPen.
PaneDecoration buildDesktopPaneDecoration(const QColor& color) { return PaneDecoration{color, QColor(), 0, 0}; }

namespace {
// The colours are copied out of the scheme at the time of the call, so a pane keeps stale ones
// until restyle calls this again.
PaneDecoration defaultPaneDecoration(const QWidget* widget) {
    const ColorScheme& s = ctx::colorScheme(widget);
    QColor border = s.outline;
    border.setAlphaF(0.18f);
    return PaneDecoration{s.surface, border, 1, 0};
}

QMargins rounded(const QMarginsF& m) { return m.toMargins(); }
}  // namespace

DecoratedPane::DecoratedPane(PaneDecoration decoration, QWidget* parent)
    : QFrame(parent), decoration_(std::move(decoration)) {}

void DecoratedPane::setDecoration(PaneDecoration decoration) {
    decoration_ = std::move(decoration);
    update();
}

void DecoratedPane::paintEvent(QPaintEvent* event) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // A pen is centred on its path, so the box is inset by half the stroke to keep the border
    // inside the widget: a width of 1 insets each side by 0.5.
    const double half = decoration_.borderWidth / 2;
    const QRectF box = QRectF(rect()).adjusted(half, half, -half, -half);
    // A QPen of width 0 would still draw a one-pixel cosmetic line, so a zero width has to select
    // NoPen.
    painter.setPen(decoration_.border.isValid() && decoration_.borderWidth > 0
                       ? QPen(decoration_.border, decoration_.borderWidth)
                       : Qt::NoPen);
    painter.setBrush(decoration_.fill);
    painter.drawRoundedRect(box, decoration_.radius, decoration_.radius);
    QFrame::paintEvent(event);
}

DesktopSplitView::DesktopSplitView(Config config, QWidget* parent) : QWidget(parent), config_(std::move(config)) {
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    // Adding a widget to the layout makes it a child of this view, which then owns it.
    for (QWidget* top : config_.topLevels) column->addWidget(top);

    auto* row = new QHBoxLayout;
    row->setContentsMargins(0, 0, 0, 0);
    // The gap is truncated, while the margins are rounded: 16.9 gives 16 here.
    row->setSpacing(static_cast<int>(config_.gap));
    // The stretch of 1 hands the row the height that the top-level widgets leave over.
    column->addLayout(row, 1);

    // The pane paints its full rectangle, so an outer margin has to come from a holder around it,
    // while the padding sits inside the pane's own layout. The caller needs both: the holder goes
    // into the row, the pane receives the content.
    auto makePane = [&](const QMarginsF& margin, const QMarginsF& padding, const char* name) {
        auto* holder = new QWidget(this);
        auto* holderLayout = new QVBoxLayout(holder);
        holderLayout->setContentsMargins(rounded(margin));
        auto* pane = new DecoratedPane(defaultPaneDecoration(this), holder);
        pane->setObjectName(QString::fromLatin1(name));
        auto* paneLayout = new QVBoxLayout(pane);
        paneLayout->setContentsMargins(rounded(padding));
        paneLayout->setSpacing(0);
        holderLayout->addWidget(pane);
        return std::pair{holder, pane};
    };
    auto [leftHolder, left] = makePane(config_.leftMargin, config_.leftPadding, "leftPane");
    auto [rightHolder, right] = makePane(config_.rightMargin, config_.rightPadding, "rightPane");
    leftPane_ = left;
    rightPane_ = right;
    // The flexes act as stretch factors. With flexes 1 and 2, a gap of 16 and a width of 1216, the
    // holders get 400 and 800, provided their minimum sizes allow it.
    row->addWidget(leftHolder, config_.leftFlex);
    row->addWidget(rightHolder, config_.rightFlex);

    // The label exists only when the config has a title at construction; setLeftTitle changes its
    // text but does not create it.
    if (config_.leftTitle) {
        header_ = new QLabel(QLatin1Char(' ') + config_.leftTitle->toUpper(), left);
        header_->setObjectName(QStringLiteral("leftTitle"));
        header_->setContentsMargins(20, 8, 20, 8);
        left->layout()->addWidget(header_);
    }
    if (config_.left) left->layout()->addWidget(config_.left);
    if (config_.rightHeader) right->layout()->addWidget(config_.rightHeader);
    if (config_.right) right->layout()->addWidget(config_.right);
    // setStretchFactor finds a widget only once it is in the layout, so this follows the adds. The
    // headers keep a stretch of 0 and the bodies take the remaining height. The cast holds because
    // makePane installs a QVBoxLayout.
    if (config_.left) static_cast<QVBoxLayout*>(left->layout())->setStretchFactor(config_.left, 1);
    if (config_.right) static_cast<QVBoxLayout*>(right->layout())->setStretchFactor(config_.right, 1);
    // Runs last so that header_ and both panes exist and get their configured look.
    restyle();
}

void DesktopSplitView::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    if (event->type() == QEvent::PaletteChange || event->type() == QEvent::StyleChange ||
        event->type() == QEvent::ParentChange)
        restyle();
}

void DesktopSplitView::setLeftTitle(const QString& title) {
    config_.leftTitle = title;
    if (header_) header_->setText(QLatin1Char(' ') + title.toUpper());
}

// An empty optional returns the pane to the default decoration.
void DesktopSplitView::setLeftDecoration(std::optional<PaneDecoration> decoration) {
    config_.leftDecoration = std::move(decoration);
    restyle();
}

void DesktopSplitView::restyle() {
    // Covers a change event that arrives before the constructor has set the panes; both are
    // assigned together, so one test is enough.
    if (!leftPane_) return;
    // A configured decoration wins over the scheme and does not follow it, so an owner with its
    // own colours must set them again after a theme change.
    leftPane_->setDecoration(config_.leftDecoration.value_or(defaultPaneDecoration(this)));
    rightPane_->setDecoration(config_.rightDecoration.value_or(defaultPaneDecoration(this)));
    if (header_) {
        QFont font = ctx::textTheme(this)[TextRole::labelSmall].toFont();
        font.setLetterSpacing(QFont::AbsoluteSpacing, 0.5);
        header_->setFont(font);
        setForeground(header_, ctx::colorScheme(this).outline);
    }
}

DesktopEmptyPane::DesktopEmptyPane(const QString& title, const QString& message, QWidget* icon, QWidget* parent)
    : QWidget(parent) {
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(20, 0, 20, 0);
    column->setSpacing(0);
    // This stretch and the equal one at the end share the spare height, which centres the block
    // vertically.
    column->addStretch(1);
    if (icon) column->addWidget(icon, 0, Qt::AlignHCenter);
    column->addSpacing(12);
    auto* titleLabel = new QLabel(title, this);
    titleLabel->setObjectName(QStringLiteral("emptyTitle"));
    titleLabel->setAlignment(Qt::AlignCenter);
    titleLabel->setWordWrap(true);
    applyTextRole(titleLabel, TextRole::titleMedium, QStringLiteral("onSurface"));
    column->addWidget(titleLabel);
    column->addSpacing(8);
    auto* messageLabel = new QLabel(message, this);
    messageLabel->setObjectName(QStringLiteral("emptyMessage"));
    messageLabel->setAlignment(Qt::AlignCenter);
    messageLabel->setWordWrap(true);
    applyTextRole(messageLabel, TextRole::bodyMedium, QStringLiteral("onSurfaceVariant"));
    column->addWidget(messageLabel);
    column->addStretch(1);
}
