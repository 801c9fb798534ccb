/*
 * Turns a JSON value into one line of log text, calling itself for nested lists and objects and
 * leaving booleans and numbers to describeValue().
 */
#include "core/helpers/describe.h"

#include <QLocale>
#include <QStringList>

QString describeJson(const QJsonValue& value) {
    switch (value.type()) {
        case QJsonValue::Null:
        case QJsonValue::Undefined: return QStringLiteral("null");
        case QJsonValue::Bool: return describeValue(value.toBool());
        case QJsonValue::Double: return describeValue(value.toDouble());
        case QJsonValue::String: return value.toString();
        case QJsonValue::Array: {
            QStringList parts;
            for (const QJsonValue& entry : value.toArray()) parts << describeJson(entry);
            return u'[' + parts.join(QStringLiteral(", ")) + u']';
        }
        case QJsonValue::Object: {
            const QJsonObject object = value.toObject();
            QStringList parts;
            // QJsonObject iterates in key order, whatever order the fields were added in:
            // `{"b":1,"a":[true,null]}` gives `{a: [true, null], b: 1}`.
            for (auto it = object.constBegin(); it != object.constEnd(); ++it)
                parts << it.key() + QStringLiteral(": ") + describeJson(it.value());
            return u'{' + parts.join(QStringLiteral(", ")) + u'}';
        }
    }
    return QStringLiteral("null");
}
