/*
 * Builds a page header from a lead block (back button, title, subtitle) and a box of actions, and
 * moves the actions to a second row when both no longer fit. The labels start empty; retranslate()
 * picks their texts from the stored English and Arabic pairs. Anything that can change a width,
 * such as a new text, an action or a resize, ends in relayout(), the one place that decides the
 * wrapping.
 */
#include "ui_kit/widgets/display/app_page_header.h"

#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QVBoxLayout>

#include "ui_kit/widgets/app_bar/circle_back_button.h"
#include "ui_kit/widgets/context_extension.h"
#include "ui_kit/widgets/display/kit_text.h"
#include "ui_kit/widgets/theme_follower.h"

namespace {

// Serves both as the grid's column spacing and in relayout()'s width sum; the two must stay equal
// or the wrap point drifts.
constexpr int kGap = 12;

}  // namespace

AppPageHeader::AppPageHeader(Options options, QWidget* parent) : QWidget(parent), options_(std::move(options)) {
    setObjectName(QStringLiteral("appPageHeader"));
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    grid_ = new QGridLayout(this);
    grid_->setContentsMargins(0, 0, 0, 0);
    grid_->setHorizontalSpacing(kGap);
    grid_->setVerticalSpacing(10);

    lead_ = new QWidget(this);
    auto* leadRow = new QHBoxLayout(lead_);
    leadRow->setContentsMargins(0, 0, 0, 0);
    leadRow->setSpacing(kGap);
    // The button exists only when a handler was given at construction, so back_ may be null
    // afterwards.
    if (options_.onBack) {
        back_ = new CircleBackButton([this] { pressBack(); }, lead_);
        back_->setObjectName(QStringLiteral("pageHeaderBack"));
        leadRow->addWidget(back_, 0, Qt::AlignVCenter);
    }
    auto* texts = new QVBoxLayout;
    texts->setContentsMargins(0, 0, 0, 0);
    texts->setSpacing(2);
    auto* titleRow = new QHBoxLayout;
    titleRow->setContentsMargins(0, 0, 0, 0);
    titleRow->setSpacing(0);
    head_ = new KitText(QString(), TextRole::headlineSmall, lead_);
    head_->setObjectName(QStringLiteral("pageHeaderTitle"));
    head_->setWeight(800);
    head_->setColor([](const QWidget* w) { return ctx::colorScheme(w).onSurface; });
    // The title is two labels because its last word can take the accent colour. The row has no
    // spacing, so the pair reads as one line.
    tail_ = new KitText(QString(), TextRole::headlineSmall, lead_);
    tail_->setObjectName(QStringLiteral("pageHeaderTitleTail"));
    tail_->setWeight(800);
    tail_->setColor([](const QWidget* w) { return ctx::colorScheme(w).primary; });
    tail_->hide();
    titleRow->addWidget(head_);
    titleRow->addWidget(tail_);
    titleRow->addStretch(1);
    texts->addLayout(titleRow);
    subtitle_ = new KitText(QString(), TextRole::bodyMedium, lead_);
    subtitle_->setObjectName(QStringLiteral("pageHeaderSubtitle"));
    subtitle_->setColor([](const QWidget* w) { return ctx::colorScheme(w).onSurfaceVariant; });
    subtitle_->hide();
    texts->addWidget(subtitle_);
    leadRow->addLayout(texts, 1);

    actionsBox_ = new QWidget(this);
    actionsBox_->setObjectName(QStringLiteral("pageHeaderActions"));
    actionsRow_ = new QHBoxLayout(actionsBox_);
    actionsRow_->setContentsMargins(0, 0, 0, 0);
    actionsRow_->setSpacing(8);
    actionsBox_->hide();
    actionsBox_->installEventFilter(this);  // an action shown or hidden measures the row again

    grid_->addWidget(lead_, 0, 0, Qt::AlignVCenter);
    grid_->addWidget(actionsBox_, 0, 1, Qt::AlignVCenter | Qt::AlignTrailing);
    // The lead takes the spare width, which keeps the actions at the far end.
    grid_->setColumnStretch(0, 1);
    ThemeFollower::install(this, [this] { retranslate(); });
}

std::pair<QString, QString> AppPageHeader::splitTitle(const QString& text) {
    // The blank goes with the tail, since the labels touch: "Team members" gives "Team" and a tail
    // starting with " members". Without a blank, or with one only at the very start, the whole
    // title stays in the head.
    const qsizetype blank = text.lastIndexOf(QLatin1Char(' '));
    if (blank <= 0) return {text, QString()};
    return {text.left(blank), text.mid(blank) + QStringLiteral("....")};
}

// The row's layout reparents the action to the box. The box is shown here for the first time, as
// an empty one stays hidden and takes no room.
void AppPageHeader::addAction(QWidget* action) {
    actionsRow_->addWidget(action, 0, Qt::AlignVCenter);
    actions_.append(action);
    actionsBox_->show();
    relayout();
}

void AppPageHeader::setTitle(QString en, QString ar) {
    // Both languages are kept, so a later language change can choose again without the caller.
    options_.titleEn = std::move(en);
    options_.titleAr = std::move(ar);
    retranslate();
}

void AppPageHeader::setSubtitle(QString en, QString ar) {
    options_.subtitleEn = std::move(en);
    options_.subtitleAr = std::move(ar);
    retranslate();
}

void AppPageHeader::pressBack() {
    if (options_.onBack) options_.onBack();
}

void AppPageHeader::retranslate() {
    const QString title = ctx::tr2(this, options_.titleEn, options_.titleAr);
    const auto [head, tail] = options_.accentTail ? splitTitle(title) : std::pair(title, QString());
    head_->setText(head);
    tail_->setText(tail);
    // An empty label is hidden, so it leaves no gap in its layout.
    tail_->setVisible(!tail.isEmpty());
    // Names the header with the joined title, as the visible one is split over two labels.
    setAccessibleName(head + tail);
    const QString subtitle = ctx::tr2(this, options_.subtitleEn, options_.subtitleAr);
    subtitle_->setText(subtitle);
    subtitle_->setVisible(!subtitle.isEmpty());
    if (back_) {
        back_->setToolTip(ctx::tr2(this, QStringLiteral("Back"), QStringLiteral("العودة")));
        back_->setAccessibleName(back_->toolTip());
    }
    relayout();  // the texts' widths changed
}

bool AppPageHeader::eventFilter(QObject* watched, QEvent* event) {
    // The box gets a layout request when an action changes its size hint or visibility. The event
    // is only watched and goes on to its normal handling.
    if (watched == actionsBox_ && event->type() == QEvent::LayoutRequest) relayout();
    return QWidget::eventFilter(watched, event);
}

void AppPageHeader::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    relayout();
}

// Compares the width with what one row needs: a lead of 300, the gap of 12 and actions of 150 need
// 462, so a width of 460 wraps and 462 does not. Before the header has a width, or without
// actions, it stays on one row.
void AppPageHeader::relayout() {
    const bool wrap = !actions_.isEmpty() && width() > 0 &&
                      width() < lead_->sizeHint().width() + kGap + actionsBox_->sizeHint().width();
    // Regrids only when the answer changes. Resizes and layout requests call this often, and
    // moving the box asks for a new layout itself.
    if (wrap == wrapped_) return;
    wrapped_ = wrap;
    // Takes the box out of its old cell before placing it again. Wrapped, it spans both columns of
    // the second row and aligns to the leading edge, which follows the layout direction.
    grid_->removeWidget(actionsBox_);
    if (wrap) grid_->addWidget(actionsBox_, 1, 0, 1, 2, Qt::AlignVCenter | Qt::AlignLeading);
    else grid_->addWidget(actionsBox_, 0, 1, Qt::AlignVCenter | Qt::AlignTrailing);
}
