#pragma once

#include <QList>
#include <QObject>
#include <optional>

#include "core/app_session/domain/identifier_type.h"
#include "core/services/device/biometric_auth.h"
#include "ui_kit/widgets/inputs/phone_controller.h"
#include "ui_kit/widgets/inputs/text_controller.h"

// The sign-in form's values, owned by the sign-in screen so typed text survives a layout switch.
class LoginFormController : public QObject {
    Q_OBJECT
public:
    explicit LoginFormController(QObject* parent = nullptr);

    TextController emailCtrl;
    TextController passwordCtrl;
    PhoneController phoneCtrl{QStringLiteral("SA")};
    // Set by the form as the identifier field reports its mode; tells no one.
    IdentifierType identifierType = IdentifierType::email;

    // Phone: "+", the country code and the national number; e-mail: the trimmed text.
    QString identifier() const;
    // A password (blanks count) and a non-empty identifier of the current mode.
    bool canSubmit() const;

    bool bioAvailable() const { return bioAvailable_; }
    const QList<BiometricKind>& bioTypes() const { return bioTypes_; }
    // Nothing changes for the same flag with no kinds or the very kinds held; otherwise both
    // are set (no kinds: an empty list) and the listeners are told.
    void setBio(bool available, std::optional<QList<BiometricKind>> types = std::nullopt);
    bool hasCachedCredentials() const { return hasCachedCredentials_; }
    void setHasCachedCredentials(bool has);

Q_SIGNALS:
    // Any of the three values changed.
    void submitTrigger();
    // The biometric values changed.
    void changed();

private:
    bool bioAvailable_ = false;
    QList<BiometricKind> bioTypes_;
    bool hasCachedCredentials_ = false;
};
