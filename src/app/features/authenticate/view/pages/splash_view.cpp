#include "features/authenticate/view/pages/splash_view.h"

#include <QGraphicsOpacityEffect>
#include <QHBoxLayout>
#include <QPainter>
#include <QSvgRenderer>
#include <QTimer>
#include <QVariantAnimation>

#include "features/authenticate/view/auth_bloc.h"
#include "ui_kit/widgets/context_extension.h"
#include "ui_kit/widgets/display/kit_text.h"

namespace {

constexpr int kLogoFadeMs = 400;
constexpr int kLogoTurnMs = 1200;
constexpr int kWordDelayMs = 250;
constexpr int kWordSlideMs = 450;

// The logo at 60 x 60, faded and turned by the splash's animation value (ms since start).
class SplashLogo : public QWidget {
public:
    explicit SplashLogo(QWidget* parent) : QWidget(parent) { setFixedSize(60, 60); }
    void setElapsed(double ms) {
        elapsed_ = ms;
        update();
    }
    double opacity() const { return std::clamp(elapsed_ / kLogoFadeMs, 0.0, 1.0); }
    double angle() const {
        const double t = std::clamp(elapsed_ / kLogoTurnMs, 0.0, 1.0);
        return QEasingCurve(QEasingCurve::InOutCubic).valueForProgress(t) * 720.0;
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setOpacity(opacity());
        p.translate(width() / 2.0, height() / 2.0);
        p.rotate(angle());
        p.translate(-width() / 2.0, -height() / 2.0);
        QSvgRenderer(QStringLiteral(":/widgets/images/vanto_logo.svg")).render(&p, rect());
    }

private:
    double elapsed_ = 0;
};

}  // namespace

SplashView::SplashView(AuthBloc* auth, std::function<bool()> isLoggedIn, std::function<void()> startRealtime,
                       QWidget* parent)
    : QWidget(parent), auth_(auth), isLoggedIn_(std::move(isLoggedIn)), startRealtime_(std::move(startRealtime)) {
    setObjectName(QStringLiteral("SplashView"));
    auto* outer = new QHBoxLayout(this);
    outer->addStretch(1);
    auto* logo = new SplashLogo(this);
    logo_ = logo;
    outer->addWidget(logo, 0, Qt::AlignVCenter);
    outer->addSpacing(12);
    wordmark_ = new KitText(QStringLiteral("VANTO"), TextRole::displayLarge, this);
    wordmark_->setWeight(700);
    wordmark_->setLetterSpacing(4);
    wordmark_->setColor(ctx::colorScheme(this).onSurface);
    auto* fade = new QGraphicsOpacityEffect(wordmark_);
    fade->setOpacity(0);
    wordmark_->setGraphicsEffect(fade);
    outer->addWidget(wordmark_, 0, Qt::AlignVCenter);
    outer->addStretch(1);

    logoAnimation_ = new QVariantAnimation(this);
    logoAnimation_->setStartValue(0.0);
    logoAnimation_->setEndValue(double(kLogoTurnMs));
    logoAnimation_->setDuration(kLogoTurnMs);
    connect(logoAnimation_, &QVariantAnimation::valueChanged, this,
            [logo](const QVariant& v) { logo->setElapsed(v.toDouble()); });
    wordAnimation_ = new QVariantAnimation(this);
    wordAnimation_->setStartValue(0.0);
    wordAnimation_->setEndValue(1.0);
    wordAnimation_->setDuration(kWordSlideMs);
    wordAnimation_->setEasingCurve(QEasingCurve::OutCubic);
    connect(wordAnimation_, &QVariantAnimation::valueChanged, this, [fade](const QVariant& v) {
        fade->setOpacity(v.toDouble());
    });
    connect(wordAnimation_, &QVariantAnimation::finished, this, [fade] { fade->setOpacity(1); });
    logoAnimation_->start();
    QTimer::singleShot(kWordDelayMs, wordAnimation_, [this] { wordAnimation_->start(); });
    // Never cancelled: once the splash is gone the context is gone too and nothing runs.
    QTimer::singleShot(kDelay, this, [this] { delayEnded(); });
}

double SplashView::logoAngle() const { return static_cast<SplashLogo*>(logo_)->angle(); }
double SplashView::logoOpacity() const { return static_cast<SplashLogo*>(logo_)->opacity(); }

void SplashView::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.fillRect(rect(), ctx::pageBackground(this));
}

void SplashView::delayEnded() {
    if (auth_) auth_->add(AuthStarted{});
    if (isLoggedIn_ && isLoggedIn_() && startRealtime_) startRealtime_();
}
