#pragma once

#include <QPointer>

#include "ui_kit/widgets/toggles/app_pill_toggle.h"

// The Arabic / English switch: "ع" and "EN"; a choice sets the window's language.
class AppLocaleToggle : public AppPillToggle {
public:
    explicit AppLocaleToggle(bool compact = false, QWidget* parent = nullptr);

protected:
    void showEvent(QShowEvent* event) override;

private:
    QPointer<QObject> followed_;
};
