/*
 * Holds what the user typed and decides whether it can be submitted. Edits to the fields are
 * merged into one signal, while the biometric setters use another and stay silent when nothing
 * changes.
 */
#include "features/authenticate/view/pages/login_form_controller.h"

#include "features/authenticate/view/pages/auth_view_helpers.h"

LoginFormController::LoginFormController(QObject* parent) : QObject(parent) {
    connect(&emailCtrl, &TextController::changed, this, &LoginFormController::submitTrigger);
    connect(&passwordCtrl, &TextController::changed, this, &LoginFormController::submitTrigger);
    connect(&phoneCtrl, &PhoneController::numberChanged, this, &LoginFormController::submitTrigger);
    // A new country can alter identifier() while the national number stays the same.
    connect(&phoneCtrl, &PhoneController::countryChanged, this, &LoginFormController::submitTrigger);
}

QString LoginFormController::identifier() const {
    if (identifierType == IdentifierType::phone) return auth_view::internationalNumber(phoneCtrl);
    return emailCtrl.text().trimmed();
}

bool LoginFormController::canSubmit() const {
    // The password is not trimmed, unlike the e-mail, since blanks may belong to it.
    if (passwordCtrl.text().isEmpty()) return false;
    if (identifierType == IdentifierType::phone) return !phoneCtrl.nationalNumber().isEmpty();
    return !emailCtrl.text().trimmed().isEmpty();
}

void LoginFormController::setBio(bool available, std::optional<QList<BiometricKind>> types) {
    // Leaving out the kinds under an unchanged flag keeps the held list; under a changed flag it
    // empties it.
    if (available == bioAvailable_ && (!types || *types == bioTypes_)) return;
    bioAvailable_ = available;
    bioTypes_ = types.value_or(QList<BiometricKind>{});
    Q_EMIT changed();
}

void LoginFormController::setHasCachedCredentials(bool has) {
    if (has == hasCachedCredentials_) return;
    hasCachedCredentials_ = has;
    Q_EMIT changed();
}
