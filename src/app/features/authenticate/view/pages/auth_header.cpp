/*
 * Builds the logo row and the greeting of the authentication pages. Each child gets a parent here,
 * so Qt deletes it with its block. The greeting takes its language, heading font and colours from
 * the parent's context at construction, and no code here reads them again later.
 */
#include "features/authenticate/view/pages/auth_header.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

#include "features/authenticate/view/pages/auth_view_helpers.h"
#include "ui_kit/widgets/context_extension.h"
#include "ui_kit/widgets/display/kit_text.h"
#include "ui_kit/widgets/kit_icons.h"
#include "ui_kit/widgets/toggles/app_locale_toggle.h"
#include "ui_kit/widgets/toggles/app_theme_toggle.h"

ProductLogoMark::ProductLogoMark(int size, QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("productLogo"));
    setFixedSize(size, size);
}

void ProductLogoMark::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // The picture is drawn into the widget's current rect on each paint, so the fixed size set in
    // the constructor decides its scale.
    KitIcons::paintPicture(p, rect(), QStringLiteral(":/widgets/images/vanto_logo.svg"));
}

AuthHeader::AuthHeader(bool withThemeToggle, bool compact, QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("AuthHeader"));
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(8);
    row->addWidget(new ProductLogoMark(40, this));
    // The stretch takes the spare width and so pushes the toggles added after it to the far end;
    // the row mirrors in a right-to-left layout.
    row->addStretch(1);
    if (withThemeToggle) row->addWidget(new AppThemeToggle(compact, this));
    row->addWidget(new AppLocaleToggle(compact, this));
}

QString AuthWelcomeBlock::headingHtml(bool arabic) {
    const QString first = arabic ? QStringLiteral("مرحباً") : QStringLiteral("Welcome");
    const QString accent = arabic ? QStringLiteral("بعودتك") : QStringLiteral("Back");
    // arg() binds to the span literal alone, before the texts are joined: the accent 0xFF2A82D5
    // gives color:#2a82d5, which colours only the second word.
    return first + QStringLiteral(" <span style=\"color:%1\">").arg(auth_view::accent().name()) + accent +
           QStringLiteral("</span> 👋");
}

AuthWelcomeBlock::AuthWelcomeBlock(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("AuthWelcomeBlock"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(6);
    auto* heading = new QLabel(headingHtml(ctx::isAr(parent)), this);
    heading->setObjectName(QStringLiteral("welcomeHeading"));
    heading->setTextFormat(Qt::RichText);
    heading->setFont(ctx::font(parent, TextRole::titleLarge, QFont::Bold));
    QPalette palette = heading->palette();
    // Colours the words outside the span; the accent word keeps the colour written in its rich
    // text.
    palette.setColor(QPalette::WindowText, ctx::colorScheme(parent).onSurface);
    heading->setPalette(palette);
    column->addWidget(heading);
    auto* line = new KitText(ctx::tr2(parent, QStringLiteral("Please fill in your details to continue."),
                                      QStringLiteral("الرجاء إدخال بياناتك للمتابعة.")),
                             TextRole::bodyMedium, this);
    line->setColor(ctx::colorScheme(parent).outline);
    line->setMaxLines(0);
    column->addWidget(line);
}
