/*
 * The input bar for a comment, with "@" suggestions above the editor. Each text change rebuilds
 * the suggestions and collects the ids of people mentioned; picking a suggestion completes the
 * name and records its id. The collected ids are not taken back while typing, so submit() filters
 * them against the final text before it hands an AddComment event to the bloc. suggestions_ and
 * the visible list must keep the same order, because a pick is made by row number.
 */
#include "features/task_management/view/widget/details_widgets/comment/comment_field.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QListWidget>
#include <QPainter>
#include <QPlainTextEdit>
#include <QRegularExpression>
#include <QVBoxLayout>

#include "ui_kit/widgets/inputs/text_scroll_fit.h"
#include "features/task_management/view/state/tasks_bloc.h"
#include "features/task_management/view/widget/details_widgets/comment/comment_card.h"
#include "ui_kit/widgets/context_extension.h"
#include "ui_kit/widgets/feedback/kit_icon_button.h"
#include "ui_kit/widgets/theme_follower.h"

CommentField::CommentField(TasksBloc& bloc, qint64 taskId, Mentionable mentionable, bool embedded, QWidget* parent)
    : QWidget(parent), bloc_(bloc), taskId_(taskId), mentionable_(std::move(mentionable)), embedded_(embedded) {
    setObjectName(QStringLiteral("commentField"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(12, 8, 12, 8);
    column->setSpacing(6);
    list_ = new QListWidget(this);
    list_->setObjectName(QStringLiteral("mentionSuggestions"));
    list_->setMaximumHeight(160);
    list_->hide();
    connect(list_, &QListWidget::itemClicked, this, [this](QListWidgetItem* item) { pickSuggestion(list_->row(item)); });
    column->addWidget(list_);
    auto* bar = new QHBoxLayout;
    bar->setSpacing(8);
    editor_ = new QPlainTextEdit(this);
    editor_->setObjectName(QStringLiteral("commentEditor"));
    const int line = editor_->fontMetrics().lineSpacing();
    // Room for two lines plus 28 pixels, capped at 100: a line spacing of 16 gives 60, and from 36
    // upwards the cap holds.
    editor_->setFixedHeight(std::min(100, line * 2 + 28));
    // Tab moves on to the next control instead of typing a tab into the comment.
    editor_->setTabChangesFocus(true);
    fitScrollBarToText(editor_);
    editor_->installEventFilter(this);
    // This also fires when the code itself sets or clears the text, so onTextChanged() runs in the
    // middle of pickSuggestion() and submit().
    connect(editor_, &QPlainTextEdit::textChanged, this, [this] { onTextChanged(); });
    bar->addWidget(editor_, 1);
    send_ = new KitIconButton(QStringLiteral("send"), 20, 40, [](const QWidget* w) { return ctx::colorScheme(w).primary; }, this);
    send_->setObjectName(QStringLiteral("commentSend"));
    connect(send_, &QAbstractButton::clicked, this, [this] { submit(); });
    bar->addWidget(send_, 0, Qt::AlignVCenter);
    column->addLayout(bar);
    // Installed last, as retranslate() uses both the editor and the send button.
    ThemeFollower::install(this, [this] { retranslate(); });
}

void CommentField::retranslate() {
    editor_->setPlaceholderText(ctx::tr2(this, QStringLiteral("Add a comment.."), QStringLiteral("أضف تعليقًا..")));
    send_->setAccessibleName(ctx::tr2(this, QStringLiteral("Send"), QStringLiteral("إرسال")));
}

// Keeps the list free of duplicates, in the order of first mention.
void CommentField::addMention(qint64 id) {
    if (!mentions_.contains(id)) mentions_ << id;
}

// The query is everything after the last "@", spaces included, and matches anywhere in a name
// without regard to case. "Hi @an" finds "Anna" and "Hanan"; a bare "@" lists everybody, since
// each name contains the empty text.
void CommentField::onTextChanged() {
    const QString text = editor_->toPlainText();
    suggestions_.clear();
    const qsizetype at = text.lastIndexOf(QLatin1Char('@'));
    if (at >= 0) {
        const QString query = text.mid(at + 1).toLower();
        for (const auto& [name, id] : mentionable_)
            if (name.toLower().contains(query)) suggestions_ << name;
    }
    // Finds names typed by hand, with exact case. A match ends at the first character that is not
    // an ASCII letter, digit or underscore, so "@Anna Lind" yields "Anna"; a name with a space
    // gets its id only through pickSuggestion().
    static const QRegularExpression word(QStringLiteral("@([A-Za-z0-9_]+)"));
    for (auto it = word.globalMatch(text); it.hasNext();) {
        const QString typed = it.next().captured(1);
        for (const auto& [name, id] : mentionable_)
            if (name == typed) addMention(id);
    }
    list_->clear();
    for (const QString& name : suggestions_) list_->addItem(CommentCard::initials(name) + QStringLiteral("  ") + name.toLower());
    list_->setVisible(!suggestions_.isEmpty());
}

// Replaces what follows the last "@" with the full name and a space: "Hi @an" becomes "Hi @Anna ".
// A row outside the current suggestions does nothing.
void CommentField::pickSuggestion(int row) {
    if (row < 0 || row >= suggestions_.size()) return;
    const QString name = suggestions_.at(row);
    const QString text = editor_->toPlainText();
    const qsizetype at = text.lastIndexOf(QLatin1Char('@'));
    const QString next = (at >= 0 ? text.left(at + 1) : QString()) + name + QLatin1Char(' ');
    for (const auto& [each, id] : mentionable_)
        if (each == name) addMention(id);
    editor_->setPlainText(next);
    // setPlainText() puts the cursor at the start, so it is moved to the end for typing to go on.
    QTextCursor cursor = editor_->textCursor();
    cursor.movePosition(QTextCursor::End);
    editor_->setTextCursor(cursor);
    // Setting the text has just rebuilt the suggestions through onTextChanged(), so they are
    // cleared only now.
    suggestions_.clear();
    list_->clear();
    list_->hide();
    editor_->setFocus();
}

// Looks for "@name" with exact case and returns the ids in the order they were collected.
QList<qint64> CommentField::mentionedIn(const QString& text) const {
    QList<qint64> out;
    for (qint64 id : mentions_)
        for (const auto& [name, each] : mentionable_)
            if (each == id && text.contains(QLatin1Char('@') + name) && !out.contains(id)) out << id;
    return out;
}

void CommentField::submit() {
    const QString message = editor_->toPlainText().trimmed();
    if (message.isEmpty()) return;
    CommentParams params;
    params.taskId = taskId_;
    params.message = message;
    // Must come before mentions_ is cleared, because mentionedIn() reads it.
    params.mentionedUserIds = mentionedIn(message);
    // Cleared as the comment goes: a second press sends nothing and nothing typed later is lost.
    mentions_.clear();
    editor_->clear();
    bloc_.add(AddComment{params});
}

// Sees the editor's keys before the editor does. Returning true swallows Enter, while Shift+Enter
// passes through and starts a new line.
bool CommentField::eventFilter(QObject* watched, QEvent* event) {
    if (watched == editor_ && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            if (!(key->modifiers() & Qt::ShiftModifier)) {
                suggestions_.clear();  // the keyboard's submit hides the suggestions and sends nothing
                list_->clear();
                list_->hide();
                return true;
            }
        }
    }
    return QWidget::eventFilter(watched, event);
}

void CommentField::paintEvent(QPaintEvent*) {
    const ColorScheme& s = ctx::colorScheme(this);
    QPainter painter(this);
    painter.fillRect(rect(), embedded_ ? s.surface : s.surfaceContainerLow);
    painter.setPen(QPen(s.outlineVariant, 1));
    // At 0.5 the one-pixel line is centred on the first pixel row instead of straddling the edge.
    painter.drawLine(QPointF(0, 0.5), QPointF(width(), 0.5));
}
