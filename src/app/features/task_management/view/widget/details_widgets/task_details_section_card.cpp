/*
 * Provides a collapsible section card and a label-and-value row, each in a framed page look and a
 * flat embedded look chosen by its options. A click on the card's header runs toggle(), then
 * setExpanded(), which in the embedded look starts an animation and in the page look jumps to the
 * end. Both ways lead to applyOpenness(), which stores the openness from 0 to 1 and sets the
 * body's height from it. The arrow reads that same number through a pointer when it paints.
 */
#include "features/task_management/view/widget/details_widgets/task_details_section_card.h"

#include <QEasingCurve>
#include <QHBoxLayout>
#include <QMouseEvent>
#include <QPainter>
#include <QVBoxLayout>
#include <QVariantAnimation>

#include "features/task_management/view/widget/task_view_text.h"
#include "ui_kit/layout/app_motion.h"
#include "ui_kit/widgets/context_extension.h"
#include "ui_kit/widgets/display/kit_text.h"
#include "ui_kit/widgets/kit_icons.h"

namespace {

// The body's slide open or shut; at once while motion is reduced.
constexpr std::chrono::milliseconds kSlide{220};

// The header's tappable bar.
class SectionHeader final : public QAbstractButton {
public:
    SectionHeader(bool embedded, QWidget* parent) : QAbstractButton(parent), embedded_(embedded) {
        setCursor(Qt::PointingHandCursor);
        setObjectName(QStringLiteral("sectionHeader"));
    }

protected:
    void paintEvent(QPaintEvent*) override {
        // In the page look the header stays unpainted, because the card draws the background
        // behind it.
        if (!embedded_) return;
        const ColorScheme& s = ctx::colorScheme(this);
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(QPen(task_view::withAlpha(s.outlineVariant, 0.6), 0.6));
        painter.setBrush(task_view::withAlpha(s.primary, 0.06));
        painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 10, 10);
    }

private:
    bool embedded_;
};

// The expand arrow, turned by the openness.
class SectionArrow final : public QWidget {
public:
    // Keeps the address of the card's openness_, not a copy. The number must outlive the arrow's
    // painting, and whoever changes it has to call update() on the arrow.
    SectionArrow(const double* openness, QWidget* parent) : QWidget(parent), openness_(openness) {
        setFixedSize(22, 22);
        setAttribute(Qt::WA_TransparentForMouseEvents);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        // Moves the origin to the centre and back, so the icon turns in place and not around its
        // corner. Openness 0 points down, 0.5 is a quarter turn, 1 points up.
        painter.translate(width() / 2.0, height() / 2.0);
        painter.rotate(180.0 * *openness_);
        painter.translate(-width() / 2.0, -height() / 2.0);
        KitIcons::paint(painter, QRectF(rect()), QStringLiteral("chevron-down"), ctx::colorScheme(this).onSurfaceVariant);
    }

private:
    const double* openness_;
};

// A hairline of the outline colour.
class Hairline final : public QWidget {
public:
    // The height is mostly spacing: the line is drawn at 10, with the rest left empty above and
    // below.
    explicit Hairline(QWidget* parent = nullptr) : QWidget(parent) { setFixedHeight(20); }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setPen(QPen(task_view::withAlpha(ctx::colorScheme(this).outline, 0.4), 0.5));
        painter.drawLine(QPointF(0, height() / 2.0), QPointF(width(), height() / 2.0));
    }
};

// The pencil of an editable row: 20 in the secondary colour in the page look; 18, padded 3, in the
// row's label colour in the pane look.
class EditButton final : public QAbstractButton {
public:
    // The button's size has to agree with iconRect(): embedded, 3 + 18 + 3 fills the 24; in the
    // page look the icon fills all 20.
    EditButton(bool embedded, QWidget* parent) : QAbstractButton(parent), embedded_(embedded) {
        setFixedSize(embedded ? QSize(24, 24) : QSize(20, 20));
        setCursor(Qt::PointingHandCursor);
        setObjectName(QStringLiteral("rowEdit"));
    }
    QColor color() const {
        const ColorScheme& scheme = ctx::colorScheme(this);
        return embedded_ ? task_view::secondaryText(scheme) : scheme.secondary;
    }
    QRectF iconRect() const { return embedded_ ? QRectF(3, 3, 18, 18) : QRectF(0, 0, 20, 20); }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        KitIcons::paint(painter, iconRect(), QStringLiteral("pencil"), color());
    }

private:
    bool embedded_;
};

}  // namespace

TaskDetailsSectionCard::TaskDetailsSectionCard(Options options, QWidget* parent)
    : QWidget(parent), options_(std::move(options)) {
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(options_.embedded ? 0 : 12, options_.embedded ? 0 : 8, options_.embedded ? 0 : 12, 8);
    column->setSpacing(0);
    header_ = new SectionHeader(options_.embedded, this);
    auto* headerRow = new QHBoxLayout(header_);
    headerRow->setContentsMargins(12, 10, 12, 10);
    auto* texts = new QVBoxLayout;
    texts->setSpacing(2);
    title_ = new KitText(QString(), TextRole::titleMedium, header_);
    // Both header texts let the mouse through, as does the arrow, so a click anywhere on the bar
    // reaches the header button.
    title_->setAttribute(Qt::WA_TransparentForMouseEvents);
    subtitle_ = new KitText(QString(), TextRole::bodySmall, header_);
    subtitle_->setAttribute(Qt::WA_TransparentForMouseEvents);
    subtitle_->setMaxLines(0);
    subtitle_->setColor([](const QWidget* w) { return task_view::secondaryText(ctx::colorScheme(w)); });
    texts->addWidget(title_);
    texts->addWidget(subtitle_);
    headerRow->addLayout(texts, 1);
    arrow_ = new SectionArrow(&openness_, header_);
    headerRow->addWidget(arrow_, 0, Qt::AlignVCenter);
    column->addWidget(header_);
    body_ = new QWidget(this);
    auto* bodyColumn = new QVBoxLayout(body_);
    bodyColumn->setContentsMargins(options_.embedded ? 12 : 0, 0, options_.embedded ? 12 : 0, 0);
    bodyColumn->setSpacing(0);
    bodyColumn->addWidget(new Hairline(body_));
    // The content is optional; adding it to the layout makes it a child of body_, so it hides and
    // is deleted with the body.
    if (options_.content) bodyColumn->addWidget(options_.content);
    column->addWidget(body_);
    animation_ = new QVariantAnimation(this);
    animation_->setObjectName(QStringLiteral("sectionSlide"));
    animation_->setDuration(int(kSlide.count()));
    // Each animation step goes through applyOpenness(), so an interrupted slide leaves openness_
    // at the value last shown.
    connect(animation_, &QVariantAnimation::valueChanged, this, [this](const QVariant& v) { applyOpenness(v.toDouble()); });
    connect(header_, &QAbstractButton::clicked, this, [this] { toggle(); });
    // Comes after both labels exist, since setTexts() writes to them and decides whether the
    // subtitle shows.
    setTexts(options_.title, options_.subtitle);
}

void TaskDetailsSectionCard::setTexts(const QString& title, const QString& subtitle) {
    options_.title = title;
    options_.subtitle = subtitle;
    title_->setText(title);
    subtitle_->setText(subtitle);
    // The subtitle stands in for the closed body: it shows while the card is collapsed and has
    // one, and setExpanded() applies the same rule.
    subtitle_->setVisible(!expanded_ && !subtitle.isEmpty());
}

void TaskDetailsSectionCard::applyOpenness(double value) {
    openness_ = value;
    // The easing shapes the height alone, while the arrow turns with the plain value. At 0.5 the
    // eased value is 1 - 0.5³ = 0.875, so a body 200 high is capped at 175 with the arrow at a
    // quarter turn.
    const double eased = QEasingCurve(QEasingCurve::OutCubic).valueForProgress(value);
    // Fully open, the cap is lifted, so content that grows later is not cut off at the height
    // measured during the slide.
    if (value >= 1.0) body_->setMaximumHeight(QWIDGETSIZE_MAX);
    else body_->setMaximumHeight(int(body_->sizeHint().height() * eased));
    // Hidden at 0, so the closed body takes no room in the column.
    body_->setVisible(value > 0.0);
    arrow_->update();
}

void TaskDetailsSectionCard::setExpanded(bool expanded) {
    // Setting the present state again neither restarts the slide nor calls onExpansion.
    if (expanded == expanded_) return;
    expanded_ = expanded;
    subtitle_->setVisible(!expanded_ && !options_.subtitle.isEmpty());
    if (options_.embedded) {
        // A second tap turns the running animation back from where it stands.
        const double from = openness_;
        // The start value was read before this, because the animation's signal writes openness_
        // itself.
        animation_->stop();
        animation_->setStartValue(from);
        animation_->setEndValue(expanded_ ? 1.0 : 0.0);
        const double slide = double(AppMotion::fromContext(this, kSlide).count());
        // The time shrinks with the distance left, keeping the speed even: closing again from 0.25
        // takes 55 of the 220 ms.
        animation_->setDuration(int(slide * std::abs((expanded_ ? 1.0 : 0.0) - from)));
        // No time is left when motion is reduced to nothing or the card already stands at its
        // target; the end state is then applied directly.
        if (animation_->duration() <= 0) applyOpenness(expanded_ ? 1.0 : 0.0);
        else animation_->start();
    } else {
        applyOpenness(expanded_ ? 1.0 : 0.0);
    }
    // Called when the state flips; in the embedded look the slide may still be running then.
    if (options_.onExpansion) options_.onExpansion(expanded_);
}

void TaskDetailsSectionCard::toggle() { setExpanded(!expanded_); }

void TaskDetailsSectionCard::paintEvent(QPaintEvent*) {
    // The embedded look has no background of its own, just the bar drawn by its header.
    if (options_.embedded) return;
    const AppSurfaces surfaces = ctx::surfaces(this);
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(surfaces.card());
    painter.drawRoundedRect(QRectF(rect()), 12, 12);
}

TaskDetailsAdaptiveRow::TaskDetailsAdaptiveRow(Options options, QWidget* parent)
    : QWidget(parent), options_(std::move(options)) {
    label_ = new KitText(options_.label, TextRole::bodySmall, this);
    label_->setObjectName(QStringLiteral("rowLabel"));
    // Without an onEdit callback there is no pencil and edit_ stays null, hence the checks further
    // down.
    if (options_.onEdit) {
        edit_ = new EditButton(options_.embedded, this);
        connect(edit_, &QAbstractButton::clicked, this, [this] { options_.onEdit(); });
        setCursor(Qt::PointingHandCursor);
    }
    if (options_.embedded) {
        label_->setColor([](const QWidget* w) { return task_view::secondaryText(ctx::colorScheme(w)); });
        auto* row = new QHBoxLayout(this);
        row->setContentsMargins(0, 8, 0, 8);
        row->setSpacing(0);
        // Embedded, everything sits on one line: badge and label at the start, value and pencil
        // pushed to the end by the stretch. The page look puts label and pencil on a first line
        // and badge and value below. Adding the badge and value to a layout makes them children of
        // the row.
        if (options_.badge) {
            row->addWidget(options_.badge, 0, Qt::AlignVCenter);
            row->addSpacing(6);
        }
        row->addWidget(label_, 0, Qt::AlignVCenter);
        row->addStretch(1);
        if (options_.value) row->addWidget(options_.value, 0, Qt::AlignVCenter);
        if (edit_) {
            row->addSpacing(6);
            row->addWidget(edit_, 0, Qt::AlignVCenter);
        }
    } else {
        label_->setWeight(700);
        auto* column = new QVBoxLayout(this);
        column->setContentsMargins(0, 0, 0, 0);
        column->setSpacing(4);
        auto* line = new QHBoxLayout;
        line->addWidget(label_, 1);
        if (edit_) line->addWidget(edit_);
        column->addLayout(line);
        auto* valueLine = new QHBoxLayout;
        valueLine->setSpacing(6);
        if (options_.badge) valueLine->addWidget(options_.badge);
        if (options_.value) valueLine->addWidget(options_.value, 1);
        column->addLayout(valueLine);
        if (options_.bottomSpacing > 0) column->addSpacing(int(options_.bottomSpacing));
    }
}

void TaskDetailsAdaptiveRow::paintEvent(QPaintEvent*) {
    if (!options_.embedded) return;
    QPainter painter(this);
    painter.setPen(QPen(task_view::withAlpha(ctx::colorScheme(this).outlineVariant, 0.6), 1));
    // A separator along the bottom edge; the half pixel centres it on the last pixel row, so a row
    // 40 high draws at 39.5.
    painter.drawLine(QPointF(0, height() - 0.5), QPointF(width(), height() - 0.5));
}

// In the embedded look the whole row acts as the edit button. The pencil takes its own clicks, so
// onEdit does not run twice for one tap, and letting go outside the row cancels it, as with a
// button.
void TaskDetailsAdaptiveRow::mouseReleaseEvent(QMouseEvent* event) {
    QWidget::mouseReleaseEvent(event);
    if (options_.embedded && options_.onEdit && event->button() == Qt::LeftButton && rect().contains(event->pos()))
        options_.onEdit();
}
