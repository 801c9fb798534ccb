/*
 * Writes the cached sign-in credentials as JSON text and reads them back from a parsed object,
 * giving nothing for an entry it cannot use.
 */
#include "features/authenticate/domain/cached_credentials.h"

#include "core/helpers/ordered_json.h"
#include "core/helpers/secret_mask.h"
#include "features/authenticate/api/login_params.h"

QByteArray CachedCredentials::toJson() const {
    // QJsonObject would sort its keys and put "password" before "type", so the ordered builder
    // keeps the promised order.
    return OrderedJsonObject()
        .insert(QStringLiteral("identifier"), identifier)
        .insert(QStringLiteral("type"), identifierTypeName(type))
        .insert(QStringLiteral("password"), password)
        .toJson();
}

std::optional<CachedCredentials> CachedCredentials::fromMap(const QJsonObject& json) {
    const QJsonValue identifier = json.value(QStringLiteral("identifier"));
    const QJsonValue type = json.value(QStringLiteral("type"));
    const QJsonValue password = json.value(QStringLiteral("password"));
    // Checked first because toString() would turn a wrong type into an empty text.
    if (!identifier.isString() || !type.isString() || !password.isString()) return std::nullopt;
    std::optional<IdentifierType> kind;
    // Reuses identifierTypeName, so reading and writing agree. The match is case-sensitive:
    // "Email" finds no kind. A new IdentifierType must be added to this list.
    for (IdentifierType candidate : {IdentifierType::email, IdentifierType::phone})
        if (identifierTypeName(candidate) == type.toString()) kind = candidate;
    if (!kind) return std::nullopt;
    return CachedCredentials{identifier.toString(), *kind, password.toString()};
}

QString CachedCredentials::describe() const {
    return QStringLiteral("CachedCredentials(identifier: %1, type: %2, password: %3)")
        .arg(identifier, identifierTypeName(type), maskSecret(password));
}
