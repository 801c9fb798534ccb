#pragma once

#include <QWidget>

// A kit icon drawn in a token colour (on-surface-variant unless told), taken again at each paint.
class IconView : public QWidget {
public:
    IconView(QString name, double size, QWidget* parent = nullptr);
    void setName(const QString& name);
    QString name() const { return name_; }
    QSize sizeHint() const override { return QSize(int(size_), int(size_)); }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString name_;
    double size_;
};
