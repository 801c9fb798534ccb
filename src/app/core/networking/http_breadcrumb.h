#pragma once

#include <QByteArray>
#include <QMetaType>
#include <QString>
#include <optional>

// What error tracking records of one exchange of the HTTP client: never headers, bodies or the
// query (they may hold tokens and personal data).
struct HttpBreadcrumb {
    QByteArray method;
    QString path;                   // the path asked for, without query or fragment
    std::optional<int> statusCode;  // none when no answer came
    QString failure;                // the error kind of a failed exchange, empty otherwise
};
Q_DECLARE_METATYPE(HttpBreadcrumb)
