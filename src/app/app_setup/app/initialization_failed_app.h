#pragma once

#include <QCoroTask>
#include <QString>
#include <QWidget>
#include <functional>

class QLabel;
class QToolButton;

// The fallback shown when the start-up failed: the error, its trace and, when a retry is
// possible, a refresh button that runs the launch again.
class InitializationFailedApp : public QWidget {
    Q_OBJECT
public:
    using Retry = std::function<QCoro::Task<>()>;

    static inline const QString titleText = QStringLiteral("Initialization failed");

    InitializationFailedApp(QString error, QString stackTrace, Retry retry = {}, QWidget* parent = nullptr);

    bool canRetry() const { return static_cast<bool>(retry_); }
    // True while a retry runs; nothing on screen reads it.
    bool isRetrying() const { return retrying_; }

    // The theme's error colour, in which the error text is shown.
    static QColor errorColor();

Q_SIGNALS:
    void retryingChanged(bool retrying);

private:
    QCoro::Task<> retryInitialization();
    void setRetrying(bool retrying);

    QString error_;
    QString stackTrace_;
    Retry retry_;
    bool retrying_ = false;
};
