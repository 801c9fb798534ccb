#pragma once

#include <QPointer>
#include <QWidget>
#include <memory>

#include "features/notifications/domain/entities/upload_files_notification_entity.h"
#include "features/notifications/view/notification_screen_deps.h"

class KitText;
class SheetTopBar;
class QPushButton;
class QScrollArea;
class QToolButton;
class QVBoxLayout;

// The upload sheet of an upload notification: a floating card 40 % of the window wide.
class UploadFileNotificationModal {
public:
    static void show(QWidget* context, NotificationRef notification, NotificationScreenDeps deps);
};

// The pick box (Browse files, the accepted formats) and the picked files with their checks.
class DocumentUploadWidget : public QWidget {
public:
    DocumentUploadWidget(std::shared_ptr<DynamicUploadFilesNotificationEntity> notification, NotificationScreenDeps deps,
                         QWidget* parent = nullptr);
    // Adds the files at these paths (a dialog's choice): the readable ones, naming the others.
    QCoro::Task<> addPicked(QStringList paths);
    QCoro::Task<> replacePicked(QString fileHash, QStringList paths);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QCoro::Task<> pickFiles();
    QCoro::Task<> replace(QString fileHash);
    void retranslate();
    void renderFiles();

    std::shared_ptr<DynamicUploadFilesNotificationEntity> notification_;
    NotificationScreenDeps deps_;
    QWidget* box_ = nullptr;
    QPushButton* browse_ = nullptr;
    KitText* formats_ = nullptr;
    KitText* filesLabel_ = nullptr;
    QVBoxLayout* files_ = nullptr;
};

// The upload page: in answer mode the pick box and Send; in review mode the title, the message
// and the files uploaded before.
class UploadFileNotificationPageContent : public QWidget {
public:
    UploadFileNotificationPageContent(std::shared_ptr<DynamicUploadFilesNotificationEntity> notification,
                                      NotificationScreenDeps deps, QWidget* parent = nullptr);
    bool reviewMode() const { return review_; }
    QScrollArea* reviewScroll() const { return reviewScroll_; }
    DocumentUploadWidget* uploadWidget() const { return upload_; }
    QPushButton* sendButton() const { return send_; }
    void submitFiles();

private:
    void retranslate();
    void render();
    void renderUploaded();
    void scrollIntoView(QWidget* card);

    std::shared_ptr<DynamicUploadFilesNotificationEntity> notification_;
    NotificationScreenDeps deps_;
    bool review_ = false;
    bool closing_ = false;
    bool sent_ = false;
    DocumentUploadWidget* upload_ = nullptr;
    QPushButton* send_ = nullptr;
    KitText* titleLabel_ = nullptr;
    KitText* title_ = nullptr;
    KitText* messageLabel_ = nullptr;
    KitText* message_ = nullptr;
    QToolButton* expandTitle_ = nullptr;
    QToolButton* expandMessage_ = nullptr;
    KitText* uploadedLabel_ = nullptr;
    QVBoxLayout* uploaded_ = nullptr;
    QWidget* placeholder_ = nullptr;
    QScrollArea* reviewScroll_ = nullptr;
    QPointer<QWidget> revealing_;  // the card last opened or closed
};

// The sheet's page: the top bar and the content.
class UploadFileNotificationModalPage : public QWidget {
public:
    UploadFileNotificationModalPage(std::shared_ptr<DynamicUploadFilesNotificationEntity> notification,
                                    NotificationScreenDeps deps, QWidget* parent = nullptr);
    UploadFileNotificationPageContent* content() const { return content_; }
    // At least its minimum height: the sheet is as tall as the body asks, not as its texts.
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;

private:
    void retranslate();
    std::shared_ptr<DynamicUploadFilesNotificationEntity> notification_;
    SheetTopBar* top_ = nullptr;
    UploadFileNotificationPageContent* content_ = nullptr;
};
