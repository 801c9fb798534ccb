#pragma once

#include <QWidget>
#include <functional>
#include <optional>
#include <vector>

class AppGrid;
class AppSelectableCard;
class QScrollArea;

// "Load more", centred, with an expand glyph.
class SetupLoadMoreButton : public QWidget {
public:
    explicit SetupLoadMoreButton(std::function<void()> onPressed, QWidget* parent = nullptr);
};

// A grid of choice cards (16 apart, at most `maxCardWidth` wide, keeping `aspectRatio`) that
// scrolls, with a footer when asked: a 48 spinner while more load, else "Load more" when more
// can load and a callback is given.
class SetupChoiceGrid : public QWidget {
public:
    SetupChoiceGrid(std::vector<QWidget*> cards, double aspectRatio, double maxCardWidth, bool loadingMore,
                    bool canLoadMore, std::function<void()> onLoadMore = {}, QWidget* parent = nullptr);
    // The same frame around cards that lay themselves out (a painted grid).
    SetupChoiceGrid(QWidget* cards, bool loadingMore, bool canLoadMore, std::function<void()> onLoadMore = {},
                    QWidget* parent = nullptr);
    // The kit grid of card widgets (none for painted cards).
    AppGrid* grid() const { return grid_; }
    QScrollArea* scrollArea() const { return scroll_; }
    // The footer shown: nothing, the spinner or the load-more link.
    QWidget* footer() const { return footer_; }

private:
    void build(QWidget* cards, bool loadingMore, bool canLoadMore, std::function<void()> onLoadMore);

    AppGrid* grid_ = nullptr;
    QScrollArea* scroll_ = nullptr;
    QWidget* footer_ = nullptr;
};

// A tenant's card: its logo (or monogram) over its name, selectable in the setup accent.
class SetupChoiceCard : public QWidget {
public:
    SetupChoiceCard(const QString& name, const QString& initials, const std::optional<QString>& logoPath, bool selected,
                    std::function<void()> onTap, QWidget* parent = nullptr);
    bool isSelected() const { return selected_; }

private:
    bool selected_;
};
