#pragma once

#include <QPointer>
#include <QWidget>
#include <chrono>
#include <functional>

class AuthBloc;
class KitText;
class QVariantAnimation;

// The first screen: the turning logo and the wordmark sliding in. Two seconds after it opens
// (while it is still shown) it starts the authentication and, for a stored sign-in, the
// realtime connection; the router leaves it once the status is known.
class SplashView : public QWidget {
public:
    static constexpr std::chrono::milliseconds kDelay{2000};

    SplashView(AuthBloc* auth, std::function<bool()> isLoggedIn = {}, std::function<void()> startRealtime = {},
               QWidget* parent = nullptr);

    double logoAngle() const;
    double logoOpacity() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void delayEnded();

    QPointer<AuthBloc> auth_;
    std::function<bool()> isLoggedIn_;
    std::function<void()> startRealtime_;
    QWidget* logo_;
    KitText* wordmark_;
    QVariantAnimation* logoAnimation_;
    QVariantAnimation* wordAnimation_;
};
