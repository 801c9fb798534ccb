#pragma once

#include <QWidget>
#include <functional>

#include "core/helpers/failure.h"
#include "ui_kit/widgets/feedback/app_feedback_state.h"

// An orders list with nothing to show, in the kit's empty state: the empty-list doodle over "No
// orders to display", or, for a search, "couldn't find any results matching your search".
class EmptyList : public AppFeedbackState {
public:
    explicit EmptyList(bool search, QWidget* parent = nullptr);
    QString text() const;

private:
    void retranslate();
    bool search_;
};

// A failed orders list, in the kit's error state: the error doodle, the failure's message (as
// plain text, "Something went wrong!" without one) and the "Re-try" link.
class ListErrorView : public AppFeedbackState {
public:
    ListErrorView(Failure failure, std::function<void()> onRetry, QWidget* parent = nullptr);
    QString text() const;
    QWidget* retryButton() const { return retryLink(); }

private:
    void retranslate();
    Failure failure_;
};
