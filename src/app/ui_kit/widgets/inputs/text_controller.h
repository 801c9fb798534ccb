#pragma once

#include <QObject>
#include <QString>

class QLineEdit;

// The text of a field, owned by the field's owner and shared with the fields that show it.
// A field never deletes the controller it is given.
class TextController : public QObject {
    Q_OBJECT
public:
    explicit TextController(QString text = {}, QObject* parent = nullptr) : QObject(parent), text_(std::move(text)) {}

    QString text() const { return text_; }
    bool isEmpty() const { return text_.isEmpty(); }
    void setText(const QString& text) {
        if (text == text_) return;
        text_ = text;
        Q_EMIT changed(text_);
    }
    void clear() { setText(QString()); }

Q_SIGNALS:
    void changed(const QString& text);

private:
    QString text_;
};

// Keeps a line edit and a controller showing the same text, both ways; the edit's cursor
// stays where it was when the controller's text is set to what the edit already shows.
void bindLineEdit(QLineEdit* edit, TextController* controller);
