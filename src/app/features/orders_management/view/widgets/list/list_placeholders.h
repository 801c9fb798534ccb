#pragma once

#include <QWidget>
#include <functional>

#include "core/helpers/failure.h"

class AppActionButton;
class KitText;
class QLabel;

// An orders list with nothing to show: the empty-list doodle over "No orders to display", or,
// for a search, "couldn't find any results matching your search".
class EmptyList : public QWidget {
public:
    explicit EmptyList(bool search, QWidget* parent = nullptr);
    QString text() const;

private:
    void retranslate();
    bool search_;
    KitText* caption_;
};

// A failed orders list: the error doodle, the failure's message (plain text, "Something went
// wrong!" without one) and "Re-try".
class ListErrorView : public QWidget {
public:
    ListErrorView(Failure failure, std::function<void()> onRetry, QWidget* parent = nullptr);
    QString text() const;
    AppActionButton* retryButton() const { return retry_; }

private:
    void retranslate();
    Failure failure_;
    QLabel* message_;
    AppActionButton* retry_;
};
