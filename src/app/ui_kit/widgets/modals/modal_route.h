#pragma once

#include <QPixmap>
#include <QPointer>
#include <QVariant>
#include <QWidget>
#include <memory>
#include <optional>
#include <vector>

#include "ui_kit/widgets/modals/modal_completion.h"
#include "ui_kit/widgets/modals/modal_presentation.h"

class QVariantAnimation;

// One modal route above the page: a barrier over the whole area and a panel placed by its
// modal type, holding the content. It opens with the type's transition, closes on pop (with
// a result) or on a dismissal the type allows (barrier tap, Escape, drag down, fling), and
// says `finished` once, also when destroyed open.
class ModalRoute : public QWidget {
    Q_OBJECT
public:
    ModalRoute(std::unique_ptr<ModalPresentation> presentation, QWidget* content, QWidget* host);
    ~ModalRoute() override;

    ModalPresentation& presentation() const { return *presentation_; }
    QWidget* panel() const { return panel_; }
    QWidget* content() const { return content_; }
    // The panel's place in the route (which fills the host).
    QRect panelGeometry() const;
    double progress() const { return progress_; }
    bool isClosing() const { return closing_; }
    bool isTransitioning() const;

    // Closes the route; the launcher completes with the result (none when dismissed).
    void pop(std::optional<QVariant> result = std::nullopt);
    // A dismissal: honoured only when the barrier is dismissible.
    bool dismiss();
    // Jumps to the end of the running transition.
    void finishTransition();
    void relayout();

    // What a launcher waits on.
    ModalCompletion* completion() const { return completion_; }
    // The route a widget stands in, if any.
    static ModalRoute* enclosing(const QWidget* widget);

    // Drags of the panel (from areas its content does not handle).
    void dragStarted(QPointF globalPos, qint64 timestamp);
    void dragMoved(QPointF globalPos, qint64 timestamp);
    void dragEnded(QPointF globalPos, qint64 timestamp);

Q_SIGNALS:
    void finished(QVariant result, bool hasResult);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    // Colours of the modal type taken from the theme follow a change of it.
    void followTheme();
    void runTo(double target, std::chrono::milliseconds duration);
    void setProgress(double t);
    void transitionEnded();
    void complete();
    QRect restingRect() const;
    void forward(QWidget* target, const QMouseEvent& event);

    std::unique_ptr<ModalPresentation> presentation_;
    std::vector<QColor> themeColors_;
    QPointer<ModalCompletion> completion_;
    QWidget* panel_;
    QPointer<QWidget> content_;
    QVariantAnimation* animation_;
    QPixmap snapshot_;
    double progress_ = 0;
    bool closing_ = false;
    bool finished_ = false;
    QPointer<QWidget> pressed_;  // takes the rest of a press that came while the panel came in
    std::optional<QVariant> result_;
    double dragOffset_ = 0;
    QPointF dragStart_;
    bool dragging_ = false;
    double velocity_ = 0;
    QPointF lastPos_;
    qint64 lastTime_ = 0;
};
