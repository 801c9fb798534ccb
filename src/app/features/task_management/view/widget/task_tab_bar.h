#pragma once

#include <QAbstractButton>
#include <QString>
#include <QWidget>
#include <functional>
#include <optional>
#include <vector>

class KitText;
class QScrollArea;
class QVariantAnimation;

// One entry of the tab bar.
struct TaskTabItem {
    QString label;
    QString icon;  // kit icon name
    bool selected = false;
    std::function<void()> onTap;
};

// The entry's button: icon and label, lit in the primary colour when selected.
class TaskTabEntry : public QAbstractButton {
public:
    TaskTabEntry(TaskTabItem item, bool compact, QWidget* parent = nullptr);
    void setItem(TaskTabItem item);
    const TaskTabItem& item() const { return item_; }
    KitText* labelText() const { return label_; }
    // How lit the entry is shown, 0 to 1: it follows the selection over 180 ms (ease-out).
    double shownLit() const { return lit_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void restyle();
    QColor foreground() const;
    TaskTabItem item_;
    bool compact_;
    double lit_ = 0;
    QVariantAnimation* fade_;
    QWidget* icon_;
    KitText* label_;
};

// The tabs of the tasks page: a scrolling row (compact) or a wrapping bar on the surface (wide).
class TaskTabBar : public QWidget {
public:
    TaskTabBar(bool compact, std::optional<QMargins> inset = std::nullopt, QWidget* parent = nullptr);
    // Replaces the entries (reusing the buttons when their count is unchanged).
    void setItems(std::vector<TaskTabItem> items);
    std::vector<TaskTabEntry*> entries() const { return entries_; }
    bool isCompact() const { return compact_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    bool compact_;
    QWidget* row_;
    QScrollArea* scroll_ = nullptr;
    std::vector<TaskTabEntry*> entries_;
};
