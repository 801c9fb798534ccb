/*
 * Shows the selected task as a loading skeleton, an error text or the loaded details, either as a
 * full page with an app bar or embedded as a pane. Bloc states drive it: onState reports failed
 * edits and comments and schedules render, which chooses the visible part and rebuilds the task's
 * rows from task_. The comment section outlives those rebuilds, and the comment field stays while
 * the task is the same. Edits go the other way: a row opens a modal that turns the chosen value
 * into a TaskEditRequest, and the result returns as a new state. Row and section pointers last
 * only until the next rebuild.
 */
#include "features/task_management/view/pages/task_details_page.h"

#include <QHBoxLayout>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollArea>
#include <QScrollBar>
#include <QStackedLayout>
#include <QVBoxLayout>

#include "core/helpers/clock.h"
#include "core/helpers/detached.h"
#include "features/task_management/view/state/tasks_bloc.h"
#include "features/task_management/view/widget/details_widgets/comment/comment_field.h"
#include "features/task_management/view/widget/details_widgets/comment/comment_section.h"
#include "features/task_management/view/widget/details_widgets/file_view.h"
#include "features/task_management/view/widget/details_widgets/status_section.h"
#include "features/task_management/view/widget/details_widgets/task_details_section_card.h"
#include "features/task_management/view/widget/modal/approval_modal.h"
#include "features/task_management/view/widget/modal/modal_content/date_modal_content.h"
#include "features/task_management/view/widget/modal/modal_content/list_modal_content.h"
#include "features/task_management/view/widget/modal/modal_content/text_modal_content.h"
#include "features/task_management/view/widget/modal/modal_content/users_modal_content.h"
#include "features/task_management/view/widget/task_view_text.h"
#include "ui_kit/layout/horizontal_spacing.h"
#include "ui_kit/widgets/app_bar/compact_app_bar.h"
#include "ui_kit/widgets/chips/app_chip.h"
#include "ui_kit/widgets/context_extension.h"
#include "ui_kit/widgets/holder_layout.h"
#include "ui_kit/widgets/onscreen_keyboard/keyboard_inset.h"
#include "ui_kit/widgets/onscreen_keyboard/onscreen_keyboard.h"
#include "ui_kit/widgets/display/app_icon_badge.h"
#include "ui_kit/widgets/display/kit_text.h"
#include "ui_kit/widgets/feedback/app_feedback_state.h"
#include "ui_kit/widgets/kit_icons.h"
#include "ui_kit/widgets/scopes/app_session_scope.h"
#include "ui_kit/widgets/skeleton/app_skeleton.h"
#include "ui_kit/widgets/theme_follower.h"

namespace {

// A round icon badge before a user or date value.
AppIconBadge* rowBadge(const QString& icon, bool date) {
    return AppIconBadge::tinted(icon, 26,
                                [date](const QWidget* w) {
                                    // The colour is worked out from the widget passed in, so it
                                    // can follow that widget's theme instead of being fixed at
                                    // creation.
                                    const ColorScheme& s = ctx::colorScheme(w);
                                    return date ? task_view::tertiaryOrSecondary(s) : task_view::withAlpha(s.primary, 0.7);
                                },
                                0.14, 5);
}

// The approval block: the picture, "Pending Action" and an arrow badge; tapping it opens the decision.
class ApprovalBlock final : public QWidget {
public:
    ApprovalBlock(std::function<void()> onTap, QWidget* parent) : QWidget(parent), onTap_(std::move(onTap)) {
        setObjectName(QStringLiteral("approvalBlock"));
        setCursor(Qt::PointingHandCursor);
        auto* row = new QHBoxLayout(this);
        // The picture and the badge are painted, not laid out, so the margins must keep the text
        // clear of them: the picture reaches 42 pixels in from one side and the badge 38 from the
        // other.
        row->setContentsMargins(48, 10, 48, 10);
        text = new KitText(QString(), TextRole::titleSmall, this);
        text->setWeight(600);
        row->addWidget(text, 1);
    }
    KitText* text;

protected:
    void paintEvent(QPaintEvent*) override {
        const ColorScheme& s = ctx::colorScheme(this);
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(s.surfaceContainerLow.isValid() ? s.surfaceContainerLow : s.surface);
        painter.drawRoundedRect(QRectF(rect()), 12, 12);
        // Qt mirrors layouts but not custom painting, so both positions are worked out per
        // direction. At a width of 400 the picture starts at 12 and the badge at 362; right to
        // left they start at 358 and 10.
        const bool rtl = layoutDirection() == Qt::RightToLeft;
        const QRectF picture(rtl ? width() - 42 : 12, height() / 2.0 - 15, 30, 30);
        KitIcons::paintPicture(painter, picture, QStringLiteral(":/widgets/images/approval.svg"), s.primary);
        const QRectF badge(rtl ? 10 : width() - 38, height() / 2.0 - 14, 28, 28);
        painter.setBrush(task_view::withAlpha(s.primary, 0.12));
        painter.drawEllipse(badge);
        KitIcons::paint(painter, badge.adjusted(6, 6, -6, -6), rtl ? QStringLiteral("arrow-up-left") : QStringLiteral("arrow-up-right"),
                        s.primary);
    }
    void mouseReleaseEvent(QMouseEvent* event) override {
        // The release must still be inside the block, so a press that is dragged off it before
        // letting go opens nothing.
        if (event->button() == Qt::LeftButton && rect().contains(event->pos()) && onTap_) onTap_();
    }

private:
    std::function<void()> onTap_;
};

// The pointer leads into the optional passed in and is valid only as long as that object lives; it
// is null when there is no earlier state.
const TasksState* partOf(const std::optional<TasksFeaturesState>& s, TasksState TasksFeaturesState::*member) {
    return s ? &((*s).*member) : nullptr;
}

}  // namespace

TaskDetailsPage::TaskDetailsPage(TaskScreenServices services, bool embedded, QWidget* parent)
    : QWidget(parent), services_(std::move(services)), embedded_(embedded) {
    setObjectName(embedded_ ? QStringLiteral("taskDetailsPane") : QStringLiteral("taskDetailsPage"));
    // The bloc is dereferenced at once and used throughout, so services must carry one.
    TasksBloc& bloc = *services_.bloc;
    // The role comes from the list open at construction: only a page opened from the leader's list
    // offers the edit actions on its rows.
    teamLead_ = bloc.currentTab() == TaskTab::leader;
    if (bloc.state().selectedTask) task_ = *bloc.state().selectedTask;
    outer_ = new QVBoxLayout(this);
    outer_->setContentsMargins(0, 0, 0, 0);
    outer_->setSpacing(0);
    // The three parts share one host widget, so the app bar can be inserted above it and the
    // comment field added below it without touching the stack.
    auto* host = new QWidget(this);
    stack_ = new QStackedLayout(host);
    outer_->addWidget(host, 1);

    // Skeleton.
    auto* skeletonContent = new QWidget;
    auto* sk = new QVBoxLayout(skeletonContent);
    sk->setContentsMargins(20, 20, 20, 20);
    sk->setSpacing(12);
    sk->addWidget(AppSkeleton::box(8, std::nullopt, 22));
    auto* chips = new QHBoxLayout;
    chips->setSpacing(8);
    for (double w : {80.0, 92.0, 72.0}) chips->addWidget(AppSkeleton::box(12, w, 24));
    chips->addStretch(1);
    sk->addLayout(chips);
    sk->addWidget(AppSkeleton::box(8, std::nullopt, 52));
    sk->addWidget(AppSkeleton::box(8, std::nullopt, 52));
    sk->addStretch(1);
    skeleton_ = AppSkeleton::wrap(skeletonContent);
    stack_->addWidget(skeleton_);

    // Error.
    AppFeedbackState::Options failed;
    failed.isError = true;
    auto* error = new AppFeedbackState(QString(), QStringLiteral(":/widgets/animations/error.json"), failed);
    error->setObjectName(QStringLiteral("detailsErrorState"));
    errorPage_ = error;
    errorText_ = error->messageText();
    errorText_->setObjectName(QStringLiteral("detailsError"));
    stack_->addWidget(errorPage_);

    // Loaded.
    loadedPage_ = new QWidget;
    auto* lc = new QVBoxLayout(loadedPage_);
    lc->setContentsMargins(0, 0, 0, 0);
    auto* content = new QWidget;
    scroll_ = seeThroughScrollArea(content, loadedPage_);
    scroll_->setObjectName(QStringLiteral("detailsScroll"));
    auto* cc = new QVBoxLayout(content);
    const double side = embedded_ ? 16 : HorizontalSpacing::forDevice(deviceClassWith(parent ? parent : this)).left();
    cc->setContentsMargins(int(side), embedded_ ? 12 : 12, int(side), 12);
    cc->setSpacing(5);
    // The task's own widgets get a separate column, which lets buildLoaded replace them while the
    // comments title and section below stay in place.
    taskColumn_ = new QVBoxLayout;
    taskColumn_->setSpacing(5);
    cc->addLayout(taskColumn_);
    commentsTitle_ = new KitText(QString(), TextRole::titleMedium, content);
    commentsTitle_->setWeight(700);
    cc->addSpacing(12);
    cc->addWidget(commentsTitle_);
    QPointer<TaskDetailsPage> self(this);
    // The user's name is looked up on each call, so a changed session is picked up. It is empty
    // once the page is gone or when there is no session scope or snapshot.
    comments_ = new CommentSection(bloc, Clock::required(services_.clock, "TaskDetailsPage"),
                                   [self]() -> QString {
                                       if (!self) return {};
                                       const AppSessionSnapshotPtr snapshot =
                                           AppSessionScope::maybeOf(self) ? AppSessionScope::snapshotOf(self) : nullptr;
                                       return snapshot ? snapshot->user.name : QString();
                                   },
                                   content);
    cc->addWidget(comments_);
    cc->addSpacing(embedded_ ? 90 : 60);
    cc->addStretch(1);
    lc->addWidget(scroll_, 1);
    stack_->addWidget(loadedPage_);

    // A system keyboard over the page's bottom lifts the comment field and the end of the scroll
    // view above it, and the page keeps its size; the app's own keyboard makes its room itself.
    new KeyboardInsetFollower(this, [this](int covered) {
        outer_->setContentsMargins(0, 0, 0, useOnscreenKeyboard(this) ? 0 : covered);
    });

    connect(&bloc, &BlocBase::stateChanged, this, [this] { onState(); });
    ThemeFollower::install(this, [this] { retranslate(); });
    render();
    // This is the baseline for onState: a failure already in the state when the page opens
    // compares equal at the next change and so raises no snack bar.
    last_ = bloc.state();
}

TaskDetailsPage::~TaskDetailsPage() = default;

QString TaskDetailsPage::shownPart() const {
    if (stack_->currentWidget() == loadedPage_) return QStringLiteral("loaded");
    if (stack_->currentWidget() == errorPage_) return QStringLiteral("error");
    return QStringLiteral("loading");
}

// Tells only whether the current actor is the responsible person; whether the task awaits a
// decision is tested separately in buildLoaded.
bool TaskDetailsPage::isActionNeeded() const { return isUser(task_.responsible, services_.bloc->currentActor()); }

// Null for a row the present task does not have, such as "approval" on an ordinary task. A
// returned pointer must not be kept across a render, which replaces the rows.
TaskDetailsAdaptiveRow* TaskDetailsPage::row(const QString& key) const {
    const auto it = rows_.find(key);
    return it == rows_.end() ? nullptr : it->second;
}

// Null until the loaded part has been built once; as with rows, the card is replaced at each
// rebuild.
TaskDetailsSectionCard* TaskDetailsPage::section(Section section) const {
    const auto it = sections_.find(section);
    return it == sections_.end() ? nullptr : it->second;
}

// Names act as keys. If the reporter with id 3 and the responsible with id 8 share a name, the
// result is one entry with id 8, still in the reporter's place. People without an id are left out.
QList<std::pair<QString, qint64>> TaskDetailsPage::mentionable() const {
    QList<std::pair<QString, qint64>> out;
    auto put = [&out](const UserRef& user) {
        if (!user || !user->id) return;
        for (auto& [name, id] : out)
            if (name == user->name) {
                id = *user->id;
                return;
            }
        out.append({user->name, *user->id});
    };
    put(task_.reporter);
    put(task_.responsible);
    return out;
}

void TaskDetailsPage::retranslate() {
    if (!embedded_) {
        const QString title = ctx::tr2(this, QStringLiteral("Task Details"), QStringLiteral("تفاصيل المهمة"));
        QLayoutItem* first = outer_->itemAt(0);
        // On the first call the item at index 0 is the stack's host, not a bar; the cast tells the
        // two apart, so the bar is then inserted and on later calls replaced.
        auto* old = first ? dynamic_cast<CompactAppBar*>(first->widget()) : nullptr;
        // The title is handed over at construction, so a change of language makes a new bar
        // instead of changing the old one's text.
        auto* bar = new CompactAppBar(CompactAppBar::Options{.title = title,
                                                             .onBack = [this] {
                                                                 if (services_.popDetails) services_.popDetails();
                                                             },
                                                             .showBack = true,
                                                             .centerTitle = true},
                                      this);
        bar->setObjectName(QStringLiteral("taskDetailsBar"));
        if (old) {
            outer_->replaceWidget(old, bar);
            // The old bar remains a child of the page until the event loop deletes it, so it is
            // hidden to keep it from showing outside the layout. Deferring the deletion lets a
            // call still running inside the bar finish.
            old->hide();
            old->deleteLater();
        } else {
            outer_->insertWidget(0, bar);
        }
    }
    commentsTitle_->setText(ctx::tr2(this, QStringLiteral("Comments"), QStringLiteral("التعليقات")));
    // The rows take their texts when they are built, so they have to be built again for a new
    // language or theme.
    render();
}

void TaskDetailsPage::onState() {
    const TasksFeaturesState& now = services_.bloc->state();
    const std::optional<TasksFeaturesState> before = last_;
    // Moved on before anything is shown, so a state change set off from the code below is compared
    // with this state and does not report the same failure again.
    last_ = now;
    // Failures of an edit or a comment: one snack bar each.
    auto turnedError = [&](TasksState TasksFeaturesState::*member) {
        const TasksState* was = partOf(before, member);
        return isError(now.*member) && (!was || !(*was == now.*member));
    };
    for (TasksState TasksFeaturesState::*member : {&TasksFeaturesState::taskActions, &TasksFeaturesState::comment}) {
        if (!turnedError(member)) continue;
        const TasksError* error = errorOf(now.*member);
        ctx::clearSnackBarStack(this);
        ctx::showSnackBarMessage(this, error->failure.icon.isEmpty() ? QStringLiteral("alert-circle") : error->failure.icon,
                                 task_view::failureText(error->failure, ctx::isAr(this)));
    }
    // Only these four parts lead to a render. Without this exit every other change of the shared
    // state would rebuild all the rows.
    if (before && before->selectedTask == now.selectedTask && before->taskSelection == now.taskSelection &&
        before->taskActions == now.taskActions && before->comment == now.comment)
        return;
    // Rendering is put off because render can delete the comment field outright, which must not
    // happen while a call from that field is still on the stack. The flag lets several changes in
    // a row share one render.
    task_view::postOnce(this, renderPosted_, [this] { render(); });
}

void TaskDetailsPage::render() {
    const TasksFeaturesState& s = services_.bloc->state();
    // An error is tested first, then anything not yet loaded, so the code after both tests can
    // rely on a finished selection.
    if (const TasksError* error = errorOf(s.taskSelection)) {
        errorText_->setText(selectionFailureText(error->failure, ctx::isAr(this)));
        stack_->setCurrentWidget(errorPage_);
        return;
    }
    if (!isLoaded(s.taskSelection)) {
        stack_->setCurrentWidget(skeleton_);
        // The field is hidden and not deleted, so text being typed survives a reload of the same
        // task.
        if (field_) field_->hide();
        return;
    }
    // The old id is kept before task_ is overwritten; it is how a different task is told from a
    // new version of the same one.
    const qint64 before = task_.id;
    if (s.selectedTask) task_ = *s.selectedTask;
    buildLoaded();
    // A field is bound to the task id it was made with, so another task needs a new one. An update
    // of the same task keeps the field and its contents.
    if (!field_ || before != task_.id) {
        delete field_;
        field_ = nullptr;
    }
    // An unset canEdit counts as permission; only an explicit false removes the field.
    const bool mayComment = !task_.canEdit.has_value() || *task_.canEdit;
    if (mayComment && !field_) {
        field_ = new CommentField(*services_.bloc, task_.id, mentionable(), embedded_, this);
        outer_->addWidget(field_);
    } else if (!mayComment && field_) {
        delete field_;
        field_ = nullptr;
    }
    // Undoes the hiding done while the skeleton was shown.
    if (field_) field_->show();
    comments_->setTask(task_);
    stack_->setCurrentWidget(loadedPage_);
}

// Builds the task's widgets from scratch out of task_, replacing the earlier ones. Everything
// hangs under taskPart_, so disposing of that one widget disposes of the whole former build.
void TaskDetailsPage::buildLoaded() {
    // Read from the outgoing cards before they go, so an edit that causes a rebuild leaves a
    // collapsed section collapsed.
    for (auto& [key, card] : sections_) expanded_[key] = card->isExpanded();
    if (taskPart_) {
        // Deletion waits for the event loop, and until then the old part is still in the column;
        // once hidden it takes no room beside the new one.
        taskPart_->hide();
        taskPart_->deleteLater();
    }
    // Both maps hold plain pointers into the part just given up and must be emptied before the new
    // cards and rows register themselves.
    rows_.clear();
    sections_.clear();
    taskPart_ = new QWidget;
    auto* column = new QVBoxLayout(taskPart_);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(5);
    name_ = new KitText(task_.name, TextRole::titleLarge, taskPart_);
    name_->setObjectName(QStringLiteral("taskName"));
    name_->setMaxLines(0);
    name_->setWeight(700);
    column->addWidget(name_);
    // The former block goes with the old part, so the pointer is reset even when no new block
    // follows.
    approval_ = nullptr;
    // An unset isApproved means undecided, whereas false is a rejection; the block therefore goes
    // away after either decision.
    if (task_.isApproval && isActionNeeded() && !task_.isApproved.has_value()) {
        auto* block = new ApprovalBlock([this] { openApproval(); }, taskPart_);
        block->text->setText(ctx::tr2(this, QStringLiteral("Pending Action"), QStringLiteral("بانتظار الإجراء")));
        approval_ = block;
        column->addWidget(block);
    }
    status_ = new StatusSection(*services_.bloc, isActionNeeded(), embedded_, taskPart_);
    column->addWidget(status_);
    // The order of this table is the order of the cards on the page.
    const std::pair<Section, std::pair<const char*, const char*>> titles[] = {
        {Section::general, {"General", "عام"}}, {Section::details, {"Details", "تفاصيل"}},
        {Section::moreInfo, {"More information", "مزيد من المعلومات"}}};
    for (const auto& [key, title] : titles) {
        // These labels become the card's subtitle, for instance "Created At, Updated At" for the
        // last section, and hint at the content of a collapsed card.
        QStringList labels;
        if (key == Section::general)
            labels = {ctx::tr2(this, QStringLiteral(" Description"), QStringLiteral(" الوصف")),
                      ctx::tr2(this, QStringLiteral("Attachments"), QStringLiteral("المرفقات"))};
        else if (key == Section::details)
            labels = {ctx::tr2(this, QStringLiteral("Task Type"), QStringLiteral("نوع المهمة")),
                      ctx::tr2(this, QStringLiteral("Assign to"), QStringLiteral("مُسند إلى")),
                      ctx::tr2(this, QStringLiteral(" Reporter"), QStringLiteral("منشئ التذكرة")),
                      ctx::tr2(this, QStringLiteral("Created by"), QStringLiteral("أنشأه")),
                      ctx::tr2(this, QStringLiteral("Due Date"), QStringLiteral("تاريخ الاستحقاق")),
                      ctx::tr2(this, QStringLiteral("  Priority"), QStringLiteral("درجة الأهمية"))};
        else
            labels = {ctx::tr2(this, QStringLiteral("Created At"), QStringLiteral("تاريخ الإنشاء")),
                      ctx::tr2(this, QStringLiteral("Updated At"), QStringLiteral("تاريخ التحديث"))};
        // The callback outlives the loop and the titles array, so it captures a plain copy of the
        // key.
        const Section sectionKey = key;
        TaskDetailsSectionCard::Options options;
        options.embedded = embedded_;
        options.title = ctx::tr2(this, QString::fromUtf8(title.first), QString::fromUtf8(title.second));
        options.subtitle = labels.join(QStringLiteral(", "));
        // This call also fills rows_, which is why the map is cleared before the loop and not
        // after it.
        options.content = sectionContent(key);
        options.onExpansion = [this, sectionKey](bool open) { expanded_[sectionKey] = open; };
        auto* card = new TaskDetailsSectionCard(options, taskPart_);
        card->setObjectName(QStringLiteral("section%1").arg(int(key)));
        if (!expanded_[key]) card->setExpanded(false);
        sections_[key] = card;
        column->addWidget(card);
    }
    taskColumn_->addWidget(taskPart_);
}

// Builds the content of one card and records each labelled row in rows_. The helper lambdas that
// capture by reference are used only during this call.
QWidget* TaskDetailsPage::sectionContent(Section section) {
    auto* content = new QWidget;
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 8);
    column->setSpacing(embedded_ ? 0 : 12);
    const bool arabic = ctx::isAr(this);
    const std::optional<DropdownsLists> lists = services_.bloc->state().dropdownsLists();
    // Passed in place of the option lists while the dropdowns have not arrived, so the localized
    // lookup can be made either way.
    const QList<QJsonObject> none;
    // Editing takes the leader's list and a task that does not forbid it: a leader with canEdit
    // unset or true may edit, a leader with false may not, and the other two lists never may.
    const bool mayEdit = teamLead_ && (!task_.canEdit.has_value() || *task_.canEdit);
    // A missing value shows as "- -" in the pane but stays blank on the full page.
    const QString empty = embedded_ ? QStringLiteral("- -") : QString();
    auto text = [&](const QString& value) {
        auto* label = new KitText(value.isEmpty() ? empty : value, TextRole::bodyMedium);
        label->setMaxLines(embedded_ ? 1 : 0);
        if (embedded_) label->setAlignment(Qt::AlignTrailing | Qt::AlignVCenter);
        return label;
    };
    // The key serves as the row's name in rows_ and, for editable rows, as the argument of edit,
    // so it must match one of the branches there. A null onEdit is passed for values that can only
    // be read.
    auto add = [&](const QString& key, const QString& label, QWidget* value, std::function<void()> onEdit, QWidget* badge = nullptr) {
        TaskDetailsAdaptiveRow::Options options;
        options.embedded = embedded_;
        options.label = label;
        options.value = value;
        options.onEdit = std::move(onEdit);
        options.badge = badge;
        options.bottomSpacing = embedded_ ? 0 : 4;
        auto* row = new TaskDetailsAdaptiveRow(options, content);
        row->setObjectName(QStringLiteral("row-") + key);
        rows_[key] = row;
        column->addWidget(row);
    };
    // The returned function is kept by the row after this call ends, so it holds the key by value.
    auto editor = [this](const QString& key) -> std::function<void()> { return [this, key] { edit(key); }; };
    const QString undefined = ctx::tr2(this, QStringLiteral("Undefined"), QStringLiteral("غير محدد"));
    auto person = [&](const UserRef& user) { return user ? user->name : undefined; };
    auto date = [&](const std::optional<QDateTime>& when) { return when ? task_view::shortDate(this, *when) : QString(); };

    if (section == Section::general) {
        add(QStringLiteral("description"), ctx::tr2(this, QStringLiteral(" Description"), QStringLiteral(" الوصف")),
            text(task_.description.value_or(QString())), mayEdit ? editor(QStringLiteral("description")) : nullptr);
        attachments_ = new QWidget;
        attachments_->setObjectName(QStringLiteral("attachments"));
        auto* files = new QVBoxLayout(attachments_);
        files->setContentsMargins(0, 4, 0, 4);
        files->setSpacing(6);
        if (task_.attachedFile.isEmpty()) {
            auto* nothing = new KitText(ctx::tr2(this, QStringLiteral("Not Found"), QStringLiteral("لا يوجد")), TextRole::bodySmall);
            nothing->setObjectName(QStringLiteral("noAttachments"));
            files->addWidget(nothing);
        }
        for (const FileRef& file : task_.attachedFile)
            if (file) files->addWidget(new FileView(services_, file->viewUrl, file->fileName));
        auto* label = new KitText(ctx::tr2(this, QStringLiteral("Attachments"), QStringLiteral("المرفقات")), TextRole::bodySmall);
        label->setWeight(embedded_ ? 400 : 700);
        column->addWidget(label);
        column->addWidget(attachments_);
        return content;
    }
    if (section == Section::details) {
        const QString type = TaskEntity::getLocalizedValue(task_.type, lists ? lists->types : none, task_.type, arabic);
        // The type has two further conditions: a task with a referenceable id, or one already
        // approved or rejected, keeps its type even for a leader who may edit the rest.
        const bool typeEditable = mayEdit && !task_.referenceableId.has_value() && !task_.isApproved.has_value();
        add(QStringLiteral("type"), ctx::tr2(this, QStringLiteral(" Type"), QStringLiteral(" النوع")), text(type),
            typeEditable ? editor(QStringLiteral("type")) : nullptr);
        if (task_.isApproval) {
            // Pending is the starting value and stays when isApproved is unset, since an unset
            // optional equals neither true nor false. Testing only whether it is set would show a
            // rejection as a decision of either kind.
            QString decision = ctx::tr2(this, QStringLiteral("Pending Action"), QStringLiteral("بانتظار الإجراء"));
            if (task_.isApproved == std::optional<bool>(true)) decision = ctx::tr2(this, QStringLiteral("Approved"), QStringLiteral("تمت الموافقة"));
            if (task_.isApproved == std::optional<bool>(false)) decision = ctx::tr2(this, QStringLiteral("Rejected"), QStringLiteral("تم الرفض"));
            add(QStringLiteral("approval"), ctx::tr2(this, QStringLiteral("Approval Actions"), QStringLiteral("إجراءات الموافقة")),
                text(decision), nullptr);
        }
        add(QStringLiteral("assigned"), ctx::tr2(this, QStringLiteral("Assign to"), QStringLiteral("مُسند إلى")),
            text(person(task_.responsible)), mayEdit ? editor(QStringLiteral("assigned")) : nullptr,
            rowBadge(QStringLiteral("user"), false));
        add(QStringLiteral("reporter"), ctx::tr2(this, QStringLiteral(" Reporter"), QStringLiteral("منشئ التذكرة")),
            text(person(task_.reporter)), mayEdit ? editor(QStringLiteral("reporter")) : nullptr,
            rowBadge(QStringLiteral("user"), false));
        add(QStringLiteral("createdBy"), ctx::tr2(this, QStringLiteral("Created by"), QStringLiteral("أنشأه")),
            text(person(task_.creator)), nullptr, rowBadge(QStringLiteral("user"), false));
        add(QStringLiteral("dueDate"), ctx::tr2(this, QStringLiteral("Due Date"), QStringLiteral("تاريخ الاستحقاق")),
            text(task_.dueDate ? date(task_.dueDate) : QStringLiteral("- -")), mayEdit ? editor(QStringLiteral("dueDate")) : nullptr,
            rowBadge(QStringLiteral("calendar"), true));
        const QString priority = TaskEntity::getLocalizedValue(task_.priority, lists ? lists->priorities : none, task_.priority, arabic);
        auto* chipBox = new QWidget;
        auto* chipRow = new QHBoxLayout(chipBox);
        chipRow->setContentsMargins(0, 0, 0, 0);
        if (!embedded_) chipRow->setAlignment(Qt::AlignLeading);
        chipRow->addWidget(new AppStatusChip(priority, task_.priorityColorFor(ctx::isDark(this))));
        // Repeats the test of mayEdit, so the two have to be changed together.
        add(QStringLiteral("priority"), ctx::tr2(this, QStringLiteral("  Priority"), QStringLiteral("درجة الأهمية")), chipBox,
            teamLead_ && (!task_.canEdit.has_value() || *task_.canEdit) ? editor(QStringLiteral("priority")) : nullptr);
        return content;
    }
    add(QStringLiteral("createdAt"), ctx::tr2(this, QStringLiteral("Created At"), QStringLiteral("تاريخ الإنشاء")),
        text(date(task_.createdAt)), nullptr);
    add(QStringLiteral("updatedAt"), ctx::tr2(this, QStringLiteral("Updated At"), QStringLiteral("تاريخ التحديث")),
        text(date(task_.updatedAt)), nullptr);
    return content;
}

// Opens the modal for one row's value. The row is looked up again and must be editable, so a key
// the present task lacks or a read-only row ends here. The row's own label becomes the modal's
// title.
void TaskDetailsPage::edit(const QString& key) {
    TaskDetailsAdaptiveRow* r = row(key);
    if (!r || !r->isEditable()) return;
    TasksBloc& bloc = *services_.bloc;
    const QString title = r->labelText()->text();
    // The id is copied so that the request goes to the task the modal was opened for, even if the
    // page has moved to another one by the time the user confirms.
    const qint64 id = task_.id;
    // Each builder starts from a fresh TaskParams and sets one field. A new description for task 7
    // thus sends only task_id 7 and the description, leaving the other fields out of the body.
    auto params = [id] {
        TaskParams p;
        p.taskId = id;
        return p;
    };
    const std::optional<DropdownsLists> lists = bloc.state().dropdownsLists();
    QWidget* content = nullptr;
    TwoPaneModificationModalType type = TwoPaneModificationModalType::dialog;
    if (key == u"description") {
        content = new TextModalContent(bloc, title, task_.description.value_or(QString()), [params](const QString& text) {
            TaskParams p = params();
            p.description = text;
            // The second member repeats the row's key, naming the field that the request changes.
            return TaskEditRequest{p, QStringLiteral("description")};
        });
    } else if (key == u"type" || key == u"priority") {
        const bool isType = key == u"type";
        // Without dropdown lists the modal still opens, with no options to choose from.
        const QList<QJsonObject> options = lists ? (isType ? lists->types : lists->priorities) : QList<QJsonObject>{};
        // The colour function is handed to the modal and may run after task_ has been replaced, so
        // it works on a copy.
        const TaskEntity task = task_;
        // Type options share one theme colour. For priorities the colour is asked for with each
        // option's own value in lower case, so the options can differ whatever priority the task
        // has now.
        ListModalContent::ItemColor color = [isType, task](const QWidget* w, const QJsonObject& option) {
            if (isType) return ctx::colorScheme(w).secondary;
            return task.priorityColorFor(ctx::isDark(w), task_view::optionValue(option).toLower());
        };
        content = new ListModalContent(bloc, title, options, isType ? task_.type : task_.priority, color,
                                       [params, isType](const QString& value) {
                                           TaskParams p = params();
                                           if (isType) p.type = value;
                                           else p.priority = value;
                                           return TaskEditRequest{p, isType ? QStringLiteral("type") : QStringLiteral("priority")};
                                       });
    } else if (key == u"assigned" || key == u"reporter") {
        const bool assigned = key == u"assigned";
        const UserRef current = assigned ? task_.responsible : task_.reporter;
        content = new UsersModalContent(bloc, title, lists ? lists->departmentMembers : QList<UserRef>{},
                                        current ? current->id : std::nullopt, [params, assigned](const User& user) {
                                            TaskParams p = params();
                                            if (assigned) p.assignedTo = user.id;
                                            else p.reporterId = user.id;
                                            return TaskEditRequest{p, assigned ? QStringLiteral("assigned") : QStringLiteral("reporter")};
                                        });
        type = TwoPaneModificationModalType::sideSheet;
    } else if (key == u"dueDate") {
        // The present time comes from the page's clock, so the modal's dates follow the same clock
        // as the rest of the page.
        content = new DateModalContent(bloc, title, task_.dueDate, Clock::required(services_.clock, "TaskDetailsPage").now(),
                                       [params](const QString& due) {
                                           TaskParams p = params();
                                           p.dueDate = due;
                                           return TaskEditRequest{p, QStringLiteral("dueDate")};
                                       });
    }
    // A key without a branch leaves content null and opens nothing. The modal is not awaited; a
    // saved change reaches the page as a new state through onState.
    if (content) detached(ModificationModal::show(this, content, type));
}

// Replaces one exact server text with a message about the task. The comparison uses the text of
// the chosen language, so in Arabic it applies only when the Arabic field carries the English
// server text.
QString TaskDetailsPage::selectionFailureText(const Failure& failure, bool arabic) {
    const QString text = arabic ? failure.ar : failure.en;
    if (text == u"Resource not found") return arabic ? QStringLiteral("المهمة لم تعد متاحة") : QStringLiteral("The task no longer available ");
    return text;
}

// The modal is not awaited here. The page's own task_ changes only when render takes over a new
// selected task, and the approval block is reconsidered then.
void TaskDetailsPage::openApproval() { detached(ApprovalModal::show(this, services_, task_)); }
