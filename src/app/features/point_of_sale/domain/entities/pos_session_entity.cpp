/*
 * Reads a session's configuration and its cashier from JSON. fromJsonString parses the text and
 * hands the object to fromJson, which takes the fields in turn through small helpers and stops at
 * the first one of a wrong kind, with a message in English and Arabic. Each user with advanced
 * rights is read the same way by its own fromJson. The cashier is read leniently: text that is not
 * a JSON object gives an empty cashier, not an error.
 */
#include "features/point_of_sale/domain/entities/pos_session_entity.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonParseError>
#include <cmath>
#include <limits>

#include "core/helpers/json_read.h"

namespace {

struct Kind {
    const char* en;
    const char* ar;
};
constexpr Kind kInteger{"an integer", "عددًا صحيحًا"};
constexpr Kind kList{"a list", "قائمة"};
constexpr Kind kObjects{"a list of objects", "قائمة كائنات"};
constexpr Kind kBoolean{"a boolean", "قيمة منطقية"};

// The two-argument arg fills both places in one pass, so a "%2" inside the key would not be taken
// for a placeholder.
Failure wrongKind(const QString& key, Kind kind) {
    return Failure::of(QStringLiteral("The session configuration's \"%1\" is not %2.").arg(key, QString::fromUtf8(kind.en)),
                       QStringLiteral("قيمة \"%1\" في إعدادات الجلسة ليست %2.").arg(key, QString::fromUtf8(kind.ar)));
}

// Missing and null read as absent.
bool absent(const QJsonValue& value) { return value.isUndefined() || value.isNull(); }

// JSON numbers arrive as doubles, so 3.0 reads as 3, while 3.5, 3e9 and the text "3" give none.
// The range is checked before the cast because casting a double that does not fit an int is
// undefined.
std::optional<int> wholeInt(const QJsonValue& value) {
    if (!value.isDouble()) return std::nullopt;
    const double d = value.toDouble();
    if (!std::isfinite(d) || std::trunc(d) != d || d > std::numeric_limits<int>::max() ||
        d < std::numeric_limits<int>::min())
        return std::nullopt;
    return static_cast<int>(d);
}

// A missing number reads as 0, so the caller cannot tell it from a stored 0.
Result<int> intField(const QJsonObject& json, const QString& key) {
    const QJsonValue value = json.value(key);
    if (absent(value)) return 0;
    if (const auto n = wholeInt(value)) return *n;
    return std::unexpected(wrongKind(key, kInteger));
}

Result<QJsonArray> listField(const QJsonObject& json, const QString& key) {
    const QJsonValue value = json.value(key);
    if (absent(value)) return QJsonArray();
    if (!value.isArray()) return std::unexpected(wrongKind(key, kList));
    return value.toArray();
}

std::optional<QString> textForm(const QJsonValue& value) {
    if (absent(value)) return std::nullopt;
    return json_read::text(value);
}

}  // namespace

// Only id and employee_id can fail the read; name and email are turned into text, or stay empty
// when absent.
Result<AdvancedRightsUser> AdvancedRightsUser::fromJson(const QJsonObject& json) {
    AdvancedRightsUser user;
    const Result<int> id = intField(json, QStringLiteral("id"));
    if (!id) return std::unexpected(id.error());
    user.id = *id;
    user.name = textForm(json.value(QStringLiteral("name")));
    user.email = textForm(json.value(QStringLiteral("email")));
    const QJsonValue employee = json.value(QStringLiteral("employee_id"));
    // An absent employee_id leaves the field at its default, unlike id, which is set to 0.
    if (!absent(employee)) {
        const auto n = wholeInt(employee);
        if (!n) return std::unexpected(wrongKind(QStringLiteral("employee_id"), kInteger));
        user.employeeId = *n;
    }
    return user;
}

// No list at all means no restriction, while an empty list offers nothing. Case is ignored, so
// "Cash" matches "cash".
bool PosConfigurationEntity::offersPaymentMethod(const QString& method) const {
    if (!paymentMethods) return true;
    for (const QString& name : *paymentMethods)
        if (name.compare(method, Qt::CaseInsensitive) == 0) return true;
    return false;
}

Result<PosConfigurationEntity> PosConfigurationEntity::fromJsonString(const QString& text) {
    QJsonParseError error;
    // Valid JSON with an array at the top parses without error, so the object check is needed as
    // well.
    const QJsonDocument document = QJsonDocument::fromJson(text.toUtf8(), &error);
    if (error.error != QJsonParseError::NoError || !document.isObject())
        return std::unexpected(Failure::of(QStringLiteral("The session configuration is not a JSON object."),
                                           QStringLiteral("إعدادات الجلسة ليست كائن JSON.")));
    return fromJson(document.object());
}

Result<PosConfigurationEntity> PosConfigurationEntity::fromJson(const QJsonObject& json) {
    PosConfigurationEntity config;
    const Result<int> id = intField(json, QStringLiteral("id"));
    if (!id) return std::unexpected(id.error());
    config.id = *id;

    // An absent list is an empty one: a configuration without it offers no method.
    const QString methodsKey = QStringLiteral("payment_methods");
    // Set before the key is looked up: left unset, the field would make offersPaymentMethod accept
    // every method.
    config.paymentMethods = QStringList{};
    if (!absent(json.value(methodsKey))) {
        const Result<QJsonArray> methods = listField(json, methodsKey);
        if (!methods) return std::unexpected(methods.error());
        QStringList names;
        for (const QJsonValue& method : *methods) names << json_read::text(method);
        config.paymentMethods = names;
    }

    const Result<QJsonArray> rights = listField(json, QStringLiteral("advanced_rights"));
    if (!rights) return std::unexpected(rights.error());
    for (const QJsonValue& right : *rights) {
        // A right may come as a number or as text holding one; a number that is not a whole int
        // also goes on to the text reading.
        if (const auto n = wholeInt(right)) {
            config.advancedRights << *n;
            continue;
        }
        bool ok = false;
        const int parsed = json_read::text(right).trimmed().toInt(&ok);
        // An entry that cannot be read as an integer adds 0; it neither fails the read nor is
        // skipped.
        config.advancedRights << (ok ? parsed : 0);
    }

    const QString usersKey = QStringLiteral("advanced_rights_users");
    const Result<QJsonArray> users = listField(json, usersKey);
    if (!users) return std::unexpected(users.error());
    // One bad user fails the whole configuration, unlike a bad right above.
    for (const QJsonValue& entry : *users) {
        if (!entry.isObject()) return std::unexpected(wrongKind(usersKey, kObjects));
        Result<AdvancedRightsUser> user = AdvancedRightsUser::fromJson(entry.toObject());
        if (!user) return std::unexpected(user.error());
        config.advancedRightsUsers << *user;
    }

    const QString employeesKey = QStringLiteral("log_in_with_employees");
    const QJsonValue employees = json.value(employeesKey);
    // Absent keeps the field's default; 0, 1 or the text "true" is not a boolean and fails.
    if (!absent(employees)) {
        if (!employees.isBool()) return std::unexpected(wrongKind(employeesKey, kBoolean));
        config.logInWithEmployees = employees.toBool();
    }
    return config;
}

// No parse error is asked for, since broken text gives a null document, which the object check
// turns into an empty cashier.
PosCashier PosCashier::fromInfo(const std::optional<QString>& cashierInfo) {
    if (!cashierInfo) return {};
    const QJsonDocument document = QJsonDocument::fromJson(cashierInfo->toUtf8());
    if (!document.isObject()) return {};
    const QJsonObject info = document.object();
    PosCashier cashier;
    cashier.name = json_read::toString(info.value(QStringLiteral("name"))).value_or(QString());
    // employee_id comes first, then id, then empty text. The fallback is an argument, so id is
    // read even when employee_id is there.
    cashier.employeeId = json_read::toString(info.value(QStringLiteral("employee_id")))
                             .value_or(json_read::toString(info.value(QStringLiteral("id"))).value_or(QString()));
    return cashier;
}
