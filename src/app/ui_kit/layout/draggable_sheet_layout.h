#pragma once

#include <QEasingCurve>
#include <QPointer>
#include <QWidget>
#include <chrono>
#include <functional>

#include "ui_kit/layout/draggable_sheet_metrics.h"

class QVariantAnimation;
class DraggableSheetLayout;

// The caller's handle on a draggable sheet: its height as a fraction of the space it stands
// in, moved at once or animated. Until a layout is attached and laid out it is not attached and
// moves nothing.
class DraggableSheetController : public QObject {
    Q_OBJECT
public:
    explicit DraggableSheetController(QObject* parent = nullptr);

    bool isAttached() const;
    double size() const { return size_; }
    void jumpTo(double size);
    void animateTo(double size, std::chrono::milliseconds duration, QEasingCurve curve);
    bool isAnimating() const;

Q_SIGNALS:
    void changed();

private:
    friend class DraggableSheetLayout;
    void attach(DraggableSheetLayout* layout, double initial);
    void set(double size);

    QPointer<DraggableSheetLayout> layout_;
    double size_ = 0;
    QVariantAnimation* animation_ = nullptr;
};

// A page whose content sits behind a bottom sheet dragged by its strip between the collapsed
// and the expanded height, snapping to the nearer one; a tap on the strip toggles the two over
// 300 ms. Moving the sheet down takes the keyboard focus away. The sheet's content is built once
// and told when the sheet becomes expanded (at least 0.58 of the height) or not.
class DraggableSheetLayout : public QWidget {
    Q_OBJECT
public:
    using SheetBuilder = std::function<QWidget*(QWidget* parent)>;

    DraggableSheetLayout(QWidget* staticContent, SheetBuilder sheetBuilder, DraggableSheetController* controller,
                         DraggableSheetMetrics metrics = {}, QWidget* parent = nullptr);

    bool isExpanded() const { return expanded_; }
    const DraggableSheetMetrics& metrics() const { return metrics_; }
    DraggableSheetController* controller() const { return controller_; }
    QWidget* sheet() const { return sheet_; }
    QWidget* tapStrip() const { return strip_; }
    QWidget* content() const { return content_; }
    QWidget* staticContent() const { return static_; }
    bool isLaidOut() const { return laidOut_; }
    // The strip's tap: focus away, then (when laid out) the other height.
    void toggleSheet();

Q_SIGNALS:
    void expandedChanged(bool expanded);

protected:
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    friend class DraggableSheetController;
    void onChanged();
    void place();

    DraggableSheetMetrics metrics_;
    QPointer<DraggableSheetController> controller_;
    QWidget* static_;
    QWidget* sheet_;
    QWidget* strip_;
    QWidget* content_;
    bool expanded_ = false;
    double lastFraction_ = 0;
    bool laidOut_ = false;
    bool pressed_ = false;
    bool dragged_ = false;
    double pressY_ = 0;
    double pressSize_ = 0;
};
