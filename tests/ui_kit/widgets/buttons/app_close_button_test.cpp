/*
 * Judges the close button by its painted pixels rather than by the colours it reports. For each
 * gallery case a themed window is opened, and for each look a stand of known colour is laid in it
 * with one button inside. The button's patch of the window is then grabbed, and its strongest ink
 * is set against the stand's colour.
 */
#include "ui_kit/widgets/buttons/app_close_button.h"

#include <gtest/gtest.h>

#include <QPalette>
#include <QVBoxLayout>

#include "support/picture_ink.h"
#include "support/themed_window.h"
#include "ui_kit/theme/wcag_contrast.h"
#include "ui_kit/widgets/context_extension.h"

namespace {

using test_support::strongestInk;

// Each look, in both themes and languages: the mark reads at 3:1 on what the button stands
// on, and the button is named "Close" in the current language.
TEST(AppCloseButtonTest, TheMarkReadsOnItsGroundAndTheButtonIsNamedInTheLanguage) {
    struct Look {
        AppCloseButton::Look look;
        QSize size;
        bool overCamera;
    };
    for (const GalleryCase& c : allGalleryCases()) {
        ThemedWindow themed(c);
        ASSERT_TRUE(themed.ready());
        for (const Look& l : {Look{AppCloseButton::Look::outlined, {34, 34}, false},
                              Look{AppCloseButton::Look::circle, {44, 44}, false},
                              Look{AppCloseButton::Look::overCamera, {40, 40}, true}}) {
            auto* stand = new QWidget(&themed.scope());
            stand->setGeometry(0, 0, 120, 120);
            // A plain child widget does not paint its Window colour unless this is on, and the
            // contrast below is measured against that colour.
            stand->setAutoFillBackground(true);
            const QColor ground = l.overCamera ? QColor(Qt::black) : ctx::colorScheme(&themed.scope()).surface;
            QPalette palette = stand->palette();
            palette.setColor(QPalette::Window, ground);
            stand->setPalette(palette);
            auto* layout = new QVBoxLayout(stand);
            auto* button = new AppCloseButton(l.look, l.size);
            layout->addWidget(button);
            stand->show();
            themed.window().resize(200, 200);
            themed.window().show();
            const std::string where = std::to_string(int(l.look)) + " " + (c.dark ? "dark " : "light ") + c.language;
            // The grab is taken from the window, not the button, so that the stand shows through
            // wherever the button paints nothing. The button's origin is mapped to window
            // coordinates for it.
            const QImage picture = themed.window().grab(QRect(button->mapTo(&themed.window(), QPoint()), l.size)).toImage();
            EXPECT_GE(WcagContrast::ratio(strongestInk(picture, ground), ground), 3.0) << where;
            EXPECT_EQ(button->accessibleName(), c.arabic() ? QStringLiteral("إغلاق") : QStringLiteral("Close")) << where;
            // The next look's stand takes the same place in the same scope, so this one goes
            // first, and its button with it.
            delete stand;
        }
    }
}

}  // namespace
