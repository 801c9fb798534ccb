/*
 * Collects a new ticket's title, description, category, type and, outside personal mode, its
 * reporter, and hands them to the bloc. The constructor makes the frame; apply() has build() make
 * the fields, and make them again when the language or mode changes. Submitting only adds an
 * event: loading, failure and success come back to render() as bloc states. Success shows a check
 * until a timer adds a start event and empties the form. The dropdowns load through coroutines,
 * categories and types sharing the answer kept in fields_, so code after a co_await must expect
 * the form to be gone.
 */
#include "features/chats/view/widgets/create_ticket_form.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QVBoxLayout>

#include "core/helpers/clock.h"
#include "features/chats/application/ticket_form_options.h"
#include "features/chats/view/state/tickets_and_chats_bloc/ticket_chat_bloc.h"
#include "ui_kit/theme/wcag_contrast.h"
#include "ui_kit/widgets/buttons/app_action_button.h"
#include "ui_kit/widgets/chrome/chrome_hooks.h"
#include "ui_kit/widgets/context_extension.h"
#include "ui_kit/widgets/display/kit_text.h"
#include "ui_kit/widgets/feedback/kit_icon_button.h"
#include "ui_kit/widgets/inputs/app_form.h"
#include "ui_kit/widgets/inputs/input_field.h"
#include "ui_kit/widgets/inputs/text_controller.h"
#include "ui_kit/widgets/pickers/drop_down_custom.h"
#include "ui_kit/widgets/theme_follower.h"

namespace {

// A type's entry carries name and id together: the name is shown, and pressSubmit() reads both
// back from the selected item without another lookup.
QVariant typeItem(const TicketTypeResponse& type) {
    return QVariantMap{{QStringLiteral("name"), type.name}, {QStringLiteral("id"), type.id}};
}

// Categories are plain strings while types and reporters are maps, and this labels both. An empty
// selection gives an empty label.
QString labelOf(const QVariant& item) {
    if (item.typeId() == QMetaType::QVariantMap) return item.toMap().value(QStringLiteral("name")).toString();
    return item.toString();
}

bool sameItem(const QVariant& a, const QVariant& b) { return a == b; }

}  // namespace

// The two text controllers belong to the form and not to the input fields, so typed text outlives
// a rebuild of the fields. The fields themselves are not made here but by apply().
CreateTicketForm::CreateTicketForm(TicketPanelServices services, QWidget* parent)
    : QWidget(parent), services_(std::move(services)), title_(new TextController({}, this)),
      description_(new TextController({}, this)) {
    setObjectName(QStringLiteral("createTicketForm"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    topBar_ = new QWidget(this);
    topBar_->setObjectName(QStringLiteral("createTicketTop"));
    topBar_->setAttribute(Qt::WA_StyledBackground);
    auto* top = new QVBoxLayout(topBar_);
    top->setContentsMargins(20, 10, 20, 10);
    heading_ = new KitText(QString(), TextRole::titleLarge, topBar_);
    subheading_ = new KitText(QString(), TextRole::bodySmall, topBar_);
    subheading_->setMaxLines(2);
    top->addWidget(heading_);
    top->addWidget(subheading_);
    column->addWidget(topBar_);
    fieldsBox_ = new QWidget(this);
    grid_ = new QGridLayout(fieldsBox_);
    grid_->setContentsMargins(20, 12, 20, 12);
    grid_->setVerticalSpacing(std::max(4, int(0.009 * ctx::deviceSizeHeight(this))));
    grid_->setHorizontalSpacing(12);
    column->addWidget(fieldsBox_, 9);
    failure_ = new KitText(QString(), TextRole::bodySmall, this);
    failure_->setObjectName(QStringLiteral("createTicketFailure"));
    failure_->setMaxLines(2);
    failure_->setAlignment(Qt::AlignHCenter);
    column->addWidget(failure_);
    buttonBar_ = new QWidget(this);
    buttonBar_->setObjectName(QStringLiteral("createTicketBar"));
    buttonBar_->setAttribute(Qt::WA_StyledBackground);
    auto* bar = new QVBoxLayout(buttonBar_);
    bar->setContentsMargins(20, 8, 20, 12);
    submit_ = new AppActionButton(QString(), [this] { pressSubmit(); }, buttonBar_);
    submit_->setObjectName(QStringLiteral("createTicketSubmit"));
    bar->addWidget(submit_);
    check_ = new QWidget(buttonBar_);
    check_->setObjectName(QStringLiteral("createTicketDone"));
    check_->setAttribute(Qt::WA_StyledBackground);
    auto* checkRow = new QHBoxLayout(check_);
    checkRow->setContentsMargins(0, 6, 0, 6);
    checkRow->addWidget(new KitIconButton(QStringLiteral("check"), 24, 28,
                                          [](const QWidget* w) { return ctx::colorScheme(w).onPrimary; }, check_),
                        0, Qt::AlignCenter);
    check_->hide();
    bar->addWidget(check_);
    column->addWidget(buttonBar_, 1);
    connect(title_, &TextController::changed, this, [this] { updateButton(); });
    connect(description_, &TextController::changed, this, [this] { updateButton(); });
    connect(services_.bloc.get(), &BlocBase::stateChanged, this, [this] { render(services_.bloc->state()); });
    ThemeFollower::install(this, [this] { apply(); });
}

CreateTicketForm::~CreateTicketForm() = default;

bool CreateTicketForm::personal() const {
    const AppSessionSnapshotPtr snapshot = chrome::snapshotOf(this);
    return snapshot && snapshot->deviceMode == DeviceMode::personal;
}

// The fields are made in the current language (the dropdowns take their captions once); a
// change of language makes them again, keeping what was entered and chosen.
void CreateTicketForm::build() {
    // The choices are read before the widgets holding them are deleted. On the first build there
    // is no dropdown yet, and all three stay invalid.
    const QVariant category = category_ ? category_->selected() : QVariant();
    const QVariant type = type_ ? type_->selected() : QVariant();
    const QVariant reporter = reporter_ ? reporter_->selected() : QVariant();
    // takeAt() hands over the layout item but leaves its widget a child of fieldsBox_, so both
    // have to be deleted.
    while (QLayoutItem* item = grid_->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    auto label = [this](const QString& en, const QString& ar) {
        auto* text = new KitText(ctx::tr2(this, en, ar), TextRole::labelMedium, fieldsBox_);
        text->setColor([](const QWidget* w) { return ctx::colorScheme(w).onSurface; });  // follows a theme switch
        return text;
    };
    // The name is captured by value because the validator lives on in the field after build() has
    // returned.
    auto required = [this](const QString& name) {
        return [name](const QString& value) -> std::optional<QString> {
            if (!value.isEmpty()) return std::nullopt;
            return QStringLiteral("input ") + name;
        };
    };
    const QString titleName = ctx::tr2(this, QStringLiteral(" Title"), QStringLiteral(" العنوان"));
    const QString descriptionName = ctx::tr2(this, QStringLiteral(" Description"), QStringLiteral(" الوصف"));
    titleLabel_ = label(QStringLiteral(" Title"), QStringLiteral(" العنوان"));
    titleField_ = new InputField(title_, InputField::Options{.label = titleName.toLower(),
                                                             .validator = required(titleName),
                                                             .radius = 20,
                                                             .borderColor = ctx::colorScheme(this).outlineVariant},
                                 fieldsBox_);
    titleField_->setObjectName(QStringLiteral("createTicketTitle"));
    descriptionLabel_ = label(QStringLiteral(" Description"), QStringLiteral(" الوصف"));
    descriptionField_ = new InputField(description_, InputField::Options{.label = descriptionName.toLower(),
                                                                         .validator = required(descriptionName),
                                                                         .radius = 20,
                                                                         .maxLines = 5,
                                                                         .borderColor = ctx::colorScheme(this).outlineVariant},
                                       fieldsBox_);
    descriptionField_->setObjectName(QStringLiteral("createTicketDescription"));
    const int popupHeight = int(0.2 * ctx::deviceSizeHeight(this));
    QPointer<CreateTicketForm> self(this);
    categoryLabel_ = label(QStringLiteral(" Category"), QStringLiteral(" الفئة"));
    category_ = new DropDownCustom(
        DropDownCustom::Options{.isSameItem = &sameItem,
                                .loadItems = [this] { return loadCategories(); },
                                .emptyString = QStringLiteral("No data found"),
                                .itemLabel = &labelOf,
                                .label = ctx::tr2(this, QStringLiteral(" Category"), QStringLiteral(" الفئة")).toLower(),
                                .mode = DropDownMode::form,
                                .onChanged = [this](const QVariant&) {
                                    // The types offered depend on the category, so a new category
                                    // empties the type chosen under the old one.
                                    if (type_) type_->setSelected(QVariant());
                                    updateButton();
                                },
                                .isRequired = true,
                                .maxHeight = popupHeight},
        fieldsBox_);
    category_->setObjectName(QStringLiteral("createTicketCategory"));
    typeLabel_ = label(QStringLiteral(" Type"), QStringLiteral(" النوع"));
    type_ = new DropDownCustom(
        DropDownCustom::Options{.isSameItem = &sameItem,
                                .loadItems = [this] { return loadTypes(); },
                                .emptyString = QStringLiteral("select category first"),
                                .itemLabel = &labelOf,
                                .label = ctx::tr2(this, QStringLiteral(" Type"), QStringLiteral(" النوع")).toLower(),
                                .mode = DropDownMode::form,
                                .onChanged = [this](const QVariant&) { updateButton(); },
                                .isRequired = true,
                                .maxHeight = popupHeight},
        fieldsBox_);
    type_->setObjectName(QStringLiteral("createTicketType"));
    grid_->addWidget(titleLabel_, 0, 0, 1, 2);
    grid_->addWidget(titleField_, 1, 0, 1, 2);
    grid_->addWidget(descriptionLabel_, 2, 0, 1, 2);
    grid_->addWidget(descriptionField_, 3, 0, 1, 2);
    grid_->addWidget(categoryLabel_, 4, 0, 1, 2);
    grid_->addWidget(category_, 5, 0, 1, 2);
    // Cleared first because personal mode makes no reporter, and the later checks of reporter_
    // must then find null.
    reporter_ = nullptr;
    reporterLabel_ = nullptr;
    if (!personal()) {
        grid_->addWidget(typeLabel_, 6, 0, 1, 2);
        grid_->addWidget(type_, 7, 0, 1, 2);
        reporterLabel_ = label(QStringLiteral(" Reporter"), QStringLiteral("منشئ التذكرة"));
        reporter_ = new DropDownCustom(
            DropDownCustom::Options{.isSameItem = &sameItem,
                                    .loadItems = [this] { return loadReporters(); },
                                    .emptyString = ctx::tr2(this, QStringLiteral("No active users yet"),
                                                            QStringLiteral("لا يوجد مستخدمون نشطون بعد")),
                                    .itemLabel = &labelOf,
                                    .label = ctx::tr2(this, QStringLiteral(" Ticket Creator"), QStringLiteral(" المستخدم المسؤول")).toLower(),
                                    .mode = DropDownMode::form,
                                    .onChanged = {},
                                    .isRequired = false,
                                    .maxHeight = popupHeight},
            fieldsBox_);
        reporter_->setObjectName(QStringLiteral("createTicketReporter"));
        // Below the type: the pane is too narrow for both captions side by side.
        grid_->addWidget(reporterLabel_, 8, 0, 1, 2);
        grid_->addWidget(reporter_, 9, 0, 1, 2);
    } else {
        grid_->addWidget(typeLabel_, 6, 0, 1, 2);
        grid_->addWidget(type_, 7, 0, 1, 2);
    }
    // The empty row below the last field takes the spare height, so the fields stay together at
    // the top in both modes.
    grid_->setRowStretch(10, 1);
    // The category's onChanged empties the type, so the category goes back first and the type
    // after it. The reporter is put back only if this mode has the field.
    if (category.isValid()) category_->setSelected(category);
    if (type.isValid()) type_->setSelected(type);
    if (reporter.isValid() && reporter_) reporter_->setSelected(reporter);
}

void CreateTicketForm::apply() {
    // Language and mode form one key, the locale with "/p" added in personal mode. A mere change
    // of colours leaves the key as it was, so the fields and what they hold are not rebuilt.
    const QString language = ctx::locale(this) + (personal() ? QStringLiteral("/p") : QString());
    if (language != builtLanguage_) {
        builtLanguage_ = language;
        build();
    }
    const ColorScheme& scheme = ctx::colorScheme(this);
    const bool dark = ctx::isDark(this);
    const QColor bar = dark ? scheme.surface : scheme.onPrimary;
    topBar_->setStyleSheet(QStringLiteral("#createTicketTop{background:%1;border-top-left-radius:35px;border-top-right-radius:35px;}")
                               .arg(bar.name()));
    buttonBar_->setStyleSheet(QStringLiteral("#createTicketBar{background:%1;border-bottom-left-radius:35px;border-bottom-right-radius:35px;}")
                                  .arg(bar.name()));
    heading_->setColor(scheme.primary);
    // In the dark theme an outlineVariant with a lightness under 90 of 255 gives way to outline;
    // in the light theme it is kept whatever its lightness. The result is then fitted to the bar
    // it is read against.
    const QColor muted = scheme.outlineVariant.lightness() < 90 && dark ? scheme.outline : scheme.outlineVariant;
    subheading_->setColor(WcagContrast::readableOn(muted, bar, 3.5));
    failure_->setColor(scheme.error);
    check_->setStyleSheet(QStringLiteral("#createTicketDone{background:%1;border-radius:12px;}").arg(scheme.primary.name()));
    heading_->setText(ctx::tr2(this, QStringLiteral("Create Ticket"), QStringLiteral("إنشاء تذكرة")));
    subheading_->setText(ctx::tr2(this, QStringLiteral("Describe your issue to get started."),
                                  QStringLiteral("يرجى تقديم وصف مفصل للمشكلة لإنشاء تذكرة")));
    render(services_.bloc->state());
}

// Looks at the values and not at the fields' messages, so it can run on each keystroke without
// showing errors. The null checks cover the time before the first build.
bool CreateTicketForm::isFormValid() const {
    return !title_->text().isEmpty() && !description_->text().isEmpty() && category_ && category_->selected().isValid() &&
           type_ && type_->selected().isValid();
}

QString CreateTicketForm::failureText() const { return failure_->text(); }

// Closes the button while a creation runs, after it has succeeded and until the reset is done. A
// failed creation is none of these, so a complete form can be sent again.
void CreateTicketForm::updateButton() {
    const TicketChatState& create = services_.bloc->state().createTicket;
    const bool busy = isLoading(create) || isLoaded(create) || resetting_;
    submit_->setActionEnabled(isFormValid() && !busy);
}

// Runs on bloc states but also from apply() and clearForm(), so the same state may come several
// times; wasCreated_ keeps one success from starting the timer twice.
void CreateTicketForm::render(const TicketChatFeatureState& state) {
    const TicketChatState& create = state.createTicket;
    showsCheck_ = isLoaded(create) || resetting_;
    submit_->setLoading(isLoading(create));
    if (const TicketChatError* error = errorOf(create)) failure_->setText(error->failure.message(ctx::isAr(this)));
    if (showsCheck_) failure_->setText(QString());
    submit_->setLabel(ctx::tr2(this, QStringLiteral("Submit"), QStringLiteral("إرسال")));
    submit_->setVisible(!showsCheck_);
    check_->setVisible(showsCheck_);
    const bool created = isLoaded(create);
    // True only on the step into loaded: for the states loading, loaded, loaded it is false, true,
    // false.
    const bool justCreated = created && !wasCreated_;
    wasCreated_ = created;
    if (justCreated) {
        resetting_ = true;
        std::shared_ptr<TicketChatBloc> bloc = services_.bloc;
        QPointer<CreateTicketForm> self(this);
        // The callback holds the bloc strongly and the form weakly, so adding the event does not
        // depend on the form. self is checked after the add, which may itself have led to the
        // form's removal.
        reset_ = Clock::required(services_.clock, "CreateTicketForm").singleShot(kResetDelay, [self, bloc] {
            bloc->add(TicketChatStarted{true, false});
            if (!self) return;
            // Lowered before clearForm(), whose render() would otherwise go on showing the check.
            self->resetting_ = false;
            self->clearForm();
        });
    }
    updateButton();
}

// If the bloc still reports the last creation as loaded, the closing render() keeps the check
// until a later state. wasCreated_ is still true then, so no new timer starts.
void CreateTicketForm::clearForm() {
    failure_->setText(QString());
    title_->clear();
    description_->clear();
    if (type_) type_->setSelected(QVariant());
    if (reporter_) reporter_->setSelected(QVariant());
    if (category_) category_->setSelected(QVariant());
    render(services_.bloc->state());
}

void CreateTicketForm::pressSubmit() {
    const TicketChatState& create = services_.bloc->state().createTicket;
    if (isLoading(create) || isLoaded(create) || resetting_) return;  // one creation at a time
    // The button looks disabled on an incomplete form but still takes the press: the fields say what is missing.
    const bool fieldsValid = AppForm::validate(fieldsBox_);
    // validate() has already run on the line above, so the fields show their messages even when
    // the press ends here.
    if (!fieldsValid || !isFormValid()) return;
    const QVariantMap type = type_->selected().toMap();
    // Stays empty in personal mode, which has no such field, and when nobody was chosen, as the
    // reporter is optional.
    std::optional<qint64> reporter;
    if (reporter_ && reporter_->selected().isValid())
        reporter = reporter_->selected().toMap().value(QStringLiteral("id")).toLongLong();
    // The category goes as its text, the type as name and id. The fields stay filled until the
    // success timer empties them, so after a failure the same input can be sent again.
    services_.bloc->add(TicketChatCreateTicket{CreateTicketParams{title_->text(), description_->text(),
                                                                  category_->selected().toString(),
                                                                  type.value(QStringLiteral("name")).toString(),
                                                                  type.value(QStringLiteral("id")).toLongLong(), reporter}});
}

// Keeps the first good answer in fields_ for loadCategories() and loadTypes(). Failures are not
// kept, so the next call asks again. Calls made before the first answer has arrived each ask the
// options object.
QCoro::Task<Result<TicketFieldsResponse>> CreateTicketForm::fields() {
    if (fields_) co_return *fields_;
    QPointer<CreateTicketForm> self(this);
    // This copy lives in the coroutine's frame, so the options stay alive across the wait even if
    // the form and its services_ go.
    std::shared_ptr<TicketFormOptions> options = services_.formOptions;
    Result<TicketFieldsResponse> loaded = co_await options->fields();
    // The form may be gone after the wait: fields_ is written only while self still stands, but
    // the caller gets the answer either way.
    if (self && loaded) fields_ = *loaded;
    co_return loaded;
}

QCoro::Task<Result<QVariantList>> CreateTicketForm::loadCategories() {
    const Result<TicketFieldsResponse> loaded = co_await fields();
    if (!loaded) co_return std::unexpected(loaded.error());
    QVariantList items;
    for (const TicketCategoryResponse& c : loaded->categories) items.append(c.category);
    co_return items;
}

QCoro::Task<Result<QVariantList>> CreateTicketForm::loadTypes() {
    QPointer<CreateTicketForm> self(this);
    const Result<TicketFieldsResponse> loaded = co_await fields();
    if (!loaded) co_return std::unexpected(loaded.error());
    QVariantList items;
    // The category is read after the wait, so the types fit the choice standing at that moment.
    // Without a category the list is empty rather than an error, which is the case the dropdown's
    // "select category first" text is for.
    if (!self || !category_ || !category_->selected().isValid()) co_return items;
    const QString chosen = category_->selected().toString();
    for (const TicketCategoryResponse& c : loaded->categories) {
        if (c.category != chosen) continue;
        for (const TicketTypeResponse& t : c.types) items.append(typeItem(t));
        break;
    }
    co_return items;
}

// Not cached here, so each call asks the options object again. The items use the same name and id
// keys as the types, which labelOf() and pressSubmit() rely on. No member is touched after the
// wait.
QCoro::Task<Result<QVariantList>> CreateTicketForm::loadReporters() {
    std::shared_ptr<TicketFormOptions> options = services_.formOptions;
    const Result<QList<TicketReporter>> reporters = co_await options->todaysReporters();
    if (!reporters) co_return std::unexpected(reporters.error());
    QVariantList items;
    for (const TicketReporter& reporter : *reporters)
        items.append(QVariantMap{{QStringLiteral("name"), reporter.name}, {QStringLiteral("id"), reporter.id}});
    co_return items;
}
