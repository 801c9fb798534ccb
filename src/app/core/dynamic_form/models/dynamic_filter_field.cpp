/*
 * Turns a wire field model into the filter field the interface uses. toField copies the key,
 * captions and format, lets inputOf choose the editor, reads the seed options with
 * DynamicFilterOption::fromRaw and, for fields backed by an API, adds the data needed to fetch
 * more. Missing and null JSON entries are treated alike throughout, so that fallbacks apply to
 * both.
 */
#include "core/dynamic_form/models/dynamic_filter_field.h"

#include "core/helpers/json_read.h"

using namespace Qt::StringLiterals;

namespace {

// Turns a missing key into JSON null, which lets callers test both cases with isNull alone.
QJsonValue present(const QJsonObject& raw, QLatin1StringView key) {
    const QJsonValue value = raw.value(key);
    return value.isUndefined() ? QJsonValue() : value;
}

// The order matters: a declared date or text type wins even when options exist. Any other type
// becomes a select only if it has options or an API to choose from, else plain text.
DynamicFilterInput inputOf(const DynamicFilterFieldModel& model) {
    const QString& type = model.meta.inputType;
    if (type == u"date_range") return DynamicFilterInput::dateRange;
    if (type == u"text" || type == u"input" || type == u"input_field") return DynamicFilterInput::text;
    if (!model.hasOptions && !model.hasApi) return DynamicFilterInput::text;
    return DynamicFilterInput::select;
}

}  // namespace

DynamicFilterOption DynamicFilterOption::fromRaw(const QJsonObject& raw, const QString& valuePath) {
    DynamicFilterOption option;
    option.value = present(raw, "value"_L1);
    // Only a missing or null "value" falls back; 0 or an empty text is kept. The path is looked up
    // as a single key, so a dotted path is not followed into nested objects.
    if (option.value.isNull()) option.value = raw.value(valuePath).isUndefined() ? QJsonValue() : raw.value(valuePath);
    QJsonValue caption;
    // The first entry that is not null wins, even an empty text. With valuePath "id", {"id": 7,
    // "name": "Cairo"} gives the value 7 and the caption "Cairo"; without any name the value
    // itself is the caption.
    for (const auto key : {"name_en"_L1, "display_name"_L1, "full_name"_L1, "name"_L1}) {
        caption = present(raw, key);
        if (!caption.isNull()) break;
    }
    option.labelEn = json_read::text(caption.isNull() ? option.value : caption);
    const QJsonValue nameAr = present(raw, "name_ar"_L1);
    if (!nameAr.isNull()) {
        option.labelAr = json_read::text(nameAr);
    } else if (const QJsonValue first = raw.value("first_name"_L1); first.isObject()) {
        // Tried only when "name_ar" is missing or null. If this fails too, labelAr stays unset and
        // label shows the English caption.
        const QJsonValue ar = present(first.toObject(), "ar"_L1);
        if (!ar.isNull()) option.labelAr = json_read::text(ar);
    }
    option.raw = raw;
    return option;
}

QString DynamicFilterField::label(bool arabic) const {
    // A missing caption and an empty one both lead to the other language; with neither, the result
    // is empty.
    const QString own = labels.value(arabic ? u"ar"_s : u"en"_s);
    return own.isEmpty() ? labels.value(arabic ? u"en"_s : u"ar"_s) : own;
}

DynamicFilterField toField(const DynamicFilterFieldModel& model) {
    const std::optional<DynamicFilterRespSchemaModel> schema =
        model.api ? model.api->responseSchema : std::optional<DynamicFilterRespSchemaModel>();
    // Seed options and the remote part share this key, so both take an option's value from the
    // same entry.
    const QString valuePath = schema ? schema->valuePath : u"id"_s;

    DynamicFilterField field;
    field.key = model.meta.reqKey;
    // A null caption is stored as empty text, which makes label fall back to the other language.
    for (auto it = model.display.begin(); it != model.display.end(); ++it)
        field.labels.insert(it.key(), it.value().isNull() ? QString() : json_read::text(it.value()));
    field.input = inputOf(model);
    field.multiple = model.meta.supportsMultiple;
    field.datatype = model.meta.datatype;
    field.format = model.meta.format;
    if (model.options)
        for (const QJsonObject& raw : *model.options) field.options.append(DynamicFilterOption::fromRaw(raw, valuePath));
    // Both the flag and the API data are required; otherwise remote stays unset and the seed
    // options are all the field has.
    if (model.hasApi && model.api) {
        DynamicFilterRemote remote;
        remote.fullUrl = model.api->fullUrl;
        remote.allowSearch = model.api->allowSearch;
        remote.itemsPath = schema ? schema->itemsPath : u"data"_s;
        remote.paginationPath = schema ? schema->paginationPath : std::nullopt;
        remote.valuePath = valuePath;
        remote.hasMoreOptions = model.hasMoreOptions;
        field.remote = std::move(remote);
    }
    return field;
}
