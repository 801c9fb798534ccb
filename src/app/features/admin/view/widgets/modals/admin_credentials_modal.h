#pragma once

#include <QWidget>
#include <functional>
#include <memory>

#include "features/authenticate/api/login_params.h"

class AdminSessionBloc;
class AppInput;
class QAbstractButton;
class QVBoxLayout;
class TextController;

// The one page of the credentials modal: the modal frame ("Admin Credentials", the shield tile,
// the close button) around AdminCredentialsModalContent.
QWidget* buildAdminCredentialsPage(QWidget* context, std::shared_ptr<AdminSessionBloc> admin,
                                   std::function<void()> onSuccess);

// The administrator's sign-in form: identifier and password, the last sign-in failure of the
// admin session in the current language, and Submit. When the admin session becomes active it
// closes its modal and calls onSuccess.
class AdminCredentialsModalContent : public QWidget {
public:
    AdminCredentialsModalContent(std::shared_ptr<AdminSessionBloc> admin, std::function<void()> onSuccess,
                                 QWidget* context, QWidget* parent = nullptr);
    ~AdminCredentialsModalContent() override;

    // Both fields hold text (as typed: blanks count).
    bool canSubmit() const;
    // Sends the sign-in to the admin session.
    void submit();

    TextController* identifier() const { return identifier_; }
    TextController* password() const { return password_; }
    AppInput* identifierInput() const { return identifierInput_; }
    AppInput* passwordInput() const { return passwordInput_; }
    QAbstractButton* submitButton() const;
    // The failure text shown above the button; empty when no banner shows.
    QString bannerText() const { return bannerText_; }

    // The sign-in for what was typed: an identifier starting with a digit or "+" is a phone
    // number, sent in international form (Saudi Arabia when it has no country code); anything
    // else is an e-mail address with its surrounding blanks removed.
    static LoginParams loginParamsFor(const QString& identifier, const QString& password);

private:
    void render();

    std::shared_ptr<AdminSessionBloc> admin_;
    std::function<void()> onSuccess_;
    TextController* identifier_;
    TextController* password_;
    AppInput* identifierInput_ = nullptr;
    AppInput* passwordInput_ = nullptr;
    QVBoxLayout* bannerSlot_ = nullptr;
    QWidget* banner_ = nullptr;
    QString bannerText_;
    QAbstractButton* submit_ = nullptr;
    bool wasActive_ = false;
};
