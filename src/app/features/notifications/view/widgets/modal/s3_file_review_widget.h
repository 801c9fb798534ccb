#pragma once

#include <QWidget>
#include <functional>

#include "features/notifications/view/notification_screen_deps.h"

class KitText;
class QLabel;
class QPlainTextEdit;
class QStackedLayout;

// The preview of an uploaded file, fetched by its address: a spinner while it loads, then the
// image, the text, or a line saying why it cannot be shown.
class S3FileReviewWidget : public QWidget {
public:
    S3FileReviewWidget(QUrl url, NotificationScreenDeps deps, QWidget* parent = nullptr);

    bool isLoading() const { return loading_; }
    QString shownMessage() const;
    // Opens it in a dialog over the context's window.
    static void showDialog(QWidget* context, QUrl url, NotificationScreenDeps deps);

private:
    QCoro::Task<> downloadAndPrepare();
    void retranslate();
    void showPreview(const FilePreview& preview);

    QUrl url_;
    NotificationScreenDeps deps_;
    bool loading_ = true;
    QString error_;
    QStackedLayout* stack_ = nullptr;
    KitText* message_ = nullptr;
    QLabel* image_ = nullptr;
    QPlainTextEdit* text_ = nullptr;
    QWidget* spinner_ = nullptr;
    enum class Shown { loading, message, image, text } shown_ = Shown::loading;
    QString messageKey_;
};
