#pragma once

#include <QWidget>
#include <functional>

// The caption above a form field, with a red " *" when the field is required.
class FieldTitle : public QWidget {
public:
    FieldTitle(const QString& title, bool isRequired = false, QWidget* parent = nullptr);
    QString shownText() const { return title_ + (required_ ? QStringLiteral(" *") : QString()); }
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString title_;
    bool required_;
};

