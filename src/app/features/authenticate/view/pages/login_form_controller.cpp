#include "features/authenticate/view/pages/login_form_controller.h"

#include "ui_kit/widgets/inputs/phone_number_rules.h"

LoginFormController::LoginFormController(QObject* parent) : QObject(parent) {
    connect(&emailCtrl, &TextController::changed, this, &LoginFormController::submitTrigger);
    connect(&passwordCtrl, &TextController::changed, this, &LoginFormController::submitTrigger);
    connect(&phoneCtrl, &PhoneController::numberChanged, this, &LoginFormController::submitTrigger);
    connect(&phoneCtrl, &PhoneController::countryChanged, this, &LoginFormController::submitTrigger);
}

QString LoginFormController::identifier() const {
    if (identifierType == IdentifierType::phone) {
        QString digits;
        for (const QChar c : phoneCtrl.nationalNumber())
            if (c.isDigit()) digits += QChar(u'0' + c.digitValue());
        const int dial = PhoneNumberRules::country(phoneCtrl.regionCode()).dialCode;
        return QStringLiteral("+") + QString::number(dial) + digits;
    }
    return emailCtrl.text().trimmed();
}

bool LoginFormController::canSubmit() const {
    if (passwordCtrl.text().isEmpty()) return false;
    if (identifierType == IdentifierType::phone) return !phoneCtrl.nationalNumber().isEmpty();
    return !emailCtrl.text().trimmed().isEmpty();
}

void LoginFormController::setHasCachedCredentials(bool has) {
    if (has == hasCachedCredentials_) return;
    hasCachedCredentials_ = has;
    Q_EMIT changed();
}
