#pragma once

#include <QList>
#include <QWidget>
#include <utility>

class QAbstractButton;
class QListWidget;
class QPlainTextEdit;
class TasksBloc;

// The comment bar: the text with "@" suggestions of the mentionable people and the send button.
// A comment goes once: the text and the mentions clear as it goes, and only the people whose
// "@name" still stands in the text are notified.
class CommentField : public QWidget {
public:
    using Mentionable = QList<std::pair<QString, qint64>>;  // name and id, in order

    CommentField(TasksBloc& bloc, qint64 taskId, Mentionable mentionable, bool embedded, QWidget* parent = nullptr);

    QPlainTextEdit* editor() const { return editor_; }
    QAbstractButton* sendButton() const { return send_; }
    QStringList suggestions() const { return suggestions_; }
    QListWidget* suggestionList() const { return list_; }
    const QList<qint64>& mentionSet() const { return mentions_; }
    void pickSuggestion(int row);
    void submit();
    // The ids of the set whose "@name" stands in the text.
    QList<qint64> mentionedIn(const QString& text) const;

protected:
    void paintEvent(QPaintEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void onTextChanged();
    void retranslate();
    void addMention(qint64 id);

    TasksBloc& bloc_;
    qint64 taskId_;
    Mentionable mentionable_;
    bool embedded_;
    QPlainTextEdit* editor_;
    QAbstractButton* send_;
    QListWidget* list_;
    QStringList suggestions_;
    QList<qint64> mentions_;
};
