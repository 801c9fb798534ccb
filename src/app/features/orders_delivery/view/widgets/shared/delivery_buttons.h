#pragma once

#include "ui_kit/widgets/buttons/app_action_button.h"
#include "ui_kit/widgets/buttons/app_text_link.h"

namespace delivery {

// The options of a styled action button (primary unless given), with an optional icon.
AppActionButton::Options styledButton(std::optional<ButtonStyleFn> style = std::nullopt, QString icon = {});

// The options of a text link in a colour (primary unless given), with an optional icon.
AppTextLink::Options linkOptions(std::optional<QColor> color = std::nullopt, QString icon = {});

}  // namespace delivery
