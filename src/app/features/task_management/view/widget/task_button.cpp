/*
 * Builds a nameless pill button whose look comes from a style function run per widget, with the
 * filled choice captured by value.
 */
#include "features/task_management/view/widget/task_button.h"

#include "ui_kit/widgets/buttons/app_action_button.h"

AppActionButton* taskButton(bool filled, std::function<void()> onPressed, QWidget* parent) {
    AppActionButton::Options options;
    options.filled = filled;
    options.style = ButtonStyleFn([filled](const QWidget* w) { return AppButtonStyles::pill(w, filled); });
    return new AppActionButton(QString(), std::move(onPressed), options, parent);
}
