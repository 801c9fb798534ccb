#pragma once

#include <QList>
#include <QWidget>

#include "features/design_system/view/showcase_section.h"
#include "ui_kit/layout/responsive_builder.h"

class KitText;
class QStackedWidget;
class QTabBar;
namespace showcase {
class ShowcaseBody;
}

// The developer page of the layout system and the kit: 33 tabs, each built when first shown
// and rebuilt when the window crosses a breakpoint or the theme changes.
class LayoutShowcasePage : public QWidget {
    Q_OBJECT
public:
    static constexpr int kSectionCount = 33;

    explicit LayoutShowcasePage(QWidget* parent = nullptr);

    static const QList<ShowcaseSection>& sections();
    QTabBar* tabBar() const { return tabs_; }
    QWidget* appBar() const { return appBar_; }
    int currentIndex() const;
    void setCurrentIndex(int index);
    // The tab's body when it has been built, else null.
    showcase::ShowcaseBody* body(int index) const;
    int builtCount() const;
    // The tab bar scrolls (handheld and mobile) instead of sharing the width.
    bool tabsScroll() const { return tabsScroll_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void ensureBuilt(int index);
    void rebuildAll();
    void applyWidth();

    QWidget* appBar_;
    KitText* title_;
    QTabBar* tabs_;
    QStackedWidget* stack_;
    QList<QWidget*> slots_;
    QList<showcase::ShowcaseBody*> bodies_;
    ResponsiveClasses classes_;
    bool tabsScroll_ = false;
    QPointer<QWidget> watchedWindow_;
    bool themeConnected_ = false;
};
