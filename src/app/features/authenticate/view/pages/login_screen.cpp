/*
 * Shows sign-in as one compact column or as a card beside the brand banner, chosen by width. The
 * body is built at the first resize and replaced whole when the layout, language, direction,
 * palette or activation notice changes; typed text survives because the screen owns the form
 * controller. Authentication states drive the loading overlay, the error flash, the realtime start
 * and the reactivation of a device that lost its access. Session states decide whether the
 * activation notice is shown.
 */
#include "features/authenticate/view/pages/login_screen.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QPainter>
#include <QResizeEvent>
#include <QScrollArea>
#include <QVBoxLayout>

#include "core/app_session/application/app_session_bloc.h"
#include "core/app_session/domain/device_reactivation.h"
#include "core/helpers/clock.h"
#include "core/helpers/detached.h"
#include "core/routing/app_router.h"
#include "features/authenticate/view/auth_bloc.h"
#include "features/authenticate/view/pages/auth_header.h"
#include "features/authenticate/view/pages/auth_view_helpers.h"
#include "features/authenticate/view/pages/log_in_form.h"
#include "features/authenticate/view/pages/login_banner.h"
#include "features/authenticate/view/pages/login_form_controller.h"
#include "features/authenticate/view/pages/password_reset_flow.h"
#include "features/authenticate/view/pages/slide_fade_transition.h"
#include "ui_kit/layout/constrained_width.h"
#include "ui_kit/widgets/buttons/tenant_logo_loader.h"
#include "ui_kit/widgets/context_extension.h"
#include "ui_kit/widgets/display/app_gradient_background.h"
#include "ui_kit/widgets/feedback/app_flash.h"
#include "ui_kit/widgets/feedback/vanto_banner.h"
#include "ui_kit/widgets/footers/app_powered_by_footer.h"

using namespace std::chrono_literals;

namespace {

// A rounded panel in one colour.
class Panel : public QWidget {
public:
    Panel(QColor color, QWidget* parent) : QWidget(parent), color_(color) {}

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(color_);
        // The same 24 px corners as LoginBanner, which stands beside the card in the wide layout.
        p.drawRoundedRect(QRectF(rect()), 24, 24);
    }

private:
    QColor color_;
};

// Covers the screen and swallows input while a sign-in runs.
class LoadingOverlay : public QWidget {
public:
    explicit LoadingOverlay(QWidget* parent) : QWidget(parent) {
        setObjectName(QStringLiteral("loadingOverlay"));
        auto* layout = new QVBoxLayout(this);
        auto* loader = new TenantLogoLoader(std::nullopt, this);
        loader->setFixedSize(64, 64);
        layout->addWidget(loader, 0, Qt::AlignCenter);
        // Hidden explicitly, because a child widget would otherwise appear together with its
        // parent.
        hide();
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.fillRect(rect(), ctx::colors(this).scrim);
    }
};

// Wraps content in a vertical scroll area that takes ownership of it. The content is stretched to
// the viewport when there is room, which is what lets the stretches in the columns centre the form
// or push the footer down.
QScrollArea* scrolling(QWidget* content, QWidget* parent) {
    auto* scroll = new QScrollArea(parent);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setStyleSheet(QStringLiteral("QScrollArea, QScrollArea > QWidget > QWidget { background: transparent; }"));
    scroll->setWidget(content);
    return scroll;
}

}  // namespace

LoginScreen::LoginScreen(AuthBloc* auth, Services services, QWidget* parent)
    : QWidget(parent),
      auth_(auth),
      services_(std::move(services)),
      clock_(services_.clock),
      controller_(new LoginFormController(this)),
      overlay_(new LoadingOverlay(this)) {
    setObjectName(QStringLiteral("LoginScreen"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    if (auth_) {
        // The flow already present counts as seen, so a failure from before this screen existed is
        // not flashed again.
        lastFlow_ = auth_->state().accessState.flow;
        connect(auth_, &BlocBase::stateChanged, this, [this] { onAuthState(); });
    }
    // Taken before connecting, so that onSessionState() rebuilds only for a notice that differs
    // from this one. The body itself waits for resizeEvent(), as the layout depends on the width.
    shownNotice_ = deviceAwaitingActivation();
    if (services_.session) connect(services_.session.get(), &BlocBase::stateChanged, this, [this] { onSessionState(); });
}

LoginScreen::~LoginScreen() = default;

LogInForm* LoginScreen::form() const { return form_; }
PasswordResetFlow* LoginScreen::resetFlow() const { return reset_; }

// Empty when no activation is needed or there is no session or snapshot. A device without a name
// yields an empty string, which still counts as waiting; callers must test the optional and not
// the text.
std::optional<QString> LoginScreen::deviceAwaitingActivation() const {
    const AppSessionSnapshotPtr snapshot = services_.session ? services_.session->currentSnapshot() : nullptr;
    if (!snapshot || !snapshot->needsActivation()) return std::nullopt;
    return snapshot->deviceName.value_or(QString());
}

QWidget* LoginScreen::activationNotice() {
    if (!shownNotice_) return nullptr;
    // The name is isolated so that either script keeps its own direction inside the sentence.
    const QString name = QChar(0x2068) + *shownNotice_ + QChar(0x2069);
    const QString text =
        ctx::tr2(this,
                 QStringLiteral("This device (%1) must be activated again: its saved access is missing. An "
                                "administrator signs in here, and the device goes on under the same name."),
                 QStringLiteral("يجب تفعيل هذا الجهاز (%1) مرة أخرى: صلاحيته المحفوظة مفقودة. يسجّل مشرف "
                                "الدخول هنا، ويتابع الجهاز عمله بالاسم نفسه."))
            .arg(name);
    auto* notice = new VantoBanner(text, nullptr, VantoBannerTone::warning, this);
    notice->setObjectName(QStringLiteral("deviceActivationNotice"));
    return notice;
}

QWidget* LoginScreen::buildCompact() {
    auto* content = new QWidget;
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(20, 16, 20, 16);
    column->setSpacing(20);
    column->addWidget(new AuthHeader(true, true, this));
    column->addWidget(new AuthWelcomeBlock(this));
    if (QWidget* notice = activationNotice()) column->addWidget(notice);
    // The form gets the shared controller_, so a form built after a layout switch shows the same
    // values.
    form_ = new LogInForm(controller_, auth_, [this] { onForgotPassword(); }, services_.biometrics, this);
    column->addWidget(form_);
    column->addStretch(1);
    auto* footer = new AppPoweredByFooter({}, std::nullopt, this);
    footer->setObjectName(QStringLiteral("poweredByFooter"));
    column->addWidget(footer);
    auto* body = new AppGradientBackground(scrolling(content, this), AppGradientBackground::Kind::signIn);
    if (ctx::isDark(this)) auth_view::fillWithPageBackground(body, this);
    auth_view::fadeIn(body, 400ms);
    return body;
}

QWidget* LoginScreen::signInContent() {
    auto* inner = new QWidget;
    auto* innerColumn = new QVBoxLayout(inner);
    innerColumn->setContentsMargins(0, 0, 0, 0);
    innerColumn->setSpacing(20);
    // Equal stretches above and below keep the block in the vertical middle of the card.
    innerColumn->addStretch(1);
    innerColumn->addWidget(new AuthWelcomeBlock(this));
    if (QWidget* notice = activationNotice()) innerColumn->addWidget(notice);
    form_ = new LogInForm(controller_, auth_, [this] { onForgotPassword(); }, services_.biometrics, this);
    innerColumn->addWidget(form_);
    innerColumn->addStretch(1);
    return scrolling(inner, this);
}

QWidget* LoginScreen::cardContent() {
    // step_ outlives the widgets, so a rebuild of the wide layout returns to the step the user was
    // on.
    if (step_ == AuthStep::signIn) return signInContent();
    // A reset flow built afresh starts at its first step.
    reset_ = new PasswordResetFlow(auth_, [this] { onResetClose(); }, clock_, this);
    return reset_;
}

QWidget* LoginScreen::buildWide() {
    auto* page = new QWidget;
    auth_view::fillWithPageBackground(page, this);
    auto* rowHost = new QWidget;
    auto* row = new QHBoxLayout(rowHost);
    row->setContentsMargins(20, 20, 20, 20);
    row->setSpacing(20);
    auto* card = new Panel(ctx::isDark(this) ? ctx::colorScheme(this).surface : QColor(Qt::white), rowHost);
    card->setObjectName(QStringLiteral("loginCard"));
    auto* cardColumn = new QVBoxLayout(card);
    cardColumn->setContentsMargins(32, 24, 32, 24);
    cardColumn->setSpacing(16);
    cardColumn->addWidget(new AuthHeader(true, false, this));
    cardSwitcher_ = new AuthSlideSwitcher(0.15, card);
    cardSwitcher_->setObjectName(QStringLiteral("cardSwitcher"));
    cardColumn->addWidget(cardSwitcher_, 1);
    // The flag is true when the reset step comes in and false for sign-in, as in
    // onForgotPassword() and onResetClose().
    cardSwitcher_->setChild(cardContent(), step_ == AuthStep::resetPassword);
    banner_ = new LoginBanner(this);
    // Stretches of 9 and 10 divide the width: a row 1960 px wide has 1900 left after margins and
    // spacing, so the card gets 900 and the banner 1000, unless a minimum width prevents it.
    row->addWidget(card, 9);
    row->addWidget(banner_, 10);
    auto* outer = new QVBoxLayout(page);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(new ConstrainedWidth(rowHost, std::nullopt, page));
    auth_view::fadeIn(page, 600ms);
    return page;
}

// Replaces the body with one for the current layout. The compact layout ignores step_ and shows
// sign-in, yet step_ keeps its value, so widening the window again can bring back the reset card.
void LoginScreen::rebuild() {
    built_ = true;
    if (body_) {
        layout()->removeWidget(body_);
        // deleteLater() leaves the old body alive until control returns to the event loop, since
        // the call may come from one of its own events; hiding it keeps it from showing until
        // then.
        body_->hide();
        body_->deleteLater();
    }
    // These point into the old body. They are cleared first because a layout sets only the ones it
    // uses: compact leaves the switcher, banner and reset flow null.
    form_ = nullptr;
    reset_ = nullptr;
    cardSwitcher_ = nullptr;
    banner_ = nullptr;
    body_ = compact_ ? buildCompact() : buildWide();
    layout()->addWidget(body_);
    // The new body is stacked above its older siblings and would cover a visible overlay.
    overlay_->raise();
}

void LoginScreen::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    overlay_->setGeometry(rect());
    const bool compact = isCompactWidth(event->size().width());
    // Resizing within one layout keeps the widgets, with their focus and reset progress; only the
    // first size or a switch between compact and wide builds anew.
    if (!built_ || compact != compact_) {
        compact_ = compact;
        rebuild();
    }
}

void LoginScreen::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    // Texts and colours are read while the widgets are built, so these changes need new ones.
    // Before the first build there is nothing to replace.
    if (built_ && (event->type() == QEvent::LanguageChange || event->type() == QEvent::LayoutDirectionChange ||
                   event->type() == QEvent::PaletteChange))
        rebuild();
}

void LoginScreen::onAuthState() {
    const AuthState& access = auth_->state().accessState;
    // The state holder also reports changes that leave the flow alone; without this test they
    // would flash the same failure or start realtime again.
    if (access.flow == lastFlow_) return;
    lastFlow_ = access.flow;
    // Any flow other than loading hides the overlay here. The reactivation below must therefore
    // show it again, as it begins after the sign-in has loaded.
    overlay_->setVisible(access.flow.isLoading());
    if (access.flow.isLoading()) overlay_->raise();
    if (access.flow.isFailure() && access.flow.failure) {
        // Only the current language's text: a failure without one shows nothing.
        const QString text = ctx::isAr(this) ? access.flow.failure->ar : access.flow.failure->en;
        if (!text.isEmpty()) AppFlash::show(this, AppFlashStatus::error, text);
    }
    if (access.flow.isLoaded() && access.status == AuthStatus::authenticated && services_.startRealtime)
        services_.startRealtime();
    if (access.flow.isLoaded() && access.status == AuthStatus::authenticated && services_.binding &&
        deviceAwaitingActivation()) {
        // The binding is created at the first need and then kept, so the listener is registered
        // once even when the administrator signs in repeatedly. A factory that returns null ends
        // the attempt before the overlay comes back.
        if (!binding_) {
            binding_ = services_.binding();
            if (!binding_) return;
            binding_->onReactivationChanged(this, [this] { onBindingState(); });
        }
        // Set before the request, because onBindingState() drops reports while this is false,
        // including one that arrives during the call.
        activating_ = true;
        overlay_->setVisible(true);
        overlay_->raise();
        binding_->requestReactivation();
    }
}

void LoginScreen::onSessionState() {
    std::optional<QString> notice = deviceAwaitingActivation();
    // Also differs when only the device name changes, as the name is part of the notice.
    if (notice == shownNotice_) return;
    shownNotice_ = std::move(notice);
    if (built_) rebuild();
}

void LoginScreen::onBindingState() {
    // Reports count only between a request made here and its first result, so a failure is flashed
    // once. Success shows nothing: the notice goes when the session no longer needs activation.
    if (!activating_) return;
    const DeviceReactivation::Progress progress = binding_->reactivationProgress();
    if (progress.running) return;
    activating_ = false;
    overlay_->setVisible(false);
    if (progress.failure) {
        const QString text = ctx::isAr(this) ? progress.failure->ar : progress.failure->en;
        if (!text.isEmpty()) AppFlash::show(this, AppFlashStatus::error, text);
    }
}

void LoginScreen::onForgotPassword() {
    if (compact_) {
        // The reset opens on its own route over sign-in; going back returns here.
        if (AppRouter* router = AppRouter::maybeOf(this)) {
            // The router is passed as a parameter and not captured: parameters are copied into the
            // coroutine frame, while captures die with the temporary lambda. The QPointer turns
            // null if the router is deleted before the push.
            detached([](QPointer<AppRouter> r) -> QCoro::Task<> {
                if (r) co_await r->push(AppRoute::resetPassword);
            }(router));
        }
        return;
    }
    step_ = AuthStep::resetPassword;
    // The form leaves with the switch, so form() returns null until sign-in is built again.
    form_ = nullptr;
    if (cardSwitcher_) cardSwitcher_->setChild(cardContent(), true);
}

void LoginScreen::onResetClose() {
    step_ = AuthStep::signIn;
    reset_ = nullptr;
    // In the compact layout there is no card to switch; the step set above takes effect when a
    // wide one is built.
    if (cardSwitcher_ && !compact_) cardSwitcher_->setChild(cardContent(), false);
}
