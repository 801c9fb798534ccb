#pragma once

#include <QWidget>
#include <optional>
#include <vector>

#include "ui_kit/widgets/modals/setting_modal.h"

// The one page of the settings modal in wide windows: the settings menu's content for the
// opener, not scrolling on its own, without a navigation bar. The content comes from the
// chrome hooks; without one a plain stand-in lists the profile and the option titles.
class SettingMenue : public QWidget {
public:
    SettingMenue(QWidget* opener, const SettingModalOptions& options, QWidget* parent = nullptr);
    QWidget* content() const { return content_; }

    // The settings menu's content for the opener (the hook's, else the stand-in).
    static QWidget* menuContent(QWidget* opener, const SettingModalOptions& options);

private:
    QWidget* content_;
};
