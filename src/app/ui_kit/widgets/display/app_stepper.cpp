/*
 * Builds all the steps once, in the constructor, from the list, the current index and the all-done
 * flag. stateOf gives each step the state that colours its node and texts, and reachedAfter tells
 * the connector behind it whether that stretch is finished. The horizontal strip shows glyphs and
 * captions; the vertical rail adds the titles. Nodes look their colours up in the theme on each
 * paint and so store only their state.
 */
#include "ui_kit/widgets/display/app_stepper.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>

#include "ui_kit/widgets/context_extension.h"
#include "ui_kit/widgets/kit_icons.h"
#include "ui_kit/theme/color_blend.h"
#include "ui_kit/widgets/display/kit_text.h"
#include "ui_kit/widgets/painters/decorative_backgrounds.h"

namespace {
// Side of a node. The glyph box in StepNode::paintEvent is written for this size, (34 - 16) / 2 =
// 9 on each side, so the two must change together.
constexpr int kNode = 34;

QColor mutedOf(const QWidget* w) {
    const ColorScheme& s = ctx::colorScheme(w);
    return s.onSurfaceVariant.isValid() ? s.onSurfaceVariant : s.onSurface;
}

class StepNode : public QWidget {
public:
    StepNode(QString icon, StepState state) : icon_(std::move(icon)), state_(state) {
        setObjectName(QStringLiteral("stepNode"));
        setFixedSize(kNode, kNode);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const ColorScheme& s = ctx::colorScheme(this);
        const bool on = state_ != StepState::pending;
        const double bw = on ? 1.5 : 1;
        p.setPen(QPen(on ? s.primary : s.outlineVariant, bw));
        p.setBrush(withAlpha(s.primary, 0.1));
        // The pen straddles the outline, so the circle is pulled in by half its width: 0.75 on
        // each side at 1.5. Otherwise the widget's edge would cut the stroke.
        p.drawEllipse(QRectF(rect()).adjusted(bw / 2, bw / 2, -bw / 2, -bw / 2));
        KitIcons::paint(p, QRectF(9, 9, 16, 16), icon_, on ? s.primary : mutedOf(this));
    }

private:
    QString icon_;
    StepState state_;
};
}  // namespace

AppStepper::AppStepper(std::vector<AppStepItem> steps, int currentIndex, Qt::Orientation axis, bool allDone,
                       QWidget* parent)
    : QWidget(parent), steps_(std::move(steps)), currentIndex_(currentIndex), axis_(axis), allDone_(allDone) {
    setObjectName(QStringLiteral("appStepper"));
    if (axis_ == Qt::Horizontal) buildHorizontal();
    else buildVertical();
}

// With currentIndex_ 2 and four steps, 0 and 1 are done, 2 is active and 3 is pending. The flag
// wins over the index, so no step is active once all are done.
StepState AppStepper::stateOf(int index) const {
    if (allDone_ || index < currentIndex_) return StepState::done;
    if (index == currentIndex_) return StepState::active;
    return StepState::pending;
}

bool AppStepper::reachedAfter(int index) const { return allDone_ || index < currentIndex_; }

// Searches the whole child tree, since the connectors are grandchildren, and sorts by the
// stepIndex property that both builders set; without it a connector would sort as 0. The widget
// tree keeps ownership.
std::vector<StepConnector*> AppStepper::connectors() const {
    std::vector<StepConnector*> result;
    for (QWidget* w : findChildren<QWidget*>())
        if (auto* c = dynamic_cast<StepConnector*>(w)) result.push_back(c);
    std::sort(result.begin(), result.end(), [](StepConnector* a, StepConnector* b) {
        return a->property("stepIndex").toInt() < b->property("stepIndex").toInt();
    });
    return result;
}

void AppStepper::buildHorizontal() {
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    for (int i = 0; i < count(); ++i) {
        const StepState state = stateOf(i);
        auto* step = new QWidget;
        auto* column = new QVBoxLayout(step);
        column->setContentsMargins(0, 0, 0, 0);
        column->setSpacing(4);
        column->addWidget(new StepNode(steps_[size_t(i)].icon, state), 0, Qt::AlignHCenter);
        auto* caption = new KitText(steps_[size_t(i)].subtitle, TextRole::labelSmall);
        caption->setWeight(600);
        caption->setAlignment(Qt::AlignHCenter | Qt::AlignVCenter);
        caption->setColor([state](const QWidget* w) {
            return state != StepState::pending ? ctx::colorScheme(w).primary : mutedOf(w);
        });
        column->addWidget(caption, 0, Qt::AlignHCenter);
        row->addWidget(step, 0, Qt::AlignTop);
        // No connector follows the last step. The cells have stretch 1 and the steps 0, so spare
        // width goes to the connectors.
        if (i + 1 < count()) {
            auto* cell = new QWidget;
            // As tall as a node and aligned to the top, which keeps the line beside the circles
            // and clear of the captions.
            cell->setFixedHeight(kNode);
            auto* cellLayout = new QHBoxLayout(cell);
            cellLayout->setContentsMargins(4, 0, 4, 0);
            auto* connector = new StepConnector(Qt::Horizontal, reachedAfter(i));
            connector->setProperty("stepIndex", i);
            cellLayout->addWidget(connector);
            row->addWidget(cell, 1, Qt::AlignTop);
        }
    }
}

void AppStepper::buildVertical() {
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    for (int i = 0; i < count(); ++i) {
        const StepState state = stateOf(i);
        const bool last = i + 1 == count();
        auto* step = new QWidget;
        auto* row = new QHBoxLayout(step);
        row->setContentsMargins(0, 0, 0, 0);
        row->setSpacing(0);
        auto* rail = new QVBoxLayout;
        rail->setSpacing(0);
        rail->addWidget(new StepNode(steps_[size_t(i)].icon, state), 0, Qt::AlignHCenter);
        if (!last) {
            rail->addSpacing(4);
            auto* connector = new StepConnector(Qt::Vertical, reachedAfter(i));
            connector->setProperty("stepIndex", i);
            // With the gaps around it, the rail of such a step takes 34 + 4 + 28 + 4 = 70.
            connector->setFixedSize(2, 28);
            rail->addWidget(connector, 0, Qt::AlignHCenter);
            rail->addSpacing(4);
        }
        // Takes up the extra height when the texts are taller than the rail, so the node stays at
        // the top.
        rail->addStretch();
        row->addLayout(rail);
        row->addSpacing(13);
        auto* texts = new QVBoxLayout;
        // The lower margin separates this step's texts from the next step, so the last one has
        // none.
        texts->setContentsMargins(0, 3, 0, last ? 0 : 24);
        texts->setSpacing(2);
        auto* title = new KitText(steps_[size_t(i)].title, TextRole::labelMedium);
        title->setWeight(600);
        title->setFontSize(12);
        title->setColor([state](const QWidget* w) {
            return state != StepState::pending ? ctx::colorScheme(w).onSurface : mutedOf(w);
        });
        auto* caption = new KitText(steps_[size_t(i)].subtitle, TextRole::labelSmall);
        caption->setColor([](const QWidget* w) { return withAlpha(mutedOf(w), 0.7); });
        texts->addWidget(title);
        texts->addWidget(caption);
        texts->addStretch();
        row->addLayout(texts, 1);
        column->addWidget(step);
    }
}
