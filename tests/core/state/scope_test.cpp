#include "core/state/scope.h"

#include <gtest/gtest.h>

#include <QWidget>

namespace {

struct CartHolder {
    int id = 0;
};
struct ThemeHolder {
    int id = 0;
};

// A window root, a widget in it and a leaf in that.
class ScopeChainTest : public ::testing::Test {
protected:
    QWidget root;
    QWidget* middle = new QWidget(&root);
    QWidget* leaf = new QWidget(middle);
};

TEST_F(ScopeChainTest, TheNearestProviderAboveAWidgetAnswers) {
    CartHolder outer{1};
    CartHolder inner{2};
    Scope::provide<CartHolder>(&root, &outer);
    EXPECT_EQ(&Scope::of<CartHolder>(leaf), &outer);
    Scope::provide<CartHolder>(middle, &inner);
    EXPECT_EQ(&Scope::of<CartHolder>(leaf), &inner);
    EXPECT_EQ(Scope::maybeOf<CartHolder>(&root), &outer);
}

TEST_F(ScopeChainTest, AncestorsWithOtherPropertiesOrProvidersDoNotHideTheNearestProvider) {
    CartHolder cart{1};
    ThemeHolder theme{2};
    Scope::provide<CartHolder>(&root, &cart);
    Scope::provide<ThemeHolder>(middle, &theme);
    middle->setProperty("variant", QStringLiteral("outlined"));
    leaf->setProperty("_scope_", 3);
    EXPECT_EQ(Scope::maybeOf<CartHolder>(leaf), &cart);
    EXPECT_EQ(Scope::maybeOf<ThemeHolder>(leaf), &theme);
    EXPECT_EQ(Scope::maybeOf<ThemeHolder>(&root), nullptr);

    // A provider given after a lookup is found by the next one.
    ThemeHolder later{4};
    Scope::provide<ThemeHolder>(leaf, &later);
    EXPECT_EQ(Scope::maybeOf<ThemeHolder>(leaf), &later);
}

// A modal route stands on the window's overlay host, beside the page that opened it: its content
// finds what the opener finds, what the route provides first, and what the host provides once
// the opener is gone.
TEST_F(ScopeChainTest, AnObjectPlacedAwayFromItsOpenerFindsWhatTheOpenerFinds) {
    ThemeHolder windowTheme{1};
    CartHolder rootCart{2};
    Scope::provide<ThemeHolder>(&root, &windowTheme);  // the overlay host
    Scope::provide<CartHolder>(middle, &rootCart);     // the root below it
    auto* route = new QWidget(&root);
    auto* content = new QWidget(route);
    EXPECT_EQ(Scope::maybeOf<CartHolder>(content), nullptr);

    Scope::continueAt(route, leaf);
    EXPECT_EQ(Scope::maybeOf<CartHolder>(content), &rootCart);
    EXPECT_EQ(Scope::maybeOf<ThemeHolder>(content), &windowTheme);

    // A route opened from inside another goes on through both openers; its own provider comes first.
    auto* above = new QWidget(&root);
    auto* aboveContent = new QWidget(above);
    Scope::continueAt(above, content);
    EXPECT_EQ(Scope::maybeOf<CartHolder>(aboveContent), &rootCart);
    ThemeHolder sheetTheme{3};
    Scope::provide<ThemeHolder>(above, &sheetTheme);
    EXPECT_EQ(Scope::maybeOf<ThemeHolder>(aboveContent), &sheetTheme);

    delete leaf;
    EXPECT_EQ(Scope::maybeOf<CartHolder>(content), nullptr);
    EXPECT_EQ(Scope::maybeOf<CartHolder>(aboveContent), nullptr);
    EXPECT_EQ(Scope::maybeOf<ThemeHolder>(content), &windowTheme);
}

TEST(ScopeTest, ALookupOutsideItsScopeFailsWithTheOutOfScopeError) {
    QWidget lonely;
    EXPECT_EQ(Scope::maybeOf<CartHolder>(&lonely), nullptr);
    const struct {
        ScopeError::Kind kind;
        const char* message;
    } cases[] = {
        {ScopeError::Kind::widget, "Out of scope, not found inherited widget a CartHolder of the exact type"},
        {ScopeError::Kind::model, "Out of scope, not found inherited model a CartHolder of the exact type"},
    };
    for (const auto& c : cases) {
        try {
            Scope::of<CartHolder>(&lonely, c.kind);
            FAIL() << "the lookup found something";
        } catch (const std::invalid_argument& e) {
            const auto* scopeError = dynamic_cast<const ScopeError*>(&e);
            ASSERT_NE(scopeError, nullptr);
            EXPECT_EQ(scopeError->message(), QString::fromLatin1(c.message));
            EXPECT_EQ(scopeError->typeName(), QStringLiteral("CartHolder"));
            EXPECT_EQ(std::string(e.what()), std::string("out_of_scope: ") + c.message);
        }
    }
}

}  // namespace
