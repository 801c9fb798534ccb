/*
 * Drives the rebind flow as a loop: user actions add events to the binding holder, its
 * stateChanged comes back through onState, and render brings the body, rail and button row in line
 * with the holder's state and the wizard's own step and flags. The constructor builds only the
 * frame; the first show fetches the holder, draws once and then queues start, which seeds the
 * selections from the session. Follow-ups that arise while drawing or handling a state go through
 * later, so they run after the current call has finished. The step, summary and success flags
 * together choose the body through bodyKey.
 */
#include "features/admin/view/widgets/rebind/location_rebind_wizard.h"

#include <QPointer>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>
#include <QVBoxLayout>

#include "core/app_session/application/app_session_bloc.h"
#include "ui_kit/widgets/scopes/app_session_scope.h"
#include "features/admin/view/admin_access_guard.h"
#include "features/admin/view/widgets/shared/admin_breadcrumb.h"
#include "features/location/api/setup_step_views.h"
#include "ui_kit/widgets/setup/setup_sections.h"
#include "ui_kit/widgets/setup/setup_summary.h"
#include "ui_kit/widgets/setup/setup_nav_bar.h"
#include "ui_kit/widgets/setup/setup_rails.h"
#include "ui_kit/widgets/cards/app_surface_card.h"
#include "ui_kit/widgets/context_extension.h"
#include "ui_kit/widgets/inputs/text_controller.h"
#include "ui_kit/widgets/display/missing_value.h"

namespace {

const QString kDash = missing_value::text();
// Distance from the end of the scroll range within which a further page is asked for.
constexpr int kLoadMoreReach = 320;

// What a paged list gives the step views.
struct ListView {
    std::optional<QString> error;
    bool loading = false;
    bool loadingMore = false;
    int total = 0;
};

// Reduces a paged list to one of three cases: loaded fills loadingMore and total, failed fills
// error, and otherwise only the loading flag is set. A failure without text in the chosen language
// gets the general load text, so error is never an empty string. The total is 0 when the answer
// carries no pagination.
template <class T>
ListView listView(const PagedAsync<T>& list, const QString& language, bool arabic) {
    ListView view;
    if (const auto* loaded = list.asLoaded()) {
        view.loadingMore = loaded->isLoadingMore;
        view.total = loaded->meta.pagination ? loaded->meta.pagination->total : 0;
    } else if (const auto* failed = list.asError()) {
        const QString text = language == QLatin1String("ar") ? failed->failure.ar : failed->failure.en;
        view.error = text.isEmpty() ? rebind_texts::loadFailed(arabic) : text;
    } else {
        view.loading = list.isLoading();
    }
    return view;
}

QString failureText(const Failure& failure, const QString& language) {
    return language == QLatin1String("ar") ? failure.ar : failure.en;
}

}  // namespace

// The clock goes by reference into the paging gate, so it has to outlive the wizard. The card
// stays empty here, because language, window size and session are looked up from where the widget
// stands; showEvent does the rest.
LocationRebindWizard::LocationRebindWizard(std::function<void()> onClose, Clock& clock, AdminPanelServices services,
                                           QWidget* parent)
    : QWidget(parent),
      onClose_(std::move(onClose)),
      services_(std::move(services)),
      gate_(clock),
      newDeviceCtrl_(new TextController({}, this)),
      searchCtrl_(new TextController({}, this)) {
    setObjectName(QStringLiteral("locationRebindWizard"));
    // Every change of the search text goes to the holder, which reloads 300 ms later.
    connect(searchCtrl_, &TextController::changed, this, [this](const QString& text) {
        if (bloc_) bloc_->add(LocationBindingSearchChanged{text, language()});
    });
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addSpacing(14);  // the trail goes above once the wizard stands in its window
    auto* inner = new QWidget;
    cardColumn_ = new QVBoxLayout(inner);
    cardColumn_->setContentsMargins(0, 0, 0, 0);
    cardColumn_->setSpacing(16);
    auto* card = new AppSurfaceCard(inner);
    card->setObjectName(QStringLiteral("rebindCard"));
    column->addWidget(card, 1);
}

// The controller is a child, deleted by the base destructor after bloc_ and the other members are
// gone. Cutting the connection first keeps a late change from running the lambda on destroyed
// members.
LocationRebindWizard::~LocationRebindWizard() { disconnect(searchCtrl_, nullptr, this, nullptr); }

// The static empty state lets callers read selections and lists without a null check, before the
// first show or when the services supply no holder. The result is a reference, so code that needs
// a value across a state change has to copy it, as onState does.
const LocationBindingState& LocationRebindWizard::state() const {
    static const LocationBindingState empty;
    return bloc_ ? bloc_->state() : empty;
}

QString LocationRebindWizard::language() const { return admin_ui::languageCode(this); }
bool LocationRebindWizard::arabic() const { return admin_ui::arabicLabels(this); }

// Runs the action in a later turn of the event loop. The wizard is the timer's context object, so
// a queued action is dropped if the wizard is destroyed first.
void LocationRebindWizard::later(std::function<void()> action) { QTimer::singleShot(0, this, std::move(action)); }

void LocationRebindWizard::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // A widget can be shown many times, for instance after being hidden; the flag keeps a later
    // show from adding a second breadcrumb, connecting twice or resetting the user's progress.
    if (opened_) return;
    opened_ = true;
    static_cast<QVBoxLayout*>(layout())->insertWidget(
        0, new AdminBreadcrumb({admin_ui::tr(this, "Location binding", "ربط الموقع"),
                                admin_ui::tr(this, "Reassign device", "إعادة ربط الجهاز")}, this));
    // The panel's detail scrolls, so the card takes 80% of the window's height.
    findChild<QWidget*>(QStringLiteral("rebindCard"))->setMinimumHeight(int(ctx::deviceSizeHeight(this) * 0.8));
    bloc_ = services_.binding ? services_.binding() : nullptr;
    if (bloc_) {
        // Taken before connecting, so that the first onState compares with the holder's real state
        // and not with a default one.
        previous_ = bloc_->state();
        connect(bloc_.get(), &BlocBase::stateChanged, this, &LocationRebindWizard::onState);
    }
    if (AppSessionScope* scope = AppSessionScope::maybeOf(this))
        connect(scope, &AppSessionScope::snapshotChanged, this, &LocationRebindWizard::render);
    render();
    QPointer<LocationRebindWizard> self(this);
    later([self] {
        if (self) self->start();
    });
}

// Puts the holder at the current binding. The reset is added first so that it cannot undo the user
// type and tenant added after it. Without a session snapshot the type falls back to shared, and
// name and tenant stay as they are.
void LocationRebindWizard::start() {
    if (!bloc_) return;
    const AppSessionSnapshotPtr snapshot = AdminAccessGuard::snapshotOf(this);
    bloc_->add(LocationBindingReset{});
    const bool personal = snapshot && (snapshot->deviceMode == DeviceMode::personal ||
                                       snapshot->deviceMode == DeviceMode::locationPersonal);
    bloc_->add(LocationBindingUserTypeSelected{personal});
    if (snapshot && snapshot->deviceName && !snapshot->deviceName->isEmpty()) newDeviceCtrl_->setText(*snapshot->deviceName);
    if (snapshot && snapshot->activeTenant) bloc_->add(LocationBindingTenantSelected{*snapshot->activeTenant});
}

// Compares the new state with the last one seen and queues the reaction when the bind status or
// the name check has changed. The lambda holds copies of both states, so two quick changes are
// each handled with their own before and after. The direct render shows the new state at once, and
// onStatusChanged renders again after updating the flags.
void LocationRebindWizard::onState() {
    const LocationBindingState current = state();
    const LocationBindingState previous = std::exchange(previous_, current);
    if (previous.status != current.status || previous.nameCheck != current.nameCheck) {
        QPointer<LocationRebindWizard> self(this);
        later([self, previous, current] {
            if (self) self->onStatusChanged(previous, current);
        });
    }
    render();
}

// Turns the holder's results into wizard flags. An available name opens the summary, and a refused
// one sets nameError_, which blocks canAdvance until the field's callback clears it. A successful
// bind sets succeeded_, which nothing resets, so the wizard stays on the success view from then
// on.
void LocationRebindWizard::onStatusChanged(const LocationBindingState& previous, const LocationBindingState& current) {
    if (previous.nameCheck != current.nameCheck) {
        if (std::holds_alternative<NameCheckAvailable>(current.nameCheck)) {
            if (!summary_) {
                nameError_.reset();
                forward_ = true;
                summary_ = true;
            }
        } else if (const auto* taken = std::get_if<NameCheckUnavailable>(&current.nameCheck)) {
            const QString text = failureText(taken->failure, language());
            nameError_ = text.isEmpty() ? rebind_texts::duplicateName(arabic()) : text;
        }
    }
    if (previous.status != current.status) {
        if (const auto* done = std::get_if<BindStatusSuccess>(&current.status)) {
            succeeded_ = true;
            requiresLogout_ = done->requiresLogout;
        } else if (const auto* failed = std::get_if<BindStatusFailure>(&current.status)) {
            const QString text = failureText(failed->failure, language());
            bindError_ = text.isEmpty() ? rebind_texts::bindFailed(arabic()) : text;
        }
    }
    render();
}

bool LocationRebindWizard::isBusy() const { return state().isSubmitting() || state().isChecking(); }

// False when the session has no location or none is selected yet. The result also goes into the
// duplicate name check and the device step, where staying at the same location is told apart from
// moving.
bool LocationRebindWizard::isSameLocation() const {
    const AppSessionSnapshotPtr snapshot = AdminAccessGuard::snapshotOf(this);
    const std::optional<SelectLocationEntity>& selected = state().selection.location;
    return snapshot && snapshot->location && selected && snapshot->location->id == selected->id;
}

QList<SetupDevice> LocationRebindWizard::registeredDevices() const {
    QList<SetupDevice> out;
    for (const Device& device : state().devices.list.itemsOrEmpty()) out.append(toSetupDevice(device, language()));
    return out;
}

// Decides whether Next is enabled. Steps 0 to 2 each need their selection; step 3 needs a trimmed
// name that is not empty, has no pending nameError_ and is no duplicate among the devices loaded
// so far. For example, "  " trims to nothing and blocks, while " Desk 4 " is checked as "Desk 4",
// the same form that next sends.
bool LocationRebindWizard::canAdvance() const {
    if (summary_) return true;
    const WizardSelection& selection = state().selection;
    switch (step_) {
        case 0: return selection.tenant.has_value();
        case 1: return selection.isPersonalDevice.has_value();
        case 2: return selection.location.has_value();
        default: break;
    }
    const QString name = newDeviceCtrl_->text().trimmed();
    return !name.isEmpty() && !nameError_ && !isDeviceNameDuplicate(name, registeredDevices(), this, isSameLocation());
}

QString LocationRebindWizard::tenantName() const {
    const std::optional<TenantEntity>& tenant = state().selection.tenant;
    if (!tenant) return kDash;
    return language() == QLatin1String("ar") ? tenant->companyNameAr : tenant->companyNameEn;
}

QString LocationRebindWizard::tenantInitials() const {
    const std::optional<TenantEntity>& tenant = state().selection.tenant;
    if (!tenant) return QStringLiteral("VANTO").left(2).toUpper();
    return toSetupTenant(*tenant, language()).initials();
}

QString LocationRebindWizard::locationName() const {
    const std::optional<SelectLocationEntity>& location = state().selection.location;
    return location ? location->getLocalizedName(language()) : kDash;
}

// Steps 0 to 2 simply move on. On step 3 the first press only asks for a name check, and the
// summary opens when onStatusChanged sees the name is available; a press on the summary then
// submits the bind.
void LocationRebindWizard::next() {
    if (!bloc_) return;
    if (step_ < 3) {
        forward_ = true;
        ++step_;
        // Entering a list step asks for its list with true, as the retry callbacks do, while
        // scrolling asks with false for a further page. Going from step 1 to step 2 therefore
        // requests the locations afresh each time.
        if (step_ == 2) bloc_->add(LocationBindingLocationsRequested{true});
        if (step_ == 3) bloc_->add(LocationBindingRegisteredDevicesRequested{true});
    } else {
        bindError_.reset();
        const QString name = newDeviceCtrl_->text().trimmed();
        if (summary_) bloc_->add(LocationBindingSubmitted{name});
        else bloc_->add(LocationBindingDeviceNameCheckRequested{name});
    }
    render();
}

// Undoes one stage: summary to step 3, then step by step down to 0, where it hands over to
// onClose_.
void LocationRebindWizard::back() {
    if (summary_) {
        forward_ = false;
        summary_ = false;  // the bind error stays until the next Next
    } else if (step_ > 0) {
        forward_ = false;
        bindError_.reset();
        --step_;
    } else {
        if (onClose_) onClose_();
        // Leaves without rendering, since the close callback may have destroyed the wizard.
        return;
    }
    render();
}

// Falls back to the first tenant when the id is not in the session's list. The choice goes to the
// binding holder and also becomes the session's active tenant.
void LocationRebindWizard::selectTenant(const QString& id) {
    const AppSessionSnapshotPtr snapshot = AdminAccessGuard::snapshotOf(this);
    if (!snapshot || snapshot->tenants.isEmpty() || !bloc_) return;
    TenantEntity pick = snapshot->tenants.front();
    for (const TenantEntity& tenant : snapshot->tenants)
        if (tenant.id == id) {
            pick = tenant;
            break;
        }
    bloc_->add(LocationBindingTenantSelected{pick});
    if (AppSessionScope* scope = AppSessionScope::maybeOf(this)) scope->switchActiveTenant(pick.id);
}

// The views carry ids as text while locations have numbers, so the id is parsed back: "42" becomes
// 42, and text that is no number becomes -1. An id that matches no loaded location picks the first
// one, and with nothing loaded the call does nothing.
void LocationRebindWizard::pickLocation(const QString& id) {
    bool ok = false;
    int wanted = id.toInt(&ok);
    if (!ok) wanted = -1;
    const auto* loaded = state().locations.list.asLoaded();
    if (!loaded || loaded->items.isEmpty() || !bloc_) return;
    SelectLocationEntity pick = loaded->items.front();
    for (const SelectLocationEntity& location : loaded->items)
        if (location.id == wanted) {
            pick = location;
            break;
        }
    bloc_->add(LocationBindingLocationSelected{pick});
}

// The device's current location is chosen in advance once it is among the loaded ones.
void LocationRebindWizard::maybePreselectLocation() {
    if (!bloc_ || state().selection.location) return;
    const AppSessionSnapshotPtr snapshot = AdminAccessGuard::snapshotOf(this);
    const auto* loaded = state().locations.list.asLoaded();
    if (!snapshot || !snapshot->location || !loaded) return;
    for (const SelectLocationEntity& location : loaded->items)
        if (location.id == snapshot->location->id) {
            QPointer<LocationRebindWizard> self(this);
            // A copy, because the loaded list may have been replaced by the time the queued action
            // runs.
            const SelectLocationEntity bound = location;
            later([self, bound] {
                // Checked again because the user may have picked a location in the meantime, and
                // that choice must win.
                if (self && self->bloc_ && !self->state().selection.location)
                    self->bloc_->add(LocationBindingLocationSelected{bound});
            });
            return;
        }
}

void LocationRebindWizard::scrolled(int position, int extent) {
    // With a range ending at 1000, position 679 stops here and 680 goes on. The gate comes after
    // the distance test, so scrolling far from the end does not use up the one request per period.
    // A range of 320 or less counts as near the end at any position.
    if (position < extent - kLoadMoreReach || !gate_.pass() || !bloc_) return;
    if (step_ == 2 && !summary_ && !succeeded_) bloc_->add(LocationBindingLocationsRequested{false});
    else if (step_ == 3) bloc_->add(LocationBindingRegisteredDevicesRequested{false});
}

// Finds only scroll areas below root, not root itself. Each new body has to be wired again, as
// render does, because the connections end with the old body's scroll bars.
void LocationRebindWizard::watchScrolling(QWidget* root) {
    for (QScrollArea* area : root->findChildren<QScrollArea*>()) {
        QScrollBar* bar = area->verticalScrollBar();
        // The user's scrolling only, not a range change of a growing list.
        connect(bar, &QAbstractSlider::actionTriggered, this, [this, bar](int) { scrolled(bar->sliderPosition(), bar->maximum()); });
    }
}

void LocationRebindWizard::resetApp() {
    // A sign-out without a sign-out request: the session is no longer valid on the server.
    if (services_.signOutLocally) services_.signOutLocally();
}

// Success outranks the summary, and the summary outranks the step. The key is compared with
// bodyKey_ in render to decide between a slide, a rebuild and an update in place, so a new kind of
// body needs a key of its own.
QString LocationRebindWizard::bodyKey() const {
    if (succeeded_) return QStringLiteral("success");
    if (step_ == 3 && summary_) return QStringLiteral("summary");
    return QStringLiteral("step-%1").arg(step_);
}

// Creates a new body for the key from the current state. The callbacks given to the views capture
// the wizard and lead back into the holder or render, so the views hold no selection logic of
// their own.
QWidget* LocationRebindWizard::buildBody(const QString& key) {
    QWidget* at = cardColumn_->parentWidget();  // the views read their language where they stand
    const bool ar = arabic();
    const bool personal = state().selection.isPersonalDevice.value_or(false);
    const QString deviceLabel = rebind_texts::deviceLabel(newDeviceCtrl_->text(), ar);
    const QString modeLabel = rebind_texts::modeLabel(personal, ar);
    if (key == QLatin1String("success")) {
        // After a bind that ends the session the button signs out locally; otherwise it runs the
        // same close callback that Back uses on step 0.
        std::function<void()> action = requiresLogout_ ? std::function<void()>([this] { resetApp(); }) : onClose_;
        QWidget* view = services_.steps->success(tenantName(), tenantInitials(), locationName(), deviceLabel,
                                                 std::move(action), modeLabel, personal, rebind_texts::successTitle(ar),
                                                 rebind_texts::successMessage(requiresLogout_, locationName(), tenantName(), ar),
                                                 rebind_texts::successButton(requiresLogout_, ar), at);
        view->setObjectName(QStringLiteral("rebindSuccess"));
        return setup_sections::scrollArea(view, at);
    }
    if (key == QLatin1String("summary")) {
        auto* holder = new QWidget(at);
        auto* column = new QVBoxLayout(holder);
        column->setContentsMargins(0, 0, 0, 0);
        column->setSpacing(0);
        column->addWidget(services_.steps->confirm(tenantName(), locationName(), deviceLabel, modeLabel, personal, holder), 1);
        if (bindError_) {
            column->addSpacing(14);
            auto* error = new SetupSectionError(*bindError_, [this] {
                bindError_.reset();
                // The summary is still showing, so next submits the bind again with the current
                // name.
                next();
            }, admin_ui::tr(this, "Retry", "إعادة المحاولة"), holder);
            error->setObjectName(QStringLiteral("rebindBindError"));
            error->setMaximumWidth(680);
            column->addWidget(error);
        }
        return holder;
    }
    const bool narrow = !ctx::isWide(this);
    const AppSessionSnapshotPtr snapshot = AdminAccessGuard::snapshotOf(this);
    const WizardSelection& selection = state().selection;
    switch (step_) {
        case 0: {
            QList<SetupTenant> tenants;
            if (snapshot)
                for (const TenantEntity& tenant : snapshot->tenants) tenants.append(toSetupTenant(tenant, language()));
            return services_.steps->tenantPick(
                tenants, selection.tenant ? std::optional<QString>(selection.tenant->id) : std::nullopt,
                [this](const QString& id) { selectTenant(id); }, narrow, at);
        }
        case 1:
            return services_.steps->userTypePick(selection.isPersonalDevice, [this](bool personal) {
                if (bloc_) bloc_->add(LocationBindingUserTypeSelected{personal});
            }, narrow, at);
        case 2: {
            const ListView view = listView(state().locations.list, language(), arabic());
            QList<SetupLocation> locations;
            for (const SelectLocationEntity& l : state().locations.list.itemsOrEmpty())
                locations.append(toSetupLocation(l, language()));
            return services_.steps->locationPick(
                locations, selection.location ? std::optional<QString>(QString::number(selection.location->id)) : std::nullopt,
                [this](const QString& id) { pickLocation(id); }, selection.tenant ? tenantName() : kDash, searchCtrl_,
                view.loading, view.loadingMore, view.error,
                [this] {
                    if (bloc_) bloc_->add(LocationBindingLocationsRequested{true});
                },
                {}, view.total, at);
        }
        default: {
            const ListView view = listView(state().devices.list, language(), arabic());
            return services_.steps->deviceRegister(
                registeredDevices(), locationName(), newDeviceCtrl_,
                [this] {
                    // Editing the name drops the refusal of the earlier one. The render that
                    // follows takes the in-place path, so the field being typed in is not
                    // replaced.
                    nameError_.reset();
                    render();
                },
                view.loading, view.loadingMore, view.error, nameError_,
                [this] {
                    if (bloc_) bloc_->add(LocationBindingRegisteredDevicesRequested{true});
                },
                {}, view.total, isSameLocation(), at);
        }
    }
}

// Steps 2 and 3 keep their fields (and focus) while their lists change.
void LocationRebindWizard::updateBodyInPlace() {
    if (!body_) return;
    if (bodyKey_ == QLatin1String("step-2")) {
        const ListView view = listView(state().locations.list, language(), arabic());
        SetupLocationResults results;
        for (const SelectLocationEntity& l : state().locations.list.itemsOrEmpty())
            results.locations.append(toSetupLocation(l, language()));
        if (state().selection.location) results.selectedId = QString::number(state().selection.location->id);
        results.loading = view.loading;
        results.loadingMore = view.loadingMore;
        results.errorMessage = view.error;
        results.total = view.total;
        results.query = searchCtrl_->text();
        services_.steps->showLocations(body_, std::move(results));
    } else if (bodyKey_ == QLatin1String("step-3")) {
        const ListView view = listView(state().devices.list, language(), arabic());
        services_.steps->showDevices(body_, {registeredDevices(), view.loading, view.loadingMore, view.error, view.total},
                                     nameError_);
    }
}

void LocationRebindWizard::render() {
    // Each render on step 2 tries this, as the device's location may only arrive with a later
    // page; it stops once a location is selected.
    if (step_ == 2) maybePreselectLocation();
    // A user with one tenant has it selected without a tap.
    const AppSessionSnapshotPtr snapshot = AdminAccessGuard::snapshotOf(this);
    // The id comparison ends the cycle: once the only tenant is selected, further renders queue
    // nothing. The call is queued so that render does not change the holder or the session while
    // it is still drawing.
    if (step_ == 0 && bloc_ && snapshot && snapshot->tenants.size() == 1 &&
        (!state().selection.tenant || state().selection.tenant->id != snapshot->tenants.front().id)) {
        QPointer<LocationRebindWizard> self(this);
        const QString only = snapshot->tenants.front().id;
        later([self, only] {
            if (self) self->selectTenant(only);
        });
    }
    const QString key = bodyKey();
    // Steps 0 and 1 and the summary are rebuilt on each render, while steps 2 and 3 are updated as
    // long as the key stays the same. A success view already on screen matches neither case and is
    // left alone.
    const bool inPlace = key == bodyKey_ && (key == QLatin1String("step-2") || key == QLatin1String("step-3"));
    const bool stepRebuilt = key != bodyKey_ || key == QLatin1String("step-0") || key == QLatin1String("step-1") ||
                             key == QLatin1String("summary");
    if (inPlace) {
        updateBodyInPlace();
    } else if (stepRebuilt || !body_) {
        QWidget* next = buildBody(key);
        next->setObjectName(next->objectName().isEmpty() ? QStringLiteral("rebindBody") : next->objectName());
        next->setProperty("bodyKey", key);
        if (!stepArea_) {
            stepArea_ = new SetupStepArea(cardColumn_->parentWidget(), true, false);  // one direction in both languages
            stepArea_->setObjectName(QStringLiteral("rebindStepArea"));
            // On the first render there is no rail yet, so the area goes in at 0 and the rail is
            // later inserted above it.
            cardColumn_->insertWidget(rail_ ? 1 : 0, stepArea_, 1);
        }
        // The third argument compares with the old key, so bodyKey_ may only be updated after this
        // call.
        stepArea_->show(next, forward_, key != bodyKey_);  // a remade step stays still
        body_ = next;
        bodyKey_ = key;
        watchScrolling(next);
    }
    // The rail and the button row, not on the success view.
    if (succeeded_) {
        for (QWidget* gone : {static_cast<QWidget*>(rail_.data()), static_cast<QWidget*>(navBar_.data())})
            if (gone) {
                gone->hide();
                gone->deleteLater();
            }
        // Cleared by hand, because a QPointer turns null only when the object is deleted, and
        // deleteLater puts that off to the event loop.
        rail_ = nullptr;
        navBar_ = nullptr;
    } else {
        // The rail is given its step on creation, so a change of step swaps in a new one at the
        // same place. railStep_ remembers which step the present rail shows.
        if (!rail_ || railStep_ != step_) {
            auto* rail = new SetupMobileRail(step_, cardColumn_->parentWidget());
            rail->setObjectName(QStringLiteral("rebindRail"));
            if (rail_) {
                cardColumn_->replaceWidget(rail_, rail);
                rail_->hide();
                rail_->deleteLater();
            } else {
                cardColumn_->insertWidget(0, rail);
            }
            rail->show();
            rail_ = rail;
            railStep_ = step_;
        }
        if (!navBar_) {
            navBar_ = new SetupNavBar(step_, isBusy(), canAdvance(), [this] { back(); }, [this] { next(); }, summary_,
                                      cardColumn_->parentWidget());
            navBar_->setObjectName(QStringLiteral("rebindNavBar"));
            cardColumn_->addWidget(navBar_);
            navBar_->show();
        } else {
            // The button row is kept and only updated, so a press on Next that leads here does not
            // replace the button being pressed.
            navBar_->setState(step_, isBusy(), canAdvance(), summary_);
        }
    }
    // Applies the layout now, so widgets added or swapped above get their geometry before the next
    // event.
    cardColumn_->activate();
}
