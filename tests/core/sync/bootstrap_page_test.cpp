/*
 * Feeds the same page texts to BootstrapPage::decodeText and BootstrapPage::decodeParsed and
 * requires equal rows or an equal error. The table of pages drives a parameterised test that reads
 * each page as categories, items and customers. Where pagingOfText gives a result, it must agree
 * with the decoded page. The tests after it pin exact values for one good items page, because two
 * decoders that agree could still both be wrong, and fix which error is reported for a broken
 * page.
 */
#include <gtest/gtest.h>

#include <QJsonDocument>
#include <typeinfo>

#include "core/helpers/json_read.h"
#include "core/sync/data_sources/sync_remote_data_source.h"
#include "core/sync/engine/bootstrap_page.h"

namespace {

using Dataset = BootstrapPage::Dataset;

// "<type>: <message>", or "" for none.
std::string failureOf(const BootstrapPage& page) {
    // A null exception_ptr must not reach std::rethrow_exception, whose behaviour is then
    // undefined.
    if (!page.failure) return {};
    try {
        // An exception_ptr gives no access to its type or message, so the error is thrown again
        // and caught by reference. An error not derived from std::exception would leave this
        // function.
        std::rethrow_exception(page.failure);
    } catch (const std::exception& e) {
        // typeid of the reference gives the thrown class, so two errors with one message but
        // different classes compare unequal. The name differs between compilers: compare it, but
        // do not write it into an expectation.
        return std::string(typeid(e).name()) + ": " + e.what();
    }
}

// Both arguments are pasted in unchecked, which lets a case pass broken JSON. The commas around
// `rest` are already here, so it must hold at least one member and no comma at its ends. The
// pagination is fixed and does not follow the number of records.
QByteArray itemsPage(const QByteArray& records, const QByteArray& rest = R"("latest_sync_id":7)") {
    return R"({"status":"success",)" + rest + R"(,"data":{"items":[)" + records +
           R"(],"pagination":{"has_more_pages":true,"next_cursor":"c2","total_items_rows":300}}})";
}

// Mixes the forms a value can take: the price is a text, the barcode a number, one category id a
// number and the other a text. ReadsAnItemsPageIntoRows spells out what these become.
const QByteArray kItem = R"({"id":1,"name":{"en":"Tea","ar":"شاي"},"sku":"T-1","barcode":6281000000001,"price":"10.50",)"
                         R"("tax_percent":15,"quantity":12,"categories":[{"id":3},{"id":"4"}],"image_view_url":"https://x/i.png",)"
                         R"("is_active":true,"created_at":"2024-01-02 03:04:05","brand":null})";

// The name ends up in the test's name, so it must stay unique once its spaces and signs are turned
// into underscores.
struct Case {
    const char* name;
    QByteArray text;
};

// Valid pages and broken ones: both decoders must give the same rows, or the same error.
const std::vector<Case>& cases() {
    // The first entry must stay the two-item page, as ReadsAnItemsPageIntoRows takes it through
    // cases().front(). Several entries sit on a limit: 9223372036854775807 is the largest signed
    // 64-bit id, while 18446744073709551615 fits only an unsigned one. "truncated" cuts at 120
    // bytes, which falls inside the record.
    static const std::vector<Case> list{
        {"items", itemsPage(kItem + "," + R"({"id":2,"name":"Plain","category_ids":[1,2],"quantity":null})")},
        {"customers", R"({"data":{"customers":[{"id":5,"uuid":"u-5","full_name":"Ali","phone_number":"0500"},)"
                      R"({"id":"6","full_name":"\u0639\u0644\u064a","is_active":1}],"pagination":{"has_more_pages":false}}})"},
        {"categories", R"({"data":{"categories":[{"id":1,"name":{"en":"Hot","ar":"حار"}},{"id":2,"name":{"en":"Cold"}}]}})"},
        {"truncated", itemsPage(kItem).left(120)},
        {"empty object", "{}"},
        {"a list", "[1,2]"},
        {"a scalar", "42"},
        {"not json", "<html>busy</html>"},
        {"byte order mark", "\xEF\xBB\xBF" + itemsPage(kItem)},
        {"data a list", R"({"data":[1]})"},
        {"data null", R"({"data":null,"latest_sync_id":3})"},
        {"records a text", R"({"data":{"items":"x","categories":"x","customers":"x"}})"},
        {"record a number", itemsPage("1")},
        {"records null", R"({"data":{"items":null,"pagination":{"has_more_pages":false}}})"},
        {"id missing", itemsPage(R"({"name":"No id"})")},
        {"name missing", itemsPage(R"({"id":9})")},
        {"id a list", itemsPage(R"({"id":[1],"name":"x"})")},
        {"price a word", itemsPage(R"({"id":1,"name":"x","price":"abc"})")},
        {"price an object", itemsPage(R"({"id":1,"name":"x","price":{"a":1}})")},
        {"quantity a fraction", itemsPage(R"({"id":1,"name":"x","quantity":1.5})")},
        {"quantity a text", itemsPage(R"({"id":1,"name":"x","quantity":"3"})")},
        {"categories of texts", itemsPage(R"({"id":1,"name":"x","categories":["a",{"id":null},{"id":"b"}]})")},
        {"category ids broken", itemsPage(R"({"id":1,"name":"x","category_ids":[1,null]})")},
        {"is_active a number", itemsPage(R"({"id":1,"name":"x","is_active":0})")},
        {"huge id", itemsPage(R"({"id":123456789012345678901234567890,"name":"x"})")},
        {"id beyond 64 bits", itemsPage(R"({"id":18446744073709551615,"name":"x"})")},
        {"id at 64 bits", itemsPage(R"({"id":9223372036854775807,"name":"x","quantity":-9223372036854775808})")},
        {"price beyond a double", itemsPage(R"({"id":1,"name":"x","price":1e400})")},
        {"price below a double", itemsPage(R"({"id":1,"name":"x","price":1e-400})")},
        {"price a small double", itemsPage(R"({"id":1,"name":"x","price":4.9e-324,"cost_price":-0.0})")},
        {"price a long zero", itemsPage(R"({"id":1,"name":"x","price":0.)" + QByteArray(400, '0') + "1}")},
        {"unicode escapes", itemsPage(R"({"id":1,"name":{"en":"\u0054\u00e9\u0061 \ud83d\ude00","ar":"\u0634\u0627\u064a"},"sku":"\/a\"b\\"})")},
        {"a lone surrogate", itemsPage(R"({"id":1,"name":{"en":"\ud800x"},"sku":"s","barcode":"b"})")},
        {"an escaped nul", itemsPage(R"({"id":1,"name":{"en":"a\u0000b"},"sku":"s","barcode":"b"})")},
        {"an unescaped tab", itemsPage("{\"id\":1,\"name\":\"a\tb\"}")},
        {"invalid utf-8", itemsPage("{\"id\":1,\"name\":\"\xC3\x28\"}")},
        {"duplicated keys", itemsPage(R"({"id":1,"id":2,"name":{"en":"a","en":"b"},"name":{"ar":"c","en":"d"},"sku":"s","sku":null})")},
        {"duplicated data", R"({"data":{"items":[{"id":1,"name":"a"}]},"data":{"items":[{"id":2,"name":"b"}],"items":[{"id":3,"name":"c"}]}})"},
        {"a number in the name", itemsPage(R"({"id":1,"name":{"en":5,"ar":"x"},"sku":"s","barcode":"b"})")},
        {"status error", R"({"status":"error","type":"auth","message":"No tenant"})"},
        {"latest a text", itemsPage(kItem, R"("latest_sync_id":"7")")},
        {"pagination a list", R"({"data":{"items":[],"pagination":[]}})"},
        {"deep nesting", itemsPage("{\"id\":1,\"name\":\"x\",\"extra\":" + QByteArray(600, '[') + QByteArray(600, ']') + "}")},
        {"trailing text", itemsPage(kItem) + " x"},
        {"spaces around", "  \n" + itemsPage(kItem) + "\n "},
        {"another dataset's records", R"({"data":{"items":[{"id":1,"id":2,"name":{"en":"a","en":"b"},"price":1e-5,)"
                                      R"("qty":9223372033720368547.5807}]},"other":{"it":[{"id":18446744073709551615}]}})"},
    };
    return list;
}

class BootstrapPageDecoders : public testing::TestWithParam<Case> {};

// A page made for one dataset is also read as the other two, which covers an answer whose "data"
// lacks the wanted key.
TEST_P(BootstrapPageDecoders, GiveTheSameRowsAndErrorsForEachDataset) {
    const Case& c = GetParam();
    for (const auto& [dataset, key] : {std::pair{Dataset::categories, QStringLiteral("categories")},
                                       std::pair{Dataset::items, QStringLiteral("items")},
                                       std::pair{Dataset::customers, QStringLiteral("customers")}}) {
        // The test's name tells only the page, so the trace adds which dataset failed.
        SCOPED_TRACE(key.toStdString());
        const auto fromText = BootstrapPage::decodeText(dataset, key, c.text);
        const auto fromObject = BootstrapPage::decodeParsed(dataset, key, c.text);
        // Two successes compare as "" with "", and a failure on one side only shows up as a text
        // against "".
        EXPECT_EQ(failureOf(*fromText), failureOf(*fromObject));
        // The paging read ahead of the records is the decoded page's own.
        if (const auto paging = BootstrapPage::pagingOfText(key, c.text)) {
            // A page that yields no paging skips these checks; ReadsAnItemsPageIntoRows asserts
            // that a good page does yield it.
            EXPECT_EQ(paging->page, fromText->page);
            EXPECT_EQ(paging->records, fromText->records);
        }
        // Rows are compared only when both decoders succeeded; failures were settled by the
        // comparison above.
        if (!fromText->failure && !fromObject->failure) {
            // The JSON printed on a mismatch comes from `page`, which decodeText leaves without
            // the records, so both sides can look alike although their rows differ.
            EXPECT_TRUE(fromText->sameRows(*fromObject))
                << QJsonDocument(fromText->page).toJson().toStdString() << " / "
                << QJsonDocument(fromObject->page).toJson().toStdString();
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Pages, BootstrapPageDecoders, testing::ValuesIn(cases()), [](const auto& info) {
    std::string name;
    // GoogleTest takes only letters, digits and underscores here: "byte order mark" becomes
    // byte_order_mark. The cast is needed because std::isalnum is undefined for a negative char.
    for (const char ch : std::string(info.param.name)) name += std::isalnum(static_cast<unsigned char>(ch)) ? ch : '_';
    return name;
});

TEST(BootstrapPageText, ReadsAnItemsPageIntoRows) {
    const auto page = BootstrapPage::decodeText(Dataset::items, QStringLiteral("items"), cases().front().text);
    // Stops the test before the rows are indexed below.
    ASSERT_FALSE(page->failure) << failureOf(*page);
    ASSERT_EQ(page->records, 2);
    const auto paging = BootstrapPage::pagingOfText(QStringLiteral("items"), cases().front().text);
    ASSERT_TRUE(paging);
    EXPECT_EQ(paging->records, 2);
    EXPECT_EQ(paging->page, page->page);
    const db::ItemsCompanion& tea = page->items[0].first;
    EXPECT_EQ(tea.id.value(), 1);
    // The name is kept as compact JSON with sorted keys: the page has "en" first, the row has "ar"
    // first.
    EXPECT_EQ(tea.name.value(), QStringLiteral(R"({"ar":"شاي","en":"Tea"})"));
    EXPECT_EQ(tea.barcode.value(), QStringLiteral("6281000000001"));
    EXPECT_EQ(tea.price.value(), 10.5);
    EXPECT_EQ(tea.quantity.value(), 12);
    EXPECT_EQ(tea.image.value(), QStringLiteral("https://x/i.png"));
    // The first item lists category objects, {"id":3} and {"id":"4"}, and the second plain
    // "category_ids"; both end as the same kind of id list.
    EXPECT_EQ(page->items[0].second, (std::vector<qint64>{3, 4}));
    EXPECT_EQ(page->items[1].second, (std::vector<qint64>{1, 2}));
    // The page says "quantity":null, which is stored as 0.
    EXPECT_EQ(page->items[1].first.quantity.value(), 0);
    // Two items but one body: the second item, with a plain name and neither sku nor barcode, adds
    // none.
    ASSERT_EQ(page->searchBodies.size(), 1u);
    // The parts are joined by the character 0x1f: Arabic name, English name, sku, barcode. The
    // literal is split before the barcode because a hex escape would swallow the digits that
    // follow it.
    EXPECT_EQ(page->searchBodies[0].second.text, QStringLiteral("شاي\x1fTea\x1fT-1\x1f" "6281000000001").toUtf8());
    // An item without a picture keeps its place in the list, with an empty address.
    EXPECT_EQ(page->images, (std::vector<std::pair<qint64, QString>>{{1, QStringLiteral("https://x/i.png")}, {2, QString()}}));
    // The records are gone from the kept JSON once they are rows; only the pagination remains
    // under "data".
    EXPECT_EQ(page->page.value(QStringLiteral("data")).toObject().keys(), QStringList{QStringLiteral("pagination")});
}

// The message of the failure when it is an E, else "".
template <class E>
std::string messageAs(const BootstrapPage& page) {
    // An error of another class ends in the catch-all and gives "", so the caller's comparison
    // with a message fails instead of the exception escaping.
    try {
        if (page.failure) std::rethrow_exception(page.failure);
    } catch (const E& e) {
        return e.what();
    } catch (...) {
    }
    return {};
}

TEST(BootstrapPageText, FailsWithTheErrorOfTheFirstBrokenRecord) {
    const auto page = BootstrapPage::decodeText(
        Dataset::items, QStringLiteral("items"),
        itemsPage(R"({"id":1,"name":"a"},{"id":2,"name":"b","price":"x"},{"name":"c"})"));
    // The second record has the bad price and the third has no id; the error reported is the
    // second's.
    EXPECT_EQ(messageAs<JsonReadError>(*page), R"(JSON field "price" is not a number)");
    // "[]" is valid JSON, so this checks the shape of the answer and not its syntax.
    const auto notAnObject = BootstrapPage::decodeText(Dataset::items, QStringLiteral("items"), "[]");
    EXPECT_EQ(messageAs<SyncResponseTypeError>(*notAnObject), "fetchBootstrapBatch: the answer is not a JSON object");
}

}  // namespace
