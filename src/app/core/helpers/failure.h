#pragma once

#include <QJsonObject>
#include <QString>
#include <memory>
#include <optional>

// What caused a failure (a transport exception, say): kept for its text form.
class FailureCause {
public:
    virtual ~FailureCause() = default;
    virtual QString describe() const = 0;
};

// Icons shown with a failure's message (icon set names).
namespace FailureIcons {
inline const QString networkCheck = QStringLiteral("wifi-off");
inline const QString error = QStringLiteral("alert-circle-filled");
inline const QString errorOutlined = QStringLiteral("alert-circle");
inline const QString lock = QStringLiteral("lock");
}  // namespace FailureIcons

// The failure value repositories return: a bilingual message ("en" and "ar") screens show,
// what caused it (when known), and an icon.
struct Failure {
    QString en;
    QString ar;
    QString icon;
    std::optional<int> statusCode;
    std::shared_ptr<const FailureCause> exception;
    QString messageText;                // optional text; repositories leave it empty
    std::optional<QJsonObject> details;  // the exception's error object, when a repository keeps it

    static Failure of(QString en, QString ar) { return Failure{std::move(en), std::move(ar), {}, {}, {}, {}, {}}; }

    // The message of the current language, English when that language has none.
    QString message(bool arabic) const { return arabic && !ar.isEmpty() ? ar : en; }
    // "Failure(exception: …,message: …)".
    QString describe() const;
    bool operator==(const Failure&) const = default;
};
