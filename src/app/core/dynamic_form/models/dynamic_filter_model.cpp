/*
 * Turns the four filter form models into JSON and back, nested from the outside in: a field reads
 * its api and meta, and an api reads its response schema. Each fromJson wraps its object in a
 * reader carrying the model's name, then takes required keys outright and gives optional ones a
 * fallback. Each toJson writes all the keys of its model, with JSON null for an empty optional, so
 * the set of keys does not depend on the values. The mappers hold no state.
 */
#include "core/dynamic_form/models/dynamic_filter_model.h"

#include <QJsonArray>
#include <QJsonDocument>

#include "core/helpers/json_model_reader.h"

using namespace Qt::StringLiterals;

DynamicFilterRespSchemaModel DynamicFilterRespSchemaModelMapper::fromJson(const QJsonObject& json) {
    const JsonModelReader r(json, "DynamicFilterRespSchemaModel");
    DynamicFilterRespSchemaModel m;
    m.supportsPagination = r.optBool("supports_pagination"_L1).value_or(false);
    // The member still holds its in-class default at this point, so without the key the path stays
    // "data" and the default is written in the header alone.
    m.itemsPath = r.optText("items_path"_L1).value_or(m.itemsPath);
    // No fallback here: an empty optional means no path was given, which differs from a path that
    // is an empty text.
    m.paginationPath = r.optText("pagination_path"_L1);
    m.valuePath = r.optText("value_path"_L1).value_or(m.valuePath);
    return m;
}

QJsonObject DynamicFilterRespSchemaModelMapper::toJson(const DynamicFilterRespSchemaModel& m) {
    QJsonObject json{{u"supports_pagination"_s, m.supportsPagination},
                     {u"items_path"_s, m.itemsPath},
                     {u"value_path"_s, m.valuePath}};
    // Both branches must be a QJsonValue for the conditional to compile; a default-made one is
    // null, so the key is written either way.
    json.insert(u"pagination_path"_s, m.paginationPath ? QJsonValue(*m.paginationPath) : QJsonValue());
    return json;
}

DynamicFilterApiModel DynamicFilterApiModelMapper::fromJson(const QJsonObject& json) {
    const JsonModelReader r(json, "DynamicFilterApiModel");
    DynamicFilterApiModel m;
    m.fullUrl = r.requireText("full_url"_L1);
    m.method = r.optText("method"_L1).value_or(m.method);
    m.allowSearch = r.optBool("allow_search"_L1).value_or(false);
    // Without the key the schema stays empty, while an empty object gives a schema of defaults,
    // with "data" as items path and "id" as value path.
    if (const auto schema = r.optObject("response_schema"_L1))
        m.responseSchema = DynamicFilterRespSchemaModelMapper::fromJson(*schema);
    return m;
}

QJsonObject DynamicFilterApiModelMapper::toJson(const DynamicFilterApiModel& m) {
    return QJsonObject{{u"full_url"_s, m.fullUrl},
                       {u"method"_s, m.method},
                       {u"allow_search"_s, m.allowSearch},
                       {u"response_schema"_s, m.responseSchema
                                                  ? QJsonValue(DynamicFilterRespSchemaModelMapper::toJson(*m.responseSchema))
                                                  : QJsonValue()}};
}

DynamicFilterMetaModel DynamicFilterMetaModelMapper::fromJson(const QJsonObject& json) {
    const JsonModelReader r(json, "DynamicFilterMetaModel");
    DynamicFilterMetaModel m;
    m.reqKey = r.requireText("req_key"_L1);
    m.datatype = r.optText("datatype"_L1).value_or(m.datatype);
    m.inputType = r.optText("input_type"_L1).value_or(m.inputType);
    m.supportsMultiple = r.optBool("supports_multiple"_L1).value_or(false);
    m.format = r.optText("format"_L1);
    return m;
}

QJsonObject DynamicFilterMetaModelMapper::toJson(const DynamicFilterMetaModel& m) {
    return QJsonObject{{u"req_key"_s, m.reqKey},
                       {u"datatype"_s, m.datatype},
                       {u"input_type"_s, m.inputType},
                       {u"supports_multiple"_s, m.supportsMultiple},
                       {u"format"_s, m.format ? QJsonValue(*m.format) : QJsonValue()}};
}

DynamicFilterFieldModel DynamicFilterFieldModelMapper::fromJson(const QJsonObject& json) {
    const JsonModelReader r(json, "DynamicFilterFieldModel");
    DynamicFilterFieldModel m;
    // This key has a hyphen where the others have underscores; toJson has to spell it the same
    // way.
    m.orderType = r.optText("order-type"_L1);
    m.display = r.optObject("display"_L1).value_or(QJsonObject());
    m.hasOptions = r.optBool("has_options"_L1).value_or(false);
    m.hasMoreOptions = r.optBool("has_more_options"_L1).value_or(false);
    // The optional tells a missing list from an empty one. The entries stay raw JSON objects, so
    // the converter returns each as it is.
    if (const auto options = r.optList("options"_L1))
        m.options = r.objects("options"_L1, *options, [](const QJsonObject& o) { return o; });
    m.hasApi = r.optBool("has_api"_L1).value_or(false);
    if (const auto api = r.optObject("api"_L1)) m.api = DynamicFilterApiModelMapper::fromJson(*api);
    m.meta = DynamicFilterMetaModelMapper::fromJson(r.requireObject("meta"_L1));
    // The one flag that falls back to true: a field is displayed unless the JSON says otherwise.
    m.isDisplayed = r.optBool("is_displayed"_L1).value_or(true);
    return m;
}

QJsonObject DynamicFilterFieldModelMapper::toJson(const DynamicFilterFieldModel& m) {
    QJsonObject json{{u"display"_s, m.display},
                     {u"has_options"_s, m.hasOptions},
                     {u"has_more_options"_s, m.hasMoreOptions},
                     {u"has_api"_s, m.hasApi},
                     {u"meta"_s, DynamicFilterMetaModelMapper::toJson(m.meta)},
                     {u"is_displayed"_s, m.isDisplayed}};
    json.insert(u"order-type"_s, m.orderType ? QJsonValue(*m.orderType) : QJsonValue());
    // An empty list is written as [] and a missing one as null, which keeps the two apart.
    if (m.options) {
        QJsonArray options;
        for (const QJsonObject& o : *m.options) options.append(o);
        json.insert(u"options"_s, options);
    } else {
        json.insert(u"options"_s, QJsonValue());
    }
    json.insert(u"api"_s, m.api ? QJsonValue(DynamicFilterApiModelMapper::toJson(*m.api)) : QJsonValue());
    return json;
}

// The type name is followed directly by one line of compact JSON, as in
// DynamicFilterFieldModel{"api":null, and so on.
QString DynamicFilterFieldModel::describe() const {
    return u"DynamicFilterFieldModel"_s +
           QString::fromUtf8(QJsonDocument(DynamicFilterFieldModelMapper::toJson(*this)).toJson(QJsonDocument::Compact));
}
