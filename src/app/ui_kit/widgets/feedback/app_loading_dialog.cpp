/*
 * Covers an overlay host with a dimmed layer and a centred loading indicator. The host's direct
 * children serve as the record of what is open: current() searches them by object name,
 * showLoading() reuses what it finds, and hideLoading() detaches it. An event filter on the host
 * keeps the layer at the host's size.
 */
#include "ui_kit/widgets/feedback/app_loading_dialog.h"

#include <QEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QVBoxLayout>

#include "ui_kit/widgets/buttons/app_spinner.h"
#include "ui_kit/widgets/context_extension.h"
#include "ui_kit/theme/color_blend.h"
#include "ui_kit/widgets/feedback/overlay_host.h"
#include "ui_kit/widgets/lottie_view.h"

QWidget* makeLoadingIndicator(int size) {
    auto* view = new LottieView(QStringLiteral(":/widgets/animations/loading.json"), QSize(size, size),
                                [](const QWidget* w) {
                                    const QColor primary = ctx::colorScheme(w).primary;
                                    return ColorLottieDelegates{primary, primary};
                                });
    if (view->isLoaded()) {
        view->setObjectName(QStringLiteral("loadingAnimation"));
        return view;
    }
    // The animation could not be loaded, so a spinner at 60 % of the size stands in: 42 for the
    // default 70.
    delete view;
    // Without a colour of its own the spinner paints in the primary colour of where it stands.
    return new AppSpinner(size * 0.6, 4);
}

AppLoadingDialog::AppLoadingDialog(QWidget* host) : QWidget(host) {
    setObjectName(QStringLiteral("appLoadingDialog"));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(makeLoadingIndicator(), 0, Qt::AlignCenter);
    host->installEventFilter(this);
    // The filter reports later resizes only, so the first size is set here.
    setGeometry(host->rect());
    setFocusPolicy(Qt::StrongFocus);
}

AppLoadingDialog* AppLoadingDialog::current(QWidget* context) {
    QWidget* host = overlayHostOf(context);
    if (!host) return nullptr;
    // The class has no Q_OBJECT macro, so findChild cannot search for its type; the name finds the
    // widget and the cast confirms it.
    return dynamic_cast<AppLoadingDialog*>(
        host->findChild<QWidget*>(QStringLiteral("appLoadingDialog"), Qt::FindDirectChildrenOnly));
}

AppLoadingDialog* AppLoadingDialog::showLoading(QWidget* context) {
    if (AppLoadingDialog* existing = current(context)) return existing;
    QWidget* host = overlayHostOf(context);
    if (!host) return nullptr;
    auto* dialog = new AppLoadingDialog(host);
    dialog->show();
    dialog->raise();
    dialog->setFocus();
    return dialog;
}

void AppLoadingDialog::hideLoading(QWidget* context) {
    if (AppLoadingDialog* dialog = current(context)) {
        dialog->hide();
        // Detaching takes the dialog out of current()'s search at once. Deletion waits for the
        // event loop, and a showLoading() before then would otherwise return the dying dialog.
        dialog->setParent(nullptr);
        dialog->deleteLater();
    }
}

void AppLoadingDialog::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.fillRect(rect(), withAlpha(ctx::colorScheme(this).outline, 0.3));
}

bool AppLoadingDialog::eventFilter(QObject* watched, QEvent* event) {
    if (watched == parentWidget() && event->type() == QEvent::Resize) setGeometry(parentWidget()->rect());
    return QWidget::eventFilter(watched, event);
}

// Accepting the press stops it here; the default handler would pass it on to the host.
void AppLoadingDialog::mousePressEvent(QMouseEvent* event) { event->accept(); }
