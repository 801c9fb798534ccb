#pragma once

#include <QJsonObject>
#include <QJsonValue>
#include <QList>
#include <QMap>
#include <QString>
#include <optional>

#include "core/dynamic_form/models/dynamic_filter_model.h"

// The kind of editor of a filter field.
enum class DynamicFilterInput { select, dateRange, text };

// One option of a select field.
struct DynamicFilterOption {
    QJsonValue value;  // a text or a number, stored in the filter values when chosen
    QString labelEn;   // also the caption whenever labelAr is absent
    std::optional<QString> labelAr;
    std::optional<QJsonObject> raw;  // the server's record the option was read from

    // "value" (else the entry under valuePath); the caption from "name_en", "display_name",
    // "full_name" or "name"; the Arabic one from "name_ar" or a "first_name" object's "ar".
    static DynamicFilterOption fromRaw(const QJsonObject& raw, const QString& valuePath);

    // The caption in the interface language, falling back to the other one.
    QString label(bool arabic) const { return arabic && labelAr && !labelAr->isEmpty() ? *labelAr : labelEn; }
    bool operator==(const DynamicFilterOption&) const = default;
};

// Where a select field fetches its options, page by page.
struct DynamicFilterRemote {
    QString fullUrl;
    bool allowSearch = false;
    QString itemsPath = QStringLiteral("data");
    std::optional<QString> paginationPath;
    QString valuePath = QStringLiteral("id");
    bool hasMoreOptions = false;  // the seed options are not the whole set
    bool operator==(const DynamicFilterRemote&) const = default;
};

// A built filter field: its key in the filter values, captions, editor and options.
struct DynamicFilterField {
    QString key;
    QMap<QString, QString> labels;  // caption by language code
    DynamicFilterInput input = DynamicFilterInput::select;
    bool multiple = false;
    std::optional<QString> datatype;  // "integer": digits only
    std::optional<QString> format;    // date pattern; "YYYY-MM-DD" when absent
    QList<DynamicFilterOption> options;
    std::optional<DynamicFilterRemote> remote;

    // The caption in the interface language, falling back to the other one.
    QString label(bool arabic) const;
    bool operator==(const DynamicFilterField&) const = default;
};

// The built field of a wire field model.
DynamicFilterField toField(const DynamicFilterFieldModel& model);
