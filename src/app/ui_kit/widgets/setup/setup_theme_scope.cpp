/*
 * Gives a subtree its own theme holder, filled with the surrounding theme's inputs but the
 * built-in colours. follow finds and subscribes to the surrounding holder, and refresh derives the
 * theme and applies it; refresh runs again on each change that holder signals.
 */
#include "ui_kit/widgets/setup/setup_theme_scope.h"

#include <QEvent>
#include <QVBoxLayout>

#include "ui_kit/theme/app_theme_data.h"
#include "ui_kit/theme/kit_theme_holder.h"

SetupThemeScope::SetupThemeScope(QWidget* child, QWidget* parent) : QWidget(parent), holder_(new KitThemeHolder(this)) {
    setObjectName(QStringLiteral("setupThemeScope"));
    holder_->provideOn(this);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    setChild(child);
    follow();
}

void SetupThemeScope::setChild(QWidget* child) {
    // Setting the same child again must stop here, or it would be scheduled for deletion and then
    // kept.
    if (child_ == child) return;
    if (child_) child_->deleteLater();
    child_ = child;
    if (child) layout()->addWidget(child);
}

bool SetupThemeScope::event(QEvent* event) {
    // An ancestor may have been placed in the window after this scope was made: look again.
    if (event->type() == QEvent::ParentChange || event->type() == QEvent::Show) follow();
    return QWidget::event(event);
}

void SetupThemeScope::follow() {
    // The search starts at the parent, because this widget carries a holder of its own.
    KitThemeHolder* outer = parentWidget() ? KitThemeHolder::maybeOf(parentWidget()) : nullptr;
    if (outer != outer_) {
        // Without this, a holder left behind by a move would go on triggering refreshes.
        if (outer_) disconnect(outer_, nullptr, this, nullptr);
        outer_ = outer;
        if (outer) connect(outer, &KitThemeHolder::changed, this, [this] { refresh(); });
    }
    refresh();
}

void SetupThemeScope::refresh() {
    ThemeInputs inputs = outer_ ? outer_->theme().inputs : ThemeInputs{};
    // Only the colours are replaced; the dark flag copied from outside picks which built-in set.
    inputs.schemeColors = inputs.dark ? SchemeColors::builtInDark() : SchemeColors::builtInLight();
    std::shared_ptr<const AppThemeData> theme = holder_->themePtr();
    const bool changed = !theme || theme->inputs != inputs;
    if (changed) theme = buildTheme(inputs);
    // Done even when the theme is unchanged, since the language or app theme may have changed
    // alone.
    if (outer_) holder_->update(theme, outer_->appTheme(), outer_->locale());
    else holder_->setTheme(theme);
    // Setting a style sheet restyles the whole subtree, so it is skipped when the inputs are
    // equal.
    if (!changed) return;
    // The holder first: widgets polished by the new palette and sheet read their tokens from it.
    setPalette(theme->palette);
    setStyleSheet(theme->styleSheet);
}
