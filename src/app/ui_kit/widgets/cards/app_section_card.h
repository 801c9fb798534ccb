#pragma once

#include <QMarginsF>
#include <QPointer>
#include <QWidget>
#include <optional>

class QVBoxLayout;
class KitText;
class AppCountBadge;

// A screen's marker above its section cards: collapsible cards under a collapsed scope start
// folded. Cards read it once, when first shown.
struct AppSectionCollapseScope {
    static void provide(QWidget* owner, bool collapsed);
    // The nearest scope's flag, or nothing without a scope.
    static std::optional<bool> collapsedOf(const QWidget* widget);
};

// A title with an optional highlighted count pill.
class TitleWithBadge : public QWidget {
public:
    TitleWithBadge(const QString& title, std::optional<int> count, std::optional<QColor> badgeActiveColor = {},
                   std::optional<QColor> badgeActiveBgColor = {}, QWidget* parent = nullptr);
    KitText* title() const { return title_; }
    AppCountBadge* badge() const { return badge_; }

private:
    KitText* title_;
    AppCountBadge* badge_ = nullptr;
};

// A section of a detail screen: an optional header (start and trailing views), an optional
// divider and the body, in the kit's card frame. A collapsible card folds its body away when its
// header is tapped; on a narrow window, outside modals, its header is the compact tap row.
class AppSectionCard : public QWidget {
public:
    struct Options {
        QWidget* headerStart = nullptr;
        QWidget* headerTrailing = nullptr;
        bool collapsible = false;
        bool showHeaderDivider = true;
        QMarginsF bodyPadding;
        bool tinted = false;
        bool isModal = false;
    };
    struct TitledOptions {
        std::optional<QColor> badgeActiveBgColor;
        std::optional<QColor> badgeActiveColor;
        QMarginsF bodyPadding;
        bool collapsible = true;
        std::optional<int> count;
        bool isModal = false;
        bool showHeaderDivider = true;
        bool tinted = false;
        QWidget* trailing = nullptr;
    };

    AppSectionCard(QWidget* child, Options options, QWidget* parent = nullptr);
    static AppSectionCard* titled(QWidget* child, const QString& title, TitledOptions options,
                                  QWidget* parent = nullptr);
    static AppSectionCard* titled(QWidget* child, const QString& title);

    bool isExpanded() const { return expanded_.value_or(true); }
    void toggle();
    bool compactHeader() const;
    bool isFramed() const;
    bool hasHeader() const { return options_.headerStart != nullptr; }
    QWidget* header() const { return header_; }
    QWidget* body() const { return body_; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void rebuild();
    QRectF frameRect() const;
    Options options_;
    QWidget* child_;
    std::optional<bool> expanded_;
    QVBoxLayout* column_;
    QWidget* header_ = nullptr;
    QWidget* divider_ = nullptr;
    QWidget* bodyHolder_ = nullptr;
    QWidget* body_ = nullptr;
    std::optional<bool> builtCompact_;
    QPointer<QWidget> watchedWindow_;
};
