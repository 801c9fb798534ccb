#pragma once

#include <QWidget>

// A small key cap showing a key combination, such as "Ctrl K".
class KbdHint : public QWidget {
public:
    explicit KbdHint(const QString& label, QWidget* parent = nullptr);
    QString label() const { return label_; }
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QFont labelFont() const;
    QString label_;
};
