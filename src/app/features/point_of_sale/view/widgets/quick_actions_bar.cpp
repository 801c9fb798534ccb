/*
 * Shows a titled card of shortcut buttons that send the user to a route through the callback given
 * at construction. rebuild() makes the buttons anew from actionItems() in the current language,
 * and wrap() then places them by hand, because their holder has no layout of its own. A change of
 * locale or direction runs rebuild(), while a resize needs only wrap().
 */
#include "features/point_of_sale/view/widgets/quick_actions_bar.h"

#include <QEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QVBoxLayout>

#include "ui_kit/theme/color_blend.h"
#include "ui_kit/widgets/context_extension.h"
#include "ui_kit/widgets/display/kit_text.h"

namespace {

// A filled primary button 5.5 % of the window high with its label on one line.
class QuickActionButton : public QWidget {
public:
    QuickActionButton(QString label, std::function<void()> onTap, QWidget* parent)
        : QWidget(parent), label_(std::move(label)), onTap_(std::move(onTap)) {
        setObjectName(QStringLiteral("posQuickAction"));
        setCursor(Qt::PointingHandCursor);
        setAccessibleName(label_);
    }
    QString label() const { return label_; }
    QSize sizeHint() const override {
        const QFontMetricsF fm(ctx::font(this, TextRole::labelLarge, 700));
        // The label's width is rounded up, with 40 for the sides. The height follows the window
        // but stays at least 36: a height of 900 gives 49, while 600 would give 33 and so becomes
        // 36.
        return QSize(int(std::ceil(fm.horizontalAdvance(label_))) + 40, std::max(36, int(ctx::deviceSizeHeight(this) * 0.055)));
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const ColorScheme& s = ctx::colorScheme(this);
        p.setPen(Qt::NoPen);
        p.setBrush(underMouse() ? s.primary.lighter(112) : s.primary);
        p.drawRoundedRect(QRectF(rect()), 10, 10);
        p.setFont(ctx::font(this, TextRole::labelLarge, 700));
        p.setPen(s.onPrimary);
        p.drawText(rect().adjusted(12, 0, -12, 0), Qt::AlignCenter,
                   p.fontMetrics().elidedText(label_, Qt::ElideRight, width() - 24));
    }
    void mouseReleaseEvent(QMouseEvent* event) override {
        // The tap counts on release inside the button, so dragging off before letting go cancels
        // it.
        if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()) && onTap_) onTap_();
    }
    // The hover tint is read from underMouse() while painting, so entering and leaving must ask
    // for a repaint.
    void enterEvent(QEnterEvent*) override { update(); }
    void leaveEvent(QEvent*) override { update(); }

private:
    QString label_;
    std::function<void()> onTap_;
};

}  // namespace

std::vector<ActionEntity> QuickActionsBar::actionItems(const QWidget* context, std::function<void(AppRoute)> go) {
    auto named = [context](const char* en, const char* ar) {
        const QString label = ctx::tr2(context, QString::fromUtf8(en), QString::fromUtf8(ar));
        // Both keys hold the same text, already in the context's language, so a lookup under
        // either gives the same label.
        return QMap<QString, QString>{{QStringLiteral("en"), label}, {QStringLiteral("ar"), label}};
    };
    // An empty `go` is checked at the tap, because calling an empty std::function throws.
    return {ActionEntity{named("Orders", "الطلبات"), [go] { if (go) go(AppRoute::posOrderHistory); }},
            ActionEntity{named("Customers", "العملاء"), [go] { if (go) go(AppRoute::customersPage); }}};
}

QuickActionsBar::QuickActionsBar(std::function<void(AppRoute)> go, QWidget* parent) : QWidget(parent), go_(std::move(go)) {
    setObjectName(QStringLiteral("posQuickActionsBar"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(16, 12, 16, 12);
    column->setSpacing(10);
    title_ = new KitText(QString(), TextRole::titleSmall, this);
    title_->setWeight(700);
    title_->setMaxLines(1);
    column->addWidget(title_);
    content_ = new QWidget(this);
    column->addWidget(content_);
    // Needs title_ and content_, so it comes after both are made.
    rebuild();
}

void QuickActionsBar::rebuild() {
    title_->setText(ctx::tr2(this, QStringLiteral("Quick Actions"), QStringLiteral("وصول سريع")));
    // The old buttons are deleted at once and the list cleared before new ones are added, so
    // buttons_ holds live widgets when wrap() walks it.
    for (QWidget* b : buttons_) delete b;
    buttons_.clear();
    const QString language = ctx::locale(this);
    for (const ActionEntity& action : actionItems(this, go_))
        buttons_.push_back(new QuickActionButton(action.name.value(language), action.onTap, content_));
    // Children added to a parent that is already visible stay hidden until shown, as happens on a
    // rebuild after the first.
    for (QWidget* b : buttons_) b->show();
    wrap();
}

// Lays the buttons out in rows that wrap at the content's width, from the reading side.
void QuickActionsBar::wrap() {
    const int width = std::max(1, content_->width());
    const bool rtl = layoutDirection() == Qt::RightToLeft;
    int x = 0, y = 0, rowHeight = 0;
    for (QWidget* b : buttons_) {
        const QSize s(std::min(b->sizeHint().width(), width), b->sizeHint().height());
        // With a width of 200 and buttons 100 and 110 wide, 36 high, the second would end at 218,
        // so it moves to y 44. The x > 0 test keeps a button as wide as the row from leaving an
        // empty row before it.
        if (x > 0 && x + s.width() > width) {
            x = 0;
            y += rowHeight + 8;
            rowHeight = 0;
        }
        b->setGeometry(rtl ? width - x - s.width() : x, y, s.width(), s.height());
        x += s.width() + 8;
        rowHeight = std::max(rowHeight, s.height());
    }
    // Without a layout in content_, this minimum is how the card learns the height of its rows: 80
    // in the example of two rows.
    content_->setMinimumHeight(y + rowHeight);
}

void QuickActionsBar::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const ColorScheme& s = ctx::colorScheme(this);
    p.setPen(QPen(withAlpha(s.outlineVariant, 0.5), 1));
    p.setBrush(s.surface);
    p.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 14, 14);
}

void QuickActionsBar::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    wrap();
}

void QuickActionsBar::changeEvent(QEvent* event) {
    if (event->type() == QEvent::LocaleChange || event->type() == QEvent::LayoutDirectionChange) rebuild();
    QWidget::changeEvent(event);
}
