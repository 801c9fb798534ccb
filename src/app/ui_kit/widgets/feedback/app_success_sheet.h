#pragma once

#include <QWidget>
#include <functional>

class AppActionButton;

// Success content for a bottom sheet: the success animation (another one for an icon given as
// an animation resource, ".json"; or a kit icon), a title, an
// optional message and one full-width primary button.
class AppSuccessSheet : public QWidget {
public:
    AppSuccessSheet(const QString& title, const QString& message, const QString& buttonLabel,
                    std::function<void()> onPressed, const QString& icon = {}, QWidget* parent = nullptr);
    AppActionButton* button() const { return button_; }

private:
    AppActionButton* button_;
};
