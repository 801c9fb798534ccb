/*
 * Lays out a stretching heading and a fixed close button in one row; a click on the button pops
 * the route that holds the bar. Colours and translated texts are set in retranslate(), which
 * ThemeFollower calls on the same widgets, while the heading's text comes from the owner through
 * setHeading().
 */
#include "features/notifications/view/widgets/modal/sheet_top_bar.h"

#include <QHBoxLayout>
#include <QToolButton>

#include "ui_kit/widgets/context_extension.h"
#include "ui_kit/widgets/display/kit_text.h"
#include "ui_kit/widgets/kit_icons.h"
#include "ui_kit/widgets/theme_follower.h"

SheetTopBar::SheetTopBar(const QString& closeName, double closeRadius, QWidget* parent)
    : QWidget(parent), closeRadius_(closeRadius) {
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    heading_ = new KitText(QString(), TextRole::titleMedium, this);
    heading_->setWeight(600);
    close_ = new QToolButton(this);
    close_->setObjectName(closeName);
    close_->setFixedSize(30, 30);
    close_->setIconSize(QSize(20, 20));
    close_->setCursor(Qt::PointingHandCursor);
    connect(close_, &QToolButton::clicked, this, [this] { ctx::safePop(this); });
    row->addWidget(heading_, 1);
    row->addWidget(close_);
    // Installed after the children exist, because retranslate() uses close_ without a null check.
    ThemeFollower::install(this, [this] { retranslate(); });
}

void SheetTopBar::setHeading(const QString& text) { heading_->setText(text); }

void SheetTopBar::retranslate() {
    const ColorScheme& s = ctx::colorScheme(this);
    // The glyph is drawn into a pixmap in the current primary colour and at the widget's pixel
    // ratio, so a new theme needs a new pixmap.
    close_->setIcon(QIcon(KitIcons::pixmap(this, QStringLiteral("x"), 20, s.primary, devicePixelRatioF())));
    close_->setToolTip(ctx::tr2(this, QStringLiteral("Close"), QStringLiteral("إغلاق")));
    // The theme's tap-target minimum and padding would flatten the 30 x 30 button.
    close_->setStyleSheet(QStringLiteral("QToolButton { background: rgba(%1,%2,%3,0.10); border: none; border-radius: %4px; "
                                         "min-width: 30px; min-height: 30px; padding: 0; }")
                              .arg(s.primary.red())
                              .arg(s.primary.green())
                              .arg(s.primary.blue())
                              .arg(closeRadius_));
}
