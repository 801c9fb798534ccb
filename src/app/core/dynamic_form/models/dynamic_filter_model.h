#pragma once

#include <QJsonObject>
#include <QList>
#include <QString>
#include <optional>

// The wire models of a server-described filter form: one field model per filter field, with its
// request meta, its options endpoint and that endpoint's answer layout. A missing required key or
// a value of the wrong type raises JsonReadError naming the key.

struct DynamicFilterRespSchemaModel {
    bool supportsPagination = false;
    QString itemsPath = QStringLiteral("data");
    std::optional<QString> paginationPath;
    QString valuePath = QStringLiteral("id");
    bool operator==(const DynamicFilterRespSchemaModel&) const = default;
};

struct DynamicFilterApiModel {
    QString fullUrl;
    QString method = QStringLiteral("get");
    bool allowSearch = false;
    std::optional<DynamicFilterRespSchemaModel> responseSchema;
    bool operator==(const DynamicFilterApiModel&) const = default;
};

struct DynamicFilterMetaModel {
    QString reqKey;
    QString datatype = QStringLiteral("array");
    QString inputType = QStringLiteral("select");
    bool supportsMultiple = false;
    std::optional<QString> format;
    bool operator==(const DynamicFilterMetaModel&) const = default;
};

struct DynamicFilterFieldModel {
    std::optional<QString> orderType;  // "order-type"; "sub-order" marks a sub-order field
    QJsonObject display;               // caption by language code
    bool hasOptions = false;
    bool hasMoreOptions = false;
    std::optional<QList<QJsonObject>> options;
    bool hasApi = false;
    std::optional<DynamicFilterApiModel> api;
    DynamicFilterMetaModel meta;
    bool isDisplayed = true;
    bool operator==(const DynamicFilterFieldModel&) const = default;
    QString describe() const;
};

struct DynamicFilterRespSchemaModelMapper {
    static DynamicFilterRespSchemaModel fromJson(const QJsonObject& json);
    static QJsonObject toJson(const DynamicFilterRespSchemaModel& model);
};

struct DynamicFilterApiModelMapper {
    static DynamicFilterApiModel fromJson(const QJsonObject& json);
    static QJsonObject toJson(const DynamicFilterApiModel& model);
};

struct DynamicFilterMetaModelMapper {
    static DynamicFilterMetaModel fromJson(const QJsonObject& json);
    static QJsonObject toJson(const DynamicFilterMetaModel& model);
};

struct DynamicFilterFieldModelMapper {
    static DynamicFilterFieldModel fromJson(const QJsonObject& json);
    static QJsonObject toJson(const DynamicFilterFieldModel& model);
};
