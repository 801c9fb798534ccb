#pragma once

#include <QObject>

#include "core/app_session/domain/identifier_type.h"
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
    IdentifierType identifierType = IdentifierType::email;

    // Phone: "+", the country code and the national number; e-mail: the trimmed text.
    QString identifier() const;
    // A password (blanks count) and a non-empty identifier of the current mode.
    bool canSubmit() const;

    bool hasCachedCredentials() const { return hasCachedCredentials_; }
    void setHasCachedCredentials(bool has);

Q_SIGNALS:
    // Any of the three values changed.
    void submitTrigger();
    void changed();

private:
    bool hasCachedCredentials_ = false;
};
