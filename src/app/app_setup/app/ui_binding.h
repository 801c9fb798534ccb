#pragma once

#include <QMainWindow>
#include <QObject>
#include <QPointer>

// The toolkit binding the boot sets up over the main window. It holds back the window's
// first frame until the launch ends, so no half-built screen is ever shown, and it puts
// the application being run into the window.
class UiBinding : public QObject {
    Q_OBJECT
public:
    explicit UiBinding(QMainWindow& window, QObject* parent = nullptr);

    QMainWindow& window() const { return *window_; }

    // Keeps the window unshown until allowFirstFrame().
    void deferFirstFrame();
    // Shows the window with its application and gives it the focus; later calls do nothing.
    void allowFirstFrame();
    bool isFirstFrameDeferred() const { return deferred_; }

    // Shows and focuses the window now, or as the first frame is allowed.
    void showAndFocus();

    // Makes the widget the window's application; the one before is deleted later.
    void runApp(QWidget* app);
    QWidget* currentApp() const;

Q_SIGNALS:
    void firstFrameAllowed();
    void appChanged(QWidget* app);

private:
    void present();

    QPointer<QMainWindow> window_;
    bool deferred_ = false;
    bool released_ = false;
};
