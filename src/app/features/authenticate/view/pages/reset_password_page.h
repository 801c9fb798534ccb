#pragma once

#include <QWidget>

class AuthBloc;
class Clock;
class PasswordResetFlow;

// The compact reset route's page: the header without the theme toggle over the sign-in
// gradient, then the reset flow; closing the flow leaves the route when the router can pop.
class ResetPasswordPage : public QWidget {
public:
    ResetPasswordPage(AuthBloc* auth, Clock& clock, QWidget* parent = nullptr);
    // Made when the page is first shown, inside the window whose theme it reads.
    PasswordResetFlow* flow() const { return flow_; }

protected:
    void showEvent(QShowEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void build();
    void paintBackground();

    AuthBloc* auth_;
    Clock& clock_;
    QWidget* background_ = nullptr;
    PasswordResetFlow* flow_ = nullptr;
};
