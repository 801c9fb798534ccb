/*
 * Shows one of two app bars, wide or compact, and replaces it when the window changes class. The
 * choice is made on construction, on show and on each resize of the window, which an event filter
 * reports. Options are kept for the widget's lifetime, because each swap builds the new bar from
 * them.
 */
#include "ui_kit/widgets/app_bar/adaptive_app_bar.h"

#include <QEvent>

#include "ui_kit/widgets/app_bar/compact_app_bar.h"
#include "ui_kit/widgets/app_bar/wide_app_bar.h"
#include "ui_kit/widgets/context_extension.h"

AdaptiveAppBar* AdaptiveAppBar::of(QWidget* context, const QString& title, Options options) {
    return new AdaptiveAppBar(context, title, std::move(options));
}

AdaptiveAppBar::AdaptiveAppBar(QWidget* context, QString title, Options options)
    : QWidget(context), title_(std::move(title)), options_(std::move(options)) {
    setObjectName(QStringLiteral("adaptiveAppBar"));
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    choose();
}

void AdaptiveAppBar::choose() {
    // The top-level window can differ from the last call, for instance after a reparent, so the
    // filter moves along with it.
    if (QWidget* w = window(); w != window_) {
        if (window_) window_->removeEventFilter(this);
        window_ = w;
        if (w && w != this) w->installEventFilter(this);
    }
    const bool wide = ctx::isWide(this);
    // Most resizes end here. The bar and its state survive, and the compact factories are not
    // called again.
    if (bar_ && wide == wide_) return;
    wide_ = wide;
    if (bar_) {
        bar_->hide();  // not painted beside the new bar until it is deleted
        bar_->deleteLater();
    }
    if (wide) {
        bar_ = new WideAppBar(WideAppBar::Options{.onBack = options_.onBack,
                                                  .showBack = options_.showBack,
                                                  .showLogo = true,
                                                  .showNotifications = options_.showNotifications,
                                                  .showSettings = true,
                                                  .compactMenuIcon = false,
                                                  .showModePill = true,
                                                  .searchLayout = true,
                                                  .showLanguageButton = true,
                                                  .showThemeButton = true,
                                                  .logoVariant = WideAppBarLogoVariant::tenant},
                              this);
    } else {
        // An unset factory yields no widget. Each set one runs once per compact bar, so it must
        // return new widgets, not ones handed to an earlier bar.
        bar_ = new CompactAppBar(
            CompactAppBar::Options{.title = title_,
                                   .onBack = options_.onBack,
                                   .showBack = options_.showBack,
                                   .onFilter = options_.onFilter,
                                   .actions = options_.compactActions ? options_.compactActions() : std::vector<QWidget*>{},
                                   .leading = options_.compactLeading ? options_.compactLeading() : nullptr,
                                   .titleWidget = options_.compactTitleWidget ? options_.compactTitleWidget() : nullptr,
                                   .centerTitle = options_.centerTitle,
                                   .background = options_.compactBackground ? options_.compactBackground() : nullptr,
                                   .blurBackground = false,
                                   .height = options_.compactHeight},
            this);
    }
    // No layout manages the bar, so it gets its geometry by hand. A child created under a visible
    // parent also stays hidden until shown.
    bar_->setGeometry(rect());
    bar_->show();
    // The two bars may differ in height, so the parent layout must ask for the size hint again.
    updateGeometry();
}

// The bar is held as a plain QWidget, hence the cast; without a bar the height is 0.
int AdaptiveAppBar::preferredHeight() const {
    if (auto* p = dynamic_cast<const PreferredSizeWidget*>(bar_.data())) return p->preferredHeight();
    return 0;
}

QSize AdaptiveAppBar::sizeHint() const { return QSize(QWidget::sizeHint().width(), preferredHeight()); }

void AdaptiveAppBar::resizeEvent(QResizeEvent*) {
    if (bar_) bar_->setGeometry(rect());
}

void AdaptiveAppBar::showEvent(QShowEvent* event) {
    // The widget may have been built before it stood in its final window, so the choice is
    // repeated before it appears.
    choose();
    QWidget::showEvent(event);
}

bool AdaptiveAppBar::eventFilter(QObject* watched, QEvent* event) {
    if (watched == window_ && event->type() == QEvent::Resize) choose();
    return QWidget::eventFilter(watched, event);
}
