/*
 * Checks the path from a filter's JSON to the field the widgets use: the mapper reads a model, and
 * toField() settles the input kind, the remote source, the options and the labels. Missing
 * required keys and wrong types throw a JsonReadError whose text names the model and the key.
 * Options are also read straight from raw records, and FilterValues is checked as a map that keeps
 * the order of its keys.
 */
#include "core/dynamic_form/models/dynamic_filter_field.h"

#include <gtest/gtest.h>
#include <QJsonArray>
#include <QJsonDocument>

#include "core/dynamic_form/models/filter_values.h"
#include "core/helpers/json_read.h"

namespace {

// Builds a field's JSON with a valid meta record, so a test states only the keys it is about. The
// keys of extra go in after meta, and insert() replaces an existing key, so a "meta" inside extra
// would win.
QJsonObject field(QJsonObject extra, QJsonObject meta = {{"req_key", "filters[x]"}}) {
    QJsonObject json{{"meta", meta}};
    for (auto it = extra.begin(); it != extra.end(); ++it) json.insert(it.key(), it.value());
    return json;
}

// Runs both steps; a JsonReadError from the first passes through to the caller.
DynamicFilterField built(const QJsonObject& json) { return toField(DynamicFilterFieldModelMapper::fromJson(json)); }

TEST(DynamicFilterFieldTest, TheKindComesFromTheInputTypeThenFromOptionsAndApi) {
    struct Case {
        const char* name;
        QJsonObject json;
        DynamicFilterInput input;
    };
    const QJsonObject api{{"full_url", "/api/locations"}};
    // The flags count, not the data: a field that lists an option but sets neither has_options nor
    // has_api is a text field. The input types date_range and input_field override the flags,
    // while "chips" and "Text" with a capital leave the choice to them.
    const Case cases[] = {
        {"date range wins", field({{"has_options", true}, {"has_api", true}, {"api", api}},
                                  {{"req_key", "d"}, {"input_type", "date_range"}}),
         DynamicFilterInput::dateRange},
        {"no options, no api", field({{"options", QJsonArray{QJsonObject{{"id", 1}}}}}), DynamicFilterInput::text},
        {"input_field", field({{"has_options", true}}, {{"req_key", "t"}, {"input_type", "input_field"}}), DynamicFilterInput::text},
        {"options", field({{"has_options", true}}, {{"req_key", "s"}, {"input_type", "chips"}}), DynamicFilterInput::select},
        {"api only", field({{"has_api", true}}), DynamicFilterInput::select},
        {"case matters", field({{"has_options", true}}, {{"req_key", "s"}, {"input_type", "Text"}}), DynamicFilterInput::select},
    };
    for (const Case& c : cases) EXPECT_EQ(built(c.json).input, c.input) << c.name;
    // A text field still parses its listed options.
    EXPECT_EQ(built(cases[1].json).options.size(), 1);
}

TEST(DynamicFilterFieldTest, TheRemoteSourceNeedsBothTheFlagAndTheRecord) {
    EXPECT_FALSE(built(field({{"has_api", true}})).remote.has_value());
    EXPECT_FALSE(built(field({{"has_api", false}, {"api", QJsonObject{{"full_url", "/x"}}}})).remote.has_value());
    const DynamicFilterField plain = built(field({{"has_api", true}, {"has_more_options", true}, {"api", QJsonObject{{"full_url", "/x"}}}}));
    ASSERT_TRUE(plain.remote.has_value());
    // Only full_url is given in the record, so the rest shows the defaults: no search, rows under
    // "data", no pagination path and "id" as the value path. The final true comes from
    // has_more_options, which sits on the field and not in the api record.
    EXPECT_EQ(*plain.remote, (DynamicFilterRemote{"/x", false, "data", std::nullopt, "id", true}));
    const DynamicFilterField coded = built(field(
        {{"has_api", true},
         {"has_options", true},
         {"options", QJsonArray{QJsonObject{{"code", 7}, {"name", "X"}}}},
         {"api", QJsonObject{{"full_url", "/y"},
                             {"allow_search", true},
                             {"response_schema", QJsonObject{{"value_path", "code"}, {"items_path", "rows"}, {"pagination_path", "meta"}}}}}}));
    EXPECT_EQ(*coded.remote, (DynamicFilterRemote{"/y", true, "rows", "meta", "code", false}));
    // value_path serves the listed options too: with "code" as the path, the record's 7 becomes
    // the value and stays a number.
    EXPECT_EQ(coded.options.at(0).value, QJsonValue(7));
    EXPECT_EQ(coded.options.at(0).labelEn, QStringLiteral("X"));
}

TEST(DynamicFilterFieldTest, LabelsMetaAndDefaults) {
    const DynamicFilterField f = built(field({{"display", QJsonObject{{"en", "Status"}, {"ar", QJsonValue()}, {"fr", 3}}}},
                                             {{"req_key", "filters[order_status]"}, {"supports_multiple", true}, {"format", "DD/MM"}}));
    // A null label becomes an empty string and the number 3 becomes "3", so no language key is
    // lost.
    EXPECT_EQ(f.labels, (QMap<QString, QString>{{"en", "Status"}, {"ar", ""}, {"fr", "3"}}));
    EXPECT_EQ(f.label(true), QStringLiteral("Status"));
    EXPECT_EQ(f.key, QStringLiteral("filters[order_status]"));
    EXPECT_TRUE(f.multiple);
    EXPECT_EQ(f.datatype, QStringLiteral("array"));
    EXPECT_EQ(f.format, QStringLiteral("DD/MM"));
    const DynamicFilterFieldModel model = DynamicFilterFieldModelMapper::fromJson(field({}));
    EXPECT_TRUE(model.isDisplayed);
    EXPECT_EQ(model.meta.inputType, QStringLiteral("select"));
    // The defaults filled in by the first read must survive being written and read again.
    EXPECT_EQ(DynamicFilterFieldModelMapper::fromJson(DynamicFilterFieldModelMapper::toJson(model)), model);
}

TEST(DynamicFilterFieldTest, MissingRequiredKeysAndWrongTypesFailNamingTheKey) {
    struct Case {
        QJsonObject json;
        const char* error;
    };
    // The first two records are written out in full because field() would supply the meta that
    // they must lack or leave empty.
    const Case cases[] = {
        {QJsonObject{{"display", QJsonObject{}}}, "DynamicFilterFieldModel.meta: is missing"},
        {QJsonObject{{"meta", QJsonObject{}}}, "DynamicFilterMetaModel.req_key: is missing"},
        {field({{"api", QJsonObject{{"method", "get"}}}}), "DynamicFilterApiModel.full_url: is missing"},
        {field({{"has_options", "maybe"}}), "DynamicFilterFieldModel.has_options: is not a boolean"},
        {field({{"options", QJsonArray{1}}}), "DynamicFilterFieldModel.options: holds an element that is not an object"},
    };
    for (const Case& c : cases) {
        try {
            DynamicFilterFieldModelMapper::fromJson(c.json);
            // Reached only when nothing was thrown; without it a bad record that decoded quietly
            // would pass.
            ADD_FAILURE() << "decoded: " << c.error;
        } catch (const JsonReadError& e) {
            EXPECT_STREQ(e.what(), c.error);
        }
    }
}

TEST(DynamicFilterOptionTest, ValueAndCaptionsFromTheRawRecord) {
    struct Case {
        QJsonObject raw;
        QJsonValue value;
        QString labelEn;
        std::optional<QString> labelAr;
    };
    // "value" beats "id" even when it is 0, but a null "value" gives way to "id". With no name the
    // caption is the value's text, so id 5 shows "5" and an empty record shows "null". An object
    // under "name" is not split by language but shown as compact JSON, while one under
    // "first_name" does supply the Arabic caption.
    const Case cases[] = {
        {QJsonObject{{"id", 5}}, 5, "5", std::nullopt},
        {QJsonObject{{"value", 0}, {"id", 9}, {"name", "Zero"}}, 0, "Zero", std::nullopt},
        {QJsonObject{{"value", QJsonValue()}, {"id", "loc-3"}, {"display_name", "Main"}, {"name_ar", "الرئيسي"}}, "loc-3", "Main",
         "الرئيسي"},
        {QJsonObject{{"id", 4}, {"full_name", "Fahad"}, {"first_name", QJsonObject{{"en", "Fahad"}, {"ar", "فهد"}}}}, 4, "Fahad", "فهد"},
        {QJsonObject{{"id", 4}, {"name", QJsonObject{{"en", "A"}}}}, 4, R"({"en":"A"})", std::nullopt},
        {QJsonObject{{"name", "No value"}}, QJsonValue(), "No value", std::nullopt},
        {QJsonObject{}, QJsonValue(), "null", std::nullopt},
    };
    for (const Case& c : cases) {
        const DynamicFilterOption option = DynamicFilterOption::fromRaw(c.raw, "id");
        const std::string name = json_read::text(c.raw).toStdString();
        EXPECT_EQ(option.value, c.value) << name;
        EXPECT_EQ(option.labelEn, c.labelEn) << name;
        EXPECT_EQ(option.labelAr, c.labelAr) << name;
        EXPECT_EQ(option.raw, c.raw) << name;
    }
}

TEST(FilterValuesTest, KeysKeepTheirFirstPlace) {
    FilterValues values{{"status", QJsonArray{"pending"}}, {"search", "x"}};
    values.set("payment", "cod");
    // Setting a key that exists replaces its value in place, so "status" stays ahead of the later
    // "payment".
    values.set("status", QJsonArray{"processing"});
    values.remove("search");
    QStringList keys;
    for (const auto& [key, value] : values) keys.append(key);
    EXPECT_EQ(keys, (QStringList{"status", "payment"}));
    EXPECT_EQ(values.value("status"), QJsonValue(QJsonArray{"processing"}));
    // Undefined, not null, marks an absent key.
    EXPECT_TRUE(values.value("search").isUndefined());
    EXPECT_FALSE(values.contains("search"));
}

}  // namespace
