/*
 * Builds one wide page of the kit's widgets in four columns and, for each gallery case, shows it
 * in a themed window, checks its layout and saves a picture of it. The column builders return
 * parentless widgets; ownership passes up through the layouts to the page, and the scope receives
 * the page through setChild. Several colours are read from the context while the columns are being
 * built, so the themed window has to exist first. The page is checked before flash cards, a toast
 * and a snack bar are laid over it, and the grab is taken with them in place. One manual clock
 * serves all the cases, so each round clears its overlays and runs the clock on before its window
 * goes.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QPainter>
#include <QTemporaryDir>
#include <QVBoxLayout>

#include "app_setup/settings/settings_scope.h"
#include "core/cache/preferences_store.h"
#include "core/helpers/clock.h"
#include "ui_kit/layout/app_motion.h"
#include "ui_kit/layout/platform_appearance.h"
#include "ui_kit/widgets/buttons/app_action_button.h"
#include "ui_kit/widgets/buttons/app_circle_action.h"
#include "ui_kit/widgets/buttons/app_copyable_text.h"
#include "ui_kit/widgets/buttons/app_spinner.h"
#include "ui_kit/widgets/buttons/app_text_link.h"
#include "ui_kit/widgets/buttons/biometric_button.h"
#include "ui_kit/widgets/cards/app_divider.h"
#include "ui_kit/widgets/cards/app_grid.h"
#include "ui_kit/widgets/cards/app_section_card.h"
#include "ui_kit/widgets/cards/app_selectable_card.h"
#include "ui_kit/widgets/cards/app_surface_card.h"
#include "ui_kit/widgets/cards/app_two_tone_heading.h"
#include "ui_kit/widgets/cards/neumorphic_container.h"
#include "ui_kit/widgets/chips/app_chip.h"
#include "ui_kit/widgets/chips/vanto_badge.h"
#include "ui_kit/widgets/display/app_dot.h"
#include "ui_kit/widgets/display/app_icon_badge.h"
#include "ui_kit/widgets/display/app_gradient_background.h"
#include "ui_kit/widgets/display/app_stepper.h"
#include "ui_kit/widgets/display/gradient_progress_bar.h"
#include "ui_kit/widgets/display/image_thumb.h"
#include "ui_kit/widgets/context_extension.h"
#include "ui_kit/widgets/feedback/snack_bar.h"
#include "ui_kit/widgets/display/kit_text.h"
#include "ui_kit/widgets/display/qr_scan_overlay.h"
#include "ui_kit/widgets/display/sar_price.h"
#include "ui_kit/widgets/display/tenant_logo.h"
#include "ui_kit/widgets/feedback/app_feedback_state.h"
#include "ui_kit/widgets/feedback/app_flash.h"
#include "ui_kit/widgets/feedback/app_loading_dialog.h"
#include "ui_kit/widgets/feedback/app_success_sheet.h"
#include "ui_kit/widgets/feedback/custom_snack_bar_overlay.h"
#include "ui_kit/widgets/feedback/vanto_banner.h"
#include "ui_kit/widgets/inputs/field_title.h"
#include "ui_kit/widgets/inputs/otp_box.h"
#include "ui_kit/widgets/inputs/range_pill.h"
#include "ui_kit/widgets/inputs/step_button.h"
#include "ui_kit/widgets/painters/decorative_backgrounds.h"
#include "ui_kit/widgets/skeleton/app_skeleton.h"
#include "support/await.h"
#include "support/themed_window.h"
#include "support/gallery_check.h"
#include "support/gallery_layout.h"
#include "support/kit_settings_guard.h"

using test_support::await;
using test_support::waitUntil;

namespace {
using test_support::gallery::heading;
using test_support::gallery::Lang;

// Forwards to the shared helper with a default spacing of 10, and takes an initializer_list so
// that the columns can write their items straight in braces.
QWidget* row(std::initializer_list<QWidget*> items, int spacing = 10) { return test_support::gallery::row(items, spacing); }

// Breaks a flat list into rows of perRow items. Six items at three per row start new rows at
// indexes 0 and 3 and close them after 2 and 5. perRow must be above zero because it is the
// divisor of both remainders; an empty list gives a widget with an empty column.
QWidget* flowRows(const std::vector<QWidget*>& items, int perRow, int spacing = 8) {
    auto* w = new QWidget;
    auto* column = new QVBoxLayout(w);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(spacing);
    QHBoxLayout* current = nullptr;
    for (size_t i = 0; i < items.size(); ++i) {
        // Index 0 always meets this test, so current points at a row before the first item is
        // added to it.
        if (i % size_t(perRow) == 0) {
            current = new QHBoxLayout;
            current->setSpacing(spacing);
            column->addLayout(current);
        }
        current->addWidget(items[i], 0, Qt::AlignVCenter);
        // The stretch takes up the spare width so that the items stay together at the row's
        // leading edge. The second half of the test closes a last row that is not full: with 14
        // items at four per row, index 13 ends a row of two.
        if ((i + 1) % size_t(perRow) == 0 || i + 1 == items.size()) current->addStretch();
    }
    return w;
}

// Installs a marginless vertical layout on owner and returns it for the caller to fill. The owner
// must not have a layout yet, since Qt refuses a second one on the same widget. The layout belongs
// to owner, so callers never delete it.
QVBoxLayout* columnOf(QWidget* owner, int spacing = 12) {
    auto* l = new QVBoxLayout(owner);
    l->setContentsMargins(0, 0, 0, 0);
    l->setSpacing(spacing);
    return l;
}

// A box of a fixed size holding one widget over its whole area.
QWidget* framed(QWidget* child, QSize size, QColor background = QColor()) {
    // A plain widget subclass is enough here: it only overrides painting and declares no signals
    // or slots, which a class local to a function could not have through Q_OBJECT anyway.
    class Box : public QWidget {
    public:
        explicit Box(QColor c) : color_(c) {}

    protected:
        void paintEvent(QPaintEvent*) override {
            // A default-constructed QColor is invalid, so calling framed without a background
            // gives a holder that paints nothing and lets whatever lies behind it show.
            if (!color_.isValid()) return;
            QPainter p(this);
            p.setRenderHint(QPainter::Antialiasing);
            // Without this the painter's default pen would draw an outline around the rounded
            // fill.
            p.setPen(Qt::NoPen);
            p.setBrush(color_);
            p.drawRoundedRect(rect(), 12, 12);
        }

    private:
        QColor color_;
    };
    auto* box = new Box(background);
    // The box alone decides the size. With zero margins the layout offers the child that whole
    // area, and adding the child to the layout also makes the box its parent.
    box->setFixedSize(size);
    auto* l = new QVBoxLayout(box);
    l->setContentsMargins(0, 0, 0, 0);
    l->addWidget(child);
    return box;
}

// The context serves only as a source of theme colours and does not become the parent of anything
// built here. The callbacks are empty because the gallery looks at how the widgets are drawn and
// never presses them.
QWidget* buttonsColumn(const Lang& tr, QWidget* context) {
    auto* page = new QWidget;
    QVBoxLayout* c = columnOf(page);
    c->addWidget(new AppTwoToneHeading(tr("Point of Sale", "نقطة البيع")));
    c->addWidget(new AppTwoToneHeading(tr("Point of Sale", "نقطة البيع"), tr("of", "البيع")));
    c->addWidget(heading(tr("Buttons", "الأزرار")));
    AppActionButton::Options primary;
    primary.style = AppButtonStyles::primaryStyle();
    AppActionButton::Options secondary;
    secondary.style = AppButtonStyles::secondaryStyle();
    // Disabled and loading start as copies of primary, so each differs from it in a single flag.
    // The copies have to come after primary.style is set, or they would miss that style.
    AppActionButton::Options disabled = primary;
    disabled.enabled = false;
    AppActionButton::Options loading = primary;
    loading.isLoading = true;
    AppActionButton::Options pillIcon;
    pillIcon.icon = QStringLiteral("plus");
    AppActionButton::Options outlined;
    outlined.filled = false;
    c->addWidget(row({new AppActionButton(tr("Save", "حفظ"), [] {}, primary),
                      new AppActionButton(tr("Cancel", "إلغاء"), [] {}, secondary),
                      new AppActionButton(tr("Disabled", "معطل"), [] {}, disabled),
                      new AppActionButton(tr("Pay", "ادفع"), [] {}, loading)}));
    c->addWidget(row({new AppActionButton(tr("Add item", "إضافة عنصر"), [] {}, pillIcon),
                      new AppActionButton(tr("Outlined", "محدد"), [] {}, outlined),
                      new AppSpinner(24, 2.5), new AppSpinner(20, 2)}));
    AppTextLink::Options medium;
    medium.size = AppTextLinkSize::medium;
    medium.weight = AppTextLinkWeight::thick;
    medium.icon = QStringLiteral("refresh");
    c->addWidget(row({new AppTextLink(tr("Forgot password?", "نسيت كلمة المرور؟"), [] {}),
                      new AppTextLink(tr("Reload", "إعادة التحميل"), [] {}, medium)}));
    auto* circleOn = new AppCircleAction(QStringLiteral("printer"), tr("Print receipt", "طباعة الإيصال"), [] {});
    auto* circleOff = new AppCircleAction(QStringLiteral("qrcode"), tr("Scan", "مسح"), [] {}, false);
    circleOn->setFixedWidth(200);
    circleOff->setFixedWidth(140);
    auto* biometric = new BiometricButton([] { return true; }, {BiometricType::face}, [] {});
    biometric->setFixedWidth(110);
    auto* fingerprint = new BiometricButton([] { return true; }, {BiometricType::fingerprint}, [] {});
    fingerprint->setFixedWidth(110);
    c->addWidget(row({circleOn, circleOff}));
    // The frames put the theme's primary colour behind the two biometric buttons, and their width
    // of 110 matches the fixed width given to the buttons above.
    c->addWidget(row({framed(biometric, QSize(110, 100), ctx::colorScheme(context).primary),
                      framed(fingerprint, QSize(110, 100), ctx::colorScheme(context).primary)}));
    auto* copy = new AppCopyableText(QStringLiteral("INV-2026-000123"), tr("Invoice INV-2026-000123", "فاتورة INV-2026-000123"));
    copy->setFixedWidth(300);
    c->addWidget(copy);

    c->addWidget(heading(tr("Chips and badges", "الشرائح والشارات")));
    const AppColors& colors = ctx::colors(context);
    // Six chips at three per row fill two rows: the status chips first, then two filter chips with
    // opposite flags and the removable chip.
    c->addWidget(flowRows({new AppStatusChip(tr("Completed", "مكتمل"), colors.success),
                           new AppStatusChip(tr("Low stock", "مخزون منخفض"), colors.warning),
                           new AppStatusChip(tr("In transit", "قيد التوصيل"), colors.info),
                           new AppFilterChip(tr("Paid", "مدفوع"), true, [] {}),
                           new AppFilterChip(tr("Unpaid", "غير مدفوع"), false, [] {}),
                           new AppRemovableChip(tr("Branch: Riyadh", "الفرع: الرياض"), [] {})},
                          3));
    std::vector<QWidget*> badges;
    const std::pair<VantoBadgeTone, const char*> tones[] = {
        {VantoBadgeTone::primary, "Primary"}, {VantoBadgeTone::secondary, "Secondary"}, {VantoBadgeTone::tertiary, "Tertiary"},
        {VantoBadgeTone::success, "Success"}, {VantoBadgeTone::warning, "Warning"},     {VantoBadgeTone::danger, "Danger"},
        {VantoBadgeTone::neutral, "Neutral"}};
    // Runs parallel to tones: the entry at an index is the Arabic name of the tone at the same
    // index. Both arrays hold seven entries, and a tone added or moved in one needs the same
    // change in the other, or the loop pairs wrong names or reads past the end.
    const char* arabicTones[] = {"أساسي", "ثانوي", "ثالثي", "نجاح", "تحذير", "خطر", "محايد"};
    int i = 0;
    for (const auto& [tone, name] : tones) {
        VantoBadge::Options options;
        options.size = VantoBadgeSize::sm;
        // The increment happens in both languages, because the arguments are evaluated before tr
        // picks one of them. The index therefore stays in step with the tone whichever text is
        // used.
        badges.push_back(new VantoBadge(tone, tr(name, arabicTones[i++]), options));
    }
    VantoBadge::Options withIcon;
    withIcon.icon = QStringLiteral("info-circle");
    // The icon colour is a value copied out of the theme now, unlike the callables given to the
    // icon badge and the dot further down, which are handed a widget to look the colour up from.
    withIcon.iconColor = ctx::colorScheme(context).primary;
    withIcon.uppercase = true;
    badges.push_back(new VantoBadge(VantoBadgeTone::primary, tr("Details", "التفاصيل"), withIcon));
    const ColorScheme& s = ctx::colorScheme(context);
    badges.push_back(VantoBadge::custom(s.onTertiaryContainer, s.tertiaryContainer, s.onTertiaryContainer,
                                        tr("Custom", "مخصص")));
    // One digit and three digits, so the picture shows the badge with both a short and a long
    // number.
    badges.push_back(new AppCountBadge(7, true));
    badges.push_back(new AppCountBadge(128, false));
    badges.push_back(new NewRibbon);
    badges.push_back(AppIconBadge::tinted(QStringLiteral("user"), 26, [](const QWidget* w) { return ctx::colorScheme(w).primary; },
                                          0.14, 5));
    badges.push_back(new AppDot(8, [](const QWidget* w) { return ctx::colors(w).success; }));
    // Seven tones and seven further badges make 14, which gives three full rows of four and a last
    // row of two.
    c->addWidget(flowRows(badges, 4));

    c->addWidget(heading(tr("Stepper", "المراحل")));
    // The same list and the same second argument go to both steppers, so the two pictures differ
    // only in orientation.
    const std::vector<AppStepItem> steps{
        {QStringLiteral("user"), tr("Account", "الحساب"), tr("Step 1", "الخطوة 1")},
        {QStringLiteral("building-store"), tr("Store", "المتجر"), tr("Step 2", "الخطوة 2")},
        {QStringLiteral("settings"), tr("Device", "الجهاز"), tr("Step 3", "الخطوة 3")},
        {QStringLiteral("check"), tr("Finish", "الإنهاء"), tr("Step 4", "الخطوة 4")}};
    auto* horizontal = new AppStepper(steps, 2, Qt::Horizontal);
    c->addWidget(horizontal);
    auto* vertical = new AppStepper(steps, 2, Qt::Vertical);
    c->addWidget(vertical);
    // The stretch at the end absorbs any height left over, so the widgets above are not spread
    // apart to fill it. The other columns end the same way.
    c->addStretch();
    return page;
}

// Takes no context, unlike the button and display columns, because nothing in it passes a theme
// colour by value.
QWidget* cardsColumn(const Lang& tr) {
    auto* page = new QWidget;
    QVBoxLayout* c = columnOf(page);
    c->addWidget(heading(tr("Section cards", "بطاقات الأقسام")));
    // Makes a new text on each call, since a widget can sit in only one parent. The lambda holds
    // tr by reference, which is sound because it is called only while this function runs.
    auto body = [&](const char* en, const char* ar) {
        auto* t = new KitText(tr(en, ar), TextRole::bodyMedium);
        t->setMaxLines(0);
        return t;
    };
    // Puts the text in a holder whose layout adds 24 at the sides and 8 above and below, so the
    // inset comes from the content and not from the container being shown.
    auto padded = [&](const char* en, const char* ar) {
        auto* holder = new QWidget;
        auto* l = new QVBoxLayout(holder);
        l->setContentsMargins(24, 8, 24, 8);
        l->addWidget(body(en, ar));
        return holder;
    };
    AppSectionCard::TitledOptions counted;
    counted.count = 3;
    counted.bodyPadding = QMarginsF(20, 0, 20, 16);
    c->addWidget(AppSectionCard::titled(body("Three sub orders are waiting for pick-up.", "ثلاثة طلبات فرعية بانتظار الاستلام."),
                                        tr("Sub Orders", "الطلبات الفرعية"), counted));
    AppSectionCard::TitledOptions fixed;
    fixed.collapsible = false;
    fixed.tinted = true;
    fixed.bodyPadding = QMarginsF(20, 12, 20, 16);
    // These options carry a live widget, so they can serve one card only; a second card would need
    // a link of its own.
    fixed.trailing = new AppTextLink(tr("Edit", "تعديل"), [] {});
    c->addWidget(AppSectionCard::titled(body("Subtotal, VAT and total of the order.", "المجموع الفرعي والضريبة وإجمالي الطلب."),
                                        tr("Financial Summary", "الملخص المالي"), fixed));
    c->addWidget(heading(tr("Cards", "البطاقات")));
    auto* surface = new AppSurfaceCard(body("A plain surface card.", "بطاقة سطح بسيطة."));
    c->addWidget(surface);
    auto* choices = new QWidget;
    auto* choiceRow = new QHBoxLayout(choices);
    choiceRow->setContentsMargins(0, 0, 0, 0);
    choiceRow->setSpacing(12);
    auto* store = new AppIconChoiceCard(QStringLiteral("building-store"), tr("Store device", "جهاز المتجر"),
                                        tr("Shared by the staff of one store", "يستخدمه موظفو متجر واحد"), true, [] {});
    auto* personal = new AppIconChoiceCard(QStringLiteral("user"), tr("Personal", "شخصي"),
                                           tr("Only for you", "لك وحدك"), false, [] {});
    store->setFixedHeight(170);
    personal->setFixedHeight(170);
    // Equal stretch factors share the width evenly. Once buildGallery fixes the column at 420, the
    // gap of 12 leaves 408, or 204 for each card; the common height of 170 set above lines up
    // their lower edges.
    choiceRow->addWidget(store, 1);
    choiceRow->addWidget(personal, 1);
    c->addWidget(choices);
    c->addWidget(new AppIconChoiceCard(QStringLiteral("package"), tr("Inventory", "المخزون"),
                                       tr("Stock lists and adding stock", "قوائم المخزون وإضافة المخزون"), false, [] {},
                                       true));
    auto* neumorphic = new NeumorphicContainer(padded("Neumorphic box", "صندوق بارز"));
    neumorphic->setFixedHeight(80);
    c->addWidget(neumorphic);
    auto* sheet = new DecorationContainer(padded("Page sheet", "ورقة الصفحة"));
    sheet->setFixedHeight(70);
    c->addWidget(sheet);
    c->addWidget(AppDivider::hairline());
    c->addWidget(AppDivider::standard());
    std::vector<QWidget*> tiles;
    // Six tiles with three across come to two rows, so the picture shows gaps in both directions.
    for (int i = 0; i < 6; ++i) tiles.push_back(AppSkeleton::box(12));
    AppGrid::Options gridOptions;
    gridOptions.crossAxisCount = 3;
    gridOptions.childAspectRatio = 3;
    c->addWidget(new AppGrid(tiles, gridOptions));
    c->addWidget(AppSkeleton::formField());
    c->addWidget(AppSkeleton::profileCard());
    c->addWidget(AppSkeleton::list(page, 2));
    auto* skeletonGrid = AppSkeleton::grid(page, 3, {}, 12, 1.4);
    // A minimum and not a fixed height: the grid keeps at least 200 in the column but may still be
    // given more.
    skeletonGrid->setMinimumHeight(200);
    c->addWidget(skeletonGrid);
    c->addStretch();
    return page;
}

QWidget* feedbackColumn(const Lang& tr) {
    auto* page = new QWidget;
    QVBoxLayout* c = columnOf(page);
    c->addWidget(heading(tr("Flash messages", "الرسائل")));
    // Flash messages are placed here as ordinary widgets in the column. The cards that
    // AppFlash::show lays over the page, with their timers, are added separately in the test.
    c->addWidget(new AppFlashMessage(AppFlashStatus::warning, tr("Printer offline", "الطابعة غير متصلة"),
                                     tr("The receipt will print when it is back.", "ستتم الطباعة عند عودة الطابعة."), [] {}));
    c->addWidget(new AppFlashMessage(AppFlashStatus::info, tr("Sync finished", "اكتملت المزامنة"), {}, [] {},
                                     AppFlashLayout::stacked));
    c->addWidget(heading(tr("States", "الحالات")));
    // Only the error state gets options, with a retry callback. The empty state below relies on
    // the defaults, so the two pictures show the widget with and without them.
    AppFeedbackState::Options retry;
    retry.onRetry = [] {};
    retry.isError = true;
    auto* state = new AppFeedbackState(tr("Could not load the orders", "تعذر تحميل الطلبات"),
                                       QStringLiteral(":/widgets/animations/error.json"), retry);
    state->setFixedHeight(270);
    c->addWidget(state);
    auto* empty = new AppFeedbackState(tr("No orders yet", "لا توجد طلبات بعد"),
                                       QStringLiteral(":/widgets/animations/empty_box_lottie.json"));
    empty->setFixedHeight(240);
    c->addWidget(empty);
    auto* success = new AppSuccessSheet(tr("You're all set!", "كل شيء جاهز!"),
                                        tr("Everything is configured and ready to go.", "تم إعداد كل شيء وهو جاهز."),
                                        tr("Continue", "متابعة"), [] {});
    // Replaces the margins of the layout the sheet already has. This depends on the sheet
    // installing its layout during construction, because layout() returns null for a widget
    // without one.
    success->layout()->setContentsMargins(32, 12, 32, 12);
    c->addWidget(success);
    c->addWidget(new VantoErrorBanner(tr("The device is not bound to a location.", "الجهاز غير مرتبط بموقع."),
                                      new AppTextLink(tr("Bind", "ربط"), [] {})));
    c->addWidget(new SetupSectionLoading(40));
    // The alignment keeps the indicator at its own width in the middle; without it the layout
    // would offer it the column's full width.
    c->addWidget(makeLoadingIndicator(70), 0, Qt::AlignHCenter);
    c->addStretch();
    return page;
}

// Like buttonsColumn, reads colours from the context as it builds and leaves the returned page
// without a parent.
QWidget* displayColumn(const Lang& tr, QWidget* context) {
    auto* page = new QWidget;
    QVBoxLayout* c = columnOf(page);
    c->addWidget(heading(tr("Money and pictures", "المبالغ والصور")));
    // The two styles vary different fields, big the role and weight and accent the colour, so each
    // picture shows one kind of override on top of the defaults.
    SarPrice::Style big;
    big.role = TextRole::titleLarge;
    big.weight = 700;
    SarPrice::Style accent;
    accent.color = ctx::colors(context).success;
    c->addWidget(row({new SarPrice(QStringLiteral("1,250.00"), big), new SarPrice(QStringLiteral("86.25"), accent, QStringLiteral("+")),
                      new SarIcon(20), new SarIcon(20, ctx::colorScheme(context).primary)}));
    c->addWidget(row({new TenantLogo({}, 48, 10), new ImageThumb({}, 1, 40, 40), new ImageThumb({}, 2, 64, 64)}));
    auto* progress = new GradientProgressBar(60, {QColor(0x2A, 0x82, 0xD5), QColor(0x0D, 0x01, 0x34)},
                                             ctx::colorScheme(context).surfaceContainerHighest);
    c->addWidget(progress);
    c->addWidget(heading(tr("Fields", "الحقول")));
    c->addWidget(new FieldTitle(tr("Email", "البريد الإلكتروني"), true));
    auto* otp = new QWidget;
    auto* otpRow = new QHBoxLayout(otp);
    otpRow->setContentsMargins(0, 0, 0, 0);
    otpRow->setSpacing(12);
    // The direction is set on the holder because a box layout follows its parent widget. Under an
    // Arabic window the row would otherwise be mirrored, and the 4 would stand to the right of the
    // 7.
    otp->setLayoutDirection(Qt::LeftToRight);  // code boxes always run left to right
    const QColor primary = ctx::colorScheme(context).primary;
    // The four boxes show a code being typed: two digits entered, then an empty box with its flag
    // set, then an empty one without it.
    otpRow->addWidget(new OtpBox(QStringLiteral("4"), false, primary));
    otpRow->addWidget(new OtpBox(QStringLiteral("7"), false, primary));
    otpRow->addWidget(new OtpBox({}, true, primary));
    otpRow->addWidget(new OtpBox({}, false, primary));
    c->addWidget(otp);
    auto* pills = new QWidget;
    auto* pillRow = new QHBoxLayout(pills);
    pillRow->setContentsMargins(0, 0, 0, 0);
    // The same stretch factor on both pills gives them equal widths although their texts differ in
    // length.
    pillRow->addWidget(new RangePill(QStringLiteral("2026-01-05"), false), 1);
    pillRow->addWidget(new RangePill(tr("End", "انتهت"), true), 1);
    c->addWidget(pills);
    StepButton::Options minus;
    minus.icon = QStringLiteral("minus");
    minus.iconColor = ctx::colorScheme(context).onSurface;
    minus.fillColor = ctx::colorScheme(context).onPrimary;
    minus.disabled = true;
    StepButton::Options plus;
    plus.icon = QStringLiteral("plus");
    plus.iconColor = ctx::colorScheme(context).onPrimary;
    plus.fillColor = primary;
    c->addWidget(row({new StepButton(minus, [] {}), new StepButton(plus, [] {})}));

    c->addWidget(heading(tr("Skeletons", "الهياكل")));
    c->addWidget(AppSkeleton::listTile());
    c->addWidget(AppSkeleton::avatar());
    c->addWidget(AppSkeleton::paragraph());
    c->addWidget(row({AppSkeleton::button(), AppSkeleton::chip(90)}));
    c->addWidget(AppSkeleton::statsRow());
    c->addWidget(AppSkeleton::tableRow());
    auto* card = AppSkeleton::card(context, {}, true, true);
    card->setFixedWidth(260);
    c->addWidget(card);

    c->addWidget(heading(tr("Decorations", "الزخارف")));
    auto* banner = new QWidget;
    banner->setFixedHeight(170);
    auto* bannerLayout = new QGridLayout(banner);
    bannerLayout->setContentsMargins(0, 0, 0, 0);
    auto* band = framed(new QWidget, QSize(402, 170), QColor(0x2A, 0x82, 0xD5));
    band->setProperty("galleryImage", true);  // the brand backdrop the decorations are drawn on
    // The decorations are children of the band placed by explicit geometry, not by a layout, so
    // they may overlap; siblings created later are drawn above earlier ones. The fixed numbers
    // hold because the band is fixed at 402 by 170. The dots span x from 150 up to 390, inside
    // that width.
    auto* orbit = new OrbitPattern(true, band);
    orbit->setGeometry(0, 0, 402, 170);
    auto* grid = new TopCornerGrid(band);
    grid->setGeometry(0, 0, 402, 170);
    auto* dots = new DottedField(band);
    dots->setGeometry(150, 0, 240, 170);
    bannerLayout->addWidget(band, 0, 0);
    c->addWidget(banner);
    // The shapes are a second child of this box, sized by hand to cover it, so the two pairs of
    // numbers have to change together. The scan overlay below is set up the same way.
    auto* glassy = framed(new QWidget, QSize(402, 110), ctx::colorScheme(context).surfaceContainer);
    (new GlassyShapes(glassy))->setGeometry(0, 0, 402, 110);
    c->addWidget(glassy);
    // The inner frame has no colour and so stays unpainted, which leaves the gradient visible. It
    // serves only to give the background a child.
    auto* wash = new AppGradientBackground(framed(new QWidget, QSize(10, 60)));
    wash->setFixedHeight(60);
    c->addWidget(wash);
    auto* scan = framed(new QWidget, QSize(402, 640), QColor(0x20, 0x24, 0x2C));
    (new QrScanOverlay(scan))->setGeometry(0, 0, 402, 640);
    c->addWidget(scan);
    c->addStretch();
    return page;
}

// Puts the four columns side by side on a page that is still parentless when returned. tr lives
// only in this function, so the builders may use it while they run but must not keep it.
QWidget* buildGallery(bool ar, QWidget* context) {
    const Lang tr{ar};
    auto* page = new QWidget;
    auto* grid = new QHBoxLayout(page);
    // The top band is left for the flash cards and the toast shown over the page.
    grid->setContentsMargins(28, 170, 28, 24);
    grid->setSpacing(28);
    // Array order is reading order: the buttons come first on the left, and on the right where the
    // layout direction is right to left.
    QWidget* columns[] = {buttonsColumn(tr, context), cardsColumn(tr), feedbackColumn(tr),
                          displayColumn(tr, context)};
    for (QWidget* column : columns) {
        // Four columns of 420, three gaps of 28 and two side margins of 28 come to 1820, which
        // fits the test window's width of 1860. A wider or additional column needs a wider window.
        column->setFixedWidth(420);
        // Top alignment leaves each column at its own height, so a short one is not stretched to
        // match the tallest.
        grid->addWidget(column, 0, Qt::AlignTop);
    }
    return page;
}

// Each round goes through build, check, overlays, picture and cleanup in that order. A failed
// EXPECT lets the remaining cases run, while a failed ASSERT leaves the test and skips them.
TEST(WidgetsGalleryTest, EveryWidgetInBothLanguagesAndBothThemesRendersToPng) {
    PrefersDarkGuard platformLight(false);
    ReduceMotionGuard motion(true);
    // Declared before the guard that refers to it. Locals are destroyed in reverse order, so the
    // guard is gone before the clock is.
    ManualClock clock;
    FlashClockGuard flashClock(clock);
    for (const GalleryCase& c : allGalleryCases()) {
        ThemedWindow themed(c);
        ASSERT_TRUE(themed.ready());
        QWidget& window = themed.window();
        SettingsScope* scope = &themed.scope();
        const bool ar = c.arabic();
        window.resize(1860, 1900);
        // Showing the window and running its events first means the scope is part of a shown
        // window by the time the builders read colours from it.
        window.show();
        QApplication::processEvents();
        scope->setChild(buildGallery(ar, scope));
        // Lets the pending layout and show events run, so the check below measures settled
        // geometry.
        QApplication::processEvents();
        // Has to come before the overlays are shown, since they would cover parts of the page and
        // count against it.
        const QStringList problems = test_support::galleryProblems(window, c.picture());
        EXPECT_TRUE(problems.isEmpty()) << c.language << (c.dark ? " dark" : " light") << ":\n"
                                        << problems.join(QLatin1Char('\n')).toStdString();
        // The closing true stacks a card with those already up. Without it the error card below
        // would replace this one, and the later count of two would fail.
        AppFlash::show(scope, AppFlashStatus::success, ar ? QStringLiteral("تم حفظ الطلب") : QStringLiteral("Order saved"),
                       ar ? QStringLiteral("الطلب رقم 1024") : QStringLiteral("Order 1024 is on its way."), true);
        AppFlash::show(scope, AppFlashStatus::error, ar ? QStringLiteral("تعذر الطباعة") : QStringLiteral("Printing failed"),
                       {}, true);
        showCustomSnackBarOverlay(scope, ar ? QStringLiteral("تم إرسال الإيصال") : QStringLiteral("Receipt sent"));
        ctx::showSnackBarMessage(scope, QStringLiteral("printer"),
                                 ar ? QStringLiteral("الطابعة جاهزة للطباعة") : QStringLiteral("The printer is ready"));
        // Gives the four overlays their layout and paint events before the window is grabbed.
        QApplication::processEvents();
        const QImage image = window.grab().toImage();
        // The macro has to expand to a string literal, because QStringLiteral accepts nothing
        // else.
        const QString path = c.artifactPath(QStringLiteral(VANTO_TEST_ARTIFACTS), QStringLiteral("widgets_gallery"));
        ASSERT_TRUE(image.save(path)) << path.toStdString();
        // Counts the success and error cards only; the toast and the snack bar are not part of the
        // flash stack.
        EXPECT_EQ(AppFlash::overlay(scope)->cards().size(), 2u);
        // The overlays lie over the page by design: each is checked on its own.
        for (const QWidget* overlay : {static_cast<const QWidget*>(AppFlash::overlay(scope)),
                                       static_cast<const QWidget*>(SnackBar::shownIn(scope).front())}) {
            const QStringList overlayProblems = test_support::galleryProblems(*overlay, c.picture());
            EXPECT_TRUE(overlayProblems.isEmpty()) << overlayProblems.join(QLatin1Char('\n')).toStdString();
        }
        AppFlash::clear(scope);
        ctx::clearSnackBarStack(scope);
        // Five seconds outlast both the 4 s of a flash and the 3 s of a toast that
        // app_flash_test.cpp measures. Timers still pending thus fire while this case's window
        // exists, and do not run on into the next case on the shared clock.
        clock.advance(std::chrono::seconds(5));
        QApplication::processEvents();
    }
}
}  // namespace
