#pragma once

#include <QWidget>
#include <functional>

#include "ui_kit/widgets/display/kit_text.h"

class QAbstractButton;

// A styled run of text that follows a title on its line.
struct TitleSuffix {
    QString text;
    ThemeColor color{};  // the title's colour when empty
    int weight = 0;
};

// The accent-barred title line that modals opened with a title show: a 3 x 23 primary bar, the
// title (one line, ellipsis) with its suffix, and a round close button; below it, when asked,
// a divider. Tighter on handheld and mobile windows (below 600) of the context's window.
class AppModalHeader : public QWidget {
public:
    AppModalHeader(const QString& title, std::function<void()> onClose, std::optional<TitleSuffix> suffix = {},
                   bool headerDivider = false, const QWidget* context = nullptr);
    KitText* titleText() const { return title_; }
    QAbstractButton* closeButton() const { return close_; }
    bool isCompact() const { return compact_; }

private:
    KitText* title_;
    QAbstractButton* close_;
    bool compact_;
};
