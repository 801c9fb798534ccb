#pragma once

#include <QWidget>
#include <functional>

#include "features/global_search/domain/search_command.h"

class QLabel;
class QVariantAnimation;

// One command of the list: its icon tile, action label and description, and a chevron that slides
// and fades in while it is active (focused or hovered).
class CommandRow : public QWidget {
    Q_OBJECT
public:
    CommandRow(const SearchCommand& command, bool focused, std::function<void()> onTap, QWidget* parent = nullptr);
    void setFocused(bool focused);
    bool isActive() const { return focused_ || hovered_; }
    static QString iconOf(const QString& id);
    static QColor accentOf(const QString& id);
    // The chevron's way in, 0 (hidden, set back toward the start) to 1 (shown in place).
    double chevronProgress() const;
    QVariantAnimation* chevronAnimation() const { return chevronIn_; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void restyle();
    SearchCommand command_;
    bool focused_;
    bool hovered_ = false;
    std::function<void()> onTap_;
    QLabel* icon_;
    QLabel* title_;
    QLabel* description_;
    QWidget* chevron_;
    QVariantAnimation* chevronIn_;
};
