/*
 * Builds one page of colour chips, chart bars, text samples, buttons, icons and a split view from
 * a scope's theme, and renders it once for each gallery case. The page reads colours and language
 * while it is being built, so the themed window must be ready before buildGallery runs. The test
 * checks the live window for problems first, then grabs it, saves the picture and checks the
 * background corner and the layout direction.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QTemporaryDir>
#include <QVBoxLayout>

#include "app_setup/settings/settings_scope.h"
#include "core/cache/preferences_store.h"
#include "ui_kit/layout/desktop_split_view.h"
#include "ui_kit/layout/platform_appearance.h"
#include "ui_kit/widgets/context_extension.h"
#include "ui_kit/widgets/icon_helper.h"
#include "ui_kit/widgets/text_style_helpers.h"
#include "support/await.h"
#include "support/themed_window.h"
#include "support/gallery_check.h"
#include "support/kit_settings_guard.h"

using test_support::await;
using test_support::waitUntil;

namespace {
// The token and text role names the page shows as they are named in code.
const QStringList kTokenNames{
    "primaryContainer", "secondaryContainer", "tertiaryContainer", "errorContainer", "containerLow", "containerHighest",
    "outlineVariant", "inverseSurface", "inversePrimary", "successContainer", "warningContainer", "infoContainer",
    "displaySmall", "headlineMedium", "titleLarge", "titleMedium", "bodyLarge", "bodyMedium", "labelLarge", "labelSmall",
    "primary", "secondary", "tertiary", "error", "surface", "container", "outline", "success", "warning", "info",
    "separator", "scrim"};

// A colour chip with its role name under it.
QWidget* swatch(const QString& name, const QColor& color, const QColor& text) {
    auto* chip = new QLabel(name);
    chip->setFixedSize(122, 44);
    chip->setAlignment(Qt::AlignCenter);
    chip->setProperty("galleryImage", true);  // a sample of the colour, light in dark by design
    // The fill is written with its alpha, so a translucent role such as the scrim stays
    // translucent on the chip. The text colour is written without alpha.
    chip->setStyleSheet(QStringLiteral("background: %1; color: %2; border-radius: 8px; font-size: 11px;")
                            .arg(color.name(QColor::HexArgb), text.name()));
    return chip;
}

// With no colour role given, an empty one is passed on, and applyTextRole settles the colour.
QLabel* text(const QString& value, TextRole role, const QString& colorRole = {}) {
    auto* label = new QLabel(value);
    applyTextRole(label, role, colorRole);
    return label;
}

// Returns a page without a parent, which the test hands to the scope. The rows are built as loose
// layouts. Their widgets become children of the page once the row is added to the column, so a row
// that is never added would leave its widgets without an owner.
QWidget* buildGallery(const SettingsScope& scope) {
    const AppThemeData& theme = scope.themeData();
    const ColorScheme& s = theme.colorScheme;
    const bool ar = scope.isArabic();
    // Picks one of two literals by the scope's language. Both go through fromUtf8 because the
    // Arabic text does not fit Latin-1, which is enough for the token names below.
    auto tr = [ar](const char* en, const char* arabic) { return QString::fromUtf8(ar ? arabic : en); };

    auto* page = new QWidget;
    auto* column = new QVBoxLayout(page);
    column->setContentsMargins(35, 24, 35, 24);
    column->setSpacing(14);
    column->addWidget(text(tr("Design tokens", "رموز التصميم"), TextRole::headlineSmall));
    column->addWidget(text(tr("Colour roles from the tonal palettes of the brand colours",
                              "أدوار الألوان من اللوحات اللونية لألوان العلامة"),
                           TextRole::bodyMedium, QStringLiteral("onSurfaceVariant")));

    auto* grid = new QGridLayout;
    grid->setSpacing(8);
    // Each entry holds the label, the fill and the ink written on it. The surface containers share
    // onSurface, and the outline chip takes the surface colour as its ink. The labels are shown
    // untranslated, so each is also listed in kTokenNames, which the test passes to the picture
    // check.
    const std::tuple<const char*, QColor, QColor> roles[] = {
        {"primary", s.primary, s.onPrimary},
        {"primaryContainer", s.primaryContainer, s.onPrimaryContainer},
        {"secondary", s.secondary, s.onSecondary},
        {"secondaryContainer", s.secondaryContainer, s.onSecondaryContainer},
        {"tertiary", s.tertiary, s.onTertiary},
        {"tertiaryContainer", s.tertiaryContainer, s.onTertiaryContainer},
        {"error", s.error, s.onError},
        {"errorContainer", s.errorContainer, s.onErrorContainer},
        {"surface", s.surface, s.onSurface},
        {"containerLow", s.surfaceContainerLow, s.onSurface},
        {"container", s.surfaceContainer, s.onSurface},
        {"containerHighest", s.surfaceContainerHighest, s.onSurface},
        {"outline", s.outline, s.surface},
        {"outlineVariant", s.outlineVariant, s.onSurface},
        {"inverseSurface", s.inverseSurface, s.onInverseSurface},
        {"inversePrimary", s.inversePrimary, s.onSurface},
    };
    // One counter runs through both tables, eight chips to a row. The 16 scheme roles fill rows 0
    // and 1, so the first semantic colour has i = 16 and lands at row 16 / 8 = 2, column 16 % 8 =
    // 0. Starting again from zero would put the second table on top of the first.
    int i = 0;
    for (const auto& [name, color, on] : roles) {
        grid->addWidget(swatch(QString::fromLatin1(name), color, on), i / 8, i % 8);
        ++i;
    }
    // These come from the theme's own colour set rather than the colour scheme. The separator
    // borrows the scheme's onSurface as ink, and the scrim uses white.
    const std::tuple<const char*, QColor, QColor> semantic[] = {
        {"success", theme.colors.success, theme.colors.onSuccess},
        {"successContainer", theme.colors.successContainer, theme.colors.onSuccessContainer},
        {"warning", theme.colors.warning, theme.colors.onWarning},
        {"warningContainer", theme.colors.warningContainer, theme.colors.onWarningContainer},
        {"info", theme.colors.info, theme.colors.onInfo},
        {"infoContainer", theme.colors.infoContainer, theme.colors.onInfoContainer},
        {"separator", theme.colors.separator, s.onSurface},
        {"scrim", theme.colors.scrim, QColor(Qt::white)},
    };
    for (const auto& [name, color, on] : semantic) {
        grid->addWidget(swatch(QString::fromLatin1(name), color, on), i / 8, i % 8);
        ++i;
    }
    column->addLayout(grid);

    auto* chart = new QHBoxLayout;
    chart->setSpacing(0);
    for (const QColor& color : theme.colors.chartPalette) {
        // The bars have a fixed height but no fixed width, so they stretch along the row, and with
        // zero spacing they join into one strip.
        auto* bar = new QLabel;
        bar->setFixedHeight(24);
        bar->setProperty("galleryImage", true);
        bar->setStyleSheet(QStringLiteral("background: %1;").arg(color.name()));
        chart->addWidget(bar);
    }
    column->addLayout(chart);

    auto* type = new QGridLayout;
    const std::pair<TextRole, const char*> samples[] = {
        {TextRole::displaySmall, "displaySmall"}, {TextRole::headlineMedium, "headlineMedium"},
        {TextRole::titleLarge, "titleLarge"},     {TextRole::titleMedium, "titleMedium"},
        {TextRole::bodyLarge, "bodyLarge"},       {TextRole::bodyMedium, "bodyMedium"},
        {TextRole::labelLarge, "labelLarge"},     {TextRole::labelSmall, "labelSmall"},
    };
    int row = 0;
    for (const auto& [role, name] : samples) {
        // The name keeps one small role in each row, so only the sample beside it changes with the
        // role under test.
        type->addWidget(text(QString::fromLatin1(name), TextRole::labelMedium, QStringLiteral("outline")), row, 0);
        type->addWidget(text(tr("Orders ready for pickup 123", "طلبات جاهزة للاستلام ١٢٣"), role), row, 1);
        ++row;
    }
    // The sample column takes the spare width, which keeps the names in a narrow column at the
    // start.
    type->setColumnStretch(1, 1);
    type->setHorizontalSpacing(24);
    column->addLayout(type);

    auto* buttons = new QHBoxLayout;
    buttons->setSpacing(8);
    auto addButton = [&](const QString& label, const char* variant, bool enabled) {
        auto* button = new QPushButton(label);
        // The style sheet selects on this property when it first styles the button, so it is set
        // before the button joins the page. Changing it on a button already styled would not
        // restyle it by itself. A null variant leaves the property unset and shows the plain look.
        if (variant) button->setProperty("variant", variant);
        button->setEnabled(enabled);
        buttons->addWidget(button);
    };
    addButton(tr("Save", "حفظ"), nullptr, true);
    addButton(tr("Pay now", "ادفع الآن"), "filled", true);
    addButton(tr("Cancel", "إلغاء"), "outlined", true);
    addButton(tr("Details", "التفاصيل"), "text", true);
    addButton(tr("Disabled", "معطل"), nullptr, false);
    auto* field = new QLineEdit;
    field->setPlaceholderText(tr("Search orders", "ابحث في الطلبات"));
    // The field is the only item here with a stretch factor, so it takes the width the buttons
    // leave.
    buttons->addWidget(field, 1);
    column->addLayout(buttons);

    auto* icons = new QHBoxLayout;
    for (const char* name : {"search", "bell", "settings", "user", "building-store", "sun", "moon", "language",
                             "circle-check", "alert-triangle", "info-circle", "chevron-right"})
        icons->addWidget(IconHelper::getIconWidget(IconGlyph::tabler(QString::fromLatin1(name)), 24, s.primary));
    icons->addStretch(1);
    const AppDensity& d = theme.density;
    // Each arg call fills the lowest numbered marker still left, so the calls must keep this
    // order: card, button side, button top, tap target. With 28, 25.2, 22.4 and 32 the English
    // text reads "card 28 · button 25.2×22.4 · tap 32dp".
    icons->addWidget(text(tr("card %1 · button %2×%3 · tap %4dp", "بطاقة %1 · زر %2×%3 · لمس %4dp")
                              .arg(d.cardPadding.left())
                              .arg(d.buttonPadding.left())
                              .arg(d.buttonPadding.top())
                              .arg(d.minTapTarget),
                          TextRole::labelMedium, QStringLiteral("onSurfaceVariant")));
    column->addLayout(icons);

    DesktopSplitView::Config split;
    split.leftTitle = tr("Tasks", "المهام");
    split.leftFlex = 2;
    split.rightFlex = 3;
    split.left = text(tr("Pick a task from the list", "اختر مهمة من القائمة"), TextRole::bodyMedium);
    split.right = new DesktopEmptyPane(tr("No task selected", "لم يتم اختيار مهمة"),
                                       tr("Details show here", "تظهر التفاصيل هنا"),
                                       IconHelper::getIconWidget(IconGlyph::tabler("info-circle"), 40, s.outline));
    auto* view = new DesktopSplitView(split);
    view->setMinimumHeight(170);
    // The split view is the only part of the column with a stretch factor, so it takes up spare
    // height and the rows above keep their natural size.
    column->addWidget(view, 1);
    return page;
}

TEST(ThemeGalleryTest, EachThemeInEachLanguageRendersToPng) {
    // Held for the whole loop, so the platform's own dark preference cannot change what a case
    // renders.
    PrefersDarkGuard platformLight(false);
    for (const GalleryCase& c : allGalleryCases()) {
        ThemedWindow themed(c);
        // A failed ASSERT leaves the test function, so the remaining cases do not run either.
        ASSERT_TRUE(themed.ready());
        QWidget& window = themed.window();
        SettingsScope* scope = &themed.scope();
        window.resize(1100, 860);
        window.show();
        QApplication::processEvents();
        // The page goes in once the window is shown and its first events are handled. The second
        // round of events then lays out and styles the new widgets before they are inspected and
        // grabbed.
        scope->setChild(buildGallery(*scope));
        QApplication::processEvents();
        // Problems are reported with EXPECT, so the picture is still saved below and can be looked
        // at when a case fails.
        const QStringList problems = test_support::galleryProblems(window, c.picture(kTokenNames));
        EXPECT_TRUE(problems.isEmpty()) << c.language << (c.dark ? " dark" : " light") << ":\n"
                                        << problems.join(QLatin1Char('\n')).toStdString();
        const QImage image = window.grab().toImage();
        const QString path = c.artifactPath(QStringLiteral(VANTO_TEST_ARTIFACTS), QStringLiteral("theme_gallery"));
        ASSERT_TRUE(image.save(path)) << path.toStdString();
        // The dark page shows its gradient, the light one its page colour.
        const QColor corner = image.pixelColor(2, 2);
        // The pixel at 2, 2 lies inside the page's margins of 35 and 24, so no chip or text covers
        // it. Lightness runs from 0 to 255, and the wide gap between 40 and 230 makes a dark page
        // in a light case, or the reverse, fail.
        if (c.dark) {
            EXPECT_LT(corner.lightness(), 40);
        } else {
            EXPECT_GT(corner.lightness(), 230);
        }
        EXPECT_EQ(window.layoutDirection(), QString(c.language) == "ar" ? Qt::RightToLeft : Qt::LeftToRight);
    }
}
}  // namespace
