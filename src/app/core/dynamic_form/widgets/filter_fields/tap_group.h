#pragma once

#include <QList>
#include <QObject>
#include <QPointer>
#include <QWidget>
#include <functional>

// A field and its panel as one tap group: a press anywhere in the application outside every
// member calls `onOutside`. Watches the application while it lives.
class TapGroup final : public QObject {
public:
    TapGroup(QList<QWidget*> members, std::function<void()> onOutside, QObject* parent = nullptr);
    ~TapGroup() override;
    void add(QWidget* member) { members_.append(member); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QList<QPointer<QWidget>> members_;
    std::function<void()> onOutside_;
};
