#include "ui_kit/theme/theme_style_sheet.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QPushButton>
#include <QVBoxLayout>

#include "support/icon_text_columns.h"
#include "support/themed_window.h"
#include "ui_kit/widgets/context_extension.h"
#include "ui_kit/widgets/kit_icons.h"

namespace {

// A push button with an icon and a text under the theme's sheet, as the screens make them: the
// sheet's own look, and a button's own sheet and font over it.
struct IconButtonCase {
    const char* name;
    QString ownSheet;
    bool ownFont;
};

TEST(ThemeStyleSheetTest, APushButtonDrawsItsIconAtTheStartAndItsTextBesideItInEitherDirection) {
    const std::vector<IconButtonCase> cases{
        {"theme", {}, false},
        {"own frame", QStringLiteral("QPushButton { background: transparent; border: 1px solid grey; border-radius: 12px; "
                                     "padding: 0 14px; }"),
         true},
        {"own fill", QStringLiteral("QPushButton { border: none; border-radius: 14px; }"), false},
    };
    for (const GalleryCase& c : allGalleryCases()) {
        ThemedWindow themed(c);
        ASSERT_TRUE(themed.ready());
        auto* host = new QWidget;
        themed.scope().layout()->addWidget(host);
        auto* layout = new QVBoxLayout(host);
        std::vector<QPushButton*> buttons;
        for (const IconButtonCase& k : cases) {
            auto* button = new QPushButton(c.arabic() ? QStringLiteral("طلب جديد") : QStringLiteral("New order"));
            button->setIcon(KitIcons::pixmap(host, QStringLiteral("plus"), 18, ctx::colorScheme(host).onPrimary));
            button->setIconSize(QSize(18, 18));
            if (k.ownFont) button->setFont(ctx::font(host, TextRole::labelLarge, 600));
            if (!k.ownSheet.isEmpty()) button->setStyleSheet(k.ownSheet);
            button->setFixedWidth(300);
            layout->addWidget(button);
            buttons.push_back(button);
        }
        themed.window().resize(360, 260);
        themed.window().show();
        QApplication::processEvents();
        for (size_t i = 0; i < cases.size(); ++i) {
            EXPECT_EQ(test_support::iconBesideTextProblem(*buttons[i], c.arabic()), "")
                << cases[i].name << (c.dark ? " dark " : " light ") << c.language;
        }
    }
}

}  // namespace
