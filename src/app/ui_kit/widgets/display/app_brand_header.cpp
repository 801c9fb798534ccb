/*
 * Lays out one row in which a stretch keeps the logo at the start and pushes the toggles to the
 * end.
 */
#include "ui_kit/widgets/display/app_brand_header.h"

#include <QHBoxLayout>

#include "ui_kit/widgets/display/tenant_logo.h"
#include "ui_kit/widgets/toggles/app_locale_toggle.h"
#include "ui_kit/widgets/toggles/app_theme_toggle.h"

AppBrandHeader::AppBrandHeader(bool showThemeToggle, QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("appBrandHeader"));
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 8, 0, 8);
    row->setSpacing(8);
    row->addWidget(new ProductLogo(40), 0, Qt::AlignVCenter);
    row->addStretch(1);
    // theme_ stays null when the toggle is not asked for, so callers of themeToggle() must check
    // it.
    if (showThemeToggle) {
        theme_ = new AppThemeToggle(true);
        row->addWidget(theme_, 0, Qt::AlignVCenter);
    }
    locale_ = new AppLocaleToggle(true);
    row->addWidget(locale_, 0, Qt::AlignVCenter);
}
