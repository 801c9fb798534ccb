#pragma once

#include <QAbstractButton>
#include <QCoroTask>
#include <QPointer>
#include <QTemporaryFile>
#include <memory>

#include "features/task_management/view/pages/task_screen_services.h"

class KitText;
class QGraphicsView;
class QPdfDocument;
class QPdfView;
class QStackedWidget;

// One attachment of a task: an icon by its kind and its name; a tap opens the preview.
class FileView : public QAbstractButton {
public:
    FileView(TaskScreenServices services, QString viewUrl, QString fileName, QWidget* parent = nullptr);

    // The part of the name after its last "." (the whole name without one).
    static QString extensionOf(const QString& fileName);
    // A PDF is "pdf" in any letter case; everything else is shown as a picture.
    static bool isPdf(const QString& fileName);
    QString fileName() const { return fileName_; }
    QCoro::Task<> openPreview();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    TaskScreenServices services_;
    QString viewUrl_;
    QString fileName_;
    KitText* name_;
};

// The preview of one attachment: its own private download, then a PDF with a page counter or a
// zoomable picture; "The file could not be loaded." when it fails. The file goes with it.
class ShowFile : public QWidget {
public:
    ShowFile(TaskScreenServices services, QString viewUrl, QString fileName, QWidget* parent = nullptr);
    ~ShowFile() override;

    bool isImage() const { return image_; }
    QString counterText() const;
    QString localPath() const;
    bool hasFailed() const { return failed_; }
    bool isLoaded() const { return loaded_; }
    KitText* failureText() const { return failure_; }
    QPdfDocument* document() const { return document_; }

private:
    QCoro::Task<> load();
    void showFailure();
    void retranslate();

    TaskScreenServices services_;
    QString viewUrl_;
    QString fileName_;
    bool image_;
    bool failed_ = false;
    bool loaded_ = false;
    int pageCount_ = 0;
    int currentPage_ = 1;
    std::shared_ptr<QTemporaryFile> file_;
    QStackedWidget* body_;
    KitText* counter_ = nullptr;
    KitText* failure_ = nullptr;
    QPdfDocument* document_ = nullptr;
    QPdfView* pdf_ = nullptr;
    QWidget* pdfHolder_ = nullptr;
    QGraphicsView* picture_ = nullptr;
};
