/*
 * Lets the cashier choose a customer by phone number or create a new one, in modal sheets. The
 * three coroutines at the end each set a header and a builder for the sheet's content, then await
 * the sheet. In the selection content, typing shows local matches at once and may start a delayed
 * remote search, while Continue passes the phone and the selected customer to the caller's
 * callback. The creation form serves two sheets and passes its trimmed fields to a submit callback
 * that may answer with an error. Both contents close their own sheet, and after an await they
 * check that they still exist before touching a member.
 */
#include "features/point_of_sale/view/widgets/modals/pos_customer_modals.h"

#include <QListWidget>
#include <QPointer>
#include <QVBoxLayout>
#include <unordered_set>

#include "core/helpers/detached.h"
#include "features/point_of_sale/application/phone_key.h"
#include "features/point_of_sale/view/widgets/modals/pos_dialog_modal_sheet.h"
#include "ui_kit/widgets/buttons/app_action_button.h"
#include "ui_kit/widgets/context_extension.h"
#include "ui_kit/widgets/display/kit_text.h"
#include "ui_kit/widgets/feedback/custom_snack_bar_overlay.h"
#include "ui_kit/widgets/inputs/app_form.h"
#include "ui_kit/widgets/inputs/input_field.h"
#include "ui_kit/widgets/inputs/text_controller.h"
#include "ui_kit/widgets/inputs/validators.h"
#include "ui_kit/widgets/modals/modal_route.h"

namespace {

// How long typing must pause before the remote search starts; each edit by the user begins the
// wait again.
constexpr std::chrono::milliseconds searchDelay{400};

// The literals go through fromUtf8 because the Arabic ones are not Latin-1.
QString tr2(const QWidget* w, const char* en, const char* ar) {
    return ctx::tr2(w, QString::fromUtf8(en), QString::fromUtf8(ar));
}

// Does nothing when the content isn't inside a modal route.
void closeModalOf(QWidget* content) {
    if (ModalRoute* route = ModalRoute::enclosing(content)) route->pop();
}

// The language is read once, when the validator is built, so the returned function holds no
// pointer to the widget.
Validator phoneValidator(const QWidget* context) {
    const bool arabic = ctx::isAr(context);
    return [arabic](const QString& text) -> std::optional<QString> {
        const std::optional<Failure> failure = validatePosPhone(text);
        if (!failure) return std::nullopt;
        return failure->message(arabic);
    };
}

// A value of spaces alone counts as missing, which matches the trimming done before a form is
// sent.
Validator requiredValidator(const QWidget* context) {
    const QString required = tr2(context, "Required", "مطلوب");
    return [required](const QString& text) -> std::optional<QString> {
        if (text.trimmed().isEmpty()) return required;
        return std::nullopt;
    };
}

// A field's label above the kit's input field, which gets the same label.
InputField* inputBlock(QVBoxLayout* column, QWidget* owner, TextController* controller, const QString& label,
                       KeyboardKind keyboard, Validator validator, const char* name) {
    auto* title = new KitText(label, TextRole::labelLarge, owner);
    column->addWidget(title);
    InputField::Options options;
    options.label = label;
    options.keyboard = keyboard;
    options.validator = std::move(validator);
    auto* field = new InputField(controller, options, owner);
    field->setObjectName(QString::fromLatin1(name));
    column->addWidget(field);
    return field;
}

PosStickyHeaderConfig header(const QWidget* context, const char* en, const char* ar, std::optional<QString> subtitle,
                             const char* icon) {
    return PosStickyHeaderConfig{false, tr2(context, en, ar), std::move(subtitle), std::nullopt,
                                 QString::fromLatin1(icon)};
}

// ---- select a customer ----

class SelectCustomerContent : public QWidget {
public:
    // Builds the widgets first, then fills in the phone, and only then listens for changes. clock_
    // is read from input_ and not from the parameter, which has been moved from by that point;
    // input_ must therefore stay declared before clock_.
    SelectCustomerContent(PosSelectCustomerInput input, QWidget* context)
        : input_(std::move(input)), clock_(Clock::required(input_.clock, "PosSelectCustomerModal")) {
        setObjectName(QStringLiteral("posSelectCustomerContent"));
        auto* column = new QVBoxLayout(this);
        column->setContentsMargins(20, 16, 20, 20);
        column->setSpacing(10);
        column->addWidget(new KitText(
            tr2(context, "Enter the customer phone number ", "ادخل رقم هاتف العميل "), TextRole::bodyMedium, this));
        const QString label = tr2(context, "Phone number", "رقم الهاتف");
        field_ = inputBlock(column, this, &phone_, label, KeyboardKind::phone, phoneValidator(context), "posCustomerPhone");
        list_ = new QListWidget(this);
        list_->setObjectName(QStringLiteral("posCustomerSuggestions"));
        // The suggestions take at most 30 % of the device height, for example 240 of 800; a longer
        // list scrolls.
        list_->setMaximumHeight(int(ctx::deviceSizeHeight(context) * 0.3));
        list_->hide();
        column->addWidget(list_);
        // A list row and its suggestion share the same index, because show() fills both in the
        // same order.
        QObject::connect(list_, &QListWidget::itemClicked, this,
                         [this](QListWidgetItem* item) { pick(std::size_t(list_->row(item))); });
        auto* buttons = new QHBoxLayout;
        continue_ = new AppActionButton(tr2(context, "Continue", "المتابعة"), [this] { detached(submit()); }, this);
        continue_->setObjectName(QStringLiteral("posCustomerContinue"));
        buttons->addWidget(continue_);
        if (input_.hasCustomer) {
            AppActionButton::Options text;
            text.filled = false;
            auto* unselect = new AppActionButton(tr2(context, "Unselect customer", "إلغاء تحديد العميل"),
                                                 [this] { clear(); }, text, this);
            unselect->setObjectName(QStringLiteral("posCustomerUnselect"));
            buttons->addWidget(unselect);
        }
        buttons->addStretch();
        column->addLayout(buttons);

        // A missing prefill and a blank one are treated alike: the field stays empty and nobody is
        // selected.
        const QString prefill = input_.prefillPhone.value_or(QString()).trimmed();
        if (!prefill.isEmpty()) {
            setText(prefill);
            // The tab's own customer when it has this phone, else the first sharing its key.
            const QString key = normalizePhoneKey(prefill);
            // Several customers may share one phone key, so the preselected one is preferred; a
            // plain lookup could return a different person with the same number. The key must not
            // be empty, or a customer without a number could count as a match.
            if (input_.preselected && !key.isEmpty() &&
                normalizePhoneKey(input_.preselected->phoneNumber.value_or(QString())) == key)
                selected_ = input_.preselected;
            else
                selected_ = customerWithPhoneKey(input_.customers, key);
        }
        // Connected after the prefill on purpose: edited() would otherwise run for it and refresh
        // the buttons before the setup is complete.
        QObject::connect(&phone_, &TextController::changed, this, [this](const QString&) { edited(); });
        // The prefill didn't pass through edited(), so the Continue button gets its first state
        // here.
        refreshButtons();
    }

    const std::optional<PosCustomerEntity>& selected() const { return selected_; }

private:
    // Sets the phone from code. While programmatic_ is true, edited() refreshes the button but
    // keeps the selection and starts no search.
    void setText(const QString& text) {
        programmatic_ = true;
        phone_.setText(text);
        programmatic_ = false;
    }

    // Runs on each change of the phone text. A change by the user drops the selection, since the
    // number may no longer belong to that customer, and replaces any waiting search.
    void edited() {
        refreshButtons();
        if (programmatic_) return;
        selected_.reset();
        debounce_.reset();
        const QString q = phone_.text().trimmed();
        // An emptied field hides the list and returns before a search is set up.
        if (q.isEmpty()) {
            show({});
            searching_ = false;
            return;
        }
        // Local matches appear without waiting; the remote answer, when there is one, later
        // replaces this list with a merged one.
        show(phoneSuggestions(input_.customers, phone_.text()));
        searching_ = true;
        // The remote search is optional; without it the local matches are the final result.
        if (!input_.searchRemote) {
            searching_ = false;
            return;
        }
        // The timer's callback holds a QPointer, so if it runs after the sheet is gone it does
        // nothing. The query is captured by value, as it stood at this edit.
        debounce_ = clock_.singleShot(searchDelay, [self = QPointer<SelectCustomerContent>(this), q] {
            if (self) detached(self->searchServer(q));
        });
    }

    // Fetches remote matches and merges the local ones into them. The query is taken by value so
    // that it lives in the coroutine's own frame across the await.
    QCoro::Task<> searchServer(QString q) {
        QPointer<SelectCustomerContent> self(this);
        Result<std::vector<PosCustomerEntity>> answer = co_await input_.searchRemote(q);
        // The sheet may have been closed during the await, and then no member may be touched.
        if (!self) co_return;
        // Computed after the await from the text now in the field, not from the list shown before
        // the search.
        std::vector<PosCustomerEntity> local = phoneSuggestions(input_.customers, phone_.text());
        searching_ = false;
        // A failed search shows no error; the local matches simply remain as the list.
        if (!answer) {
            show(std::move(local));
            co_return;
        }
        // Remote results come first and win over a local copy with the same id: remote 5 and 7
        // with local 7 and 9 give 5, 7, 9. The ids are collected before the loop that appends, so
        // only remote ones are compared.
        std::vector<PosCustomerEntity> merged = std::move(*answer);
        std::unordered_set<qint64> ids;
        for (const PosCustomerEntity& c : merged) ids.insert(c.id);
        for (PosCustomerEntity& c : local)
            if (!ids.contains(c.id)) merged.push_back(std::move(c));
        // The cap applies after the merge, so local extras are cut first: 8 remote and 4 new local
        // ones keep 8 and 2.
        if (merged.size() > 10) merged.resize(10);
        show(std::move(merged));
    }

    // Replaces the stored suggestions and the visible rows together; pick() relies on the two
    // having the same order and length. An empty list is hidden.
    void show(std::vector<PosCustomerEntity> suggestions) {
        suggestions_ = std::move(suggestions);
        list_->clear();
        for (const PosCustomerEntity& c : suggestions_)
            list_->addItem(c.fullName + u'\n' + formatPosPhoneForDisplay(c.phoneNumber));
        list_->setVisible(!suggestions_.empty());
    }

    // An index outside the suggestions is ignored, which includes a row that wasn't found, since
    // -1 becomes a huge unsigned value.
    void pick(std::size_t index) {
        if (index >= suggestions_.size()) return;
        // Copied, not referenced, because show({}) below replaces the vector it comes from.
        const PosCustomerEntity chosen = suggestions_[index];
        // Drops a waiting search, which would otherwise open the list again after the choice.
        debounce_.reset();
        setText(chosen.phoneNumber.value_or(QString()));
        selected_ = chosen;
        show({});
        searching_ = false;
    }

    // Continue needs some text and no submission in progress. Whether the number is valid is
    // checked only in submit(), so the user can press the button and see the field's error.
    void refreshButtons() { continue_->setActionEnabled(!phone_.text().isEmpty() && !busy_); }

    // Hands the normalized phone and the selection to the caller, then closes the sheet. The
    // selection is empty when the number was typed and no suggestion picked, so the callback must
    // handle a phone without a customer.
    QCoro::Task<> submit() {
        // busy_ stops a second press from running the callback twice while the first is still
        // awaited.
        if (busy_ || !field_->validate()) co_return;
        QPointer<SelectCustomerContent> self(this);
        busy_ = true;
        continue_->setLoading(true);
        refreshButtons();
        QCoro::Task<> action = input_.onContinue(normalizePosPhoneInput(phone_.text()), selected_);
        co_await std::move(action);
        if (!self) co_return;
        busy_ = false;
        continue_->setLoading(false);
        closeModalOf(this);
    }

    // The callback is optional; the sheet closes either way.
    void clear() {
        if (input_.onClear) input_.onClear();
        closeModalOf(this);
    }

    PosSelectCustomerInput input_;
    Clock& clock_;
    TextController phone_;
    InputField* field_;
    QListWidget* list_;
    AppActionButton* continue_;
    std::optional<PosCustomerEntity> selected_;
    std::vector<PosCustomerEntity> suggestions_;
    std::unique_ptr<ClockTimer> debounce_;
    bool searching_ = false;
    bool busy_ = false;
    bool programmatic_ = false;
};

// ---- create a customer ----

class CustomerFormContent : public QWidget {
public:
    // The kind chooses the object name, the button's text, where an error appears and whether
    // success is announced; the fields and their checks are the same for both.
    enum class Kind { notFound, add };
    // The phone given here is the field's starting text: the not-found sheet passes the number it
    // was opened with, the add sheet an empty string.
    CustomerFormContent(Kind kind, QString phone, PosCustomerSubmit submit, QWidget* context)
        : kind_(kind), submit_(std::move(submit)), phone_(std::move(phone)) {
        setObjectName(kind == Kind::add ? QStringLiteral("posAddCustomerContent")
                                        : QStringLiteral("posCustomerNotFoundContent"));
        auto* column = new QVBoxLayout(this);
        column->setContentsMargins(20, 16, 20, 20);
        column->setSpacing(8);
        inputBlock(column, this, &phone_, tr2(context, "Phone No.", "الهاتف"), KeyboardKind::phone,
                   phoneValidator(context), "posCustomerFormPhone");
        // The kit's email check is wrapped because the address is optional here: blank text
        // passes, and other text is checked without its outer spaces.
        const Validator emailCheck = Validators::email(context);
        inputBlock(column, this, &email_, tr2(context, "Email", "الإيميل"), KeyboardKind::emailAddress,
                   [emailCheck](const QString& text) -> std::optional<QString> {
                       if (text.trimmed().isEmpty()) return std::nullopt;
                       return emailCheck(text.trimmed());
                   },
                   "posCustomerFormEmail");
        inputBlock(column, this, &first_, tr2(context, "Customer First Name", "الاسم الأول للعميل"),
                   KeyboardKind::text, requiredValidator(context), "posCustomerFormFirstName");
        inputBlock(column, this, &last_, tr2(context, "Customer Last Name", "الاسم الاخير للعميل"),
                   KeyboardKind::text, requiredValidator(context), "posCustomerFormLastName");
        error_ = new KitText(QString(), TextRole::bodySmall, this);
        error_->setObjectName(QStringLiteral("posCustomerFormError"));
        error_->setColor([](const QWidget* w) { return ctx::colorScheme(w).error; });
        error_->hide();
        column->addWidget(error_);
        button_ = new AppActionButton(kind == Kind::add ? tr2(context, "Add", "إضافة") : tr2(context, "Continue", "المتابعة"),
                                      [this] { detached(send()); }, this);
        button_->setObjectName(QStringLiteral("posCustomerFormSubmit"));
        column->addWidget(button_);
    }

private:
    // Validates the form, awaits the submit callback and closes the sheet on success. The
    // callback's answer is an error text, or nothing when the customer was accepted.
    QCoro::Task<> send() {
        if (busy_ || !AppForm::validate(this)) co_return;
        QPointer<CustomerFormContent> self(this);
        busy_ = true;
        button_->setLoading(true);
        // Hides the message of an earlier attempt, so an old error doesn't stand beside a new
        // submission.
        error_->hide();
        QCoro::Task<std::optional<QString>> answer = submit_(normalizePosPhoneInput(phone_.text()),
                                                             first_.text().trimmed(), last_.text().trimmed(),
                                                             email_.text().trimmed());
        const std::optional<QString> error = co_await std::move(answer);
        // The form may have been destroyed while the callback ran.
        if (!self) co_return;
        busy_ = false;
        button_->setLoading(false);
        // On an error the sheet stays open with the entered values and the button is usable again,
        // so the user can correct and resend. The add form shows the message inline, the not-found
        // form as a snack bar.
        if (error) {
            if (kind_ == Kind::add) {
                error_->setText(*error);
                error_->show();
            } else {
                showCustomSnackBarOverlay(this, *error, true);
            }
            co_return;
        }
        if (kind_ == Kind::add)
            showCustomSnackBarOverlay(this, tr2(this, "Customer created successfully", "تم إنشاء العميل بنجاح"));
        closeModalOf(this);
    }

    Kind kind_;
    PosCustomerSubmit submit_;
    TextController phone_;
    TextController email_;
    TextController first_;
    TextController last_;
    KitText* error_;
    AppActionButton* button_;
    bool busy_ = false;
};

}  // namespace

// Returns the first customer in list order whose normalized phone equals the key. An empty key
// finds nobody, so customers without a number aren't matched by accident.
std::optional<PosCustomerEntity> customerWithPhoneKey(const std::vector<PosCustomerEntity>& customers,
                                                      const QString& key) {
    if (key.isEmpty()) return std::nullopt;
    for (const PosCustomerEntity& c : customers)
        if (normalizePhoneKey(c.phoneNumber.value_or(QString())) == key) return c;
    return std::nullopt;
}

// Finds customers whose normalized phone contains the typed digits anywhere, not just at the
// start, in list order and up to the limit.
std::vector<PosCustomerEntity> phoneSuggestions(const std::vector<PosCustomerEntity>& customers, const QString& text,
                                                std::size_t limit) {
    const QString key = normalizePhoneKey(text);
    std::vector<PosCustomerEntity> out;
    // Needed because an empty string is contained in any string: without this check, text that
    // normalizes to nothing would suggest the first customers of the list.
    if (key.isEmpty()) return out;
    for (const PosCustomerEntity& c : customers) {
        if (out.size() >= limit) break;
        if (normalizePhoneKey(c.phoneNumber.value_or(QString())).contains(key)) out.push_back(c);
    }
    return out;
}

// The input is moved into the builder, which passes a copy to the content; the content therefore
// owns its callbacks and customer list for as long as it lives.
QCoro::Task<> PosSelectCustomerModal(QWidget* context, PosSelectCustomerInput input) {
    PosDialogModalSheetOptions options;
    options.stickyHeader = header(context, "Select a customer", "اختر عميلاً", std::nullopt, "user-search");
    options.childBuilder = [input = std::move(input)](QWidget* c) -> QWidget* {
        return new SelectCustomerContent(input, c);
    };
    co_await showPosDialogModalSheet(context, std::move(options));
}

// Opens the creation form with the phone that had no match already filled in, so the user needs to
// add only the remaining details.
QCoro::Task<> PosCustomerNotFoundModal(QWidget* context, QString phone, PosCustomerSubmit submit) {
    PosDialogModalSheetOptions options;
    options.stickyHeader = header(context, "Customer not found", "لم يتم العثور على العميل",
                                  tr2(context, "fill the customer details", "أدخل بيانات العميل"), "user-plus");
    options.childBuilder = [phone = std::move(phone), submit = std::move(submit)](QWidget* c) -> QWidget* {
        return new CustomerFormContent(CustomerFormContent::Kind::notFound, phone, submit, c);
    };
    co_await showPosDialogModalSheet(context, std::move(options));
}

// Opens the same form with an empty phone. An error from the callback appears inside the form, and
// success is confirmed by a snack bar.
QCoro::Task<> PosAddCustomerModal(QWidget* context, PosCustomerSubmit submit) {
    PosDialogModalSheetOptions options;
    options.stickyHeader = header(context, "Add customer", "إضافة عميل",
                                  tr2(context, "Fill all required Customer Information below.",
                                      "املأ جميع معلومات العميل المطلوبة أدناه"),
                                  "user-plus");
    options.childBuilder = [submit = std::move(submit)](QWidget* c) -> QWidget* {
        return new CustomerFormContent(CustomerFormContent::Kind::add, QString(), submit, c);
    };
    co_await showPosDialogModalSheet(context, std::move(options));
}
