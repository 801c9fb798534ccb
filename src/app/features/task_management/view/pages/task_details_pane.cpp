/*
 * Keeps the right-hand pane in step with the bloc's selectedTask. render() compares the selected
 * id with the one last drawn and, when they differ, swaps in an embedded TaskDetailsPage or an
 * empty pane. The pane does not listen to the bloc itself, so its owner has to call render() after
 * a state change.
 */
#include "features/task_management/view/pages/task_details_pane.h"

#include <QPainter>
#include <QVBoxLayout>

#include "features/task_management/view/pages/task_details_page.h"
#include "features/task_management/view/state/tasks_bloc.h"
#include "features/task_management/view/widget/task_view_text.h"
#include "ui_kit/layout/desktop_split_view.h"
#include "ui_kit/widgets/context_extension.h"
#include "ui_kit/widgets/kit_icons.h"
#include "ui_kit/widgets/theme_follower.h"

namespace {

// The colour is looked up at paint time, so a repaint is enough to pick up a new theme.
class PaneIcon final : public QWidget {
public:
    PaneIcon() { setFixedSize(46, 46); }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        KitIcons::paint(painter, QRectF(rect()), QStringLiteral("clipboard-check"),
                        task_view::withAlpha(ctx::colorScheme(this).outline, 0.7));
    }
};

}  // namespace

TaskDetailsPane::TaskDetailsPane(TaskScreenServices services, QWidget* parent)
    : QWidget(parent), services_(std::move(services)) {
    setObjectName(QStringLiteral("taskDetailsPane"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(1, 1, 1, 1);
    ThemeFollower::install(this, [this] {
        // Without this reset render() would return early, as the id is still null. An open page is
        // left alone and not rebuilt.
        if (!page_) shown_ = false;  // the empty pane's texts follow the language
        render();
    });
}

void TaskDetailsPane::render() {
    const std::optional<TaskEntity>& selected = services_.bloc->state().selectedTask;
    const std::optional<qint64> id = selected ? std::optional<qint64>(selected->id) : std::nullopt;
    // A null id alone cannot tell "nothing drawn yet" from "empty pane drawn"; shown_ does, so the
    // first call gets past this line even without a selection.
    if (shown_ && id == shownId_) return;
    shown_ = true;
    shownId_ = id;
    // Deletion waits for the event loop, and the QPointers turn null only then. After a deselect,
    // page() can still return the outgoing page until that happens.
    if (page_) page_->deleteLater();
    if (empty_) empty_->deleteLater();
    if (id) {
        page_ = new TaskDetailsPage(services_, true, this);
        page_->setObjectName(QStringLiteral("task-detail-%1").arg(*id));
        layout()->addWidget(page_);
    } else {
        empty_ = new DesktopEmptyPane(ctx::tr2(this, QStringLiteral("Task Details"), QStringLiteral("تفاصيل المهمة")),
                                      ctx::tr2(this, QStringLiteral("No Tasks Available"), QStringLiteral("لا يوجد مهام")),
                                      new PaneIcon, this);
        empty_->setObjectName(QStringLiteral("taskDetailsEmpty"));
        layout()->addWidget(empty_);
    }
}

void TaskDetailsPane::paintEvent(QPaintEvent*) {
    const ColorScheme& s = ctx::colorScheme(this);
    QPainter painter(this);
    painter.setPen(QPen(task_view::withAlpha(s.outline, 0.18), 1));
    painter.setBrush(s.surface);
    // The half-pixel inset puts the 1 px pen on whole pixels: at width 300 the edges run at 0.5
    // and 299.5, filling columns 0 and 299. The layout's margin of 1 keeps children off this
    // border.
    painter.drawRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5));
}
