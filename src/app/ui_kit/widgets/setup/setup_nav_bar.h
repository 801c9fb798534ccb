#pragma once

#include <QWidget>
#include <functional>

class AppActionButton;
class QHBoxLayout;

// The wizard's button row. Next reads "Binding…" while busy, "Submit" in the summary, else
// "Next Step"; it is enabled only when the step may go on and the row is not busy, and shows the
// spinner while busy. Previous is enabled while not busy. Narrow windows share the width and
// hide Previous on the first step; wide windows align both to the end.
class SetupNavBar : public QWidget {
public:
    SetupNavBar(int currentStep, bool busy, bool canAdvance, std::function<void()> onBack, std::function<void()> onNext,
                bool isSummary, QWidget* parent = nullptr);

    // Updates the row in place.
    void setState(int currentStep, bool busy, bool canAdvance, bool isSummary);
    AppActionButton* previousButton() const { return previous_; }
    AppActionButton* nextButton() const { return next_; }
    static QString nextLabel(const QWidget* context, bool busy, bool isSummary);

protected:
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void relayout();

    int step_;
    bool busy_;
    bool canAdvance_;
    bool summary_;
    AppActionButton* previous_;
    AppActionButton* next_;
    QHBoxLayout* row_;
    int laidOutNarrow_ = -1;
};
