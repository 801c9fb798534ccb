/*
 * Builds one page of search fields, inputs, code and phone entry, pickers, toggles and a data
 * table, and saves a picture of it for each gallery case. Four builder functions return one column
 * each; the test lays them side by side, lets the layout settle, checks that the texts are
 * readable and then grabs the window. The columns work on one set of controllers and one manual
 * clock, passed in by reference and handed to the widgets as pointers, so both have to live longer
 * than the page.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QVBoxLayout>

#include "core/helpers/clock.h"
#include "support/themed_window.h"
#include "ui_kit/layout/app_motion.h"
#include "ui_kit/layout/platform_appearance.h"
#include "ui_kit/widgets/context_extension.h"
#include "ui_kit/widgets/display/kit_text.h"
#include "ui_kit/widgets/inputs/app_form.h"
#include "ui_kit/widgets/inputs/app_input.h"
#include "ui_kit/widgets/inputs/app_otp_input.h"
#include "ui_kit/widgets/inputs/identifier_input_field.h"
#include "ui_kit/widgets/inputs/input_field.h"
#include "ui_kit/widgets/inputs/otp_modal.h"
#include "ui_kit/widgets/inputs/phone_controller.h"
#include "ui_kit/widgets/inputs/phone_field_view.h"
#include "ui_kit/widgets/inputs/quantity_stepper.h"
#include "ui_kit/widgets/inputs/text_controller.h"
#include "ui_kit/widgets/pickers/app_date_picker_dialog.h"
#include "ui_kit/widgets/pickers/app_labeled_dropdown.h"
#include "ui_kit/widgets/pickers/drop_down_custom.h"
#include "ui_kit/widgets/search/app_search_bar.h"
#include "ui_kit/widgets/search/search_component.h"
#include "ui_kit/widgets/search/search_field.h"
#include "ui_kit/widgets/table/app_data_table_card.h"
#include "ui_kit/widgets/table/custom_data_column.h"
#include "ui_kit/widgets/toggles/app_locale_toggle.h"
#include "ui_kit/widgets/toggles/app_pill_toggle.h"
#include "ui_kit/widgets/toggles/app_segmented_icon_toggle.h"
#include "ui_kit/widgets/toggles/app_segmented_text_toggle.h"
#include "ui_kit/widgets/toggles/app_theme_toggle.h"
#include "ui_kit/widgets/toolbar/app_toolbar_icon_button.h"

namespace {

// Chooses between two literals by the language flag. The literals are UTF-8 bytes, so they go
// through fromUtf8 to keep the Arabic intact.
struct Lang {
    bool ar;
    QString operator()(const char* en, const char* arabic) const { return QString::fromUtf8(ar ? arabic : en); }
};

// The controllers the gallery's fields show; they outlive the page.
struct Controllers {
    // Some fields start filled so that the picture shows them in use: "sara@" is an unfinished
    // address that the e-mail check complains about, and "12" leaves the code half typed.
    TextController search{"latte"}, plainSearch, english{"tea"}, name, email{"sara@"}, password{"secret"}, number,
        phone, note, otp{"12"}, inputField, identifier;
    PhoneController phoneNumber{"SA", "501234567"}, identifierPhone{"SA"};
};

// The layout belongs to host, so callers use the returned pointer only to add widgets and never
// delete it.
QVBoxLayout* column(QWidget* host) {
    auto* l = new QVBoxLayout(host);
    l->setContentsMargins(0, 0, 0, 0);
    l->setSpacing(14);
    return l;
}

// The colour is given as a function of the widget, not as a fixed value, so it comes from the
// colour scheme that applies to the widget passed in.
KitText* heading(QWidget* parent, const QString& text) {
    auto* t = new KitText(text, TextRole::titleSmall, parent);
    t->setWeight(700);
    t->setColor([](const QWidget* w) { return ctx::colorScheme(w).onSurfaceVariant; });
    return t;
}

// Fills the first column. The stretch added last takes up spare height, so the widgets stay
// together at the top.
QWidget* searchAndInputs(QWidget* parent, const Lang& tr, Controllers& c, ManualClock& clock) {
    auto* host = new QWidget(parent);
    QVBoxLayout* l = column(host);
    l->addWidget(heading(host, tr("Search", "البحث")));
    AppSearchBar::Options so;
    so.semanticLabel = tr("Search", "بحث");
    so.hintText = tr("Search orders", "ابحث في الطلبات");
    so.shortcutHint = QStringLiteral("Ctrl K");
    so.clock = &clock;
    AppToolbarIconButton::Options filter;
    // The button is created without a parent because the bar it belongs to does not exist yet; it
    // reaches the bar through the options.
    so.trailing = {new AppToolbarIconButton(QStringLiteral("adjustments-horizontal"), tr("Filter", "تصفية"), [] {}, filter)};
    l->addWidget(new AppSearchBar(&c.search, so, host));
    SearchField::Options sf;
    sf.hintText = tr("Search items", "ابحث عن الأصناف");
    sf.padding = QMargins(0, 0, 0, 0);
    l->addWidget(new SearchField(&c.plainSearch, sf, host));
    SearchComponent::Options sc;
    sc.hintText = tr("Search tickets", "ابحث في التذاكر");
    sc.hasInput = true;
    auto* component = new SearchComponent(&c.english, sc, host);
    l->addWidget(component);
    l->addWidget(heading(host, tr("Inputs", "الحقول")));
    AppInput::Options name;
    name.hint = tr("Full name", "الاسم الكامل");
    name.showClearButton = true;
    l->addWidget(AppInput::text(&c.name, tr("Name", "الاسم"), name, host));
    AppInput::Options email;
    email.hint = tr("Email", "البريد الإلكتروني");
    auto* emailInput = AppInput::email(&c.email, tr("Email", "البريد الإلكتروني"), email, host);
    l->addWidget(emailInput);
    emailInput->validate();  // shows its message
    AppInput::Options password;
    password.hint = tr("Password", "كلمة المرور");
    l->addWidget(AppInput::password(&c.password, tr("Password", "كلمة المرور"), password, host));
    AppInput::Options number;
    number.hint = tr("Quantity", "الكمية");
    number.dense = true;
    number.decoration = outlinedInputDecoration(host);
    l->addWidget(AppInput::number(&c.number, tr("Quantity", "الكمية"), number, host));
    AppInput::Options note;
    note.hint = tr("Notes", "ملاحظات");
    l->addWidget(AppInput::multiline(&c.note, tr("Notes", "ملاحظات"), note, host));
    InputField::Options field;
    field.label = tr("Customer name", "اسم العميل");
    l->addWidget(new InputField(&c.inputField, field, host));
    l->addStretch();
    return host;
}

QWidget* codesAndPhones(QWidget* parent, const Lang& tr, Controllers& c, ManualClock& clock) {
    auto* host = new QWidget(parent);
    QVBoxLayout* l = column(host);
    l->addWidget(heading(host, tr("Code entry", "رمز التحقق")));
    AppOtpInput::Options otp;
    // Keeps the code entry from taking the focus by itself, which would change how the page looks
    // in the picture.
    otp.autofocus = false;
    auto* code = new AppOtpInput(&c.otp, otp, host);
    code->setMaximumWidth(360);
    l->addWidget(code);
    OtpModal::Options modal;
    modal.wide = true;
    modal.clock = &clock;
    auto* otpModal = new OtpModal(modal, host);
    // The countdown starts on a change to sent, not when a modal opens with that status, so the
    // status is set after construction. The test never advances the clock, so the picture keeps
    // the full two minutes.
    otpModal->setResendStatus(OtpResendStatus::sending);
    otpModal->setResendStatus(OtpResendStatus::sent);
    // Equal maximum and minimum fix the modal at 420, the width the test gives this column.
    otpModal->setMaximumWidth(420);
    otpModal->setMinimumWidth(420);
    l->addWidget(otpModal);
    l->addWidget(heading(host, tr("Identifier and phone", "المعرف والجوال")));
    l->addWidget(new IdentifierInputField(&c.identifier, &c.identifierPhone, {}, host));
    auto* phone = new PhoneFieldView(&c.phoneNumber, {}, host);
    l->addWidget(phone);
    l->addWidget(heading(host, tr("Stepper", "العداد")));
    QWidget* steppers = nullptr;
    QHBoxLayout* row = nullptr;
    // A new row starts at xs and at md, which gives two rows: xs with sm, then md with lg.
    // Starting the md row first closes the previous one with a stretch; the last row gets its
    // stretch after the loop. Both pointers are null until the first pass, so xs has to come first
    // or a stepper would be added to a null row.
    for (QtyStepperSize size : {QtyStepperSize::xs, QtyStepperSize::sm, QtyStepperSize::md, QtyStepperSize::lg}) {
        if (size == QtyStepperSize::xs || size == QtyStepperSize::md) {
            if (row) row->addStretch();
            steppers = new QWidget(host);
            row = new QHBoxLayout(steppers);
            row->setContentsMargins(0, 0, 0, 0);
            row->setSpacing(16);
            l->addWidget(steppers);
        }
        QuantityStepper::Options o;
        o.value = size == QtyStepperSize::xs ? 1 : 12;
        // The lg stepper has value and maximum both at 12, so it shows the state with no increase
        // left; the other sizes have room up to 99.
        o.max = size == QtyStepperSize::lg ? 12 : 99;
        o.size = size;
        if (size == QtyStepperSize::md) {
            o.borderColor = ctx::colorScheme(host).outlineVariant;
            o.padding = QMarginsF(6, 6, 6, 6);
        }
        row->addWidget(new QuantityStepper(o, steppers));
    }
    row->addStretch();
    l->addStretch();
    return host;
}

QWidget* pickersAndToggles(QWidget* parent, const Lang& tr, ManualClock& clock) {
    auto* host = new QWidget(parent);
    QVBoxLayout* l = column(host);
    l->addWidget(heading(host, tr("Dropdowns", "القوائم")));
    // The invalid QVariant is the current value and also the value of the "All" entry, so "All" is
    // the current choice.
    l->addWidget(new AppLabeledDropdown(tr("Status", "الحالة"), QVariant(),
                                        {{QVariant(), tr("All", "الكل")}, {1, tr("Active", "نشط")}}, {}, host));
    DropDownCustom::Options d;
    d.label = tr("Category", "الفئة");
    d.isRequired = true;
    d.itemLabel = [](const QVariant& v) { return v.toString(); };
    auto* drop = new DropDownCustom(d, host);
    l->addWidget(drop);
    // The field is required and no value was set, so checking it now, before any input, brings its
    // error state into the picture.
    drop->validate();
    l->addWidget(heading(host, tr("Toggles", "المبدّلات")));
    auto* toggles = new QWidget(host);
    auto* row = new QHBoxLayout(toggles);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(12);
    row->addWidget(new AppLocaleToggle(false, toggles));
    row->addWidget(new AppThemeToggle(false, toggles));
    row->addWidget(new AppPillToggle({{1, tr("Day", "يوم"), {}}, {2, tr("Week", "أسبوع"), {}}, {3, tr("Month", "شهر"), {}}}, 2,
                                     {}, {}, toggles));
    row->addStretch();
    l->addWidget(toggles);
    // The alignment keeps the toggle at its preferred width instead of stretching it across the
    // column. AlignLeading follows the layout direction, so the toggle sits on the right in
    // Arabic.
    l->addWidget(new AppSegmentedTextToggle({{.value = "open", .label = tr("Open", "مفتوحة"), .count = 12},
                                             {.value = "done", .label = tr("Done", "منجزة"), .count = 3},
                                             {.value = "all", .label = tr("All", "الكل")}},
                                            "open", {}, host),
                 0, Qt::AlignLeading);
    QList<SegmentedIconItem> views{{.value = 0, .icon = "photo", .tooltip = tr("Cards", "بطاقات")},
                                   {.value = 1, .icon = "menu-2", .tooltip = tr("Table", "جدول")},
                                   {.value = 2, .icon = "adjustments-horizontal", .tooltip = tr("Board", "لوحة")}};
    l->addWidget(new AppSegmentedIconToggle(views, 1, {}, {}, host), 0, Qt::AlignLeading);
    l->addWidget(heading(host, tr("Date picker", "اختيار التاريخ")));
    AppDatePickerDialog::Options p;
    p.mode = AppDateMode::range;
    p.clock = &clock;
    // The test sets the clock to 12 January 2026, so today falls inside this range of 5 to 14
    // January, and the calendar looks the same on whatever day the test runs.
    p.initialStart = QDate(2026, 1, 5);
    p.initialEnd = QDate(2026, 1, 14);
    // The dialog is placed in the layout like an ordinary widget, so it is drawn as part of the
    // page and does not open over it.
    auto* picker = new AppDatePickerDialog(p, host);
    l->addWidget(picker, 0, Qt::AlignLeading);
    l->addStretch();
    return host;
}

QWidget* tableCard(QWidget* parent, const Lang& tr, ManualClock& clock, Controllers& c) {
    auto* host = new QWidget(parent);
    QVBoxLayout* l = column(host);
    l->addWidget(heading(host, tr("Data table", "جدول البيانات")));
    CustomDataColumn::NumberOptions money;
    money.numberFormat = "#,##0.00";
    money.footerRenderer = [](const GridRows& rows) {
        double sum = 0;
        for (const GridRow& r : rows) sum += r.value("total").toDouble();
        return formatGridNumber(sum, "#,##0.00");
    };
    GridColumns columns{CustomDataColumn::createTextColumn("number", tr("Order", "الطلب"), {.minWidth = 80, .width = 90}),
                        CustomDataColumn::createTextColumn("customer", tr("Customer", "العميل")),
                        CustomDataColumn::createNumberColumn("total", tr("Total", "الإجمالي"), money)};
    GridRows rows;
    const QStringList names = tr.ar ? QStringList{"سارة", "خالد", "نورة", "فهد"} : QStringList{"Sara", "Khalid", "Noura", "Fahad"};
    // Six rows share four names, so i % 4 gives the last two rows the first two names again. The
    // orders run from #1020 to #1025 and the totals from 45.5 to 273.
    for (int i = 0; i < 6; ++i)
        rows.append({{"_id", QString::number(i)}, {"number", QStringLiteral("#%1").arg(1020 + i)},
                     {"customer", names[i % 4]}, {"total", 45.5 * (i + 1)}});
    AppDataTableCard::Options o;
    o.searchHint = tr("Search orders", "ابحث في الطلبات");
    o.clock = &clock;
    // This is the controller that the plain search field in the first column uses too, so both
    // show the same text.
    o.searchController = &c.plainSearch;
    auto* card = new AppDataTableCard(o, {.columns = columns, .rows = rows, .gridKey = "orders"}, host);
    // The next page is loading: the rows stay under the progress line.
    card->setInput({.columns = columns, .rows = rows, .gridKey = "orders", .isLoading = true});
    card->setMinimumHeight(470);
    l->addWidget(card);
    l->addStretch();
    return host;
}

// Every KitText shows its whole text and no two texts of the page overlap.
void expectReadableTexts(QWidget* page, const char* where) {
    // Holds the texts already visited with their places on the page. Each new text is compared
    // only with these, so a pair is checked once and a text is never compared with itself.
    QList<QPair<QRect, QString>> shown;
    // KitText has no meta-object of its own: findChildren<KitText*> would match every widget.
    for (QWidget* w : page->findChildren<QWidget*>()) {
        auto* t = dynamic_cast<KitText*>(w);
        // Hidden and empty texts are skipped, because their rectangles could report overlaps
        // nobody sees. Visibility is asked relative to the page, so it does not depend on the
        // state of the window around it.
        if (!t || !t->isVisibleTo(page) || t->text().isEmpty()) continue;
        EXPECT_FALSE(t->isElidedAt(t->width())) << where << ": " << t->text().toStdString();
        // Texts sit in different parents, so their positions are mapped to the page before they
        // can be compared.
        const QRect r(t->mapTo(page, QPoint(0, 0)), t->size());
        // Both rectangles shrink by a pixel on each side, so an overlap of up to two pixels
        // passes. With one text covering x 0 to 99 and the next starting at 98, the shrunk edges
        // are 98 and 99 and do not meet; a start at 97 would fail.
        for (const auto& [other, text] : shown)
            EXPECT_FALSE(r.adjusted(1, 1, -1, -1).intersects(other.adjusted(1, 1, -1, -1)))
                << where << ": " << t->text().toStdString() << " / " << text.toStdString();
        shown.append({r, t->text()});
    }
}

TEST(InputsGalleryTest, EveryInputInBothLanguagesAndThemesRendersToPng) {
    // Fixes the dark preference and turns motion off, so the pictures depend neither on the
    // machine's setting nor on how far an animation has got.
    PlatformAppearance::setPrefersDark(false);
    AppMotion::setReduceMotion(true);
    ManualClock clock(QDateTime(QDate(2026, 1, 12), QTime(9, 0), Qt::UTC));
    for (const GalleryCase& gc : allGalleryCases()) {
        // Declared before the window, so it is destroyed after it and the fields never outlive
        // their controllers. A fresh set for each case also keeps text from carrying over.
        Controllers c;
        ThemedWindow themed(gc);
        ASSERT_TRUE(themed.ready());
        QWidget& window = themed.window();
        window.resize(1880, 1500);
        window.show();
        auto* page = new QWidget;
        // The page joins the scope before the columns are built, because the builders already ask
        // for the colour scheme of their host while they run, as the md stepper's border does.
        themed.scope().setChild(page);
        const Lang tr{gc.arabic()};
        auto* grid = new QHBoxLayout(page);
        grid->setContentsMargins(28, 24, 28, 24);
        grid->setSpacing(28);
        // The table has to stay last, since the loop below finds it by index 3 to make it wider
        // than the others.
        QWidget* columns[] = {searchAndInputs(page, tr, c, clock), codesAndPhones(page, tr, c, clock),
                              pickersAndToggles(page, tr, clock), tableCard(page, tr, clock, c)};
        for (QWidget* col : columns) {
            col->setFixedWidth(col == columns[3] ? 520 : 420);
            grid->addWidget(col, 0, Qt::AlignTop);
        }
        // Layout requests are posted events and handling them can post more, so events run twice
        // before the positions are measured.
        QApplication::processEvents();
        QApplication::processEvents();
        expectReadableTexts(page, gc.arabic() ? "ar" : "en");
        if (gc.arabic()) {
            EXPECT_EQ(page->layoutDirection(), Qt::RightToLeft);
        }
        const QImage image = window.grab().toImage();
        const QString path = gc.artifactPath(QStringLiteral(VANTO_TEST_ARTIFACTS), QStringLiteral("inputs_gallery"));
        ASSERT_TRUE(image.save(path)) << path.toStdString();
        // Takes the page out of the scope while its controllers and the window still exist, then
        // runs the events this may have posted before the next case starts.
        themed.scope().setChild(nullptr);
        for (int i = 0; i < 10; ++i) QApplication::processEvents();
    }
    // Both settings are global to the process, so they are put back for the tests that run after
    // this one.
    AppMotion::setReduceMotion(false);
    QGuiApplication::setLayoutDirection(Qt::LeftToRight);
}

}  // namespace
