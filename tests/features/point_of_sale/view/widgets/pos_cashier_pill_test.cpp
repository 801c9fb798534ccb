#include <gtest/gtest.h>

#include <QHBoxLayout>
#include <QWidget>

#include "features/point_of_sale/view/widgets/pos_settings_menu.h"
#include "support/window_waits.h"

namespace {

// The pill's person icon stands at the start of the line, before the name: on the left in
// English, on the right in Arabic, also after the language is switched while it is shown.
TEST(PosCashierPillTest, ItsIconStandsAtTheLinesStartAndTurnsWithALanguageSwitch) {
    for (const Qt::LayoutDirection first : {Qt::LeftToRight, Qt::RightToLeft}) {
        QWidget window;
        window.setLayoutDirection(first);
        auto* row = new QHBoxLayout(&window);
        QWidget* pill = pos_settings::cashierPill(&window, QStringLiteral("Omar Cashier"), {});
        row->addWidget(pill);
        window.resize(400, 60);
        window.show();
        ASSERT_TRUE(test_support::waitUntilExposed(window));
        const QList<QWidget*> parts = pill->findChildren<QWidget*>(Qt::FindDirectChildrenOnly);
        ASSERT_EQ(parts.size(), 3);  // the icon, the name, the chevron
        QWidget* icon = parts[0];
        QWidget* name = pill->findChild<QWidget*>(QStringLiteral("posCashierName"));
        ASSERT_NE(name, nullptr);
        const auto iconFirst = [&](Qt::LayoutDirection direction) {
            pill->layout()->activate();
            const bool left = icon->geometry().center().x() < name->geometry().center().x();
            return direction == Qt::LeftToRight ? left : !left;
        };
        EXPECT_TRUE(iconFirst(first)) << (first == Qt::LeftToRight ? "English" : "Arabic");
        const Qt::LayoutDirection switched = first == Qt::LeftToRight ? Qt::RightToLeft : Qt::LeftToRight;
        window.setLayoutDirection(switched);
        EXPECT_EQ(pill->layoutDirection(), switched);
        EXPECT_TRUE(iconFirst(switched)) << "switched to " << (switched == Qt::LeftToRight ? "English" : "Arabic");
    }
}

}  // namespace
