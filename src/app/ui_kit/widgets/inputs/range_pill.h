#pragma once

#include <QWidget>

// One of the two start and end indicators of the date-range picker.
class RangePill : public QWidget {
public:
    RangePill(const QString& label, bool isActive, QWidget* parent = nullptr);
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString label_;
    bool active_;
};
