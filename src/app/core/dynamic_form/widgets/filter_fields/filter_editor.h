#pragma once

#include <QJsonValue>
#include <QWidget>
#include <functional>

// An editor of one filter field. It shows the value it is given and follows later values (a
// reset, say); it reports every change through its callback and never stores the filter value.
// An undefined value means "nothing".
class FilterEditor : public QWidget {
public:
    using OnChanged = std::function<void(const QJsonValue&)>;
    using QWidget::QWidget;
    virtual void setValue(const QJsonValue& value) = 0;
};

// The entries of a select value: none for nothing, a list's entries, or the one value.
QList<QJsonValue> selectedValues(const QJsonValue& value);
// A value's text form: texts as they are, whole numbers without a fraction.
QString valueText(const QJsonValue& value);
