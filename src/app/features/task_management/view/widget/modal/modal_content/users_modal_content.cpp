/*
 * Lists members with a search field and sends an edit when another one is tapped. The field's
 * callbacks narrow members_ into shown_, and rebuild makes a fresh row for each shown member or
 * switches the stack to the no-results page. A tap marks the new member once the edit is accepted,
 * and onFailed returns the mark to the earlier one. Row indexes refer to shown_, so any change to
 * shown_ must be followed by rebuild.
 */
#include "features/task_management/view/widget/modal/modal_content/users_modal_content.h"

#include <QAbstractButton>
#include <QHBoxLayout>
#include <QPainter>
#include <QScrollArea>
#include <QStackedWidget>
#include <QVBoxLayout>

#include "features/task_management/view/widget/task_view_text.h"
#include "ui_kit/widgets/context_extension.h"
#include "ui_kit/widgets/feedback/app_feedback_state.h"
#include "ui_kit/widgets/display/kit_text.h"
#include "ui_kit/widgets/inputs/bare_line_edit.h"
#include "ui_kit/widgets/inputs/text_controller.h"
#include "ui_kit/widgets/kit_icons.h"
#include "ui_kit/widgets/lottie_view.h"
#include "ui_kit/widgets/search/search_component.h"
#include "ui_kit/widgets/theme_follower.h"

namespace {

// A member: avatar with initials, the name and, on the chosen one, the check mark or dots.
class MemberRow final : public QAbstractButton {
public:
    explicit MemberRow(const User& user, QWidget* parent) : QAbstractButton(parent), initials_(task_view::initials(user.name)) {
        setCursor(Qt::PointingHandCursor);
        auto* row = new QHBoxLayout(this);
        row->setContentsMargins(12, 8, 12, 8);
        row->setSpacing(10);
        row->addSpacing(36 + 10);  // the avatar and its gap: a box layout adds no spacing beside a spacer
        name_ = new KitText(user.name, TextRole::bodyMedium, this);
        // Lets clicks on the name fall through to the row, which is the button.
        name_->setAttribute(Qt::WA_TransparentForMouseEvents);
        row->addWidget(name_, 1);
        row->addSpacing(28);
        // Fits the 36 px avatar with the 8 px margins above and below it.
        setMinimumHeight(52);
    }
    bool marked = false;
    bool busy = false;

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const ColorScheme& s = ctx::colorScheme(this);
        const bool rtl = layoutDirection() == Qt::RightToLeft;
        // Right to left the avatar moves to the other edge: 12 px of margin and its 36 px width
        // give width - 48. Left to right it ends at 48 and the name starts at 58.
        const QRectF avatar(rtl ? width() - 48 : 12, height() / 2.0 - 18, 36, 36);
        painter.setPen(Qt::NoPen);
        painter.setBrush(task_view::withAlpha(s.primary, 0.18));
        painter.drawEllipse(avatar);
        painter.setPen(s.primary);
        painter.setFont(ctx::font(this, TextRole::labelMedium, 700));
        painter.drawText(avatar, Qt::AlignCenter, initials_);
        if (!marked) return;
        const QRectF slot(rtl ? 12 : width() - 32, height() / 2.0 - 10, 20, 20);
        task_view::paintStatusSlot(painter, slot, busy, s.primary);
    }

private:
    QString initials_;
    KitText* name_;
};

}  // namespace

UsersModalContent::UsersModalContent(TasksBloc& bloc, const QString& title, QList<UserRef> members,
                                     std::optional<qint64> currentId, Select select, QWidget* parent)
    : ModificationContent(bloc, title, QStringLiteral("users-group"), parent),
      members_(std::move(members)),
      shown_(members_),
      selected_(currentId),
      previous_(currentId),
      select_(std::move(select)),
      query_(new TextController({}, this)) {
    setObjectName(QStringLiteral("usersModalContent"));
    auto* body = new QWidget;
    auto* column = new QVBoxLayout(body);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);
    SearchComponent::Options options;
    options.onChanged = [this](const QString& text) { search(text); };
    options.onClear = [this] { search(QString()); };
    field_ = new SearchComponent(query_, options, body);
    field_->setObjectName(QStringLiteral("usersSearch"));
    column->addWidget(field_);
    stack_ = new QStackedWidget(body);
    auto* scroll = new QScrollArea;
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->viewport()->setAutoFillBackground(false);
    auto* inner = new QWidget;
    list_ = new QVBoxLayout(inner);
    list_->setContentsMargins(0, 0, 0, 0);
    list_->setSpacing(0);
    scroll->setWidget(inner);
    // The list has to be the first page, because rebuild returns to it as widget(0).
    stack_->addWidget(scroll);
    AppFeedbackState::Options noResults;
    noResults.animationHeight = 72;
    auto* empty = new AppFeedbackState(QString(), QStringLiteral(":/widgets/animations/search.json"), noResults);
    empty->setObjectName(QStringLiteral("usersNoResults"));
    empty_ = empty;
    emptyText_ = empty->messageText();
    stack_->addWidget(empty_);
    stack_->setMinimumHeight(240);
    column->addWidget(stack_, 1);
    setBody(body);
    // Called only after the list, the stack and the no-results page exist, since rebuild uses all
    // three.
    rebuild();
    ThemeFollower::install(this, [this] { retranslate(); });
}

void UsersModalContent::retranslate() {
    emptyText_->setText(ctx::tr2(this, QStringLiteral("No Results Found"), QStringLiteral("لم يتم العثور على نتائج للبحث")));
    field_->field()->setPlaceholderText(ctx::tr2(this, QStringLiteral("search"), QStringLiteral("بحث")));
}

bool UsersModalContent::showsNoResults() const { return stack_->currentWidget() == empty_; }

// Blank input brings back the full list, which is also how the clear callback works. Other input
// matches anywhere in the name, ignoring case, so "MAN" finds "Manager", and the matches keep the
// order of members_.
void UsersModalContent::search(const QString& text) {
    if (text.trimmed().isEmpty()) {
        shown_ = members_;
    } else {
        shown_.clear();
        for (const UserRef& user : members_)
            if (user && user->name.toLower().contains(text.toLower())) shown_ << user;
    }
    rebuild();
}

void UsersModalContent::rebuild() {
    for (QAbstractButton* row : rows_) {
        // A rebuild can start from a row's own clicked signal through tap, so the row must not be
        // deleted at once. It is hidden now and destroyed when control returns to the event loop.
        row->hide();
        row->deleteLater();
    }
    rows_.clear();
    while (QLayoutItem* item = list_->takeAt(0)) delete item;
    for (int i = 0; i < shown_.size(); ++i) {
        auto* row = new MemberRow(*shown_[i], list_->parentWidget());
        row->setObjectName(QStringLiteral("member%1").arg(i));
        // The id test comes first so that a member without an id is not marked when nobody is
        // selected.
        row->marked = shown_[i]->id && shown_[i]->id == selected_;
        // New rows take over the running state, so a search during an edit still shows the dots on
        // the chosen member.
        row->busy = busy_;
        connect(row, &QAbstractButton::clicked, this, [this, i] { tap(i); });
        list_->addWidget(row);
        rows_ << row;
    }
    // The stretch keeps a short list at the top; the old one went with the other layout items, so
    // it is added again.
    list_->addStretch(1);
    stack_->setCurrentWidget(shown_.isEmpty() ? empty_ : stack_->widget(0));
}

void UsersModalContent::tap(int index) {
    if (index < 0 || index >= shown_.size() || isBusy()) return;
    const UserRef user = shown_[index];
    // Tapping the member already chosen closes the modal without sending an edit.
    if (user->id && user->id == selected_) {
        ctx::safePop(this);
        return;
    }
    if (!select_) return;
    // The old choice is kept aside and stored in previous_ only when send accepts, so a refused
    // request changes neither field.
    const std::optional<qint64> before = selected_;
    if (!send(select_(*user))) return;
    previous_ = before;
    selected_ = user->id;
    rebuild();
}

// The busy state changes no membership or order, so the existing rows are only repainted. The cast
// holds because rebuild puts nothing but MemberRow objects in rows_.
void UsersModalContent::onBusy(bool busy) {
    busy_ = busy;
    for (QAbstractButton* row : rows_) {
        static_cast<MemberRow*>(row)->busy = busy;
        row->update();
    }
}

// If a change from member 7 to member 9 fails, selected_ goes back to 7 and the rows are made
// again to move the mark.
void UsersModalContent::onFailed() {
    selected_ = previous_;
    rebuild();
}
