#pragma once

#include <functional>

class AppActionButton;
class QWidget;

// The kit's pill, filled or outlined, in its styled form so that it can be disabled.
AppActionButton* taskButton(bool filled, std::function<void()> onPressed, QWidget* parent = nullptr);
