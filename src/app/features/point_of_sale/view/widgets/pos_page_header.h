#pragma once

#include <QWidget>
#include <functional>

// The top bar of the order pages: the kit's wide app bar with a back button, the tenant's logo and
// mode pill and the settings button, without a notification bell; `builder` replaces it when given.
QWidget* buildPosPageHeader(QWidget* parent, const std::function<QWidget*(QWidget*)>& builder, std::function<void()> onBack);
