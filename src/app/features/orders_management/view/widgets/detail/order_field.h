#pragma once

#include <QList>
#include <QString>
#include <QWidget>

class KitText;
class AppCopyableText;

// A label over a value: the label in medium labels, outline at 70 %, the value 4 below.
class OrderField : public QWidget {
public:
    OrderField(const QString& label, QWidget* value, QWidget* parent = nullptr);
    KitText* label() const { return label_; }
    QWidget* value() const { return value_; }

private:
    KitText* label_;
    QWidget* value_;
};

// An OrderField whose value is a plain text (the server's texts stay plain).
class TextOrderField : public OrderField {
public:
    TextOrderField(const QString& label, const QString& text, QWidget* parent = nullptr);
    KitText* text() const;
};

// An OrderField whose value (shown as a left-to-right run) is copied exactly by its copy glyph.
class CopyableField : public OrderField {
public:
    CopyableField(const QString& label, const QString& value, QWidget* parent = nullptr);
    AppCopyableText* copyable() const;
};

// Fields two per row, equal widths 24 apart, rows 20 apart and top-aligned; a last odd field
// keeps half the width.
class FieldGrid : public QWidget {
public:
    explicit FieldGrid(const QList<QWidget*>& fields, QWidget* parent = nullptr);
};

// A value text in the fields' style: medium labels on the surface colour, line height 1.3.
KitText* orderFieldText(const QString& text, QWidget* parent = nullptr);
