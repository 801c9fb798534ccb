/*
 * Shows a scrolling gallery of the theme's colours, type styles and sample kit widgets. The
 * constructor lays out an empty column; the first show calls build, and a later language change
 * deletes the content and calls it again. The chip selection and the search text therefore live in
 * the page, not in the widgets. A tapped chip flips its key in selected_ and queues refreshChips,
 * while the loading box flips loading_ and swaps its label and spinner. The raw widget pointers
 * belong to Qt's parent tree and hold from one build to the next.
 */
#include "features/design_system/view/design_system_page.h"

#include <QHBoxLayout>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollArea>
#include <QVBoxLayout>

#include "ui_kit/layout/flow_layout.h"
#include "features/design_system/view/screen_adaptation.h"
#include "features/design_system/view/showcase_blocks.h"
#include "ui_kit/widgets/app_bar/compact_app_bar.h"
#include "ui_kit/widgets/buttons/app_action_button.h"
#include "ui_kit/widgets/buttons/app_button_styles.h"
#include "ui_kit/widgets/buttons/app_spinner.h"
#include "ui_kit/widgets/buttons/app_text_link.h"
#include "ui_kit/widgets/cards/app_section_card.h"
#include "ui_kit/widgets/chips/app_chip.h"
#include "ui_kit/widgets/context_extension.h"
#include "ui_kit/widgets/display/sar_price.h"
#include "ui_kit/widgets/feedback/app_feedback_state.h"
#include "ui_kit/widgets/inputs/text_controller.h"
#include "ui_kit/widgets/search/app_search_bar.h"
#include "ui_kit/widgets/holder_layout.h"

using showcase::columnOn;
using showcase::rowOn;
using showcase::text;

namespace {
// Changes its own by-value copy, so the scheme's colour keeps its alpha.
QColor withAlpha(QColor c, double a) {
    c.setAlphaF(a);
    return c;
}

// A default-constructed QColor is invalid, which is how a scheme role that was left unset shows up
// here.
QColor orFallback(const QColor& c, const QColor& fallback) { return c.isValid() ? c : fallback; }

// One colour swatch: its fill, a border and its name at the bottom-left corner.
QWidget* swatch(const QString& name, ThemeColor fill, ThemeColor ink, const ScreenAdaptation& a) {
    auto* box = new showcase::ColorBox(std::move(fill), a.r(12));
    box->setBorder([](const QWidget* w) { return ctx::colorScheme(w).outlineVariant; });
    box->setFixedSize(int(a.sw(0.26)), int(a.sh(0.09)));
    box->setObjectName(QStringLiteral("swatch:") + name);
    QVBoxLayout* l = columnOn(box);
    l->setContentsMargins(8, 8, 8, 8);
    // The stretch takes the free height and so pushes the name to the bottom.
    l->addStretch();
    l->addWidget(text(name, TextRole::labelSmall, 0, std::move(ink)));
    return box;
}

QWidget* flow(const QList<QWidget*>& items, int spacing) { return showcase::wrap(items, spacing, spacing); }

// A rounded filled box that calls back when tapped.
class TapBox : public showcase::ColorBox {
public:
    // Starts with an empty fill; build sets the colour afterwards with setFill.
    explicit TapBox(std::function<void()> onTap) : ColorBox({}, 8), onTap_(std::move(onTap)) { setCursor(Qt::PointingHandCursor); }

protected:
    // Acts on release, and just when the pointer is still inside, so dragging off the box before
    // letting go cancels the tap.
    void mouseReleaseEvent(QMouseEvent* event) override {
        if (rect().contains(event->position().toPoint()) && onTap_) onTap_();
    }

private:
    std::function<void()> onTap_;
};
}  // namespace

// Builds no content yet: that waits for the first show. The search controller is made here, so its
// text survives a rebuild in another language.
DesignSystemPage::DesignSystemPage(std::function<void()> onBack, QWidget* parent)
    : QWidget(parent), onBack_(std::move(onBack)), search_(std::make_unique<TextController>()) {
    setObjectName(QStringLiteral("DesignSystemPage"));
    columnOn(this);
}

// Members are destroyed after this body but before QWidget deletes its children, so without the
// explicit delete search_ would go before the search bar that uses it. If the page was never
// shown, list_ is null and the delete does nothing.
DesignSystemPage::~DesignSystemPage() {
    // The search bar reads its controller until it goes.
    delete list_;
}

void DesignSystemPage::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // A widget can be shown many times; the flag keeps a later show from adding a second page to
    // the layout.
    if (!built_) build();
}

// A new language builds the page again in it.
void DesignSystemPage::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    // Before the first show there is nothing to replace, and the build to come will pick up the
    // language by itself.
    if (event->type() != QEvent::LocaleChange || !built_) return;
    // list_ sits inside page_, so it must go first: deleting page_ would delete it too and leave
    // this pointer dangling. The pointers cleared below all led into list_.
    delete list_;
    delete page_;
    list_ = chipsHost_ = loadingButton_ = loadingLabel_ = spinner_ = nullptr;
    build();
}

// Takes the English key, not the text on the chip, and returns null before the first build or for
// an unknown key. Don't keep the result: refreshChips deletes the chips and makes new ones after
// each toggle.
AppChip* DesignSystemPage::chip(const QString& label) const {
    if (!chipsHost_) return nullptr;
    // The kit's chips have no meta-object of their own: found by name.
    return dynamic_cast<AppChip*>(chipsHost_->findChild<QWidget*>(QStringLiteral("chip:") + label));
}

void DesignSystemPage::build() {
    built_ = true;
    const ScreenAdaptation a = ScreenAdaptation::of(this);
    // Hides QObject::tr inside this method. Both texts are decoded as UTF-8 because the Arabic
    // literals hold multi-byte characters.
    const auto tr = [this](const char* en, const char* ar) { return ctx::tr2(this, QString::fromUtf8(en), QString::fromUtf8(ar)); };
    auto* page = new showcase::ColorBox([](const QWidget* w) { return ctx::pageBackground(w); }, 0, this);
    page_ = page;
    layout()->addWidget(page);
    QVBoxLayout* pc = columnOn(page);
    CompactAppBar::Options bar;
    bar.title = tr("Design System", "نظام التصميم");
    bar.centerTitle = true;
    bar.showBack = true;
    bar.onBack = [this] {
        if (onBack_) onBack_();
        else ctx::safePop(this);
    };
    pc->addWidget(new CompactAppBar(bar));
    // Has no parent while the sections are added; it joins the page at the end of this method,
    // inside the scroll area.
    list_ = new QWidget;
    QVBoxLayout* c = columnOn(list_, int(a.sh(0.02)));
    c->setContentsMargins(int(a.sw(0.04)), int(a.sh(0.02)), int(a.sw(0.04)), int(a.sh(0.02)));
    // A section named by its English key, titled in the page's language.
    auto section = [&](const QString& name, const QString& title, QWidget* content) {
        // The lambda captures build's locals by reference, so it must not outlive this call. Cards
        // appear on the page in the order of the calls.
        auto* body = new QWidget;
        QVBoxLayout* b = columnOn(body);
        b->setContentsMargins(int(a.sw(0.02)), int(a.sh(0.01)), int(a.sw(0.02)), int(a.sh(0.01)));
        b->addWidget(content);
        AppSectionCard::Options o;
        o.headerStart = text(title, TextRole::titleMedium);
        o.showHeaderDivider = true;
        auto* card = new AppSectionCard(body, o);
        card->setObjectName(QStringLiteral("section:") + name);
        c->addWidget(card);
    };

    using CS = ColorScheme;
    // Turns a ColorScheme member into a function that reads it from the given widget's scheme when
    // called, so no colour is fixed at build time. role(&CS::primary), for one, yields that
    // widget's current primary.
    auto role = [](QColor CS::* member) { return [member](const QWidget* w) { return ctx::colorScheme(w).*member; }; };
    section(QStringLiteral("Colors"), tr("Colors", "الألوان"),
            flow({swatch(QStringLiteral("primary"), role(&CS::primary), role(&CS::onPrimary), a),
                  swatch(QStringLiteral("secondary"), role(&CS::secondary), role(&CS::onSecondary), a),
                  swatch(QStringLiteral("surface"), role(&CS::surface), role(&CS::onSurface), a),
                  swatch(QStringLiteral("surfaceContainer"),
                         [](const QWidget* w) { return orFallback(ctx::colorScheme(w).surfaceContainer, ctx::colorScheme(w).surface); },
                         role(&CS::onSurface), a),
                  swatch(QStringLiteral("error"), role(&CS::error), role(&CS::onError), a),
                  swatch(QStringLiteral("outline"), role(&CS::outline), role(&CS::surface), a),
                  swatch(QStringLiteral("outlineVariant"), role(&CS::outlineVariant), role(&CS::onSurface), a),
                  swatch(QStringLiteral("inverseSurface"),
                         [](const QWidget* w) { return orFallback(ctx::colorScheme(w).inverseSurface, ctx::colorScheme(w).onSurface); },
                         [](const QWidget* w) { return orFallback(ctx::colorScheme(w).onInverseSurface, ctx::colorScheme(w).surface); }, a)},
                 int(a.r(10))));

    auto* type = new QWidget;
    QVBoxLayout* t = columnOn(type);
    const std::pair<const char*, TextRole> roles[] = {
        {"headlineSmall", TextRole::headlineSmall}, {"titleLarge", TextRole::titleLarge}, {"titleMedium", TextRole::titleMedium},
        {"titleSmall", TextRole::titleSmall},       {"bodyLarge", TextRole::bodyLarge},   {"bodyMedium", TextRole::bodyMedium},
        {"labelLarge", TextRole::labelLarge},       {"labelSmall", TextRole::labelSmall}};
    // Each sample is set in the role it names; the role name stays in English and the phrase after
    // it follows the page's language.
    for (const auto& [name, r] : roles) {
        auto* line = text(QString::fromLatin1(name) + tr(" — The quick brown fox", " — نص تجريبي للخط"), r);
        line->setContentsMargins(0, int(a.sh(0.004)), 0, int(a.sh(0.004)));
        auto* holder = new QWidget;
        QVBoxLayout* h = columnOn(holder);
        h->setContentsMargins(0, int(a.sh(0.004)), 0, int(a.sh(0.004)));
        h->addWidget(line);
        t->addWidget(holder);
    }
    section(QStringLiteral("Typography"), tr("Typography", "الخطوط"), type);

    AppActionButton::Options filled;
    filled.style = AppButtonStyles::primaryStyle();
    AppActionButton::Options outlined;
    outlined.filled = false;
    // Copied after the style is set, so the disabled button differs from the filled one in its
    // enabled flag alone.
    AppActionButton::Options disabled = filled;
    disabled.enabled = false;
    // The kit's action button ignores taps while it loads; this one toggles on every tap.
    auto* loading = new TapBox([this] { toggleLoading(); });
    loading->setFill([](const QWidget* w) { return ctx::colorScheme(w).primary; });
    loading->setObjectName(QStringLiteral("loadingButton"));
    loading->setFixedHeight(int(a.sh(0.05)));
    QHBoxLayout* lr = rowOn(loading);
    lr->setContentsMargins(20, 0, 20, 0);
    loadingLabel_ = text(tr("Tap → spinner", "اضغط ← مؤشر التحميل"), TextRole::labelLarge, 0, [](const QWidget* w) { return ctx::colorScheme(w).onPrimary; });
    lr->addWidget(loadingLabel_, 0, Qt::AlignCenter);
    auto* spinner = new AppButtonSpinner;
    spinner->setObjectName(QStringLiteral("buttonSpinner"));
    spinner_ = spinner;
    lr->addWidget(spinner_, 0, Qt::AlignCenter);
    spinner_->hide();
    loadingButton_ = loading;
    auto* buttons = flow({new AppActionButton(tr("Filled", "ممتلئ"), [] {}, filled),
                          new AppActionButton(tr("Outlined", "محدد"), [] {}, outlined),
                          new AppTextLink(tr("Text", "نصي"), [] {}), new AppActionButton(tr("Disabled", "معطل"), [] {}, disabled),
                          loadingButton_},
                         int(a.r(10)));
    section(QStringLiteral("Buttons"), tr("Buttons", "الأزرار"), buttons);

    chipsHost_ = new QWidget;
    // The layout must exist before refreshChips runs, since that method fetches it from chipsHost_
    // and fills it.
    new FlowLayout(chipsHost_, int(a.r(8)), int(a.r(8)));
    refreshChips();
    section(QStringLiteral("Chips (AppChip)"), tr("Chips (AppChip)", "الشرائح (AppChip)"), chipsHost_);

    AppSearchBar::Options so;
    so.semanticLabel = tr("Demo search", "بحث تجريبي");
    so.hintText = tr("Search…", "بحث…");
    so.height = a.sh(0.07);
    // The bar borrows the controller, which the page owns, so the bar has to be deleted first; the
    // destructor sees to that.
    auto* searchBar = new AppSearchBar(search_.get(), so);
    searchBar->setObjectName(QStringLiteral("demoSearch"));
    section(QStringLiteral("Inputs (AppSearchBar)"), tr("Inputs (AppSearchBar)", "حقول الإدخال (AppSearchBar)"), searchBar);

    auto* currency = new QWidget;
    QHBoxLayout* cr = rowOn(currency, int(a.sw(0.06)));
    SarPrice::Style big;
    big.role = TextRole::titleLarge;
    cr->addWidget(new SarPrice(QStringLiteral("1,250.00"), big));
    cr->addWidget(new SarIcon(22));
    cr->addStretch();
    section(QStringLiteral("Currency (SarPrice / RiyalIcon)"), tr("Currency (SarPrice / RiyalIcon)", "العملة (SarPrice / RiyalIcon)"), currency);

    AppFeedbackState::Options fo;
    fo.isError = true;
    fo.onRetry = [] {};
    fo.animationHeight = a.sh(0.08);
    auto* feedback = new AppFeedbackState(tr("Something went wrong — tap to retry", "حدث خطأ ما — اضغط لإعادة المحاولة"),
                                          QStringLiteral(":/widgets/animations/empty_box_lottie.json"), fo);
    feedback->setFixedHeight(int(a.sh(0.22)));
    section(QStringLiteral("Feedback (AppFeedbackState)"), tr("Feedback (AppFeedbackState)", "حالات التنبيه (AppFeedbackState)"), feedback);
    c->addStretch();
    // The stretch factor of 1 gives the scroll area the height left under the app bar.
    pc->addWidget(seeThroughScrollArea(list_), 1);
}

// Chips toggle independently, so several can be on at once: from {Selected}, a tap on Default
// gives {Selected, Default}, and a second tap gives {Selected} again.
void DesignSystemPage::toggleChip(const QString& label) {
    if (selected_.contains(label)) selected_.remove(label);
    else selected_.insert(label);
    // Rebuilt once the tap has been delivered to the chip.
    QMetaObject::invokeMethod(this, [this] { refreshChips(); }, Qt::QueuedConnection);
}

void DesignSystemPage::refreshChips() {
    QLayout* l = chipsHost_->layout();
    // takeAt hands over the item but not its widget, so both are deleted; the loop ends when the
    // emptied layout returns null.
    while (QLayoutItem* item = l->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    const std::pair<QString, QString> labels[] = {{QStringLiteral("Default"), QStringLiteral("افتراضي")},
                                                  {QStringLiteral("Selected"), QStringLiteral("مختار")},
                                                  {QStringLiteral("Another"), QStringLiteral("آخر")}};
    for (const auto& names : labels) {
        const QString label = names.first;
        const bool on = selected_.contains(label);
        AppChip::Options o;
        o.borderRadius = 4;
        o.textRole = TextRole::labelMedium;
        // Captures the key by value, because the labels array is gone by the time a tap arrives.
        o.onTap = [this, label] { toggleChip(label); };
        if (on) {
            o.background = [](const QWidget* w) { return withAlpha(ctx::colorScheme(w).primary, 0.12); };
            o.borderColor = [](const QWidget* w) { return ctx::colorScheme(w).primary; };
            o.foreground = [](const QWidget* w) { return ctx::colorScheme(w).primary; };
        } else {
            o.borderColor = [](const QWidget* w) { return ctx::colorScheme(w).outlineVariant; };
            o.foreground = [](const QWidget* w) { return ctx::colorScheme(w).onSurface; };
        }
        auto* chip = new AppChip(ctx::tr2(this, label, names.second), o);
        // chip() looks chips up by this name, so the prefix must match there.
        chip->setObjectName(QStringLiteral("chip:") + label);
        l->addWidget(chip);
    }
}

void DesignSystemPage::toggleLoading() {
    loading_ = !loading_;
    refreshLoading();
}

// Needs the widgets that build creates; it is reached by tapping the loading box, which build
// creates too. The opposite flags leave one of the two showing.
void DesignSystemPage::refreshLoading() {
    loadingLabel_->setVisible(!loading_);
    spinner_->setVisible(loading_);
}
