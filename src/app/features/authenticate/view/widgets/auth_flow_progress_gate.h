#pragma once

#include <QPointer>
#include <QWidget>

#include "features/authenticate/view/auth_state.h"

class AuthBloc;

// The blocking progress dialog of the root navigator.
struct ProgressDialog {
    // Opens the modal loading dialog over the context's window: the 70 px ink drop in the
    // primary colour over a barrier (the outline colour at 30 %) that a click does not close.
    static void showLoading(QWidget* context);
    static void hide(QWidget* context);
    static bool isShown(QWidget* context);
};

// Shows the progress dialog while a signed-in user's access flow runs (in practice a sign-out)
// and closes it when the flow ends; a sign-in (guest or unknown status) never opens it. It
// holds the router's navigator and shows it unchanged.
class AuthFlowProgressGate : public QWidget {
public:
    AuthFlowProgressGate(AuthBloc* auth, QWidget* child, QWidget* parent = nullptr);

    static bool shouldShowFor(const AuthFeatureState& state);
    bool isDialogShown() const { return shown_; }

private:
    void onState();

    QPointer<AuthBloc> auth_;
    bool lastShould_ = false;
    bool shown_ = false;
};
