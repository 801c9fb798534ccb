/*
 * Drives a four-step setup wizard (tenant, kind of use, location, device name), followed by a
 * summary and a success view. User actions become events on the LocationBindingBloc; each state
 * change comes back through onState, which calls render and, for a changed status or name check,
 * queues onStatusChanged. Render compares keys and a signature with what was last built, so it
 * remakes the scaffold or step only when needed and otherwise pushes list data into the step
 * already showing. Nothing is built before the first showEvent, which also fetches the bloc. Work
 * that must not run inside a build or a state change goes through later.
 */
#include "features/location/view/setup_page.h"

#include <QHBoxLayout>
#include <QPointer>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>
#include <QVBoxLayout>

#include "core/app_session/application/app_session_bloc.h"
#include "ui_kit/widgets/scopes/app_session_scope.h"
#include "core/helpers/detached.h"
#include "core/routing/app_router.h"
#include "features/location/view/location_binding_bloc.h"
#include "features/location/api/setup_records.h"
#include "ui_kit/widgets/setup/setup_sections.h"
#include "ui_kit/widgets/setup/setup_nav_bar.h"
#include "ui_kit/widgets/setup/setup_rails.h"
#include "ui_kit/widgets/setup/setup_step_area.h"
#include "ui_kit/widgets/setup/setup_theme_scope.h"
#include "features/location/view/widgets/setup/steps/confirm_step.h"
#include "features/location/view/widgets/setup/steps/device_register_step.h"
#include "features/location/view/widgets/setup/steps/location_pick_step.h"
#include "features/location/view/widgets/setup/steps/tenant_pick_step.h"
#include "features/location/view/widgets/setup/steps/user_type_pick_step.h"
#include "ui_kit/theme/kit_theme_holder.h"
#include "ui_kit/widgets/app_bar/wide_app_bar.h"
#include "ui_kit/widgets/cards/app_surface_card.h"
#include "ui_kit/widgets/context_extension.h"
#include "ui_kit/widgets/display/app_gradient_background.h"
#include "ui_kit/widgets/feedback/app_flash.h"
#include "ui_kit/widgets/feedback/app_success_sheet.h"
#include "ui_kit/widgets/footers/app_powered_by_footer.h"
#include "ui_kit/widgets/inputs/text_controller.h"
#include "ui_kit/widgets/modals/app_modal.h"
#include "ui_kit/widgets/display/missing_value.h"

namespace {

// Stands in for a tenant, location or device name that has not been chosen or typed yet.
const QString kDash = missing_value::text();

// The failure's message in the language, empty when it has none.
QString failureText(const Failure& failure, const QString& language) {
    return language == QStringLiteral("ar") ? failure.ar : failure.en;
}

// The paged state of a list as the steps take it.
struct SliceRecord {
    // Unset means no error. Once set from a list error it holds the failure's own message or the
    // caller's fallback text.
    std::optional<QString> errorMessage;
    bool isLoading = false;
    bool isLoadingMore = false;
    int total = 0;
};

// Flattens the list's loading, loaded and error cases into one record. At most one case fills it,
// so a list in none of them yields the defaults: no error, not loading, total 0.
template <class T>
SliceRecord sliceAsync(const PagedAsync<T>& list, const QString& language, const QString& failedText) {
    SliceRecord record;
    if (list.isLoading()) record.isLoading = true;
    else if (const auto* loaded = list.asLoaded()) {
        record.isLoadingMore = loaded->isLoadingMore;
        // Without paging data the total is 0 even when items are present, so it must not be read
        // as the number of items loaded.
        record.total = loaded->meta.pagination ? loaded->meta.pagination->total : 0;
    } else if (const auto* error = list.asError()) {
        const QString text = failureText(error->failure, language);
        record.errorMessage = text.isEmpty() ? failedText : text;
    }
    return record;
}

// Installs the layout on the owner, so the owner must not have one already. Margins default to
// zero in place of the style's own.
QVBoxLayout* column(QWidget* owner, int spacing = 0, QMargins margins = {}) {
    auto* layout = new QVBoxLayout(owner);
    layout->setContentsMargins(margins);
    layout->setSpacing(spacing);
    return layout;
}

}  // namespace

// Only the theme scope is created here; the scaffold waits for the first show. The start step is
// clamped to 0 to 3, so 7 opens the device step and -1 the tenant step. Both text controllers
// belong to the page rather than to a step, so typed text survives when a step or the whole
// scaffold is remade.
SetupPage::SetupPage(std::optional<int> initialStep, BlocSource blocSource, Navigate navigate, QWidget* parent)
    : QWidget(parent),
      initialStep_(initialStep),
      blocSource_(std::move(blocSource)),
      navigate_(std::move(navigate)),
      currentStep_(std::clamp(initialStep.value_or(0), 0, 3)),
      newDeviceCtrl_(new TextController(QString(), this)),
      searchCtrl_(new TextController(QString(), this)) {
    setObjectName(QStringLiteral("setupPage"));
    connect(searchCtrl_, &TextController::changed, this, [this](const QString& text) { onSearchChanged(text); });
    themeScope_ = new SetupThemeScope(nullptr, this);
    column(this)->addWidget(themeScope_);
}

SetupPage::~SetupPage() {
    // Cut first, so that a text change during teardown cannot call onSearchChanged on a page that
    // is being destroyed.
    disconnect(searchCtrl_, nullptr, this, nullptr);
    // The fields go before the controllers they show.
    delete themeScope_;
}

// Gives a shared default state while there is no bloc, so callers can read selections and lists
// without a null check. The result is a reference into the bloc, so code that needs the old value
// after a change must copy it, as onState does.
const LocationBindingState& SetupPage::state() const {
    static const LocationBindingState empty;
    return bloc_ ? bloc_->state() : empty;
}

QString SetupPage::language() const { return ctx::locale(this); }

// A widget can be shown many times, so opened_ limits the set-up to the first. The order matters:
// the bloc is fetched and connected, the page is rendered once from its present state, and only
// then is open queued.
void SetupPage::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    if (opened_) return;
    opened_ = true;
    if (!bloc_ && blocSource_) bloc_ = blocSource_(this);
    if (bloc_) {
        // Taken before connecting, so the first change is compared with the state found here. A
        // status the bloc already had is therefore not reported as new.
        previous_ = bloc_->state();
        connect(bloc_.get(), &BlocBase::stateChanged, this, &SetupPage::onState);
    }
    // A change of language or theme remakes the page in the new texts and colours, once the
    // settings have applied them to the window.
    if (KitThemeHolder* holder = KitThemeHolder::maybeOf(this))
        connect(holder, &KitThemeHolder::changed, this, [this] {
            // Emptying builtWide_ makes it differ from both true and false, so the next render
            // rebuilds the scaffold, and with it the step, even though the width is unchanged.
            later([this] {
                builtWide_.reset();
                render();
            });
        });
    render();
    later([this] { open(); });
}

// Renders only when the width crosses between narrow and wide. While builtWide_ is empty nothing
// is done, because the render that follows its reset picks up the new width itself.
void SetupPage::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    if (opened_ && builtWide_ && *builtWide_ != ctx::isWide(this)) render();
}

// Runs the action from the event loop once the current handler has returned. The page is the
// timer's context, so actions still pending are dropped when it is destroyed.
void SetupPage::later(std::function<void()> action) { QTimer::singleShot(0, this, std::move(action)); }

// A navigate function passed to the constructor wins over the router. With neither of them the
// call does nothing.
void SetupPage::go(AppRoute route) {
    if (navigate_) navigate_(route);
    else if (AppRouter* router = AppRouter::maybeOf(this)) router->go(route);
}

// A device whose mode is anything but unclaimed leaves for the landing page and the bloc is never
// started. Without a session scope or snapshot the setup goes ahead.
void SetupPage::open() {
    const AppSessionSnapshotPtr snapshot = AppSessionScope::maybeOf(this) ? AppSessionScope::snapshotOf(this) : nullptr;
    if (snapshot && snapshot->deviceMode != DeviceMode::unClaimed) {
        go(AppRoute::landing);
        return;
    }
    if (bloc_) bloc_->add(LocationBindingStarted{});
}

// Replaces previous_ with a copy of the new state and keeps the old one for comparison. The pair
// is captured by value, so the queued handler sees exactly this change even if the bloc has moved
// on by then.
void SetupPage::onState() {
    const LocationBindingState current = state();
    const LocationBindingState previous = std::exchange(previous_, current);
    if (previous.status != current.status || previous.nameCheck != current.nameCheck) {
        QPointer<SetupPage> self(this);
        later([self, previous, current] {
            if (self) self->onStatusChanged(previous, current);
        });
    }
    render();
}

// Handles the one-off effects of a change: moving to the summary, keeping a name error, announcing
// success or failure. It ends with a render because it alters fields such as showSummary_ that the
// render in onState could not yet see.
void SetupPage::onStatusChanged(const LocationBindingState& previous, const LocationBindingState& current) {
    if (previous.nameCheck != current.nameCheck) {
        // The summary opens only through this answer, not from next. currentStep_ stays at 3
        // underneath, so going back from the summary returns to the device step.
        if (std::holds_alternative<NameCheckAvailable>(current.nameCheck) && !showSummary_) {
            nameError_.reset();
            goingForward_ = true;
            showSummary_ = true;
        } else if (const auto* unavailable = std::get_if<NameCheckUnavailable>(&current.nameCheck)) {
            const QString text = failureText(unavailable->failure, language());
            // A failure without text in the current language is shown as a duplicate name. Either
            // way nameError_ ends up set, and canAdvance stays false until the name field's
            // callback clears it.
            nameError_ = text.isEmpty() ? DeviceRegisterStep::duplicateMessage(this) : text;
        }
    }
    if (previous.status != current.status) {
        // successShown_ lets the success through once per page. On a wide window it also switches
        // stepKey to the success view, which the render below builds; on a narrow one a modal
        // sheet opens over the summary instead.
        if (std::holds_alternative<BindStatusSuccess>(current.status) && !successShown_) {
            successShown_ = true;
            if (!ctx::isWide(this)) showSuccessSheet();
        } else if (const auto* failed = std::get_if<BindStatusFailure>(&current.status)) {
            const QString text = failureText(failed->failure, language());
            AppFlash::show(this, AppFlashStatus::error,
                           text.isEmpty() ? ctx::tr2(this, QStringLiteral("Bind failed"), QStringLiteral("فشل الربط")) : text);
        }
    }
    render();
}

bool SetupPage::isBusy() const { return state().isSubmitting() || state().isChecking(); }

QList<SetupDevice> SetupPage::registeredDevices() const {
    QList<SetupDevice> devices;
    for (const Device& device : state().devices.list.itemsOrEmpty()) devices.append(toSetupDevice(device, language()));
    return devices;
}

// Decides whether the forward button is enabled. Steps 0 to 2 need their selection made. Step 3
// needs a name that is not blank after trimming, has no standing server error and does not match a
// registered device loaded so far; the server check that follows covers the rest.
bool SetupPage::canAdvance() const {
    if (showSummary_) return true;
    const WizardSelection& selection = state().selection;
    if (currentStep_ == 0) return selection.tenant.has_value();
    if (currentStep_ == 1) return selection.isPersonalDevice.has_value();
    if (currentStep_ == 2) return selection.location.has_value();
    if (currentStep_ != 3) return false;
    const QString name = newDeviceCtrl_->text().trimmed();
    return !name.isEmpty() && !nameError_ && !isDeviceNameDuplicate(name, registeredDevices(), this, false);
}

// Moves 0 to 1, 1 to 2 and 2 to 3 at once, loading locations on reaching 2 and devices on reaching
// 3. From step 3 it only asks for the name check and the page stays put until the answer arrives;
// from the summary it submits the bind.
void SetupPage::next() {
    if (!bloc_) return;
    if (currentStep_ < 3) {
        goingForward_ = true;
        ++currentStep_;
        if (currentStep_ == 2) fetchLocations();
        if (currentStep_ == 3) fetchDevices();
    } else if (showSummary_) {
        // Trimmed in the same way as for the name check, so the name submitted is the one that was
        // checked.
        bloc_->add(LocationBindingSubmitted{newDeviceCtrl_->text().trimmed()});
    } else {
        bloc_->add(LocationBindingDeviceNameCheckRequested{newDeviceCtrl_->text().trimmed()});
    }
    render();
}

// Leaving the summary does not lower currentStep_: summary goes to step 3, then 2, 1 and 0, and
// from 0 out to the mode choice. That last case returns early because the page is being left.
void SetupPage::back() {
    if (showSummary_) {
        goingForward_ = false;
        showSummary_ = false;
    } else if (currentStep_ > 0) {
        goingForward_ = false;
        --currentStep_;
    } else {
        go(AppRoute::modeChoice);
        return;
    }
    render();
}

// The flag is true here and false in maybeLoadMore, which separates loading the list afresh from
// asking for more of it.
void SetupPage::fetchLocations() {
    if (bloc_) bloc_->add(LocationBindingLocationsRequested{true});
}

void SetupPage::fetchDevices() {
    if (bloc_) bloc_->add(LocationBindingRegisteredDevicesRequested{true});
}

// Used by both a tap and the automatic choice of a lone tenant. The bloc is told first, then the
// session scope is switched to the same tenant. Picking the tenant already selected keeps the
// search text.
void SetupPage::selectTenant(const TenantEntity& tenant) {
    if (!bloc_) return;
    const std::optional<TenantEntity>& selected = state().selection.tenant;
    if (!selected || selected->id != tenant.id) {
        // The list of the new tenant is loaded without a search: the field starts empty too.
        lastQuery_.clear();
        // lastQuery_ has to be emptied before this line: the change signal then brings an empty
        // text equal to lastQuery_, and onSearchChanged returns without sending a search.
        searchCtrl_->clear();
    }
    bloc_->add(LocationBindingTenantSelected{tenant});
    if (AppSessionScope* scope = AppSessionScope::maybeOf(this)) scope->switchActiveTenant(tenant.id);
}

// The step hands back the id as text, since its records carry strings, and the full entity is
// looked up in the loaded list. Text that is not a number is looked up as -1, and an id that is
// not found leaves the first item as the pick.
void SetupPage::onLocationPicked(const QString& id) {
    bool ok = false;
    const int wanted = id.toInt(&ok);
    const PagedAsync<SelectLocationEntity>& list = state().locations.list;
    const auto* loaded = list.asLoaded();
    if (!loaded || loaded->items.isEmpty() || !bloc_) return;
    // A copy, so the choice does not depend on the list once the event is added.
    SelectLocationEntity pick = loaded->items.front();
    for (const SelectLocationEntity& location : loaded->items)
        if (location.id == (ok ? wanted : -1)) pick = location;
    bloc_->add(LocationBindingLocationSelected{pick});
}

// Signals that repeat the last text are ignored, so a search is sent once per actual change of the
// query.
void SetupPage::onSearchChanged(const QString& text) {
    if (text == lastQuery_) return;
    lastQuery_ = text;
    if (bloc_) bloc_->add(LocationBindingSearchChanged{text, language()});
}

// Called on scrolling, so it must be cheap and harmless to repeat. Only the location and device
// steps have a list that pages, and the list itself says whether more can be loaded.
void SetupPage::maybeLoadMore() {
    if (showSummary_ || (currentStep_ != 2 && currentStep_ != 3)) return;
    const bool can = currentStep_ == 2 ? state().locations.list.canLoadMore() : state().devices.list.canLoadMore();
    if (!can) return;
    QPointer<SetupPage> self(this);
    later([self] {
        // Checked again because the step may have changed between the scroll and this call; the
        // request must match the list on screen now.
        if (!self || !self->bloc_ || self->showSummary_) return;
        if (self->currentStep_ == 2) self->bloc_->add(LocationBindingLocationsRequested{false});
        else if (self->currentStep_ == 3) self->bloc_->add(LocationBindingRegisteredDevicesRequested{false});
    });
}

QString SetupPage::locationName() const {
    const auto& location = state().selection.location;
    return location ? location->getLocalizedName(language()) : kDash;
}

QString SetupPage::tenantName() const {
    const auto& tenant = state().selection.tenant;
    if (!tenant) return kDash;
    return language() == QStringLiteral("ar") ? tenant->companyNameAr : tenant->companyNameEn;
}

QString SetupPage::deviceLabel() const {
    const QString name = newDeviceCtrl_->text().trimmed();
    if (name.isEmpty()) return kDash;
    return name + QStringLiteral(" ") + ctx::tr2(this, QStringLiteral("(new registration)"), QStringLiteral("(تسجيل جديد)"));
}

QString SetupPage::modeLabel() const {
    // An unset choice compares unequal to true and so reads as a shared location.
    return state().selection.isPersonalDevice == true
               ? ctx::tr2(this, QStringLiteral("Personal Use"), QStringLiteral("استخدام شخصي"))
               : ctx::tr2(this, QStringLiteral("Shared location"), QStringLiteral("موقع مشترك"));
}

QString SetupPage::successMessage() const {
    return ctx::tr2(this,
                    QStringLiteral("This device is now bound to ") + locationName() + QStringLiteral(" under ") +
                        tenantName() +
                        QStringLiteral(". You can start taking orders and recording attendance right away."),
                    QStringLiteral("هذا الجهاز الآن مرتبط بـ ") + locationName() + QStringLiteral(" تحت ") + tenantName() +
                        QStringLiteral(". يمكنك البدء في تلقي الطلبات وتسجيل الحضور فورًا."));
}

// Names the view to show, and the order of the checks is the priority: success, then summary, then
// the numbered step. Success is a key only on a wide window, so on a narrow one the summary stays
// beneath the sheet.
QString SetupPage::stepKey() const {
    if (successShown_ && std::holds_alternative<BindStatusSuccess>(state().status) && ctx::isWide(this))
        return QStringLiteral("success");
    if (showSummary_) return QStringLiteral("summary");
    return QStringLiteral("step-") + QString::number(currentStep_);
}

QWidget* SetupPage::stepView() const { return stepArea_ ? stepArea_->current() : nullptr; }

// Brings the widgets in line with the state and may be called at any time after opening. It works
// from the outside in: scaffold, step rail, step, then list data, scroll hooks and the navigation
// bar. Each stage relies on the one before, as the step can only be shown in the current
// scaffold's area.
void SetupPage::render() {
    if (!opened_) return;
    const bool wide = ctx::isWide(this);
    const QString key = stepKey();
    const bool successWide = key == QStringLiteral("success");
    if (builtWide_ != wide || builtSuccessWide_ != successWide) buildScaffold(wide, successWide);
    // A rail is made for one step and is replaced when the step changes. rail_ is null in the wide
    // success view, which has none. The old rail is hidden at once but deleted later, because this
    // can run from a handler of a widget still in use.
    if (rail_ && railStep_ != currentStep_) {
        railStep_ = currentStep_;
        rail_->hide();
        rail_->deleteLater();
        rail_ = wide ? static_cast<QWidget*>(new SetupVerticalRail(currentStep_, scaffold_))
                     : static_cast<QWidget*>(new SetupMobileRail(currentStep_, scaffold_));
        railHolder_->addWidget(rail_);
    }

    // What decides whether the step is remade or updated in place.
    QString signature = key + QLatin1Char('|') + (wide ? QStringLiteral("w") : QStringLiteral("n"));
    // The signature holds only what a step receives at construction. With tenants a and b and b
    // selected on a wide window it reads "step-0|wa,b,b"; selecting a gives "step-0|wa,b,a" and
    // remakes the step. List contents, errors and the typed name of step 3 are left out on
    // purpose: remaking the step for them would replace the field under the user's cursor.
    const WizardSelection& selection = state().selection;
    if (key == QStringLiteral("step-0")) {
        const AppSessionSnapshotPtr snapshot =
            AppSessionScope::maybeOf(this) ? AppSessionScope::snapshotOf(this) : nullptr;
        for (const TenantEntity& t : snapshot ? snapshot->tenants : QList<TenantEntity>()) signature += t.id + QLatin1Char(',');
        signature += selection.tenant ? selection.tenant->id : QString();
    } else if (key == QStringLiteral("step-1")) {
        signature += selection.isPersonalDevice ? (*selection.isPersonalDevice ? QStringLiteral("p") : QStringLiteral("s"))
                                                : QStringLiteral("-");
    } else if (key == QStringLiteral("step-2")) {
        signature += tenantName();
    } else if (key == QStringLiteral("step-3")) {
        signature += locationName();
    } else if (key == QStringLiteral("summary")) {
        signature += tenantName() + locationName() + deviceLabel() + modeLabel();
    }
    if (key != builtKey_ || signature != builtSignature_ || !stepArea_->current()) {
        // A remake under the same key counts as forward; otherwise the direction set by the last
        // next or back applies. After a new scaffold builtKey_ is empty, so that direction is used
        // there too.
        const bool forward = key == builtKey_ ? true : goingForward_;
        builtKey_ = key;
        builtSignature_ = signature;
        QWidget* view = buildStep(key);
        stepArea_->show(view, forward);
    }
    // Runs on every render, also straight after a remake, because the location and device steps
    // are built with empty lists and get their contents here.
    updateStepInPlace();
    watchScrolling(stepArea_);
    if (navBar_) navBar_->setState(currentStep_, isBusy(), canAdvance(), showSummary_);
}

// Replaces everything inside the theme scope. Clearing builtKey_ obliges render to build a step
// for the new, empty step area. On return navBar_ and rail_ may be null, which the code after it
// has to check.
void SetupPage::buildScaffold(bool wide, bool successWide) {
    builtWide_ = wide;
    builtSuccessWide_ = successWide;
    builtKey_.clear();
    railStep_ = currentStep_;
    // Deleted later rather than now, as the rebuild may have been started by a callback of a
    // widget inside the old scaffold.
    if (scaffold_) {
        scaffold_->hide();
        scaffold_->deleteLater();
    }
    scaffold_ = new QWidget(themeScope_);
    scaffold_->setObjectName(wide ? QStringLiteral("setupWide") : QStringLiteral("setupNarrow"));
    stepArea_ = new SetupStepArea(scaffold_);
    navBar_ = successWide ? nullptr
                          : new SetupNavBar(currentStep_, isBusy(), canAdvance(), [this] { back(); }, [this] { next(); },
                                            showSummary_, scaffold_);
    railHolder_ = new QVBoxLayout;
    railHolder_->setContentsMargins(0, 0, 0, 0);
    rail_ = nullptr;
    QVBoxLayout* outer = column(scaffold_);
    if (!wide) {
        auto* body = new QWidget(scaffold_);
        QVBoxLayout* inner = column(body, 16, QMargins(20, 16, 20, 8));
        rail_ = new SetupMobileRail(currentStep_, scaffold_);
        railHolder_->addWidget(rail_);
        inner->addLayout(railHolder_);
        inner->addWidget(stepArea_, 1);
        // navBar_ is null only for the success view, and stepKey gives that view on wide windows
        // alone, so it is set in this branch.
        inner->addWidget(navBar_);
        inner->addWidget(new AppPoweredByFooter(QMarginsF(0, 8, 0, 8), std::nullopt, body));
        auto* background = new AppGradientBackground(body, AppGradientBackground::Kind::signIn, {}, scaffold_);
        outer->addWidget(background);
        const bool dark = ctx::isDark(this);
        scaffold_->setAutoFillBackground(dark);
        if (dark) {
            QPalette palette = scaffold_->palette();
            palette.setColor(QPalette::Window, ctx::pageBackground(this));
            scaffold_->setPalette(palette);
        }
    } else {
        WideAppBarOptions options;
        options.showBack = false;
        options.showNotifications = false;
        options.showSettings = false;
        options.logoVariant = WideAppBarLogoVariant::vanto;
        options.title = QStringLiteral("VANTO Dudedev");
        options.subtitle = ctx::tr2(this, QStringLiteral("Device setup"), QStringLiteral("إعداد الجهاز"));
        outer->addWidget(new WideAppBar(options, scaffold_));
        auto* row = new QHBoxLayout;
        row->setContentsMargins(20, 16, 20, 0);
        row->setSpacing(16);
        if (!successWide) {
            auto* side = new QWidget(scaffold_);
            QVBoxLayout* sideColumn = column(side, 24);
            sideColumn->addWidget(new SetupSidebarHeader(side));
            rail_ = new SetupVerticalRail(currentStep_, side);
            railHolder_->addWidget(rail_);
            sideColumn->addLayout(railHolder_, 1);
            auto* sidebar = new AppSurfaceCard(side, {}, false, scaffold_);
            sidebar->setObjectName(QStringLiteral("setupSidebar"));
            sidebar->setFixedWidth(300);
            row->addWidget(sidebar);
        }
        auto* main = new QWidget(scaffold_);
        QVBoxLayout* mainColumn = column(main, 20);
        mainColumn->addWidget(stepArea_, 1);
        if (navBar_) mainColumn->addWidget(navBar_);
        auto* card = new AppSurfaceCard(main, {}, false, scaffold_);
        card->setObjectName(QStringLiteral("setupContentCard"));
        row->addWidget(card, 1);
        outer->addLayout(row, 1);
        outer->addWidget(new AppPoweredByFooter(QMarginsF(0, 10, 0, 10), std::nullopt, scaffold_));
    }
    themeScope_->setChild(scaffold_);
}

// Makes a fresh view for the key. Callbacks hold a guarded pointer and do nothing once the page is
// gone. They read the state when they fire, not as it was when the step was built.
QWidget* SetupPage::buildStep(const QString& key) {
    const bool compact = !ctx::isWide(this);
    const QString lang = language();
    const WizardSelection& selection = state().selection;
    const QString failedText = ctx::tr2(this, QStringLiteral("Failed to load"), QStringLiteral("فشل التحميل"));
    QPointer<SetupPage> self(this);
    if (key == QStringLiteral("success")) {
        auto* inner = new QWidget;
        QVBoxLayout* innerColumn = column(inner);
        innerColumn->addStretch(1);
        auto* sheet = new AppSuccessSheet(
            ctx::tr2(this, QStringLiteral("You're all set!"), QStringLiteral("اكتمل الإعداد!")), successMessage(),
            ctx::tr2(this, QStringLiteral("Continue to dashboard"), QStringLiteral("المتابعة إلى لوحة التحكم")),
            [self] {
                if (self) self->go(AppRoute::landing);
            },
            {}, inner);
        sheet->setObjectName(QStringLiteral("setupSuccess"));
        sheet->setMaximumWidth(640);
        innerColumn->addWidget(sheet, 0, Qt::AlignHCenter);
        innerColumn->addStretch(1);
        return setup_sections::scrollArea(inner, this);
    }
    if (key == QStringLiteral("summary"))
        return new ConfirmStep(tenantName(), locationName(), deviceLabel(), modeLabel(),
                               selection.isPersonalDevice.value_or(false), this);
    switch (currentStep_) {
    case 0: {
        const AppSessionSnapshotPtr snapshot =
            AppSessionScope::maybeOf(this) ? AppSessionScope::snapshotOf(this) : nullptr;
        const QList<TenantEntity> tenants = snapshot ? snapshot->tenants : QList<TenantEntity>();
        // With a single tenant there is nothing to choose, so it is selected for the user. This is
        // deferred because selecting changes the state, which would render again in the middle of
        // this build. autoPickPending_ stops further builds from queuing it twice, and once the
        // selection holds this id the condition is false.
        if (tenants.size() == 1 && (!selection.tenant || selection.tenant->id != tenants.front().id) && !autoPickPending_) {
            autoPickPending_ = true;
            later([self, only = tenants.front()] {
                if (!self) return;
                self->autoPickPending_ = false;
                self->selectTenant(only);
            });
        }
        QList<SetupTenant> records;
        for (const TenantEntity& tenant : tenants) records.append(toSetupTenant(tenant, lang));
        return new TenantPickStep(
            records, selection.tenant ? std::optional<QString>(selection.tenant->id) : std::nullopt,
            [self](const QString& id) {
                if (!self) return;
                // The session is read again at the tap, since its tenants may differ from those
                // listed at build time. If the id is no longer there, the first tenant is taken.
                const AppSessionSnapshotPtr s =
                    AppSessionScope::maybeOf(self) ? AppSessionScope::snapshotOf(self) : nullptr;
                if (!s || s->tenants.isEmpty()) return;
                TenantEntity pick = s->tenants.front();
                for (const TenantEntity& t : s->tenants)
                    if (t.id == id) {
                        pick = t;
                        break;
                    }
                self->selectTenant(pick);
            },
            compact, this);
    }
    case 1:
        return new UserTypePickStep(
            selection.isPersonalDevice,
            [self](bool personal) {
                if (self && self->bloc_) self->bloc_->add(LocationBindingUserTypeSelected{personal});
            },
            compact, this);
    case 2: {
        auto* step = new LocationPickStep(
            {}, std::nullopt,
            [self](const QString& id) {
                if (self) self->onLocationPicked(id);
            },
            tenantName(), searchCtrl_, false, false, std::nullopt,
            [self] {
                if (self) self->fetchLocations();
            },
            [self] {
                if (self) self->maybeLoadMore();
            },
            0, this);
        return step;
    }
    default: {
        auto* step = new DeviceRegisterStep(
            {}, locationName(), newDeviceCtrl_,
            [self] {
                if (!self) return;
                // Drops the server's verdict on the earlier name and renders, so that the message
                // disappears and canAdvance is worked out again.
                self->nameError_.reset();
                self->render();
            },
            false, false, std::nullopt, std::nullopt,
            [self] {
                if (self) self->fetchDevices();
            },
            [self] {
                if (self) self->maybeLoadMore();
            },
            0, false, this);
        return step;
    }
    }
}

// Feeds the showing step from the state without remaking it, so the step's widgets stay in place
// while pages arrive. Views other than the location and device steps are left alone.
void SetupPage::updateStepInPlace() {
    QWidget* view = stepArea_ ? stepArea_->current() : nullptr;
    const QString lang = language();
    const QString failedText = ctx::tr2(this, QStringLiteral("Failed to load"), QStringLiteral("فشل التحميل"));
    if (auto* locations = qobject_cast<QWidget*>(view); locations && locations->objectName() == QStringLiteral("locationPickStep")) {
        // The static cast rests on the object name alone, so no other kind of view may carry that
        // name.
        auto* step = static_cast<LocationPickStep*>(locations);
        const PagedAsync<SelectLocationEntity>& list = state().locations.list;
        const SliceRecord record = sliceAsync(list, lang, failedText);
        LocationPickStep::Results results;
        for (const SelectLocationEntity& location : list.itemsOrEmpty()) results.locations.append(toSetupLocation(location, lang));
        if (state().selection.location) results.selectedId = QString::number(state().selection.location->id);
        results.loading = record.isLoading;
        results.loadingMore = record.isLoadingMore;
        results.errorMessage = record.errorMessage;
        results.total = record.total;
        results.query = searchCtrl_->text();
        step->setResults(std::move(results));
    } else if (view && view->objectName() == QStringLiteral("deviceRegisterStep")) {
        auto* step = static_cast<DeviceRegisterStep*>(view);
        const PagedAsync<Device>& list = state().devices.list;
        const SliceRecord record = sliceAsync(list, lang, failedText);
        step->setDevices(DeviceRegisterStep::Devices{registeredDevices(), record.isLoading, record.isLoadingMore,
                                                     record.errorMessage, record.total});
        // The last error passed on is remembered on the step itself, so a remade step starts
        // without one and receives it again. Two properties are needed because an empty message
        // and no message would both read as an empty string. Without this check each render would
        // set the error anew.
        if (step->property("serverError").toString() != nameError_.value_or(QString()) ||
            step->property("serverErrorSet").toBool() != nameError_.has_value()) {
            step->setProperty("serverError", nameError_.value_or(QString()));
            step->setProperty("serverErrorSet", nameError_.has_value());
            step->setServerNameError(nameError_);
        }
    }
}

// Runs after every render because a new step can bring new scroll areas. The mark on the bar keeps
// it from being connected a second time, which would repeat the load request on each scroll.
void SetupPage::watchScrolling(QWidget* root) {
    if (!root) return;
    for (QScrollArea* area : root->findChildren<QScrollArea*>()) {
        QScrollBar* bar = area->verticalScrollBar();
        if (bar->property("setupWatched").toBool()) continue;
        bar->setProperty("setupWatched", true);
        QPointer<SetupPage> self(this);
        connect(bar, &QScrollBar::valueChanged, this, [self, bar](int value) {
            // Asks for more within 20 of the end: with a maximum of 500, from 480 on.
            if (self && value >= bar->maximum() - 20) self->maybeLoadMore();
        });
    }
}

// The narrow window's counterpart of the success view. It cannot be dismissed or dragged away, so
// the button is the way on to the landing page.
void SetupPage::showSuccessSheet() {
    ++sheetsOpened_;
    QPointer<SetupPage> self(this);
    auto* content = new QWidget;
    QVBoxLayout* contentColumn = column(content, 0, QMargins(20, 20, 20, 20));
    QPointer<QWidget> holder = content;
    auto* sheet = new AppSuccessSheet(
        ctx::tr2(this, QStringLiteral("You're all set!"), QStringLiteral("اكتمل الإعداد!")), successMessage(),
        ctx::tr2(this, QStringLiteral("Continue to dashboard"), QStringLiteral("المتابعة إلى لوحة التحكم")),
        [self, holder] {
            // The sheet is closed before navigating. The content has its own guarded pointer
            // because its lifetime is separate from the page's.
            if (holder) ctx::safePop(holder);
            if (self) self->go(AppRoute::landing);
        },
        {}, content);
    sheet->setObjectName(QStringLiteral("setupSuccess"));
    contentColumn->addWidget(sheet);
    AppModal::SheetOptions options;
    options.isDismissible = false;
    options.enableDrag = false;
    options.showDragHandle = false;
    // The sheet is awaited in a coroutine of its own, so this method returns at once. The values
    // are passed as parameters, not captured: parameters are copied into the coroutine's frame,
    // while captures would vanish with the temporary lambda at the first suspension.
    detached([](QWidget* context, QWidget* child, AppModal::SheetOptions opts) -> QCoro::Task<> {
        co_await AppModal::sheet(context, child, opts);
    }(this, content, options));
}
