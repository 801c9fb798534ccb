/*
 * Draws a splash of a turning logo beside a sliding wordmark, then hands over to authentication.
 * Two animations drive the picture: one value counts milliseconds and gives the logo both its fade
 * and its angle, the other runs from 0 to 1 and moves and fades the word. The handover hangs on a
 * separate clock timer, not on the animations' end, so reduced motion skips the movement but not
 * the wait.
 */
#include "features/authenticate/view/pages/splash_view.h"

#include <QGraphicsOpacityEffect>
#include <QHBoxLayout>
#include <QPainter>
#include <QSvgRenderer>
#include <QVariantAnimation>

#include "core/helpers/clock.h"
#include "features/authenticate/view/auth_bloc.h"
#include "ui_kit/layout/app_motion.h"
#include "ui_kit/widgets/context_extension.h"
#include "ui_kit/widgets/display/kit_text.h"
#include "ui_kit/widgets/scopes/widget_clock.h"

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
    // At 100 ms the opacity is 0.25; it is full from 400 ms, while the turn goes on to 1200 ms.
    double opacity() const { return std::clamp(elapsed_ / kLogoFadeMs, 0.0, 1.0); }
    double angle() const {
        const double t = std::clamp(elapsed_ / kLogoTurnMs, 0.0, 1.0);
        // 720 degrees is two whole turns, so the logo ends upright as it began. Halfway, at 600
        // ms, it has made one turn.
        return QEasingCurve(QEasingCurve::InOutCubic).valueForProgress(t) * 720.0;
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setOpacity(opacity());
        // Moves the origin to the centre for the rotation and back again, otherwise the logo would
        // swing around its top left corner.
        p.translate(width() / 2.0, height() / 2.0);
        p.rotate(angle());
        p.translate(-width() / 2.0, -height() / 2.0);
        QSvgRenderer(QStringLiteral(":/widgets/images/vanto_logo.svg")).render(&p, rect());
    }

private:
    double elapsed_ = 0;
};

// Holds the wordmark at its own size and shifts it by a fraction of its width.
class WordSlot : public QWidget {
public:
    explicit WordSlot(QWidget* parent) : QWidget(parent) {}
    // Only stores the pointer; the word is placed at the next shift or resize.
    void setWord(QWidget* word) { word_ = word; }
    void setShift(double shift) {
        shift_ = shift;
        place();
    }
    // Reports the word's own size whatever the shift, so the row reserves the final space from the
    // start.
    QSize sizeHint() const override { return word_ ? word_->sizeHint() : QSize(); }
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void resizeEvent(QResizeEvent*) override { place(); }

private:
    void place() {
        // In a slot 200 pixels wide, a shift of -0.8 puts the word at x = -160. A child is clipped
        // to its parent, so the word emerges from the slot's left edge.
        if (word_) word_->setGeometry(QRect(QPoint(qRound(shift_ * width()), 0), size()));
    }
    QWidget* word_ = nullptr;
    double shift_ = 0;
};

}  // namespace

SplashView::SplashView(AuthBloc* auth, Clock& clock, std::function<bool()> isLoggedIn, std::function<void()> startRealtime,
                       QWidget* parent)
    : QWidget(parent), auth_(auth), isLoggedIn_(std::move(isLoggedIn)), startRealtime_(std::move(startRealtime)) {
    setObjectName(QStringLiteral("SplashView"));
    auto* outer = new QHBoxLayout(this);
    outer->addStretch(1);
    auto* logo = new SplashLogo(this);
    logo_ = logo;
    outer->addWidget(logo, 0, Qt::AlignVCenter);
    outer->addSpacing(12);
    // The wordmark slides inside a slot of its own size, so the row does not move.
    auto* slot = new WordSlot(this);
    wordSlot_ = slot;
    wordmark_ = new KitText(QStringLiteral("VANTO"), TextRole::displayLarge, wordSlot_);
    wordmark_->setWeight(700);
    wordmark_->setLetterSpacing(4);
    wordmark_->setColor([](const QWidget* w) { return ctx::colorScheme(w).onSurface; });
    slot->setWord(wordmark_);
    slot->setShift(wordShift_);
    auto* fade = new QGraphicsOpacityEffect(wordmark_);
    // Keeps the word invisible until its delayed animation begins.
    fade->setOpacity(0);
    wordmark_->setGraphicsEffect(fade);
    outer->addWidget(wordSlot_, 0, Qt::AlignVCenter);
    outer->addStretch(1);

    logoAnimation_ = new QVariantAnimation(this);
    logoAnimation_->setStartValue(0.0);
    // The end value equals the duration and the easing stays linear, so the animated value is the
    // elapsed time in milliseconds that SplashLogo expects.
    logoAnimation_->setEndValue(double(kLogoTurnMs));
    logoAnimation_->setDuration(kLogoTurnMs);
    connect(logoAnimation_, &QVariantAnimation::valueChanged, this,
            [logo](const QVariant& v) { logo->setElapsed(v.toDouble()); });
    wordAnimation_ = new QVariantAnimation(this);
    wordAnimation_->setStartValue(0.0);
    wordAnimation_->setEndValue(1.0);
    wordAnimation_->setDuration(kWordSlideMs);
    wordAnimation_->setEasingCurve(QEasingCurve::OutCubic);
    // The value arrives already eased: 0 gives shift -0.8, 0.5 gives -0.4 at half opacity, 1 gives
    // the resting place. The lambda keeps a raw pointer to the effect, so the wordmark must keep
    // this one; replacing it would delete it.
    auto placeWord = [this, slot, fade](double v) {
        fade->setOpacity(v);
        wordShift_ = -0.8 * (1.0 - v);
        slot->setShift(wordShift_);
    };
    connect(wordAnimation_, &QVariantAnimation::valueChanged, this, [placeWord](const QVariant& v) { placeWord(v.toDouble()); });
    connect(wordAnimation_, &QVariantAnimation::finished, this, [placeWord] { placeWord(1.0); });
    // The duration passed here serves just to learn whether motion is reduced to zero. Neither
    // animation starts in that case, so both end states are set directly.
    if (AppMotion::fromContext(this, std::chrono::milliseconds(kLogoTurnMs)).count() == 0) {
        // Reduced motion: everything at its place at once.
        logo->setElapsed(kLogoTurnMs);
        placeWord(1.0);
    } else {
        logoAnimation_->start();
        // A 250 ms wait plus a 450 ms slide brings the word to rest at about 700 ms, while the
        // logo is still turning.
        afterDelay(wordAnimation_, std::chrono::milliseconds(kWordDelayMs), [this] { wordAnimation_->start(); }, &clock);
    }
    // Never cancelled while the splash stands; once it is gone nothing runs.
    delay_ = clock.singleShot(kDelay, [self = QPointer<SplashView>(this)] {
        if (self) self->delayEnded();
    });
}

SplashView::~SplashView() = default;

double SplashView::wordmarkOpacity() const {
    auto* fade = qobject_cast<QGraphicsOpacityEffect*>(wordmark_->graphicsEffect());
    // Without an effect the word paints fully opaque, hence 1.
    return fade ? fade->opacity() : 1.0;
}

// The member has a more general type because SplashLogo is local to this source; the cast relies
// on the constructor having stored a SplashLogo there.
double SplashView::logoAngle() const { return static_cast<SplashLogo*>(logo_)->angle(); }
double SplashView::logoOpacity() const { return static_cast<SplashLogo*>(logo_)->opacity(); }

void SplashView::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.fillRect(rect(), ctx::pageBackground(this));
}

void SplashView::delayEnded() {
    if (auth_) auth_->add(AuthStarted{});
    // The login check is made when the delay ends, after the start event is added, not when the
    // splash is created. Both callbacks may be left empty; calling an empty std::function would
    // throw.
    if (isLoggedIn_ && isLoggedIn_() && startRealtime_) startRealtime_();
}
