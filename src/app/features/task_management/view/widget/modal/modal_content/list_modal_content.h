#pragma once

#include <QJsonObject>
#include <QList>
#include <functional>

#include "features/task_management/view/widget/modal/task_modification_modal.h"

class QAbstractButton;
class QVBoxLayout;

// One choice among server options (types or priorities): the check mark on the current value,
// three dots while its edit runs; a tap on another row hands on its English label.
class ListModalContent : public ModificationContent {
public:
    using Select = std::function<TaskEditRequest(const QString& value)>;
    using ItemColor = std::function<QColor(const QWidget* context, const QJsonObject& option)>;
    ListModalContent(TasksBloc& bloc, const QString& title, QList<QJsonObject> options, QString current,
                     ItemColor itemColor, Select select, QWidget* parent = nullptr);

    QString selectedValue() const { return selected_; }
    QList<QAbstractButton*> rows() const { return rows_; }
    void tap(int row);

protected:
    void onBusy(bool busy) override;
    void onFailed() override;

private:
    void rebuild();
    QList<QJsonObject> options_;
    QString selected_;
    QString previous_;
    ItemColor itemColor_;
    Select select_;
    bool busy_ = false;
    QVBoxLayout* list_;
    QList<QAbstractButton*> rows_;
};
