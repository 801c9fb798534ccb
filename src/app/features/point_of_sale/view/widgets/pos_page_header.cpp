/*
 * Makes the top bar of the order pages: a given builder supplies the whole widget and onBack is
 * then dropped, otherwise onBack moves into the options of the kit's bar.
 */
#include "features/point_of_sale/view/widgets/pos_page_header.h"

#include "ui_kit/widgets/app_bar/wide_app_bar.h"

QWidget* buildPosPageHeader(QWidget* parent, const std::function<QWidget*(QWidget*)>& builder, std::function<void()> onBack) {
    if (builder) return builder(parent);
    WideAppBar::Options options;
    options.showBack = true;
    options.onBack = std::move(onBack);
    options.showNotifications = false;
    options.showModePill = true;
    auto* bar = new WideAppBar(std::move(options), parent);
    bar->setObjectName(QStringLiteral("posPageAppBar"));
    return bar;
}
