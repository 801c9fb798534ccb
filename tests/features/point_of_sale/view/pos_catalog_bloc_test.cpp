/*
 * Checks how the catalog state holder turns selections, searches and database changes into the
 * categories and items it shows. The fixture builds the real chain over a temporary database, from
 * the DAO through data source, repository and use case to the bloc. Tests send events or write
 * rows through the DAO, then wait for the state, because watched queries deliver their results
 * later. A fake bootstrap phase can pause the item list. The last two tests need no database and
 * cover display names and log texts.
 */
#include <gtest/gtest.h>

#include <QCoreApplication>

#include "core/components/database/daos/catalog_dao.h"
#include "features/point_of_sale/data/datasources/pos_locale_data_source.h"
#include "features/point_of_sale/data/repositories/pos_catalog_repository_impl.h"
#include "features/point_of_sale/view/pos_catalog_bloc.h"
#include "support/await.h"
#include "support/database_idle.h"
#include "support/temp_database.h"

using test_support::await;
using test_support::waitUntil;

namespace {

// Builds the stored form of a name, JSON with an English entry. The text is inserted unescaped, so
// it must not contain quotes or backslashes.
QString name(const char* en) { return QStringLiteral("{\"en\":\"%1\"}").arg(QString::fromUtf8(en)); }

// A bootstrap phase that the test sets.
struct FakePhase {
    std::function<void(const QString&)> listener;
    // The returned function captures this object, so the FakePhase must outlive the bloc that uses
    // it; the fixture declares it earlier for that reason. It reports "completed" while
    // subscribing, so items are not paused at the start of a test.
    BootstrapPhaseSource source() {
        return [this](QObject*, std::function<void(const QString&)> onValue) {
            listener = std::move(onValue);
            listener(QStringLiteral("completed"));
            return db::WatchSubscription();
        };
    }
};

class PosCatalogBlocTest : public ::testing::Test {
protected:
    // The database owns the DAO, so the shared pointer gets a deleter that does nothing.
    PosCatalogBlocTest() : dao(&database.db().catalogDao(), [](CatalogDao*) {}) {
        useCase = std::make_shared<WatchCatalogUseCase>(
            std::make_shared<PosCatalogRepositoryImpl>(std::make_shared<POSLocaleDataSource>(dao)));
        bloc = std::make_unique<PosCatalogBloc>(useCase, phase.source());
        // Drinks (1) has the child Hot (11), and Food (2) has none. Tea is linked to 1, Latte to
        // 11 alone, Bread to 2 and Loose to no category, so each selection in the tests gives a
        // different list.
        category(1, "Drinks");
        category(2, "Food");
        category(11, "Hot", 1);
        item(100, "Tea", {1});
        item(101, "Latte", {11});
        item(200, "Bread", {2});
        item(300, "Loose");
    }
    // An upsert: calling it again with a known id renames that category, which the tests use to
    // make a new category list arrive.
    void category(qint64 id, const char* en, std::optional<qint64> parent = std::nullopt) {
        db::CategoriesCompanion values = db::CategoriesCompanion::insert(name(en));
        values.id = id;
        values.parentId = parent;
        values.isActive = true;
        await(dao->upsertCategories({values}));
    }
    void item(qint64 id, const char* en, std::vector<qint64> categories = {}) {
        db::ItemsCompanion values = db::ItemsCompanion::insert(name(en));
        values.id = id;
        values.price = 5.0;
        values.isActive = true;
        await(dao->upsertItemsWithCategories({{values, categories}}));
    }
    // The state can hold items in two places, as loaded items and as page ids, and both are joined
    // here. Sorting makes the result independent of display order, so expected lists must be
    // written in ascending order. An id present in both places would appear twice and fail the
    // comparison.
    std::vector<qint64> itemIds() const {
        std::vector<qint64> ids;
        for (const auto& i : bloc->state().items) ids.push_back(i.id);
        for (const qint64 id : bloc->state().pages.ids) ids.push_back(id);
        std::sort(ids.begin(), ids.end());
        return ids;
    }
    bool showsItems(std::vector<qint64> ids) {
        return waitUntil([&] { return itemIds() == ids; });
    }
    // Searches the top level and returns null until the category has arrived. The pointer leads
    // into the bloc's state, so look it up again after each change instead of keeping it.
    const PosCategoryEntity* root(qint64 id) const {
        for (const auto& c : bloc->state().categories)
            if (c.id == id) return &c;
        return nullptr;
    }

    // Declared first and so destroyed last, after the bloc and the DAO pointer that depend on it.
    test_support::TempDatabase database;
    std::shared_ptr<CatalogDao> dao;
    std::shared_ptr<WatchCatalogUseCase> useCase;
    FakePhase phase;
    std::unique_ptr<PosCatalogBloc> bloc;
};

TEST_F(PosCatalogBlocTest, SelectionSearchAndClearing) {
    bloc->add(PosCatalogStarted{});
    EXPECT_TRUE(showsItems({100, 101, 200, 300}));
    bloc->add(PosCatalogCategorySelected{1});
    // Selecting Drinks lists its direct links alone. Latte belongs to Hot beneath it and shows up
    // when the subcategory is selected.
    EXPECT_TRUE(showsItems({100}));
    ASSERT_TRUE(waitUntil([&] { return root(1) && root(1)->subcategories.size() == 1; }));
    bloc->add(PosCatalogSubcategorySelected{11});
    EXPECT_TRUE(showsItems({101}));

    bloc->add(PosCatalogSearched{QStringLiteral("LA")});
    QCoreApplication::processEvents();
    EXPECT_TRUE(showsItems({101}));
    EXPECT_EQ(bloc->state().searchQuery, QStringLiteral("la"));
    EXPECT_FALSE(bloc->state().selectedCategoryId);
    bloc->add(PosCatalogSearched{QStringLiteral("lat")});
    QCoreApplication::processEvents();
    // The second search starts with no category selected, because the first one cleared it. It
    // must not overwrite the remembered 1 and 11 with that empty selection.
    EXPECT_EQ(bloc->preSearchCategoryId(), 1);
    EXPECT_EQ(bloc->preSearchSubCategoryId(), 11);

    bloc->add(PosCatalogSearchCleared{});
    // Cleared twice on purpose: the second clear has nothing left to restore and must not wipe the
    // selection that the first brought back.
    bloc->add(PosCatalogSearchCleared{});
    QCoreApplication::processEvents();
    EXPECT_TRUE(showsItems({101}));
    EXPECT_EQ(bloc->state().selectedCategoryId, 1);
    EXPECT_EQ(bloc->state().selectedSubcategoryId, 11);
    EXPECT_TRUE(bloc->state().searchQuery.isEmpty());
}

// A rename compared equal and never reached the chips.
TEST_F(PosCatalogBlocTest, ARenamedCategoryIsPublished) {
    bloc->add(PosCatalogStarted{});
    ASSERT_TRUE(waitUntil([&] { return root(2) != nullptr; }));
    // Same id and same position, just another name, so the new list has to count as different for
    // the state to be published.
    category(2, "Bakery");
    EXPECT_TRUE(waitUntil([&] { return root(2) && root(2)->name == name("Bakery"); }));
}

// categoriesUpdated dropped attached sub-categories, emptying the strip when they came first.
TEST_F(PosCatalogBlocTest, SubcategoriesSurviveANewCategoryList) {
    bloc->add(PosCatalogStarted{});
    bloc->add(PosCatalogCategorySelected{1});
    ASSERT_TRUE(waitUntil([&] { return root(1) && root(1)->subcategories.size() == 1; }));
    category(2, "Bakery");  // a new root list arrives
    ASSERT_TRUE(waitUntil([&] { return root(2) && root(2)->name == name("Bakery"); }));
    EXPECT_EQ(root(1)->subcategories.size(), 1u);

    // This bloc is never started, so it sees nothing but the two events below. The children of
    // category 1 come before category 1 itself and must be kept until it arrives.
    PosCatalogBloc early(useCase);
    early.add(PosCatalogSubcategoriesUpdated{{PosCategoryEntity{11, name("Hot"), {}, 1, true, {}}}, 1});
    early.add(PosCatalogCategoriesUpdated{{PosCategoryEntity{1, name("Drinks"), {}, {}, true, {}}}});
    QCoreApplication::processEvents();
    ASSERT_EQ(early.state().categories.size(), 1u);
    EXPECT_EQ(early.state().categories.front().subcategories.size(), 1u);
}

// started and restoredFromTab listed the wrong items for what the state selected.
TEST_F(PosCatalogBlocTest, ItemsFollowWhatTheStateSelects) {
    bloc->add(PosCatalogStarted{});
    bloc->add(PosCatalogCategorySelected{2});
    EXPECT_TRUE(showsItems({200}));
    bloc->add(PosCatalogStarted{});  // the POS page opened again
    EXPECT_TRUE(showsItems({200}));

    // Latte contains "te" as well, but it is linked to Hot (11) and not to Drinks, so the restored
    // category leaves Tea alone.
    bloc->add(PosCatalogRestoredFromTab{1, std::nullopt, QStringLiteral("te"), std::nullopt, std::nullopt});
    EXPECT_TRUE(showsItems({100}));  // "te" within the links of Drinks itself: Tea
}

TEST_F(PosCatalogBlocTest, RestoringATabWithoutSelectionListsEveryItem) {
    bloc->add(PosCatalogStarted{});
    bloc->add(PosCatalogCategorySelected{2});
    EXPECT_TRUE(showsItems({200}));
    // The 2 is the category remembered from before a search, not a selection. It must be kept for
    // a later clear without filtering the items now.
    bloc->add(PosCatalogRestoredFromTab{std::nullopt, std::nullopt, QString(), 2, std::nullopt});
    EXPECT_TRUE(showsItems({100, 101, 200, 300}));
    EXPECT_EQ(bloc->preSearchCategoryId(), 2);
}

// Each downloaded page re-ran the all-items query during the first download.
TEST_F(PosCatalogBlocTest, ItemsPauseWhileTheFirstDownloadRuns) {
    bloc->add(PosCatalogStarted{});
    EXPECT_TRUE(showsItems({100, 101, 200, 300}));
    phase.listener(QStringLiteral("in_progress"));
    EXPECT_TRUE(bloc->itemsPaused());
    item(400, "Juice");
    // Waits until the database has finished its work after the insert. Without this, the unchanged
    // list below could merely mean that the update had not arrived yet.
    ASSERT_TRUE(test_support::settleDatabase(database.db()));
    EXPECT_EQ(itemIds(), (std::vector<qint64>{100, 101, 200, 300}));
    phase.listener(QStringLiteral("completed"));
    // The item written during the pause must appear after it without a further write.
    EXPECT_TRUE(showsItems({100, 101, 200, 300, 400}));
}

// The asked language wins, then English, then an empty text; an Arabic name is not shown to an
// English reader. Text that is no JSON object, such as "Plain tea" or "42", is shown as it stands.
// A number becomes its text, and a null counts as missing.
TEST(PosCatalogDisplayName, Rules) {
    struct Case {
        const char* stored;
        const char* language;
        const char* shown;
    };
    for (const Case& c : {Case{"{\"en\":\"Tea\",\"ar\":\"شاي\"}", "ar", "شاي"}, Case{"{\"en\":\"Tea\",\"ar\":\"شاي\"}", "fr", "Tea"},
                          Case{"{\"ar\":\"شاي\"}", "en", ""}, Case{"Plain tea", "en", "Plain tea"}, Case{"42", "en", "42"},
                          Case{"{}", "en", ""}, Case{"{\"en\":12.5}", "en", "12.5"}, Case{"{\"en\":null,\"ar\":\"x\"}", "en", ""}}) {
        EXPECT_EQ(PosCatalogBloc::displayName(QString::fromUtf8(c.stored), QString::fromLatin1(c.language)),
                  QString::fromUtf8(c.shown))
            << c.stored << " " << c.language;
    }
}

// Every transition is logged: a store's thousand categories are written as their first few and
// their count, in the state and in the events that carry them.
TEST(PosCatalogDescribe, ALongCategoryListIsWrittenAsItsFirstFewAndItsCount) {
    std::vector<PosCategoryEntity> many;
    // The ids run from 1 to 1000, so the ids in a text tell how many entries were written. Three
    // are expected: 3 is present and 4 is not. The comma in the searched text keeps "id: 4," from
    // matching 40 or 400.
    for (int i = 1; i <= 1'000; ++i) many.push_back(PosCategoryEntity{i, name("Category"), {}, {}, true, {}});
    PosCatalogState state;
    state.categories = many;
    const std::vector<QString> texts = {state.describe(), PosCatalogCategoriesUpdated{many}.describe(),
                                        PosCatalogSubcategoriesUpdated{many, 7}.describe()};
    for (const QString& text : texts) {
        EXPECT_LT(text.size(), 700) << text.toStdString();
        EXPECT_TRUE(text.contains(QStringLiteral("1000 in all"))) << text.toStdString();
        EXPECT_TRUE(text.contains(QStringLiteral("id: 3,"))) << text.toStdString();
        EXPECT_FALSE(text.contains(QStringLiteral("id: 4,"))) << text.toStdString();
    }
    // Two categories fit within the first three, so the list is written whole and no count is
    // added.
    state.categories.resize(2);
    EXPECT_FALSE(state.describe().contains(QStringLiteral("in all")));
}

}  // namespace
