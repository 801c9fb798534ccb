#pragma once

#include <QColor>
#include <QFrame>
#include <QList>
#include <QMarginsF>
#include <QWidget>
#include <optional>

// The fill and border of one pane of a split.
struct PaneDecoration {
    QColor fill;
    QColor border;  // invalid: no border
    double borderWidth = 0;
    double radius = 0;
};

// A pane filled with one colour and nothing else.
PaneDecoration buildDesktopPaneDecoration(const QColor& color);

// A box drawing a PaneDecoration behind its content.
class DecoratedPane : public QFrame {
    Q_OBJECT
public:
    explicit DecoratedPane(PaneDecoration decoration, QWidget* parent = nullptr);
    void setDecoration(PaneDecoration decoration);
    const PaneDecoration& decoration() const { return decoration_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    PaneDecoration decoration_;
};

// The master/detail split of the wide layouts: top-level widgets over a row of a list pane
// (with an optional title header) and a detail pane, sharing the width by their flexes. The
// row follows the reading direction.
class DesktopSplitView : public QWidget {
    Q_OBJECT
public:
    struct Config {
        QList<QWidget*> topLevels;
        QWidget* left = nullptr;
        QWidget* right = nullptr;
        std::optional<QString> leftTitle;
        QWidget* rightHeader = nullptr;
        int leftFlex = 1;
        int rightFlex = 1;
        double gap = 16;
        QMarginsF leftPadding{32, 8, 32, 8};
        QMarginsF rightPadding{0, 0, 0, 0};
        std::optional<PaneDecoration> leftDecoration;
        std::optional<PaneDecoration> rightDecoration;
        QMarginsF leftMargin{0, 0, 0, 0};
        QMarginsF rightMargin{0, 0, 0, 0};
    };

    explicit DesktopSplitView(Config config, QWidget* parent = nullptr);

    DecoratedPane* leftPane() const { return leftPane_; }
    DecoratedPane* rightPane() const { return rightPane_; }
    // For an owner that follows the language and theme: the list pane's title (when it has one)
    // and its decoration.
    void setLeftTitle(const QString& title);
    void setLeftDecoration(std::optional<PaneDecoration> decoration);

protected:
    void changeEvent(QEvent* event) override;

private:
    void restyle();
    Config config_;
    DecoratedPane* leftPane_ = nullptr;
    DecoratedPane* rightPane_ = nullptr;
    class QLabel* header_ = nullptr;
};

// The centred empty state of a detail pane: icon, title and message.
class DesktopEmptyPane : public QWidget {
    Q_OBJECT
public:
    DesktopEmptyPane(const QString& title, const QString& message, QWidget* icon, QWidget* parent = nullptr);
};
