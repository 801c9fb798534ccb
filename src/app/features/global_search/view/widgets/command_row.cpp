/*
 * Draws one command as an icon, two lines of text and a chevron that slides in while the row is
 * active. Changes of focus, hover and theme all lead to restyle, which sets colours and fonts and
 * decides whether the chevron jumps or animates to its new place. The animation only feeds
 * progress values to ChevronMark, and paintEvent draws the frame behind the content. A click is
 * reported through onTap_; the row itself doesn't change its focus.
 */
#include "features/global_search/view/widgets/command_row.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QVariantAnimation>
#include <QVBoxLayout>

#include "ui_kit/layout/app_motion.h"
#include "ui_kit/widgets/context_extension.h"
#include "ui_kit/widgets/kit_icons.h"
#include "ui_kit/widgets/theme_follower.h"

namespace {

// The row's end chevron in the accent, drawn at its progress: faded and set back toward the start
// of the line until it has come in.
class ChevronMark final : public QWidget {
public:
    explicit ChevronMark(QWidget* parent) : QWidget(parent) {
        setObjectName(QStringLiteral("commandRowChevron"));
        setFixedSize(18, 18);
        // Mouse events pass through to the row, which does the click handling.
        setAttribute(Qt::WA_TransparentForMouseEvents);
    }
    void setAccent(QColor accent) {
        accent_ = accent;
        update();
    }
    void setProgress(double t) {
        progress_ = t;
        update();
    }
    double progress() const { return progress_; }

protected:
    void paintEvent(QPaintEvent*) override {
        if (progress_ <= 0) return;
        const bool rtl = layoutDirection() == Qt::RightToLeft;
        // The offset shrinks from 6 px to 0 as the chevron comes in. At a progress of 0.5 it is 3
        // px: to the left in a left-to-right layout, which draws the icon at x = -2, and to the
        // right otherwise, at x = 4.
        const double back = (1 - progress_) * 6 * (rtl ? 1 : -1);
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setOpacity(progress_);
        KitIcons::paint(p, QRectF(1 + back, 1, 16, 16), rtl ? QStringLiteral("chevron-left") : QStringLiteral("chevron-right"),
                        accent_);
    }

private:
    QColor accent_;
    double progress_ = 0;
};

QString rgba(QColor c, double a = 1) {
    c.setAlphaF(a);
    return QStringLiteral("rgba(%1,%2,%3,%4)").arg(c.red()).arg(c.green()).arg(c.blue()).arg(c.alphaF());
}
}  // namespace

// Goes by the exact command id; an id without an icon of its own gets the grid.
QString CommandRow::iconOf(const QString& id) {
    if (id == QLatin1String("orders")) return QStringLiteral("shopping-bag");
    if (id == QLatin1String("inventory")) return QStringLiteral("box");
    if (id == QLatin1String("customers")) return QStringLiteral("users");
    if (id == QLatin1String("tasks")) return QStringLiteral("checklist");
    if (id == QLatin1String("attendance")) return QStringLiteral("calendar-user");
    return QStringLiteral("layout-grid");
}

// The colours for orders, inventory, tasks and attendance equal those in
// CommandListView::sectionColor, so a row matches its header; change both together. Other ids end
// in grey.
QColor CommandRow::accentOf(const QString& id) {
    if (id == QLatin1String("orders")) return QColor(0xFF3B82F6);
    if (id == QLatin1String("inventory")) return QColor(0xFF10B981);
    if (id == QLatin1String("customers")) return QColor(0xFF8B5CF6);
    if (id == QLatin1String("tasks")) return QColor(0xFFF59E0B);
    if (id == QLatin1String("attendance")) return QColor(0xFF145270);
    return QColor(0xFF6B7280);
}

CommandRow::CommandRow(const SearchCommand& command, bool focused, std::function<void()> onTap, QWidget* parent)
    : QWidget(parent), command_(command), focused_(focused), onTap_(std::move(onTap)) {
    setObjectName(QStringLiteral("commandRow_") + command.id);
    setCursor(Qt::PointingHandCursor);
    setAttribute(Qt::WA_Hover);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(10, 8, 10, 8);
    row->setSpacing(12);
    icon_ = new QLabel(this);
    icon_->setFixedSize(36, 36);
    icon_->setAlignment(Qt::AlignCenter);
    row->addWidget(icon_);
    auto* texts = new QVBoxLayout;
    texts->setSpacing(1);
    title_ = new QLabel(command.actionLabel, this);
    title_->setObjectName(QStringLiteral("commandRowTitle"));
    title_->setTextFormat(Qt::PlainText);
    description_ = new QLabel(command.description, this);
    description_->setObjectName(QStringLiteral("commandRowDescription"));
    description_->setTextFormat(Qt::PlainText);
    // Without a description the label is hidden, so it takes no room and the title stands centred.
    description_->setVisible(!command.description.isEmpty());
    texts->addWidget(title_);
    texts->addWidget(description_);
    row->addLayout(texts, 1);
    chevron_ = new ChevronMark(this);
    row->addWidget(chevron_);
    chevronIn_ = new QVariantAnimation(this);
    chevronIn_->setObjectName(QStringLiteral("commandRowChevronIn"));
    chevronIn_->setEasingCurve(QEasingCurve::OutCubic);
    // ChevronMark exists only in this file, so chevron_ is cast back to it wherever its own
    // methods are needed.
    connect(chevronIn_, &QVariantAnimation::valueChanged, this,
            [this](const QVariant& v) { static_cast<ChevronMark*>(chevron_)->setProgress(v.toDouble()); });
    // A row built as focused starts with its chevron fully in rather than animating on creation.
    static_cast<ChevronMark*>(chevron_)->setProgress(focused ? 1 : 0);
    ThemeFollower::install(this, [this] { restyle(); });
}

// The list calls this for its shown rows on each focus move; rows whose mark stays the same return
// here without restyling.
void CommandRow::setFocused(bool focused) {
    if (focused == focused_) return;
    focused_ = focused;
    restyle();
}

void CommandRow::restyle() {
    const ColorScheme& s = ctx::colorScheme(this);
    const QColor accent = accentOf(command_.id);
    const bool active = isActive();
    icon_->setStyleSheet(QStringLiteral("background:%1;border-radius:10px;").arg(rgba(accent, active ? 0.22 : 0.12)));
    icon_->setPixmap(KitIcons::pixmap(this, iconOf(command_.id), 20, accent, devicePixelRatioF()));
    title_->setFont(ctx::font(this, TextRole::bodyLarge, active ? 700 : 500));
    title_->setStyleSheet(QStringLiteral("color:%1;").arg(rgba(active ? accent : s.onSurface)));
    description_->setFont(ctx::font(this, TextRole::bodySmall));
    description_->setStyleSheet(QStringLiteral("color:%1;").arg(rgba(s.onSurfaceVariant)));
    auto* chevron = static_cast<ChevronMark*>(chevron_);
    chevron->setAccent(accent);
    const double target = active ? 1 : 0;
    const auto duration = AppMotion::fromContext(this, AppMotion::fast);
    // With no motion, or while the row isn't on screen, the chevron goes straight to its target.
    // The animation is stopped first so that a late value can't overwrite it.
    if (duration.count() == 0 || !isVisible()) {
        chevronIn_->stop();
        chevron->setProgress(target);
    } else if (chevron->progress() != target &&
               (chevronIn_->state() != QAbstractAnimation::Running || chevronIn_->endValue().toDouble() != target)) {
        chevronIn_->stop();
        chevronIn_->setDuration(int(duration.count()));
        chevronIn_->setStartValue(chevron->progress());
        chevronIn_->setEndValue(target);
        chevronIn_->start();
    }
    // The frame in paintEvent depends on the active state and the style sheets of the children
    // don't repaint it.
    update();
}

double CommandRow::chevronProgress() const { return static_cast<const ChevronMark*>(chevron_)->progress(); }

void CommandRow::paintEvent(QPaintEvent*) {
    if (!isActive()) return;
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    QColor fill = accentOf(command_.id);
    QColor border = fill;
    fill.setAlphaF(0.08);
    border.setAlphaF(0.30);
    p.setPen(QPen(border, 1));
    p.setBrush(fill);
    // The half pixel inset keeps the 1 px border, which is drawn centred on its path, inside the
    // widget instead of being cut at the edge.
    p.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 12, 12);
}

void CommandRow::enterEvent(QEnterEvent*) {
    hovered_ = true;
    restyle();
}

void CommandRow::leaveEvent(QEvent*) {
    hovered_ = false;
    restyle();
}

void CommandRow::mouseReleaseEvent(QMouseEvent* event) {
    // Counts as a tap only when the left button is released inside the row, so dragging out before
    // letting go cancels it. An empty callback is skipped.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()) && onTap_) onTap_();
}
