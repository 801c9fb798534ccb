/*
 * Builds a plain error screen: a centred column with the title, the error text and the stack
 * trace, plus a refresh button when a retry function was given. A click starts a detached
 * coroutine that runs the stored function between two setRetrying() calls, which announce the
 * change by signal. The widget can be deleted while that coroutine is suspended, so nothing after
 * the await may touch it unchecked.
 */
#include "app_setup/app/initialization_failed_app.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

#include "core/helpers/detached.h"
#include "ui_kit/theme/app_theme_data.h"

namespace {
constexpr int gap = 16;
constexpr int stackPadding = 8;

// The fallback keeps to the default light theme: it must not depend on the settings.
const AppThemeData& theme() { return defaultLightTheme(); }
}  // namespace

InitializationFailedApp::InitializationFailedApp(QString error, QString stackTrace, Retry retry, QWidget* parent)
    : QWidget(parent), error_(std::move(error)), stackTrace_(std::move(stackTrace)), retry_(std::move(retry)) {
    setObjectName(QStringLiteral("initializationFailedApp"));
    setLocale(QLocale(QLocale::English, QLocale::UnitedStates));
    // Set explicitly so that the title row is not mirrored when the application runs right to
    // left.
    setLayoutDirection(Qt::LeftToRight);
    setPalette(theme().palette);
    // A child widget does not paint its palette's background by default, so without this the
    // parent would show through.
    setAutoFillBackground(true);

    auto* title = new QLabel(titleText);
    title->setObjectName(QStringLiteral("initializationFailedTitle"));
    title->setFont(theme().font(TextRole::headlineSmall));

    auto* titleRow = new QHBoxLayout;
    // The stretches at both ends centre the title and the button as one group.
    titleRow->addStretch();
    titleRow->addWidget(title);
    if (retry_) {
        auto* refresh = new QToolButton;
        refresh->setObjectName(QStringLiteral("initializationRetryButton"));
        refresh->setIcon(style()->standardIcon(QStyle::SP_BrowserReload));
        refresh->setToolTip(QStringLiteral("Retry"));
        refresh->setAutoRaise(true);
        connect(refresh, &QToolButton::clicked, this, [this] { detached(retryInitialization()); });
        titleRow->addWidget(refresh);
    }
    titleRow->addStretch();

    auto* errorText = new QLabel(error_);
    errorText->setObjectName(QStringLiteral("initializationFailedError"));
    errorText->setFont(theme().font(TextRole::bodyMedium));
    errorText->setWordWrap(true);
    errorText->setAlignment(Qt::AlignCenter);
    errorText->setTextInteractionFlags(Qt::TextSelectableByMouse);
    // Only WindowText is changed, the role a label draws its text with; the rest of the palette
    // stays.
    QPalette errorPalette = errorText->palette();
    errorPalette.setColor(QPalette::WindowText, errorColor());
    errorText->setPalette(errorPalette);

    auto* stackText = new QLabel(stackTrace_);
    stackText->setObjectName(QStringLiteral("initializationFailedStack"));
    stackText->setFont(theme().font(TextRole::bodyMedium));
    stackText->setWordWrap(true);
    stackText->setAlignment(Qt::AlignCenter);
    stackText->setTextInteractionFlags(Qt::TextSelectableByMouse);
    stackText->setContentsMargins(stackPadding, stackPadding, stackPadding, stackPadding);

    auto* column = new QVBoxLayout(this);
    column->addStretch();
    column->addLayout(titleRow);
    column->addSpacing(gap);
    column->addWidget(errorText);
    column->addSpacing(gap);
    column->addWidget(stackText);
    column->addStretch();
}

QColor InitializationFailedApp::errorColor() { return theme().colorScheme.error; }

QCoro::Task<> InitializationFailedApp::retryInitialization() {
    // Both locals live in the coroutine frame: the pointer turns null when the widget is deleted,
    // and the copied function keeps its captures alive until the await ends.
    QPointer<InitializationFailedApp> self(this);
    Retry retry = retry_;  // a successful retry deletes this widget while the retry runs
    setRetrying(true);
    co_await retry();
    if (self) self->setRetrying(false);
}

void InitializationFailedApp::setRetrying(bool retrying) {
    // Signals only a real change, so listeners get true and false in turn.
    if (retrying_ == retrying) return;
    retrying_ = retrying;
    Q_EMIT retryingChanged(retrying);
}
