/*
 * Turns changes of the auth state into opening and closing one modal dialog. A stateChanged signal
 * reaches onState, which reduces the state to a yes or no, stops if that answer is the same as
 * before, and otherwise looks up the router and passes it to ProgressDialog. The gate's own flag
 * decides between opening and closing, while ProgressDialog keeps no state and asks the kit's
 * AppLoadingDialog.
 */
#include "features/authenticate/view/widgets/auth_flow_progress_gate.h"

#include <QBoxLayout>
#include <QVBoxLayout>

#include "core/routing/app_router.h"
#include "features/authenticate/view/auth_bloc.h"
#include "features/authenticate/view/widgets/ink_drop_indicator.h"
#include "ui_kit/widgets/feedback/app_loading_dialog.h"

void ProgressDialog::showLoading(QWidget* context) {
    AppLoadingDialog* dialog = AppLoadingDialog::showLoading(context);
    // A dialog that already holds the drop is left as it is, so a repeated call adds no second
    // one. The name searched for is the one InkDropIndicator's constructor sets, and the two must
    // stay equal.
    if (!dialog || dialog->findChild<QWidget*>(QStringLiteral("inkDropIndicator")) || !dialog->layout() || dialog->layout()->count() == 0) return;
    // The kit's dialog, with the ink drop as its animation.
    QWidget* kitAnimation = dialog->layout()->itemAt(0)->widget();
    auto* ink = new InkDropIndicator(70, dialog);
    if (kitAnimation) {
        // replaceWidget swaps only the layout's entry. The old widget remains a child of the
        // dialog, so it is hidden at once and deleted later from the event loop.
        dialog->layout()->replaceWidget(kitAnimation, ink);
        kitAnimation->hide();
        kitAnimation->deleteLater();
    } else {
        dialog->layout()->addWidget(ink);
    }
    // The cast is unchecked: the kit dialog's layout has to be a QBoxLayout.
    static_cast<QBoxLayout*>(dialog->layout())->setAlignment(ink, Qt::AlignCenter);
    ink->show();
}

void ProgressDialog::hide(QWidget* context) { AppLoadingDialog::hideLoading(context); }

bool ProgressDialog::isShown(QWidget* context) { return AppLoadingDialog::current(context) != nullptr; }

AuthFlowProgressGate::AuthFlowProgressGate(AuthBloc* auth, QWidget* child, QWidget* parent)
    : QWidget(parent), auth_(auth) {
    setObjectName(QStringLiteral("authFlowProgressGate"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    if (child) layout->addWidget(child);
    if (auth_) {
        // Starting from the current state means that only a later change opens the dialog; a flow
        // already loading when the gate is built does not.
        lastShould_ = shouldShowFor(auth_->state());
        connect(auth_, &BlocBase::stateChanged, this, [this] { onState(); });
    }
}

bool AuthFlowProgressGate::shouldShowFor(const AuthFeatureState& state) {
    return state.accessState.status == AuthStatus::authenticated && state.accessState.flow.isLoading();
}

void AuthFlowProgressGate::onState() {
    const bool should = shouldShowFor(auth_->state());
    if (should == lastShould_) return;
    lastShould_ = should;
    AppRouter* navigator = AppRouter::maybeOf(this);
    if (!navigator) return;  // nothing to open over yet; a later change may still open it
    if (should && !shown_) {
        shown_ = true;
        ProgressDialog::showLoading(navigator);
    } else if (!should && shown_) {
        shown_ = false;
        // The dialog is an overlay, not a page: closing it leaves the router's pages alone.
        ProgressDialog::hide(navigator);
    }
}
