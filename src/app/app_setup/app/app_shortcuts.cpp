/*
 * Wraps one child widget and turns three key sequences into two actions. Both actions start from
 * the focused widget. The palette is opened through the chrome hooks found from that widget, while
 * Escape tries the modal host, then an active modal dialog, then the router, and stops at the
 * first that takes it.
 */
#include "app_setup/app/app_shortcuts.h"

#include <QApplication>
#include <QDialog>
#include <QShortcut>
#include <QVBoxLayout>

#include "core/helpers/detached.h"
#include "core/routing/app_router.h"
#include "ui_kit/widgets/chrome/chrome_hooks.h"
#include "ui_kit/widgets/modals/modal_host.h"

AppShortcuts::AppShortcuts(AppRouter* router, QWidget* child, QWidget* parent) : QWidget(parent), router_(router) {
    setObjectName(QStringLiteral("appShortcuts"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    if (child) layout->addWidget(child);
    auto bind = [this](QKeySequence keys, void (AppShortcuts::*action)()) {
        auto* shortcut = new QShortcut(keys, this);
        shortcut->setContext(Qt::WindowShortcut);
        shortcut->setAutoRepeat(true);
        connect(shortcut, &QShortcut::activated, this, action);
    };
    bind(QKeySequence(Qt::CTRL | Qt::Key_K), &AppShortcuts::openCommandPalette);
    // On macOS Qt by default reads CTRL as Command and META as Control, so the two bindings cover
    // both keys there.
    bind(QKeySequence(Qt::META | Qt::Key_K), &AppShortcuts::openCommandPalette);
    bind(QKeySequence(Qt::Key_Escape), &AppShortcuts::dismissRoute);
}

void AppShortcuts::openCommandPalette() {
    QWidget* focused = QApplication::focusWidget();
    if (!focused) return;
    chrome::call(focused, &ChromeHooks::showGlobalSearch, focused);
}

void AppShortcuts::dismissRoute() {
    QWidget* focused = QApplication::focusWidget();
    if (!focused) return;
    // Modals stand above the pages: the top one closes first.
    if (ModalHost* host = ModalHost::maybeOf(this); host && host->pop()) return;
    // Dialogs run outside the modal host are closed by reject(), which gives them their usual
    // cancelled result; the page below stays.
    if (auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget())) {
        dialog->reject();
        return;
    }
    if (router_) router_->maybePop();
}
