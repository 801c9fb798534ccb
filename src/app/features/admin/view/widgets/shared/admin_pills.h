#pragma once

#include <functional>

#include "ui_kit/widgets/chips/vanto_badge.h"

// The "Admin mode" badge of the admin panel's top bar; its label is also its tooltip, and on a
// window narrower than 920 only its icon shows. The context gives the theme for the icon.
class AdminModePill : public VantoBadge {
public:
    explicit AdminModePill(QWidget* context, QWidget* parent = nullptr);
};

// The tappable "Exit admin" badge of the admin panel's top bar, shown like AdminModePill.
class ExitAdminPill : public VantoBadge {
public:
    ExitAdminPill(QWidget* context, std::function<void()> onTap, QWidget* parent = nullptr);
};
