/*
 * Shows one tab per showcase section over a stack of slots, where a tab, its slot and its body
 * share one index. The slots start empty; a body is built on the first show or when its tab is
 * selected, and kept until a rebuild drops it. Showing the page and resizing its window both run
 * applyWidth, which recomputes the responsive classes and the tab bar's mode. When the new classes
 * mean another layout, or the theme holder reports a change, the built bodies are dropped and only
 * the current one is built again at once.
 */
#include "features/design_system/view/layout_showcase_page.h"

#include <QEvent>
#include <QStackedWidget>
#include <QStyle>
#include <QTabBar>
#include <QVBoxLayout>

#include "features/design_system/view/showcase_blocks.h"
#include "ui_kit/layout/app_bar_height.h"
#include "ui_kit/layout/device_class.h"
#include "ui_kit/layout/responsive.h"
#include "ui_kit/layout/window_size.h"
#include "ui_kit/theme/kit_theme_holder.h"
#include "ui_kit/widgets/context_extension.h"

using showcase::ShowcaseBody;

const QList<ShowcaseSection>& LayoutShowcasePage::sections() {
    // Built once on first use, so the references handed out stay valid for the whole run.
    static const QList<ShowcaseSection> all = layoutSections() + widgetSections();
    return all;
}

LayoutShowcasePage::LayoutShowcasePage(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("LayoutShowcasePage"));
    QVBoxLayout* c = showcase::columnOn(this);
    auto* header = new showcase::ColorBox([](const QWidget* w) { return ctx::colorScheme(w).surface; }, 0);
    QVBoxLayout* h = showcase::columnOn(header);
    appBar_ = new QWidget;
    appBar_->setObjectName(QStringLiteral("showcaseAppBar"));
    QHBoxLayout* bar = showcase::rowOn(appBar_);
    bar->setContentsMargins(20, 0, 20, 0);
    title_ = showcase::text(QStringLiteral("Design System — Layout Showcase"), TextRole::titleLarge, 600);
    title_->setMaxLines(1);
    bar->addWidget(title_, 1);
    h->addWidget(appBar_);
    tabs_ = new QTabBar;
    tabs_->setObjectName(QStringLiteral("showcaseTabs"));
    tabs_->setDrawBase(false);
    // The tabs never widen the window: they scroll or share the width they are given.
    tabs_->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    // The tooltip keeps the full title readable when the label is elided.
    for (const ShowcaseSection& s : sections()) tabs_->setTabToolTip(tabs_->addTab(s.title), s.title);
    h->addWidget(tabs_);
    c->addWidget(header);
    stack_ = new QStackedWidget;
    for (int i = 0; i < sections().size(); ++i) {
        auto* slot = new QWidget;
        showcase::columnOn(slot);
        slots_.append(slot);
        bodies_.append(nullptr);
        stack_->addWidget(slot);
    }
    c->addWidget(stack_, 1);
    // Connected after the tabs are added, so the first tab becoming current builds nothing here;
    // showEvent builds it. A negative index means no current tab.
    connect(tabs_, &QTabBar::currentChanged, this, [this](int index) {
        if (index < 0) return;
        ensureBuilt(index);
        stack_->setCurrentIndex(index);
    });
    // Gives classes_ a first value, which showEvent compares against.
    applyWidth();
}

int LayoutShowcasePage::currentIndex() const { return tabs_->currentIndex(); }

void LayoutShowcasePage::setCurrentIndex(int index) { tabs_->setCurrentIndex(index); }

ShowcaseBody* LayoutShowcasePage::body(int index) const { return bodies_.value(index); }

int LayoutShowcasePage::builtCount() const {
    return int(std::count_if(bodies_.begin(), bodies_.end(), [](const ShowcaseBody* b) { return b != nullptr; }));
}

void LayoutShowcasePage::ensureBuilt(int index) {
    if (index < 0 || index >= bodies_.size() || bodies_[index]) return;
    const ShowcaseSection& s = sections()[index];
    QWidget* content = s.builder(this);
    auto* body = new ShowcaseBody(s.title, s.description, content, slots_[index]);
    slots_[index]->layout()->addWidget(body);
    bodies_[index] = body;
}

void LayoutShowcasePage::rebuildAll() {
    for (int i = 0; i < bodies_.size(); ++i) {
        if (!bodies_[i]) continue;
        // The old body stays in the slot's layout until its deferred deletion runs; hidden, it
        // takes no room beside its replacement.
        bodies_[i]->hide();
        bodies_[i]->deleteLater();
        bodies_[i] = nullptr;
    }
    ensureBuilt(currentIndex());
}

void LayoutShowcasePage::applyWidth() {
    classes_ = ResponsiveClasses::forWidth(windowWidthOf(this));
    appBar_->setFixedHeight(int(AppBarHeight(this).value()));
    // The tabs share the width only when every label fits its share; else they scroll.
    const int shareWidth = std::max(1, windowWidthOf(this) > 0 ? int(windowWidthOf(this)) : this->width()) / int(sections().size());
    bool labelsFit = true;
    for (int i = 0; i < tabs_->count() && labelsFit; ++i)
        labelsFit = tabs_->fontMetrics().horizontalAdvance(tabs_->tabText(i)) + 24 <= shareWidth;
    tabsScroll_ = Responsive::when<bool>(this, true, false, false, true, false) || !labelsFit;
    tabs_->setUsesScrollButtons(tabsScroll_);
    tabs_->setElideMode(tabsScroll_ ? Qt::ElideNone : Qt::ElideRight);
    tabs_->setExpanding(!tabsScroll_);
    // Sharing the width, every tab gets an equal part of it and its label is elided to fit.
    if (tabsScroll_) {
        tabs_->setStyleSheet(QString());
    } else {
        tabs_->setStyleSheet(QStringLiteral("QTabBar::tab { width: %1px; }").arg(std::max(8, shareWidth)));
    }
}

void LayoutShowcasePage::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // The page can be moved to another window between shows, so the filter follows it.
    if (window() != watchedWindow_) {
        if (watchedWindow_) watchedWindow_->removeEventFilter(this);
        watchedWindow_ = window();
        watchedWindow_->installEventFilter(this);
    }
    // Looked up on show, when the page has its parents; without a holder, the next show tries
    // again.
    if (!themeConnected_) {
        if (KitThemeHolder* holder = KitThemeHolder::maybeOf(this)) {
            themeConnected_ = true;
            connect(holder, &KitThemeHolder::changed, this, [this] { rebuildAll(); });
        }
    }
    const ResponsiveClasses before = classes_;
    applyWidth();
    if (!before.sameLayout(classes_)) rebuildAll();
    ensureBuilt(currentIndex());
}

bool LayoutShowcasePage::eventFilter(QObject* watched, QEvent* event) {
    if (watched == watchedWindow_ && event->type() == QEvent::Resize) {
        const ResponsiveClasses before = classes_;
        applyWidth();
        if (!before.sameLayout(classes_)) rebuildAll();
    }
    // The base returns false, so the window still handles its own resize.
    return QWidget::eventFilter(watched, event);
}
