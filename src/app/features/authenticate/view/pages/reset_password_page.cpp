#include "features/authenticate/view/pages/reset_password_page.h"

#include <QVBoxLayout>

#include "core/routing/app_router.h"
#include "features/authenticate/view/pages/auth_header.h"
#include "features/authenticate/view/pages/password_reset_flow.h"
#include "ui_kit/widgets/context_extension.h"
#include "ui_kit/widgets/display/app_gradient_background.h"

ResetPasswordPage::ResetPasswordPage(AuthBloc* auth, Clock& clock, QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("ResetPasswordPage"));
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto* content = new QWidget;
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(20, 16, 20, 20);
    column->setSpacing(20);
    column->addWidget(new AuthHeader(false, true, this));
    flow_ = new PasswordResetFlow(
        auth,
        [] {
            if (AppRouter* router = NavigationService::navigator(); router && router->canPop()) router->maybePop();
        },
        clock, this);
    column->addWidget(flow_, 1);
    auto* background = new AppGradientBackground(content, AppGradientBackground::Kind::signIn);
    if (ctx::isDark(this)) {
        background->setAutoFillBackground(true);
        QPalette palette = background->palette();
        palette.setColor(QPalette::Window, ctx::pageBackground(this));
        background->setPalette(palette);
    }
    outer->addWidget(background);
}
