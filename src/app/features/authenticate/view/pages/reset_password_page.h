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
    PasswordResetFlow* flow() const { return flow_; }

private:
    PasswordResetFlow* flow_;
};
