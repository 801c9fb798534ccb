#pragma once

#include <QPointer>

#include "ui_kit/widgets/toggles/app_pill_toggle.h"

// The light / dark switch; with the system mode neither segment is selected.
class AppThemeToggle : public AppPillToggle {
public:
    explicit AppThemeToggle(bool compact = false, QWidget* parent = nullptr);

protected:
    void showEvent(QShowEvent* event) override;

private:
    QPointer<QObject> followed_;
};
