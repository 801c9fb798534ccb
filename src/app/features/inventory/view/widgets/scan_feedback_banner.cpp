/*
 * Shows the result of a scan as a card in one of two styles, solid or translucent, coloured by its
 * tone. The options are fixed at construction; the colour and icon methods derive everything from
 * them and the current theme. retranslate() applies those colours to the child widgets, while
 * paintEvent() draws the card behind them. The shadow's extent is used both for the layout margins
 * and for the painted box, so the content stays inside the card.
 */
#include "features/inventory/view/widgets/scan_feedback_banner.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QToolButton>
#include <QVBoxLayout>

#include "ui_kit/theme/color_blend.h"
#include "ui_kit/widgets/context_extension.h"
#include "ui_kit/widgets/display/kit_text.h"
#include "ui_kit/widgets/kit_icons.h"
#include "ui_kit/widgets/painters/box_shadow.h"
#include "ui_kit/widgets/theme_follower.h"

ScanFeedbackBanner::ScanFeedbackBanner(Options options, QWidget* parent) : QWidget(parent), options_(std::move(options)) {
    setObjectName(QStringLiteral("scanFeedbackBanner"));
    setAttribute(Qt::WA_TranslucentBackground);
    auto* row = new QHBoxLayout(this);
    const QMarginsF shade = shadow().extent();
    // Padding of 12, 10, 8 and 10 inside the card, plus the room the shadow takes around it.
    // paintEvent() removes the same extent from the widget's rect.
    row->setContentsMargins(int(12 + shade.left()), int(10 + shade.top()), int(8 + shade.right()), int(10 + shade.bottom()));
    row->setSpacing(10);
    icon_ = new QLabel(this);
    icon_->setObjectName(QStringLiteral("scanFeedbackIcon"));
    row->addWidget(icon_, 0, Qt::AlignVCenter);
    auto* lines = new QVBoxLayout;
    lines->setSpacing(2);
    title_ = new KitText(options_.title, TextRole::titleSmall, this);
    title_->setObjectName(QStringLiteral("scanFeedbackTitle"));
    title_->setWeight(700);
    title_->setMaxLines(1);
    lines->addWidget(title_);
    detail_ = new KitText(options_.detail, TextRole::bodySmall, this);
    detail_->setObjectName(QStringLiteral("scanFeedbackDetail"));
    detail_->setMaxLines(1);
    // A hidden label takes no place in the layout, so the title is then centred alone beside the
    // icon.
    detail_->setVisible(hasDetail());
    lines->addWidget(detail_);
    row->addLayout(lines, 1);
    // Without a dismiss action close_ stays null, which is why retranslate() tests it.
    if (options_.onDismiss) {
        close_ = new QToolButton(this);
        close_->setObjectName(QStringLiteral("scanFeedbackClose"));
        close_->setAutoRaise(true);
        close_->setFixedSize(28, 28);
        connect(close_, &QToolButton::clicked, this, [this] { options_.onDismiss(); });
        row->addWidget(close_, 0, Qt::AlignVCenter);
    }
    ThemeFollower::install(this, [this] { retranslate(); });
}

BoxShadow ScanFeedbackBanner::shadow() const {
    if (!options_.solid) return BoxShadow{};
    return BoxShadow{QColor(0, 0, 0, 102), QPointF(0, 4), 12};
}

QString ScanFeedbackBanner::iconName() const {
    if (!options_.icon.isEmpty()) return options_.icon;
    return options_.tone == ScanFeedbackTone::success ? QStringLiteral("circle-check") : QStringLiteral("alert-circle");
}

QColor ScanFeedbackBanner::accentColor() const {
    return options_.tone == ScanFeedbackTone::success ? ctx::colors(this).success : ctx::colorScheme(this).error;
}

// The text must suit the fill that paintEvent() puts behind it. Solid in dark takes the
// container's text colour, solid in light takes white or onError. The translucent style uses the
// success accent or onErrorContainer in both themes.
QColor ScanFeedbackBanner::textColor() const {
    const ColorScheme& scheme = ctx::colorScheme(this);
    const bool success = options_.tone == ScanFeedbackTone::success;
    // In dark the accents are light: the solid style takes the container and its text instead.
    if (options_.solid && ctx::isDark(this))
        return success ? ctx::colors(this).onSuccessContainer : scheme.onErrorContainer;
    if (success) return options_.solid ? QColor(Qt::white) : ctx::colors(this).success;
    return options_.solid ? scheme.onError : scheme.onErrorContainer;
}

// Follows the same split as textColor(); changing one branch alone would pair a text with the
// wrong fill.
QColor ScanFeedbackBanner::solidColor() const {
    const bool success = options_.tone == ScanFeedbackTone::success;
    if (!ctx::isDark(this)) return accentColor();
    return success ? ctx::colors(this).successContainer : ctx::colorScheme(this).errorContainer;
}

void ScanFeedbackBanner::retranslate() {
    const QColor text = textColor();
    const double iconSize = options_.solid ? 18 : 20;
    // On a solid fill the icon takes the text colour, since in light the accent is the fill itself
    // and the icon would vanish in it.
    icon_->setPixmap(KitIcons::pixmap(this, iconName(), iconSize, options_.solid ? text : accentColor(), devicePixelRatioF()));
    icon_->setFixedSize(int(iconSize), int(iconSize));
    title_->setColor(text);
    detail_->setColor(withAlpha(text, 0.9));
    if (close_) {
        close_->setIcon(QIcon(KitIcons::pixmap(this, QStringLiteral("x"), 18, text, devicePixelRatioF())));
        close_->setToolTip(ctx::tr2(this, QStringLiteral("Cancel"), QStringLiteral("إلغاء")));
    }
    update();
}

void ScanFeedbackBanner::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const BoxShadow shade = shadow();
    const QRectF box = QRectF(rect()).marginsRemoved(shade.extent()).adjusted(1, 1, -1, -1);
    QPainterPath path;
    path.addRoundedRect(box, 12, 12);
    if (options_.solid) {
        // The shadow goes down first, so the card covers the part beneath it. The solid style
        // returns after its fill and gets no outline.
        shade.paint(p, box, 12);
        p.fillPath(path, withAlpha(solidColor(), 0.95));
        return;
    }
    // The container is used in light as well as dark here, unlike solidColor(), which takes the
    // accent in light.
    const QColor container = options_.tone == ScanFeedbackTone::success ? ctx::colors(this).successContainer
                                                                         : ctx::colorScheme(this).errorContainer;
    p.fillPath(path, withAlpha(container, 0.6));
    p.setPen(QPen(withAlpha(accentColor(), 0.4), 1));
    p.drawPath(path);
}
