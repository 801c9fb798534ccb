/*
 * Shows the point of sale's customers as a searchable list with an add-customer modal. Typed text
 * is turned into a phone key and sent to the customers holder; the holder's state changes come
 * back through render(), which fills the list model and picks one of four stacked pages. The
 * widgets are built on first show, so until then render() updates only the model and shown_. The
 * bootstrap subscription feeds one flag, which tells a list that is still loading from an empty
 * one. A new customer's phone key is checked for a duplicate before the creation is requested.
 */
#include "features/point_of_sale/view/pages/customers_page.h"

#include <QHBoxLayout>
#include <QListView>
#include <QStackedWidget>
#include <QVBoxLayout>

#include "core/helpers/detached.h"
#include "features/point_of_sale/application/phone_key.h"
#include "features/point_of_sale/view/pos_customer_selection_flow.h"
#include "features/point_of_sale/view/pos_customers_bloc.h"
#include "features/point_of_sale/view/widgets/customer_card.h"
#include "features/point_of_sale/view/widgets/modals/pos_customer_modals.h"
#include "ui_kit/widgets/app_bar/wide_app_bar.h"
#include "ui_kit/widgets/buttons/app_action_button.h"
#include "ui_kit/widgets/buttons/app_spinner.h"
#include "ui_kit/widgets/context_extension.h"
#include "ui_kit/widgets/display/app_page_header.h"
#include "ui_kit/widgets/feedback/app_feedback_state.h"
#include "ui_kit/widgets/display/kit_text.h"
#include "ui_kit/widgets/drawer/app_compact_settings_drawer.h"
#include "ui_kit/widgets/frame/app_page_frame.h"
#include "ui_kit/widgets/inputs/input_field.h"
#include "ui_kit/widgets/inputs/text_controller.h"
#include "ui_kit/widgets/lottie_view.h"
#include "ui_kit/widgets/theme_follower.h"

namespace {

QString tr2(const QWidget* w, const char* en, const char* ar) {
    return ctx::tr2(w, QString::fromUtf8(en), QString::fromUtf8(ar));
}

// Equal stretches above and below keep the children together in the middle. The layout reparents
// each child to the box, whatever parent it was created with.
QWidget* centred(QWidget* parent, std::initializer_list<QWidget*> children) {
    auto* box = new QWidget(parent);
    auto* column = new QVBoxLayout(box);
    column->addStretch();
    for (QWidget* child : children) column->addWidget(child, 0, Qt::AlignHCenter);
    column->addStretch();
    return box;
}

}  // namespace

// Sets up the state that must exist before the first show: search text, model and subscriptions.
// Both the holder and the bootstrap source may be missing; without a holder the list stays empty.
CustomersPage::CustomersPage(PosCustomersBloc* customers, std::optional<QString> prefill, BootstrapPhaseSource bootstrap,
                             Clock& clock, QWidget* parent)
    : QWidget(parent), customers_(customers), clock_(clock) {
    setObjectName(QStringLiteral("customersPage"));
    search_ = new TextController(QString(), this);
    model_ = new CustomersListModel(this);
    const QString trimmed = prefill.value_or(QString()).trimmed();
    if (customers_ && !trimmed.isEmpty()) {
        search_->setText(trimmed);
        // The text can be non-blank and still give no key; the search is then cleared instead of
        // run with an empty key.
        const QString key = normalizePhoneKey(trimmed);
        if (key.isEmpty()) customers_->add(PosCustomersSearchCleared{});
        else customers_->add(PosCustomersSearched{key});
    }
    // Connected after the prefill is set, so the prefill runs its search at once through the event
    // above and not a second time through the debounced path.
    QObject::connect(search_, &TextController::changed, this, [this](const QString& text) { searchChanged(text); });
    if (customers_) QObject::connect(customers_, &BlocBase::stateChanged, this, [this] { render(); });
    if (bootstrap) {
        // The source may call back after the page is gone, hence the guarded pointer. Only "in
        // progress or not" matters here, so a change between two other phases causes no render.
        QPointer<CustomersPage> self(this);
        bootstrap_ = bootstrap(this, [self](const QString& phase) {
            if (!self) return;
            const bool running = phase == kBootstrapInProgress;
            if (running == self->bootstrapping_) return;
            self->bootstrapping_ = running;
            self->render();
        });
    }
    render();
}

CustomersPage::~CustomersPage() { bootstrap_.cancel(); }

// Built when first shown, inside the window, so its texts follow the window's language.
void CustomersPage::build() {
    // The kit's wide app bar over the page: back (leaves the page), the tenant logo and the
    // settings button, no bell; below 920 the settings button opens the compact drawer.
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    frame_ = new AppPageFrame(this);
    frame_->setObjectName(QStringLiteral("customersFrame"));
    outer->addWidget(frame_);
    WideAppBar::Options bar;
    bar.showBack = true;
    bar.onBack = [this] { ctx::safePop(this); };
    bar.showNotifications = false;
    bar.logoVariant = WideAppBarLogoVariant::tenant;
    auto* appBar = new WideAppBar(std::move(bar), frame_);
    appBar->setObjectName(QStringLiteral("customersAppBar"));
    frame_->setAppBar(appBar);
    auto* body = new QWidget(frame_);
    frame_->setBody(body);

    auto* column = new QVBoxLayout(body);
    column->setContentsMargins(24, 20, 24, 20);
    column->setSpacing(16);
    auto* title = new AppPageHeader({.titleEn = QStringLiteral("All Customers"), .titleAr = QStringLiteral("جميع العملاء")}, this);
    title->setObjectName(QStringLiteral("customersTitle"));
    column->addWidget(title);

    auto* row = new QHBoxLayout;
    InputField::Options options;
    options.label = tr2(this, "search", "بحث");
    options.keyboard = KeyboardKind::phone;
    field_ = new InputField(search_, options, this);
    field_->setObjectName(QStringLiteral("customersSearch"));
    row->addWidget(field_, 1);
    row->addStretch();
    // Shared by the wide and the compact button. The modal runs detached and can outlive the page;
    // its submit then resolves to "no error" without touching the page.
    auto openAdd = [this] {
        QPointer<CustomersPage> self(this);
        detached(PosAddCustomerModal(this, [self](QString phone, QString first, QString last, QString email) {
            return self ? self->submitNewCustomer(std::move(phone), std::move(first), std::move(last), std::move(email))
                        : []() -> QCoro::Task<std::optional<QString>> { co_return std::nullopt; }();
        }));
    };
    AppActionButton::Options addOptions;
    addOptions.icon = QStringLiteral("user-plus");
    add_ = new AppActionButton(tr2(this, "Add customer", "إضافة عميل"), openAdd, addOptions, this);
    add_->setObjectName(QStringLiteral("customersAdd"));
    addCompact_ = new AppActionButton(QString(), openAdd, addOptions, this);
    addCompact_->setObjectName(QStringLiteral("customersAddCompact"));
    row->addWidget(add_);
    row->addWidget(addCompact_);
    column->addLayout(row);

    // The order of the addWidget calls below must match the Shown enum (list 0, searching 1, empty
    // 2, loading 3), because render() uses the enum value as the page index.
    stack_ = new QStackedWidget(this);
    list_ = new QListView(stack_);
    list_->setObjectName(QStringLiteral("customersList"));
    list_->setModel(model_);
    list_->setItemDelegate(new CustomerCard(list_));
    list_->setUniformItemSizes(true);
    list_->setFrameShape(QFrame::NoFrame);
    list_->setStyleSheet(QStringLiteral("QListView { background: transparent; }"));
    list_->setSelectionMode(QAbstractItemView::NoSelection);
    list_->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    stack_->addWidget(list_);
    stack_->addWidget(centred(stack_, {new AppSpinner(24, 2.5, std::nullopt, stack_)}));
    AppFeedbackState::Options emptyLook;
    emptyLook.animationHeight = 140;
    auto* empty = new AppFeedbackState(QString(), QStringLiteral(":/widgets/animations/single-user.json"), emptyLook, stack_);
    KitText* none = empty->messageText();
    none->setObjectName(QStringLiteral("customersEmpty"));
    stack_->addWidget(empty);
    auto* loading = new KitText(tr2(this, "Loading…", "جاري التحميل…"), TextRole::bodyMedium, stack_);
    loading->setObjectName(QStringLiteral("customersLoading"));
    stack_->addWidget(centred(stack_, {new AppSpinner(32, 3, std::nullopt, stack_), loading}));
    column->addWidget(stack_, 1);

    // Sets these texts again in the current language. The empty page's message was created blank
    // and gets its words only here.
    ThemeFollower::install(this, [this, none, loading] {
        add_->setLabel(tr2(this, "Add customer", "إضافة عميل"));
        none->setText(tr2(this, "No customers found", "لا يوجد عملاء"));
        loading->setText(tr2(this, "Loading…", "جاري التحميل…"));
    });
    // Applies the width rules to the freshly built widgets; the null event makes the handler skip
    // the base class call.
    resizeEvent(nullptr);
}

// Builds once, with stack_ as the mark that it happened. The render() after it is needed because
// earlier calls had no stack to switch to the chosen page.
void CustomersPage::showEvent(QShowEvent* event) {
    if (!stack_) {
        build();
        render();
    }
    QWidget::showEvent(event);
}

// The search itself waits for the debounce, but the page is rendered at once, since whether the
// text is empty decides between the loading and the empty page.
void CustomersPage::searchChanged(const QString& text) {
    if (customers_) customers_->searchDebounced(normalizePhoneKey(text.trimmed()));
    render();
}

// Also called by build(). A resize that arrives before the widgets exist stops at the stack_
// check.
void CustomersPage::resizeEvent(QResizeEvent* event) {
    if (event) QWidget::resizeEvent(event);
    if (!stack_) return;
    const bool wide = width() >= 920;
    // True only when the drawer doesn't fit the width: wide with a drawer, or narrow without one.
    // Going from 1000 to 950 leaves it alone; going on to 900 sets it.
    if (wide == frame_->hasEndDrawer()) frame_->setEndDrawer(WideAppBar::buildAppCompactSettingsDrawer(this));
    add_->setVisible(wide);
    addCompact_->setVisible(!wide);
    // The field takes at most 45% of a wide page, so 450 at a width of 1000; a narrow page lifts
    // the limit.
    field_->setMaximumWidth(wide ? int(width() * 0.45) : QWIDGETSIZE_MAX);
}

// Derives shown_ and the model from the holder, the bootstrap flag and the search text. It can run
// at any time after construction, also before the first show.
void CustomersPage::render() {
    const bool searching = customers_ && customers_->state().isSearching();
    // Gives the reference below an empty list to bind to when there is no holder.
    const std::vector<PosCustomerEntity> none;
    const std::vector<PosCustomerEntity>& customers = customers_ ? customers_->state().customers() : none;
    // Customers already at hand win over both waiting pages, so the list stays up while a search
    // runs. With none, a running search comes first, and loading shows only while nothing is
    // typed.
    if (customers.empty()) {
        if (searching) shown_ = Shown::searching;
        else if (bootstrapping_ && search_->text().isEmpty()) shown_ = Shown::loading;
        else shown_ = Shown::empty;
    } else {
        shown_ = Shown::list;
    }
    // An unchanged list is not set again, so a keystroke or a bootstrap change alone leaves the
    // model untouched.
    if (model_->customers() != customers) model_->setCustomers(customers);
    if (stack_) stack_->setCurrentIndex(int(shown_));
}

QCoro::Task<std::optional<QString>> CustomersPage::submitNewCustomer(QString phone, QString firstName, QString lastName,
                                                                     QString email) {
    QPointer<CustomersPage> self(this);
    QPointer<PosCustomersBloc> bloc = customers_;
    if (!bloc) co_return std::nullopt;
    const QString key = normalizePhoneKey(phone);
    // The holder's current list and its latest local one are both checked; a match in either ends
    // the submit before any creation event is sent.
    if (customerWithPhoneKey(bloc->state().customers(), key) || customerWithPhoneKey(bloc->latestLocalCustomers(), key))
        co_return tr2(this, "Customer already exists", "العميل موجود مسبقًا");
    // Answers once the holder shows the customer or its failure.
    const PosCustomerSelectionFlow::Created answer = co_await PosCustomerSelectionFlow::createCustomer(
        *bloc, PosCustomersCreateRequested{phone, firstName, lastName, email}, clock_);
    // From here on only the answer is read and no page member, as the page may have been closed
    // during the wait.
    if (answer.error) co_return answer.error;
    co_return std::nullopt;
}
