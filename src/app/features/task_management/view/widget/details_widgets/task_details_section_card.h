#pragma once

#include <QAbstractButton>
#include <QColor>
#include <QWidget>
#include <functional>

class KitText;
class QVariantAnimation;

// A collapsible section of the task details: a header with the title (and, when collapsed, the
// subtitle the page gives) and the content below a divider. The pane look slides the body open
// and shut over 220 ms; the page look is a filled card.
class TaskDetailsSectionCard : public QWidget {
public:
    struct Options {
        bool embedded = false;
        QString title;
        QString subtitle;  // shown only while collapsed
        QWidget* content = nullptr;
        std::function<void(bool)> onExpansion;
    };
    explicit TaskDetailsSectionCard(Options options, QWidget* parent = nullptr);

    bool isExpanded() const { return expanded_; }
    void setExpanded(bool expanded);
    void toggle();
    QAbstractButton* header() const { return header_; }
    KitText* titleText() const { return title_; }
    KitText* subtitleText() const { return subtitle_; }
    void setTexts(const QString& title, const QString& subtitle);
    // The body's share of its height, 0 closed to 1 open.
    double openness() const { return openness_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void applyOpenness(double value);
    Options options_;
    bool expanded_ = true;
    double openness_ = 1.0;
    QAbstractButton* header_;
    KitText* title_;
    KitText* subtitle_;
    QWidget* arrow_;
    QWidget* body_;
    QVariantAnimation* animation_;
};

// One labelled field: the label, the value and, when editable, a pencil that runs the edit.
// The pane look is one line with a bottom border; the page look puts the value below the label.
class TaskDetailsAdaptiveRow : public QWidget {
public:
    struct Options {
        bool embedded = false;
        QString label;
        QWidget* value = nullptr;
        std::function<void()> onEdit;  // none: not editable
        QWidget* badge = nullptr;
        double bottomSpacing = 0;
    };
    explicit TaskDetailsAdaptiveRow(Options options, QWidget* parent = nullptr);
    bool isEditable() const { return bool(options_.onEdit); }
    QAbstractButton* editButton() const { return edit_; }
    KitText* labelText() const { return label_; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    Options options_;
    KitText* label_;
    QAbstractButton* edit_ = nullptr;
};
