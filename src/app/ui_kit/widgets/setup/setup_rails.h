#pragma once

#include <QString>
#include <QWidget>

// The steps the rails show, in order.
enum class SetupStepId { tenant, userType, location, device };
// "SetupStepId.tenant".
QString describe(SetupStepId id);

struct SetupStepInfo {
    QString title;
    QString icon;  // kit icon name
    bool operator==(const SetupStepInfo&) const = default;
};

// The step's title in the language where `context` stands, and its pictogram.
SetupStepInfo setupStepInfo(const QWidget* context, SetupStepId id);

// The four steps as a vertical stepper (34 nodes, titles with "Step n" under them) in a scroll view.
class SetupVerticalRail : public QWidget {
public:
    explicit SetupVerticalRail(int currentStep, QWidget* parent = nullptr);
};

// The same steps laid out horizontally: nodes with their captions.
class SetupMobileRail : public QWidget {
public:
    explicit SetupMobileRail(int currentStep, QWidget* parent = nullptr);
};

// The wide sidebar's heading: the "FIRST-TIME SETUP" eyebrow, the title and the explanation.
class SetupSidebarHeader : public QWidget {
public:
    explicit SetupSidebarHeader(QWidget* parent = nullptr);
};
