#pragma once

#include <QPointer>
#include <QWidget>
#include <chrono>
#include <functional>
#include <memory>

class AuthBloc;
class Clock;
class ClockTimer;
class KitText;
class QVariantAnimation;

// The first screen: the turning logo and the wordmark sliding in. Two seconds after it opens
// (while it is still shown) it starts the authentication and, for a stored sign-in, the
// realtime connection; the router leaves it once the status is known.
class SplashView : public QWidget {
public:
    static constexpr std::chrono::milliseconds kDelay{2000};

    // The delay runs on `clock`; isLoggedIn reads the stored signed-in flag, startRealtime the
    // realtime provider.
    SplashView(AuthBloc* auth, Clock& clock, std::function<bool()> isLoggedIn = {},
               std::function<void()> startRealtime = {}, QWidget* parent = nullptr);
    ~SplashView() override;

    double logoAngle() const;
    double logoOpacity() const;
    // The wordmark's shift (a fraction of its width, 0 in place) and its opacity.
    double wordmarkShift() const { return wordShift_; }
    double wordmarkOpacity() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void delayEnded();

    QPointer<AuthBloc> auth_;
    std::function<bool()> isLoggedIn_;
    std::function<void()> startRealtime_;
    QWidget* logo_;
    KitText* wordmark_;
    QWidget* wordSlot_;
    double wordShift_ = -0.8;
    std::unique_ptr<ClockTimer> delay_;
    QVariantAnimation* logoAnimation_;
    QVariantAnimation* wordAnimation_;
};
