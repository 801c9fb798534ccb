/*
 * Builds a tappable card from an action that it owns. The constructor lays out the glyph, texts
 * and chevron, the paint handler draws the card behind them, and a release inside the card runs
 * the action. Colours are handed on as functions of a widget, so Glyph looks its colour up in the
 * current scheme at each paint instead of storing it.
 */
#include "ui_kit/widgets/drawer/drawer_action_tile.h"

#include <QHBoxLayout>
#include <QMouseEvent>
#include <QPainter>
#include <QVBoxLayout>

#include "ui_kit/theme/color_blend.h"
#include "ui_kit/widgets/context_extension.h"
#include "ui_kit/widgets/display/kit_text.h"
#include "ui_kit/widgets/kit_icons.h"

namespace {

class Glyph : public QWidget {
public:
    Glyph(QString icon, double size, ThemeColor color) : icon_(std::move(icon)), color_(std::move(color)) {
        setFixedSize(int(size), int(size));
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        // The entry chevron points to the end side.
        KitIcons::paint(p, QRectF(rect()), KitIcons::forDirection(icon_, layoutDirection()), color_(this));
    }

private:
    QString icon_;
    ThemeColor color_;
};

}  // namespace

DrawerActionTile::DrawerActionTile(CompactSidebarDrawerAction action, QWidget* parent)
    : QWidget(parent), action_(std::move(action)) {
    setObjectName(QStringLiteral("drawerActionTile"));
    setCursor(Qt::PointingHandCursor);
    const bool destructive = action_.isDestructive;
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(12, 11, 12, 11);
    row->setSpacing(0);
    row->addWidget(new Glyph(action_.icon, 18, [](const QWidget* w) { return ctx::colorScheme(w).primary; }), 0, Qt::AlignVCenter);
    row->addSpacing(10);
    auto* texts = new QVBoxLayout;
    texts->setSpacing(2);
    title_ = new KitText(action_.title, action_.subtitle.isEmpty() ? TextRole::titleSmall : TextRole::titleSmall);
    title_->setObjectName(QStringLiteral("drawerActionTitle"));
    title_->setWeight(600);
    title_->setMinimumWidth(0);
    title_->setColor([destructive](const QWidget* w) {
        return destructive ? ctx::colorScheme(w).error : ctx::colorScheme(w).onSurface;
    });
    texts->addWidget(title_);
    const ThemeColor muted = [destructive](const QWidget* w) {
        return destructive ? withAlpha(ctx::colorScheme(w).error, 0.7) : ctx::colorScheme(w).outline;
    };
    // Without a subtitle no widget is added, so the title takes no gap and stands centred beside
    // the glyph.
    if (!action_.subtitle.isEmpty()) {
        auto* sub = new KitText(action_.subtitle, TextRole::labelSmall);
        sub->setObjectName(QStringLiteral("drawerActionSubtitle"));
        sub->setMinimumWidth(0);
        sub->setColor(muted);
        texts->addWidget(sub);
    }
    // The texts take all spare width, which pushes the chevron to the end of the row.
    row->addLayout(texts, 1);
    row->addWidget(new Glyph(QStringLiteral("chevron-end"), 14, muted), 0, Qt::AlignVCenter);
}

void DrawerActionTile::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const ColorScheme& s = ctx::colorScheme(this);
    QColor fill = action_.isDestructive ? withAlpha(s.errorContainer, 0.35) : s.surfaceContainerLowest;
    // The destructive fill is translucent, so under the mouse it is first laid over the surface
    // colour and then tinted with 6 % primary.
    if (underMouse()) fill = blendOver(withAlpha(s.primary, 0.06), blendOver(fill, s.surface));
    p.setPen(Qt::NoPen);
    p.setBrush(fill);
    p.drawRoundedRect(QRectF(rect()), 12, 12);
}

// QWidget's own handler ignores the press and lets it go on to the parent; accepting it ends it
// here.
void DrawerActionTile::mousePressEvent(QMouseEvent* event) { event->accept(); }

void DrawerActionTile::mouseReleaseEvent(QMouseEvent* event) {
    event->accept();
    // A release outside the card cancels the tap, and an entry without a callback does nothing.
    // Keep the call last: an entry may close the drawer that holds this tile.
    if (rect().contains(event->position().toPoint()) && action_.onTap) action_.onTap();
}
