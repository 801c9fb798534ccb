#include "features/authenticate/view/pages/login_screen.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QResizeEvent>
#include <QScrollArea>
#include <QSvgRenderer>
#include <QVBoxLayout>

#include "core/routing/app_router.h"
#include "features/authenticate/view/auth_bloc.h"
#include "features/authenticate/view/pages/log_in_form.h"
#include "features/authenticate/view/pages/login_form_controller.h"
#include "ui_kit/widgets/buttons/tenant_logo_loader.h"
#include "ui_kit/widgets/context_extension.h"
#include "ui_kit/widgets/display/app_gradient_background.h"
#include "ui_kit/widgets/display/kit_text.h"
#include "ui_kit/widgets/feedback/app_flash.h"
#include "ui_kit/widgets/footers/app_powered_by_footer.h"
#include "ui_kit/widgets/toggles/app_locale_toggle.h"
#include "ui_kit/widgets/toggles/app_theme_toggle.h"

namespace {

const QColor kAccent(0xFF2A82D5u);
const QString kLogo = QStringLiteral(":/widgets/images/vanto_logo.svg");

// The product logo drawn at a fixed size.
class LogoMark : public QWidget {
public:
    LogoMark(int size, QWidget* parent) : QWidget(parent) { setFixedSize(size, size); }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        QSvgRenderer(kLogo).render(&p, rect());
    }
};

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
        p.drawRoundedRect(rect(), 24, 24);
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
        loader_ = new TenantLogoLoader(std::nullopt, this);
        loader_->setFixedSize(64, 64);
        layout->addWidget(loader_, 0, Qt::AlignCenter);
        hide();
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.fillRect(rect(), ctx::colorScheme(this).scrim);
    }

private:
    TenantLogoLoader* loader_;
};

QScrollArea* scrolling(QWidget* content, QWidget* parent) {
    auto* scroll = new QScrollArea(parent);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setStyleSheet(QStringLiteral("QScrollArea, QScrollArea > QWidget > QWidget { background: transparent; }"));
    scroll->setWidget(content);
    return scroll;
}

}  // namespace

AuthHeader::AuthHeader(bool withThemeToggle, bool compact, QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("AuthHeader"));
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->addWidget(new LogoMark(40, this));
    row->addStretch(1);
    if (withThemeToggle) row->addWidget(new AppThemeToggle(compact, this));
    row->addWidget(new AppLocaleToggle(compact, this));
}

QString AuthWelcomeBlock::headingHtml(bool arabic) {
    const QString first = arabic ? QStringLiteral("مرحباً") : QStringLiteral("Welcome");
    const QString accent = arabic ? QStringLiteral("بعودتك") : QStringLiteral("Back");
    return first + QStringLiteral(" <span style=\"color:%1\">").arg(kAccent.name()) + accent +
           QStringLiteral("</span> 👋");
}

AuthWelcomeBlock::AuthWelcomeBlock(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("AuthWelcomeBlock"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(6);
    auto* heading = new QLabel(headingHtml(ctx::isAr(parent)), this);
    heading->setObjectName(QStringLiteral("welcomeHeading"));
    heading->setTextFormat(Qt::RichText);
    heading->setFont(ctx::font(parent, TextRole::titleLarge, QFont::Bold));
    QPalette palette = heading->palette();
    palette.setColor(QPalette::WindowText, ctx::colorScheme(parent).onSurface);
    heading->setPalette(palette);
    column->addWidget(heading);
    auto* line = new KitText(ctx::tr2(parent, QStringLiteral("Please fill in your details to continue."),
                                      QStringLiteral("الرجاء إدخال بياناتك للمتابعة.")),
                             TextRole::bodyMedium, this);
    line->setColor(ctx::colorScheme(parent).outline);
    line->setMaxLines(0);
    column->addWidget(line);
}

LoginScreen::LoginScreen(AuthBloc* auth, QWidget* parent)
    : QWidget(parent), auth_(auth), controller_(new LoginFormController(this)), overlay_(new LoadingOverlay(this)) {
    setObjectName(QStringLiteral("LoginScreen"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    if (auth_) {
        lastFlowKind_ = static_cast<int>(auth_->state().accessState.flow.kind);
        connect(auth_, &BlocBase::stateChanged, this, [this] { onAuthState(); });
    }
}

LoginScreen::~LoginScreen() = default;

void LoginScreen::rebuild() {
    built_ = true;
    if (body_) {
        layout()->removeWidget(body_);
        body_->deleteLater();
        body_->hide();
    }
    form_ = nullptr;
    const bool dark = ctx::isDark(this);
    auto forgot = [this] { onForgotPassword(); };
    if (compact_) {
        auto* content = new QWidget;
        auto* column = new QVBoxLayout(content);
        column->setContentsMargins(20, 16, 20, 16);
        column->setSpacing(20);
        column->addWidget(new AuthHeader(true, true, this));
        column->addWidget(new AuthWelcomeBlock(this));
        form_ = new LogInForm(controller_, auth_, forgot, this);
        column->addWidget(form_);
        column->addStretch(1);
        auto* footer = new AppPoweredByFooter({}, std::nullopt, this);
        column->addWidget(footer);
        body_ = new AppGradientBackground(scrolling(content, this), AppGradientBackground::Kind::signIn);
    } else {
        auto* page = new QWidget;
        page->setAutoFillBackground(true);
        QPalette palette = page->palette();
        palette.setColor(QPalette::Window, ctx::pageBackground(this));
        page->setPalette(palette);
        auto* row = new QHBoxLayout(page);
        row->setContentsMargins(20, 20, 20, 20);
        row->setSpacing(20);
        auto* card = new Panel(dark ? ctx::colorScheme(this).surface : QColor(Qt::white), page);
        card->setObjectName(QStringLiteral("loginCard"));
        auto* cardColumn = new QVBoxLayout(card);
        cardColumn->setContentsMargins(32, 24, 32, 24);
        cardColumn->addWidget(new AuthHeader(true, false, this));
        auto* inner = new QWidget;
        auto* innerColumn = new QVBoxLayout(inner);
        innerColumn->setContentsMargins(0, 0, 0, 0);
        innerColumn->setSpacing(20);
        innerColumn->addStretch(1);
        innerColumn->addWidget(new AuthWelcomeBlock(this));
        form_ = new LogInForm(controller_, auth_, forgot, this);
        innerColumn->addWidget(form_);
        innerColumn->addStretch(1);
        cardColumn->addWidget(scrolling(inner, card), 1);
        auto* banner = new Panel(kAccent, page);
        banner->setObjectName(QStringLiteral("LoginBanner"));
        row->addWidget(card, 9);
        row->addWidget(banner, 10);
        body_ = page;
    }
    layout()->addWidget(body_);
    overlay_->raise();
}

void LoginScreen::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    overlay_->setGeometry(rect());
    const bool compact = isCompactWidth(event->size().width());
    if (!built_ || compact != compact_) {
        compact_ = compact;
        rebuild();
    }
}

void LoginScreen::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    if (built_ && (event->type() == QEvent::LanguageChange || event->type() == QEvent::LayoutDirectionChange ||
                   event->type() == QEvent::PaletteChange))
        rebuild();
}

void LoginScreen::onAuthState() {
    const AuthFlow& flow = auth_->state().accessState.flow;
    const int kind = static_cast<int>(flow.kind);
    if (kind == lastFlowKind_ && !flow.isFailure()) return;
    lastFlowKind_ = kind;
    overlay_->setVisible(flow.isLoading());
    if (flow.isLoading()) overlay_->raise();
    if (flow.isFailure() && flow.failure) {
        const QString text = ctx::isAr(this) ? flow.failure->ar : flow.failure->en;
        if (!text.isEmpty()) AppFlash::show(this, AppFlashStatus::error, text);
    }
}

void LoginScreen::onForgotPassword() {
    // The reset flow opens on its own route over sign-in.
    [](QPointer<LoginScreen>) -> QCoro::Task<> {
        if (AppRouter* router = NavigationService::navigator()) co_await router->push(AppRoute::resetPassword);
    }(this);
}
