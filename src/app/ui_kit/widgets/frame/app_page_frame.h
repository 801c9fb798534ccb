#pragma once

#include <QPointer>
#include <QWidget>

class QVariantAnimation;

// A page: the bar at the top at its preferred height, the body below it, and an optional end
// drawer that slides in from the end edge (right, or left in right-to-left layout) over a
// barrier; a tap on the barrier, Escape or a pop inside the drawer closes it.
class AppPageFrame : public QWidget {
public:
    explicit AppPageFrame(QWidget* parent = nullptr);

    void setAppBar(QWidget* bar);
    void setBody(QWidget* body);
    // Replaces the end drawer (none clears it); the frame takes it.
    void setEndDrawer(QWidget* drawer);
    QWidget* appBar() const { return bar_; }
    QWidget* body() const { return body_; }
    QWidget* endDrawer() const { return drawer_; }
    bool hasEndDrawer() const { return bool(drawer_); }

    void openEndDrawer();
    void closeDrawer();
    bool isDrawerOpen() const { return open_; }
    // The drawer's place when open.
    QRect drawerRect() const;
    // The bar's height: its preferred height when it reports one, else its size hint's.
    int barHeight() const;
    // Jumps to the end of the drawer's slide.
    void finishTransition();

    // The nearest frame above a widget.
    static AppPageFrame* of(const QWidget* widget);
    // The frame whose end drawer holds the widget.
    static AppPageFrame* drawerFrameOf(const QWidget* widget);

protected:
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void relayout();
    void setProgress(double t);

    QPointer<QWidget> bar_;
    QPointer<QWidget> body_;
    QPointer<QWidget> drawer_;
    QWidget* layer_;
    QVariantAnimation* animation_;
    double progress_ = 0;
    bool open_ = false;
};
