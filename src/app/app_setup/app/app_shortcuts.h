#pragma once

#include <QWidget>

class AppRouter;

// The application's key bindings over its child: Ctrl+K and Meta+K open the command palette,
// Escape closes the top modal, else pops the top page (never the first). Key repeats trigger
// them again; with no focused widget they do nothing.
class AppShortcuts : public QWidget {
    Q_OBJECT
public:
    AppShortcuts(AppRouter* router, QWidget* child, QWidget* parent = nullptr);

    // The actions, as the bindings run them.
    void openCommandPalette();
    void dismissRoute();

private:
    AppRouter* router_;
};
