#include "ui_kit/widgets/holder_layout.h"

#include <QEvent>
#include <QScrollArea>
#include <QWidget>

namespace {

// Qt lays a scroll area's bars out on a resize before its viewport follows, from the range it
// had before: a body measured taller while the area was small keeps a bar over content that now
// fits, until a later turn of the event loop. Once the resize is done the range is right, and
// the bars are laid out again from it.
class SeeThroughScrollArea : public QScrollArea {
public:
    using QScrollArea::QScrollArea;

protected:
    bool event(QEvent* event) override {
        const bool handled = QScrollArea::event(event);
        if (event->type() == QEvent::Resize || event->type() == QEvent::Show) layBarsOut();
        return handled;
    }

private:
    // Setting a policy again lays the bars out at once from the current range.
    void layBarsOut() { setVerticalScrollBarPolicy(verticalScrollBarPolicy()); }
};

}  // namespace

QVBoxLayout* holderLayout(QWidget* owner, QWidget* child, QMarginsF margins) {
    auto* layout = new QVBoxLayout(owner);
    layout->setContentsMargins(margins.toMargins());
    layout->setSpacing(0);
    if (child) layout->addWidget(child);
    return layout;
}

void emptyLayout(QLayout* layout) {
    if (!layout) return;
    while (QLayoutItem* item = layout->takeAt(0)) {
        if (QWidget* w = item->widget()) {
            w->hide();
            w->deleteLater();
        }
        if (QLayout* inner = item->layout()) emptyLayout(inner);
        delete item;
    }
}

namespace {

QScrollArea* seeThrough(QWidget* content, QWidget* parent, Qt::Orientation scrolls) {
    auto* scroll = new SeeThroughScrollArea(parent);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    if (scrolls == Qt::Vertical) scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    else scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->viewport()->setAutoFillBackground(false);
    scroll->setWidget(content);
    return scroll;
}

}  // namespace

QScrollArea* seeThroughScrollArea(QWidget* content, QWidget* parent) { return seeThrough(content, parent, Qt::Vertical); }

QScrollArea* seeThroughStrip(QWidget* content, QWidget* parent) { return seeThrough(content, parent, Qt::Horizontal); }
