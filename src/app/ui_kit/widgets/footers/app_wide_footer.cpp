/*
 * Lays out a bottom bar with the credit line at the start and up to two buttons at the end. A
 * button is built only when its callback is given; otherwise its pointer, and so its accessor,
 * stays null. The theme follower refreshes the credit and the reload texts, while the action's
 * label belongs to the caller and stays as given.
 */
#include "ui_kit/widgets/footers/app_wide_footer.h"

#include <QHBoxLayout>
#include <QPainter>

#include "ui_kit/theme/color_blend.h"
#include "ui_kit/widgets/context_extension.h"
#include "ui_kit/widgets/display/kit_text.h"
#include "ui_kit/widgets/footers/app_powered_by_footer.h"
#include "ui_kit/widgets/footers/footer_btn.h"
#include "ui_kit/widgets/theme_follower.h"

AppWideFooter::AppWideFooter(std::function<void()> onReload, std::function<void()> onAction, QString actionLabel,
                             QWidget* parent)
    : QWidget(parent) {
    setObjectName(QStringLiteral("appWideFooter"));
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(24, 10, 24, 10);
    row->setSpacing(0);
    credits_ = new KitText(AppPoweredByFooter::textFor(parent), TextRole::bodySmall);
    credits_->setObjectName(QStringLiteral("footerCredits"));
    credits_->setFontSize(13);
    credits_->setWeight(400);
    credits_->setMinimumWidth(0);
    credits_->setColor([](const QWidget* w) {
        QColor c = ctx::colorScheme(w).onSurfaceVariant;
        if (!c.isValid()) c = ctx::colorScheme(w).onSurface;
        // Only the dark theme uses the scheme's colour, at 0.6; the light one has a fixed grey.
        return ctx::isDark(w) ? withAlpha(c, 0.6) : QColor(0xFF818B9A);
    });
    row->addWidget(credits_, 0, Qt::AlignVCenter);
    row->addStretch(1);
    if (onReload) {
        reload_ = new FooterBtn(QStringLiteral("refresh"), false, ctx::tr2(parent, QStringLiteral("Reload"), QStringLiteral("إعادة تحميل")),
                                std::move(onReload));
        reload_->setObjectName(QStringLiteral("footerReload"));
        row->addWidget(reload_, 0, Qt::AlignVCenter);
    }
    // The space is for two buttons side by side, so it needs both. It tests reload_ because
    // onReload has been moved from by now, and it must run before onAction is moved in turn.
    if (reload_ && onAction) {
        row->addSpacing(10);
        gap_ = true;
    }
    if (onAction) {
        action_ = new FooterBtn(QStringLiteral("headset"), true, actionLabel, std::move(onAction));
        action_->setObjectName(QStringLiteral("footerAction"));
        row->addWidget(action_, 0, Qt::AlignVCenter);
    }
    // Its own texts follow a language switch while it shows.
    ThemeFollower::install(this, [this] {
        credits_->setText(AppPoweredByFooter::textFor(this));
        if (!reload_) return;
        // The button shows only an icon, so the tooltip and the accessible name carry its label
        // and have to change together.
        const QString reload = ctx::tr2(this, QStringLiteral("Reload"), QStringLiteral("إعادة تحميل"));
        reload_->setToolTip(reload);
        reload_->setAccessibleName(reload);
    });
}

void AppWideFooter::showEvent(QShowEvent* event) {
    // The parent seen by the constructor may not be where the bar stands now, so the line is read
    // again through the bar.
    credits_->setText(AppPoweredByFooter::textFor(this));
    QWidget::showEvent(event);
}

void AppWideFooter::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.fillRect(rect(), ctx::surfaces(this).card());
    // The hairline along the top edge comes after the card fill, which would otherwise cover it.
    p.fillRect(QRectF(0, 0, width(), 0.8), withAlpha(ctx::colorScheme(this).outlineVariant, 0.5));
}
