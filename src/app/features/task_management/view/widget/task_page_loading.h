#pragma once

#include <QColor>
#include <QWidget>

// The stand-in of a task list while it loads: four placeholder cards, and in two panes a
// placeholder of the details beside them. The status chip row is the page's own.
class TaskPageLoadingView : public QWidget {
public:
    TaskPageLoadingView(bool twoPane, QWidget* statusRow, const QString& title, QWidget* parent = nullptr);
    bool isTwoPane() const { return twoPane_; }

    // One placeholder card and the details placeholder, as the skeleton shows them.
    static QWidget* placeholderCard();
    static QWidget* detailsPlaceholder();

private:
    bool twoPane_;
};
