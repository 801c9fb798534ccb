/*
 * Offers the choice between personal use and a location, or a loader while the session does not
 * let the user choose. A new session snapshot first runs the check for the automatic choice and
 * then rebuilds the body, if one has been built. The first build waits for a resize event, because
 * the layout depends on the width. A rebuild creates new widgets from the session state and
 * selected_, so the user's pick survives a change of layout, language or theme.
 */
#include "features/authenticate/view/pages/mode_choice_page.h"

#include "ui_kit/widgets/setup/setup_theme_scope.h"

#include <QEvent>
#include <QResizeEvent>
#include <QTimer>
#include <QVBoxLayout>

#include "core/app_session/application/app_session_bloc.h"
#include "core/routing/app_router.h"
#include "features/authenticate/view/pages/auth_view_helpers.h"
#include "ui_kit/widgets/app_bar/wide_app_bar.h"
#include "ui_kit/widgets/buttons/app_action_button.h"
#include "ui_kit/widgets/buttons/app_button_styles.h"
#include "ui_kit/widgets/buttons/tenant_logo_loader.h"
#include "ui_kit/widgets/cards/app_grid.h"
#include "ui_kit/widgets/cards/app_selectable_card.h"
#include "ui_kit/widgets/cards/app_surface_card.h"
#include "ui_kit/widgets/cards/app_two_tone_heading.h"
#include "ui_kit/widgets/context_extension.h"
#include "ui_kit/widgets/display/app_brand_header.h"
#include "ui_kit/widgets/display/app_gradient_background.h"
#include "ui_kit/widgets/display/kit_text.h"
#include "ui_kit/widgets/footers/app_powered_by_footer.h"

namespace {

// No snapshot counts as no right to choose, so rebuild() shows the loader for it.
// maybeChooseAutomatically() tests for the null snapshot separately and waits.
bool gives(const AppSessionSnapshotPtr& snapshot) { return snapshot && snapshot->canChangeDeviceLocation(); }

// The new page has no parent yet, so the widget that supplies the context for the background is
// passed in separately.
QWidget* onPageBackground(QWidget* child, QWidget* context) {
    auto* page = new QWidget;
    auth_view::fillWithPageBackground(page, context);
    auto* layout = new QVBoxLayout(page);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(child);
    return page;
}

}  // namespace

// Takes the first snapshot as the baseline and may already schedule the automatic choice. No body
// is built here: built_ stays false until a resize event brings a width.
ModeChoicePage::ModeChoicePage(AppSessionBloc* session, QWidget* parent) : QWidget(parent), session_(session) {
    setObjectName(QStringLiteral("ModeChoicePage"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    // The page is the context object of the connection, so Qt drops it when the page is destroyed.
    // With a null session the snapshot stays null and the page stays on the loader.
    if (session_) connect(session_, &BlocBase::stateChanged, this, [this] { sessionChanged(); });
    shown_ = snapshot();
    maybeChooseAutomatically();
}

AppSessionSnapshotPtr ModeChoicePage::snapshot() const { return session_ ? session_->state().snapshot : nullptr; }

// A state change that leaves the snapshot as it was is ignored, so the widgets in use are not
// replaced for nothing. Before the first resize there is nothing to rebuild, and the first build
// reads the current snapshot itself.
void ModeChoicePage::sessionChanged() {
    const AppSessionSnapshotPtr current = snapshot();
    if (current == shown_) return;
    shown_ = current;
    maybeChooseAutomatically();
    if (built_) rebuild();
}

// Schedules personal use for a user who has a snapshot but not the right to choose. Without a
// snapshot nothing is decided and autoChoice_ stays false, so a later snapshot still gets its
// turn.
void ModeChoicePage::maybeChooseAutomatically() {
    if (autoChoice_) return;
    const AppSessionSnapshotPtr current = snapshot();
    if (!current || gives(current)) return;
    // Set before the timer fires and not cleared afterwards: another session change in between
    // returns at the top instead of queueing a second choice.
    autoChoice_ = true;
    // After the current frame, with the snapshot of this moment.
    QTimer::singleShot(0, this, [this, current] { choosePersonal(current); });
}

// Shared by the automatic choice and Continue. The event carries the tenant by dereferencing
// activeTenant, so a snapshot without one must stop here.
void ModeChoicePage::choosePersonal(const AppSessionSnapshotPtr& snapshot) {
    if (!session_ || !snapshot || !snapshot->activeTenant) return;
    session_->add(AppSessionChoosePersonalMode{*snapshot->activeTenant, true});
}

// Stores the pick first and marks both cards from it, so they cannot both be selected. The cards
// are null before the first build and while the loader shows; content() applies the stored pick
// when it creates them.
void ModeChoicePage::select(const QString& choice) {
    selected_ = choice;
    if (personalCard_) personalCard_->setSelected(selected_ == personal);
    if (locationCard_) locationCard_->setSelected(selected_ == location);
}

// Any selection other than personal leads to the device setup route. Personal use is handed to the
// session with the current snapshot, and no navigation happens here.
void ModeChoicePage::onContinue() {
    if (selected_ == personal) {
        choosePersonal(snapshot());
        return;
    }
    if (AppRouter* router = AppRouter::maybeOf(this)) router->go(AppRoute::deviceSetup);
}

// Rebuilds on the first resize and then when the kind of layout flips. Going from 919 to 920 px
// switches compact to wide; going from 700 to 900 px just stretches the present widgets. Where
// ctx::isWide() holds, the wide layout is used even below 920 px.
void ModeChoicePage::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    const bool compact = !ctx::isWide(this) && event->size().width() < 920;
    if (!built_ || compact != compact_) {
        compact_ = compact;
        rebuild();
    }
}

// Texts are translated while the widgets are built, so a new direction or palette needs a full
// rebuild to show. An event before the first resize is left alone, because that resize will build
// the body anyway.
void ModeChoicePage::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    if (built_ && (event->type() == QEvent::LayoutDirectionChange || event->type() == QEvent::PaletteChange)) rebuild();
}

// Builds the shared content for either layout and overwrites both card pointers, so select() acts
// on the newest cards. It must run once per body.
QWidget* ModeChoicePage::content(bool compact) {
    auto* host = new QWidget;
    auto* column = new QVBoxLayout(host);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(12);
    column->addWidget(new AppTwoToneHeading(ctx::tr2(this, QStringLiteral("Set up this device"), QStringLiteral("إعداد هذا الجهاز")),
                                            {}, host));
    auto* explanation = new KitText(
        ctx::tr2(this, QStringLiteral("Choose how this device will be used. You can change this later in Admin settings."),
                 QStringLiteral("اختر كيفية استخدام هذا الجهاز. يمكنك تغيير ذلك لاحقاً من إعدادات المسؤول.")),
        TextRole::bodyMedium, host);
    explanation->setColor([](const QWidget* w) { return ctx::colorScheme(w).onSurfaceVariant; });
    explanation->setMaxLines(0);
    column->addWidget(explanation);
    column->addSpacing(8);
    personalCard_ = new AppIconChoiceCard(
        QStringLiteral("user"), ctx::tr2(this, QStringLiteral("Personal use"), QStringLiteral("استخدام شخصي")),
        ctx::tr2(this, QStringLiteral("For your own account only — sign in and work on this device."),
                 QStringLiteral("لحسابك أنت فقط. سجّل الدخول واعمل على هذا الجهاز.")),
        selected_ == personal, [this] { select(personal); }, compact, host);
    personalCard_->setObjectName(QStringLiteral("personalChoice"));
    locationCard_ = new AppIconChoiceCard(
        QStringLiteral("map-pin"), ctx::tr2(this, QStringLiteral("Set up a location"), QStringLiteral("إعداد موقع")),
        ctx::tr2(this, QStringLiteral("Tie this device to a branch so the staff there can share it."),
                 QStringLiteral("اربط هذا الجهاز بفرع ليتمكن الموظفون هناك من مشاركته.")),
        selected_ == location, [this] { select(location); }, compact, host);
    locationCard_->setObjectName(QStringLiteral("locationChoice"));
    if (compact) {
        column->addWidget(personalCard_);
        column->addWidget(locationCard_);
        // The stretch takes the spare height and keeps the button at the bottom.
        column->addStretch(1);
    } else {
        AppGrid::Options grid;
        grid.crossAxisCount = 2;
        grid.childAspectRatio = 1.6;
        auto* cards = new AppGrid({personalCard_, locationCard_}, grid, host);
        // Two columns within 700 px leave a card at most 350 px wide, however large the window is.
        cards->setMaximumWidth(700);
        column->addWidget(cards, 0, Qt::AlignLeading | Qt::AlignTop);
        column->addStretch(1);
    }
    AppActionButton::Options options;
    options.style = AppButtonStyles::primaryStyle(auth_view::accent());
    auto* button = new AppActionButton(ctx::tr2(this, QStringLiteral("Continue"), QStringLiteral("المتابعة")),
                                       [this] { onContinue(); }, options, host);
    button->setObjectName(QStringLiteral("continueButton"));
    if (compact)
        column->addWidget(button);
    else
        column->addWidget(button, 0, Qt::AlignTrailing);
    return host;
}

// Two questions decide the body, in this order: may the user choose, and is the layout compact.
// The loader is the same in both layouts.
void ModeChoicePage::rebuild() {
    built_ = true;
    if (body_) {
        layout()->removeWidget(body_);
        // The old body disappears at once but is deleted later by the event loop, so a rebuild
        // reached from one of its own handlers does not destroy a widget still in use.
        body_->hide();
        body_->deleteLater();
    }
    // The old cards go away with the old body. In the loader branch both pointers stay null, which
    // select() checks for.
    personalCard_ = locationCard_ = nullptr;
    const AppSessionSnapshotPtr current = snapshot();
    loader_ = !gives(current);
    if (loader_) {
        auto* plain = new QWidget;
        auto* column = new QVBoxLayout(plain);
        auto* logo = new TenantLogoLoader(std::nullopt, plain);
        logo->setObjectName(QStringLiteral("modeChoiceLoader"));
        logo->setFixedSize(64, 64);
        column->addWidget(logo, 0, Qt::AlignCenter);
        body_ = onPageBackground(plain, this);
    } else if (compact_) {
        auto* inner = new QWidget;
        auto* column = new QVBoxLayout(inner);
        column->setContentsMargins(20, 16, 20, 16);
        column->setSpacing(20);
        column->addWidget(new AppBrandHeader(false, inner));
        column->addWidget(content(true), 1);
        column->addWidget(new AppPoweredByFooter({}, std::nullopt, inner));
        auto* background = new AppGradientBackground(inner, AppGradientBackground::Kind::signIn);
        body_ = ctx::isDark(this) ? onPageBackground(background, this) : background;
    } else {
        auto* inner = new QWidget;
        auto* column = new QVBoxLayout(inner);
        column->setContentsMargins(0, 0, 0, 0);
        column->setSpacing(0);
        WideAppBarOptions bar;
        bar.logoVariant = WideAppBarLogoVariant::vanto;
        bar.title = QStringLiteral("VANTO Dudedev");
        bar.subtitle = ctx::tr2(this, QStringLiteral("Device setup"), QStringLiteral("إعداد الجهاز"));
        bar.showBack = false;
        bar.showNotifications = false;
        bar.showSettings = false;
        column->addWidget(new WideAppBar(bar, inner));
        auto* area = new QWidget(inner);
        auto* areaColumn = new QVBoxLayout(area);
        areaColumn->setContentsMargins(24, 24, 24, 12);
        areaColumn->addWidget(new AppSurfaceCard(content(false), {}, false, area), 1);
        areaColumn->addWidget(new AppPoweredByFooter({}, std::nullopt, area));
        column->addWidget(area, 1);
        body_ = onPageBackground(inner, this);
    }
    // From here body_ names the wrapper, so the next rebuild removes the widget that really sits
    // in the layout.
    if (!loader_) body_ = new SetupThemeScope(body_, this);  // the product's colours, whatever the tenant
    layout()->addWidget(body_);
}
