/*
 * Shows the reset flow as a routed page whose content is built late: the constructor makes just an
 * empty layout, and the first show event fills it with header, flow and background. The flow
 * pointer doubles as the mark that this has happened. Later palette changes only repaint the
 * background.
 */
#include "features/authenticate/view/pages/reset_password_page.h"

#include <QEvent>
#include <QVBoxLayout>

#include "core/routing/app_router.h"
#include "features/authenticate/view/pages/auth_header.h"
#include "features/authenticate/view/pages/auth_view_helpers.h"
#include "features/authenticate/view/pages/password_reset_flow.h"
#include "ui_kit/widgets/context_extension.h"
#include "ui_kit/widgets/display/app_gradient_background.h"

ResetPasswordPage::ResetPasswordPage(AuthBloc* auth, Clock& clock, QWidget* parent)
    : QWidget(parent), auth_(auth), clock_(clock) {
    setObjectName(QStringLiteral("ResetPasswordPage"));
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
}

void ResetPasswordPage::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // Showing the page again finds the flow set and keeps it, along with whatever step and input
    // it holds.
    if (!flow_) build();
}

void ResetPasswordPage::build() {
    auto* content = new QWidget;
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(20, 16, 20, 20);
    column->setSpacing(20);
    column->addWidget(new AuthHeader(false, true, this));
    flow_ = new PasswordResetFlow(
        auth_,
        [self = QPointer<ResetPasswordPage>(this)] {
            // The guarded pointer turns a late close into a no-op once the page is destroyed. With
            // no router, or nothing to pop, the page stays.
            if (AppRouter* router = self ? AppRouter::maybeOf(self) : nullptr; router && router->canPop()) router->maybePop();
        },
        clock_, this);
    column->addWidget(flow_, 1);
    background_ = new AppGradientBackground(content, AppGradientBackground::Kind::signIn);
    paintBackground();
    layout()->addWidget(background_);
}

void ResetPasswordPage::paintBackground() {
    // The page background in dark mode, the gradient alone in light mode.
    if (ctx::isDark(this))
        auth_view::fillWithPageBackground(background_, this);
    else
        background_->setAutoFillBackground(false);
}

void ResetPasswordPage::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    // A palette change can arrive before the first show, while the background is still null.
    if (background_ && event->type() == QEvent::PaletteChange) paintBackground();
}
