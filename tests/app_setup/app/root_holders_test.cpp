/*
 * Checks the lifetime of a holder read through RootHolders: nothing is made before the first read,
 * later reads give the same object, and a read from a widget with no RootHolders above it gives
 * null.
 */
#include "core/state/root_holders.h"

#include <gtest/gtest.h>

#include <QWidget>

namespace {

struct Made {
    int serial;
};

TEST(RootHoldersTest, EachHolderIsMadeAtItsFirstReadAndKeptUntilTheRootCloses) {
    ServiceLocator locator;
    int made = 0;
    locator.registerFactory<Made>([&made] { return std::make_shared<Made>(Made{++made}); });
    // Weak, so that this reference cannot itself keep the holder alive past the block.
    std::weak_ptr<Made> kept;
    {
        QWidget root;
        RootHolders holders(locator);
        Scope::provide<RootHolders>(&root, &holders);
        QWidget screen(&root);
        EXPECT_FALSE(holders.isCreated<Made>());
        EXPECT_EQ(made, 0);
        auto first = RootHolders::read<Made>(&screen);
        auto second = RootHolders::read<Made>(&screen);
        EXPECT_EQ(first, second);  // a factory row still gives one holder per root
        EXPECT_EQ(made, 1);
        kept = first;
    }
    EXPECT_TRUE(kept.expired());  // closed with the root
    QWidget outside;
    EXPECT_EQ(RootHolders::read<Made>(&outside), nullptr);
}

}  // namespace
