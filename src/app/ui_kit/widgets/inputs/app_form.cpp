/*
 * Runs the check of each form field found below a root widget and combines the results.
 */
#include "ui_kit/widgets/inputs/app_form.h"

#include <QWidget>

bool AppForm::validate(QWidget* root) {
    bool ok = true;
    for (QWidget* w : root->findChildren<QWidget*>()) {
        // Hidden fields are skipped only while the root is visible; under a hidden root they are
        // checked too.
        if (!w->isVisibleTo(root) && root->isVisible()) continue;
        // validate() stands before ok, or short-circuiting would skip the remaining fields after
        // the first failure.
        if (auto* field = dynamic_cast<AppFormField*>(w)) ok = field->validate() && ok;
    }
    return ok;
}
