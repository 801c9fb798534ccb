#pragma once

#include <QDialog>
#include <QStringList>

#include "features/global_search/view/widgets/global_search_modal.h"
#include "ui_kit/widgets/feedback/custom_snack_bar_overlay.h"

// What the open palette shows, for tests that drive it.
namespace palette_probe {

inline GlobalSearchView* view() {
    auto* shell = qobject_cast<GlassDialogShell*>(GlobalSearchModal::current());
    return shell ? shell->view() : nullptr;
}

// The texts of the toasts over the palette, oldest first.
inline QStringList toasts() {
    QStringList texts;
    if (QDialog* d = GlobalSearchModal::current())
        for (QWidget* w : d->findChildren<QWidget*>())
            if (auto* toast = dynamic_cast<ToastOverlay*>(w)) texts << toast->text();
    return texts;
}

}  // namespace palette_probe
