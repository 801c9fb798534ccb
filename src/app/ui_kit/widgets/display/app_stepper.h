#pragma once

#include <QWidget>
#include <vector>

class StepConnector;

// One step: a kit glyph, a title and a short caption ("Step 1").
struct AppStepItem {
    QString icon;
    QString title;
    QString subtitle;
};

enum class StepState { pending, active, done };

// The steps of a multi-step flow: a horizontal strip of nodes and captions, or a vertical rail
// with titles. Connectors after finished steps are solid primary, the others dashed.
class AppStepper : public QWidget {
public:
    AppStepper(std::vector<AppStepItem> steps, int currentIndex, Qt::Orientation axis, bool allDone = false,
               QWidget* parent = nullptr);

    StepState stateOf(int index) const;
    // The connector after step i is reached.
    bool reachedAfter(int index) const;
    std::vector<StepConnector*> connectors() const;
    int count() const { return int(steps_.size()); }

private:
    void buildHorizontal();
    void buildVertical();
    std::vector<AppStepItem> steps_;
    int currentIndex_;
    Qt::Orientation axis_;
    bool allDone_;
};
