#pragma once

#include <QWidget>
#include <functional>

class AppActionButton;

// The end of a rebind: the success badge, title and message, the summary of what was bound, and
// one button.
class SetupSuccessView : public QWidget {
public:
    SetupSuccessView(const QString& tenantName, const QString& tenantInitials, const QString& locationName,
                     const QString& deviceLabel, std::function<void()> onContinue, const QString& modeLabel,
                     bool isPersonal, const QString& title, const QString& message, const QString& buttonLabel,
                     QWidget* parent = nullptr);
    AppActionButton* button() const { return button_; }

private:
    AppActionButton* button_;
};
