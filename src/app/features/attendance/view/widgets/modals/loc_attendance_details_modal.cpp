/*
 * Shows one attendance record in a floating bottom sheet, with the person, the shift, the check
 * times and the status. show() opens the sheet, whose page builder makes a
 * LocAttendanceDetailsPage around a LocAttendanceModalContent. The content's constructor lays out
 * empty labels and keeps pointers to them in Parts; retranslate() then fills them from the stored
 * record. Colours are looked up at paint time and so follow the theme, while sizes are taken once
 * from the context widget given at construction.
 */
#include "features/attendance/view/widgets/modals/loc_attendance_details_modal.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QPointer>
#include <QVBoxLayout>
#include <cmath>

#include "features/attendance/domain/entities/attendance_status.h"
#include "features/attendance/domain/entities/attendance_time.h"
#include "ui_kit/theme/color_blend.h"
#include "ui_kit/widgets/bidi_text.h"
#include "core/constant/app_localizations.h"
#include "ui_kit/widgets/context_extension.h"
#include "ui_kit/widgets/display/kit_text.h"
#include "ui_kit/widgets/kit_icons.h"
#include "ui_kit/widgets/modals/app_modal.h"
#include "ui_kit/widgets/modals/floating_bottom_sheet_type.h"
#include "ui_kit/widgets/scopes/app_session_scope.h"
#include "ui_kit/widgets/theme_follower.h"

namespace {

// A horizontal rule in a theme colour.
class Rule final : public QWidget {
public:
    Rule(double thickness, int indentStart, int indentEnd, QWidget* parent)
        : QWidget(parent), thickness_(thickness), start_(indentStart), end_(indentEnd) {
        // Rounds the thickness up and adds 2 pixels, so the line, drawn at mid-height, has room on
        // both sides: thicknesses of 0.3 and 1 both give a height of 3.
        setFixedHeight(std::max(1, int(std::ceil(thickness_)) + 2));
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        const bool rtl = layoutDirection() == Qt::RightToLeft;
        // The indents belong to the start and end of the reading direction, so they swap sides in
        // a right-to-left layout. With indents 20 and 25 the line runs from 20 to width - 25, or
        // from 25 to width - 20 when mirrored.
        const double left = rtl ? end_ : start_;
        const double right = width() - (rtl ? start_ : end_);
        p.setPen(QPen(ctx::colorScheme(this).outlineVariant, thickness_));
        p.drawLine(QPointF(left, height() / 2.0), QPointF(right, height() / 2.0));
    }

private:
    double thickness_;
    int start_, end_;
};

// A filled box in a theme colour holding a layout; an outlined one has a hairline of the
// outline-variant colour round it.
class Tinted final : public QWidget {
public:
    Tinted(std::function<QColor(const QWidget*)> fill, double radius, QWidget* parent, bool outlined = false)
        : QWidget(parent), fill_(std::move(fill)), radius_(radius), outlined_(outlined) {}

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        if (outlined_) p.setPen(QPen(ctx::colorScheme(this).outlineVariant, 1));
        else p.setPen(Qt::NoPen);
        p.setBrush(fill_(this));
        // A 1 pixel pen is centred on the path, so without the half-pixel inset the outer half of
        // the outline would fall outside the widget and be clipped.
        const double inset = outlined_ ? 0.5 : 0;
        p.drawRoundedRect(QRectF(rect()).adjusted(inset, inset, -inset, -inset), radius_, radius_);
    }

private:
    std::function<QColor(const QWidget*)> fill_;
    double radius_;
    bool outlined_;
};

// The slot's start, a short rule and an arrow, and its end.
class ScheduleArrow final : public QWidget {
public:
    // The width holds the rule, a 1 pixel gap, the 20 pixel arrow and about a pixel to spare. A
    // rule of 28.8 gives 28 + 22 = 50, with the arrow from 29.8 to 49.8.
    ScheduleArrow(double ruleLength, QWidget* parent) : QWidget(parent), rule_(ruleLength) {
        setFixedSize(int(rule_) + 22, 20);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const QColor ink = ctx::colorScheme(this).onSurface;
        p.setPen(QPen(ink, 0.7));
        // From the start to the end of the slot: towards the end of the line.
        const bool rtl = layoutDirection() == Qt::RightToLeft;
        // Mirrored, the arrow takes pixels 1 to 21 on the left and the rule runs from 22 to the
        // right edge, so the arrow still points from the slot's start to its end.
        const double arrow = rtl ? 1 : rule_ + 1;
        p.drawLine(QPointF(rtl ? 22 : 0, 10), QPointF(rtl ? width() : rule_, 10));
        KitIcons::paint(p, QRectF(arrow, 0, 20, 20), rtl ? QStringLiteral("arrow-left") : QStringLiteral("arrow-right"), ink);
    }

private:
    double rule_;
};

KitText* labelText(QWidget* parent) {
    auto* t = new KitText(QString(), TextRole::labelMedium, parent);
    t->setWeight(700);
    return t;
}

// The object name is what valueText() searches by, so each value line needs its own.
KitText* valueLine(const QString& name, QWidget* parent) {
    auto* t = new KitText(QString(), TextRole::labelLarge, parent);
    t->setObjectName(name);
    t->setWeight(700);
    t->setColor([](const QWidget* w) { return ctx::colorScheme(w).outline; });
    return t;
}

// Puts a label over its value. Adding the two to the layout makes them children of the new box,
// whatever parent they were created with.
QWidget* stacked(QWidget* top, QWidget* bottom, QWidget* parent) {
    auto* box = new QWidget(parent);
    auto* column = new QVBoxLayout(box);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(4);
    column->addWidget(top);
    column->addWidget(bottom);
    return box;
}

// Shares the width left after the 12 pixel gap in the ratio 4 to 5, as far as minimum sizes allow:
// 912 pixels give 400 and 500. The rows built with it use the same ratio, so their second columns
// line up. The layout has no parent until the caller adds it to another.
QHBoxLayout* fourFive(QWidget* a, QWidget* b) {
    auto* row = new QHBoxLayout;
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(12);
    row->addWidget(a, 4);
    row->addWidget(b, 5);
    return row;
}

}  // namespace

// Pointers to the labels that retranslate() fills; the widgets are owned by their Qt parents, not
// by this struct. Either slotStart and slotEnd are set or scheduleNone is, depending on whether
// the record has a slot, and the other side stays null.
struct LocAttendanceModalContent::Parts {
    KitText* title = nullptr;
    KitText* employeeHeading = nullptr;
    KitText* shiftHeading = nullptr;
    KitText* nameLabel = nullptr;
    KitText* name = nullptr;
    KitText* emailLabel = nullptr;
    KitText* email = nullptr;
    KitText* companyLabel = nullptr;
    KitText* company = nullptr;
    KitText* contactLabel = nullptr;
    KitText* contact = nullptr;
    KitText* scheduleLabel = nullptr;
    KitText* scheduleNone = nullptr;
    KitText* slotStart = nullptr;
    KitText* slotEnd = nullptr;
    KitText* notesLabel = nullptr;
    KitText* notes = nullptr;
    KitText* inLabel = nullptr;
    KitText* checkIn = nullptr;
    KitText* outLabel = nullptr;
    KitText* checkOut = nullptr;
    KitText* statusLabel = nullptr;
    KitText* status = nullptr;
};

// Builds the layout once for the given record. Sizes come from the context widget and are not
// recomputed later, so a change in the device size has no effect on an open sheet.
LocAttendanceModalContent::LocAttendanceModalContent(AttendanceRecordEntity record, const QWidget* context,
                                                     QWidget* parent)
    : QWidget(parent), record_(std::move(record)), parts_(std::make_unique<Parts>()) {
    setObjectName(QStringLiteral("locAttendanceModalContent"));
    const double w = ctx::deviceSizeWidth(context);
    const double h = ctx::deviceSizeHeight(context);
    // The content takes 45 % of the device height, for example 450 pixels out of 1000.
    setFixedHeight(int(h * 0.45));
    Parts& p = *parts_;
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(int(w * 0.02), int(w * 0.015), int(w * 0.02), 0);
    column->setSpacing(int(h * 0.01));
    // Stops the layout from imposing its own minimum size on this widget, so the contents cannot
    // push against the size chosen above.
    column->setSizeConstraint(QLayout::SetNoConstraint);
    p.title = new KitText(QString(), TextRole::bodyMedium, this);
    p.title->setObjectName(QStringLiteral("modalTitle"));
    column->addWidget(p.title);
    column->addWidget(new Rule(1, 0, 0, this));

    auto heading = [this] {
        auto* t = new KitText(QString(), TextRole::titleMedium, this);
        t->setColor([](const QWidget* x) { return ctx::colorScheme(x).secondary; });
        return t;
    };
    p.employeeHeading = heading();
    column->addWidget(p.employeeHeading);
    p.nameLabel = labelText(this);
    p.name = valueLine(QStringLiteral("modalName"), this);
    p.emailLabel = labelText(this);
    p.email = valueLine(QStringLiteral("modalEmail"), this);
    column->addLayout(fourFive(stacked(p.nameLabel, p.name, this), stacked(p.emailLabel, p.email, this)));
    p.companyLabel = labelText(this);
    p.company = valueLine(QStringLiteral("modalCompany"), this);
    p.contactLabel = labelText(this);
    p.contact = valueLine(QStringLiteral("modalContact"), this);
    column->addLayout(fourFive(stacked(p.companyLabel, p.company, this), stacked(p.contactLabel, p.contact, this)));
    // A gap of 0.05 % of the screen height on each side of the thin rule.
    const int gap = int(std::lround(h * 0.0005));
    // At a height of 1080 the gap is 0.54, which rounds to 1, where plain truncation would give 0.
    column->addSpacing(gap);
    auto* thin = new Rule(0.3, 20, 25, this);
    thin->setObjectName(QStringLiteral("modalShiftRule"));
    column->addWidget(thin);
    column->addSpacing(gap);

    p.shiftHeading = heading();
    column->addWidget(p.shiftHeading);
    p.scheduleLabel = labelText(this);
    p.scheduleLabel->setObjectName(QStringLiteral("modalScheduleLabel"));
    QWidget* schedule = nullptr;
    // This choice decides which labels exist. retranslate() tests the same field before it uses
    // them, so the two conditions must stay alike.
    if (record_.slot) {
        auto* box = new Tinted([](const QWidget* x) { return ctx::colorScheme(x).surfaceContainerLow; }, 5, this);
        box->setObjectName(QStringLiteral("modalScheduleBox"));
        // 16 % of the device width, but at least 240 so both times fit beside the arrow: 1920
        // gives 307, and widths below 1500 give 240.
        box->setFixedWidth(std::max(240, int(w * 0.16)));
        auto* row = new QHBoxLayout(box);
        row->setContentsMargins(5, 5, 5, 5);
        p.slotStart = new KitText(QString(), TextRole::labelSmall, box);
        p.slotStart->setObjectName(QStringLiteral("modalSlotStart"));
        p.slotEnd = new KitText(QString(), TextRole::labelSmall, box);
        p.slotEnd->setObjectName(QStringLiteral("modalSlotEnd"));
        for (KitText* time : {p.slotStart, p.slotEnd}) {
            time->setMaxLines(2);  // a long date wraps instead of being cut
            time->setAlignment(Qt::AlignCenter);
        }
        // The four equal stretches spread the spare width evenly before, between and after the two
        // times and the arrow.
        row->addStretch();
        row->addWidget(p.slotStart);
        row->addStretch();
        // The rule grows with the device width, 28.8 at 1920, and stops shrinking at 12, which is
        // reached at 800.
        row->addWidget(new ScheduleArrow(std::max(12.0, w * 0.015), box));
        row->addStretch();
        row->addWidget(p.slotEnd);
        row->addStretch();
        schedule = box;
    } else {
        p.scheduleNone = valueLine(QStringLiteral("modalSchedule"), this);
        schedule = p.scheduleNone;
    }
    auto* scheduleColumn = new QWidget(this);
    auto* sc = new QVBoxLayout(scheduleColumn);
    sc->setContentsMargins(0, 0, 0, 0);
    sc->setSpacing(4);
    sc->addWidget(p.scheduleLabel);
    // Leading alignment keeps the box at its own width instead of stretching it across the column,
    // and puts it on the right in a right-to-left layout.
    sc->addWidget(schedule, 0, Qt::AlignLeading);
    p.notesLabel = labelText(this);
    p.notes = valueLine(QStringLiteral("modalNotes"), this);
    column->addLayout(fourFive(scheduleColumn, stacked(p.notesLabel, p.notes, this)));
    column->addSpacing(int(h * 0.005));

    p.inLabel = labelText(this);
    p.checkIn = valueLine(QStringLiteral("modalCheckIn"), this);
    p.outLabel = labelText(this);
    p.checkOut = valueLine(QStringLiteral("modalCheckOut"), this);
    p.statusLabel = labelText(this);
    // The lambda holds its own copy of the record, under the name color, and asks it for the
    // colour at each paint, so the chip follows a switch between light and dark.
    auto* chip = new Tinted([color = record_](const QWidget* x) { return withAlpha(color.color(ctx::isDark(x)), 0.2); }, 12,
                            this, true);
    chip->setObjectName(QStringLiteral("modalStatusCard"));
    auto* chipRow = new QHBoxLayout(chip);
    chipRow->setContentsMargins(8, 2, 8, 2);
    p.status = new KitText(QString(), TextRole::labelSmall, chip);
    p.status->setObjectName(QStringLiteral("modalStatus"));
    p.status->setAlignment(Qt::AlignCenter);
    p.status->setColor([](const QWidget* x) { return ctx::colorScheme(x).secondary; });
    chipRow->addWidget(p.status);
    auto* statusColumn = new QWidget(this);
    auto* st = new QVBoxLayout(statusColumn);
    st->setContentsMargins(0, 0, 0, 0);
    st->setSpacing(4);
    st->addWidget(p.statusLabel);
    st->addWidget(chip, 0, Qt::AlignLeading);
    // Groups the check-out time and the status in the wider column of the last row. The stretches
    // on both sides of the status keep it away from the check-out time and from the edge.
    auto* spread = new QWidget(this);
    auto* sp = new QHBoxLayout(spread);
    sp->setContentsMargins(0, 0, 0, 0);
    sp->addWidget(stacked(p.outLabel, p.checkOut, spread));
    sp->addStretch();
    sp->addWidget(statusColumn);
    sp->addStretch();
    column->addLayout(fourFive(stacked(p.inLabel, p.checkIn, this), spread));
    column->addSpacing(40);
    // Takes up leftover height at the bottom, so the rows above stay together instead of being
    // spread over the fixed height.
    column->addStretch();
    // Installed last because retranslate() dereferences the Parts pointers, and the labels have no
    // text until it runs.
    ThemeFollower::install(this, [this] { retranslate(); });
}

// Defined here because the unique_ptr to Parts can only delete it where Parts is a complete type.
LocAttendanceModalContent::~LocAttendanceModalContent() = default;

// A record with an empty status is shown as attended instead of leaving the chip blank.
QString LocAttendanceModalContent::statusText(const AttendanceRecordEntity& record, bool arabic) {
    if (!record.status.isEmpty()) return attendanceStatusLabel(record.status, arabic, record.status);
    return arabic ? QStringLiteral("حاضر") : QStringLiteral("Attended");
}

// Writes the texts from the stored record in the current language. It reads the record and the
// session afresh and keeps nothing between calls, so it can be run again whenever the language
// changes.
void LocAttendanceModalContent::retranslate() {
    Parts& p = *parts_;
    const bool arabic = !ctx::loc(this).isEnglish();
    auto t = [this](const char* en, const char* ar) { return ctx::tr2(this, QString::fromUtf8(en), QString::fromUtf8(ar)); };
    const QString na = t("N/A", "غير متاح");
    const UserDetailsEntity& user = record_.userDetails;
    // The name is isolated so that a name in one script does not reorder the words of a title in
    // the other.
    p.title->setText(t("Attendance Details of ", "تفاصيل الحضور لـ ") + bidi::isolated(user.name));
    p.employeeHeading->setText(t("Employee Details", "تفاصيل الموظف"));
    p.nameLabel->setText(t("name", "الإسم"));
    p.name->setText(user.name);
    p.emailLabel->setText(t("Email", "الإيميل"));
    // An address is kept left to right in the Arabic layout as well. A missing email, like a
    // missing contact below, leaves the line empty and does not show the "N/A" text.
    p.email->setText(bidi::ltr(user.email.value_or(QString())));
    p.companyLabel->setText(t("Company", "الشركة"));
    // Stays empty when there is no scope, snapshot or active tenant. The company is that of the
    // session, not a field of the record.
    QString company;
    const AppSessionScope* scope = AppSessionScope::maybeOf(this);
    if (const AppSessionSnapshotPtr s = scope ? scope->snapshot() : nullptr; s && s->activeTenant)
        company = ctx::locale(this) == u"ar" ? s->activeTenant->companyNameAr : s->activeTenant->companyNameEn;
    p.company->setText(company);
    p.contactLabel->setText(t("Contact info :", "معلومات التواصل :"));
    p.contact->setText(bidi::ltr(user.contact.value_or(QString())));
    p.shiftHeading->setText(t("Shift Details", "تفاصيل الوردية"));
    p.scheduleLabel->setText(t("Schedule", "الجدول : "));
    const QLocale locale(ctx::locale(this));
    if (record_.slot) {
        // The slot is given a day to place its times on, and this is the record's date in local
        // time. A record dated 22:30 UTC therefore falls on the next day for a viewer at UTC+3.
        const QDate day = record_.date.toLocalTime().date();
        p.slotStart->setText(bidi::isolated(record_.slot->startTime(day, locale)));
        p.slotEnd->setText(bidi::isolated(record_.slot->endTime(day, locale)));
    } else {
        p.scheduleNone->setText(na);
    }
    p.notesLabel->setText(t("Notes", "ملاحظات"));
    // A missing slot, a slot without notes and empty notes all end in the same "N/A" text.
    const std::optional<QString> notes = record_.slot ? record_.slot->notes : std::nullopt;
    p.notes->setText(notes && !notes->isEmpty() ? *notes : na);
    p.inLabel->setText(t("Checked in at", "وقت الدخول"));
    p.checkIn->setText(bidi::isolated(attendance_time::formatMonthDayClock(record_.start, arabic)));
    p.outLabel->setText(t("Checked out at", "وقت الخروج"));
    // The end is dereferenced only when present; someone still checked in has none and gets the
    // dashes.
    p.checkOut->setText(record_.end ? bidi::isolated(attendance_time::formatMonthDayClock(*record_.end, arabic))
                                    : QStringLiteral("--"));
    p.statusLabel->setText(t("Attendance Status", "حالة الحضور").trimmed());
    p.status->setText(statusText(record_, arabic));
}

// Finds a label by its object name and gives an empty string if there is none. "modalSlotStart"
// exists only for a record with a slot and "modalSchedule" only for one without, so an empty
// result can also mean that the other branch was built.
QString LocAttendanceModalContent::valueText(const QString& objectName) const {
    const auto* text = findChild<KitText*>(objectName);
    return text ? text->text() : QString();
}

// The context serves only for measuring, while the page itself becomes the parent that owns the
// content.
LocAttendanceDetailsPage::LocAttendanceDetailsPage(AttendanceRecordEntity record, const QWidget* context, QWidget* parent)
    : QWidget(parent) {
    setObjectName(QStringLiteral("locAttendanceDetailsPage"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    content_ = new LocAttendanceModalContent(std::move(record), context, this);
    column->addWidget(content_);
}

// The values are alpha, red, green, blue. Dark mode lays white at 0x1A, 26 of 255 or about 10 %,
// over the screen, and light mode lays black at 0x61, 97 of 255 or about 38 %.
QColor LocAttendanceDetailsModal::barrierColor(bool dark) {
    return QColor::fromRgba(dark ? 0x1AFFFFFF : 0x61000000);
}

// Completes when the sheet's task does, and drops its result. The record is taken by value because
// a coroutine can outlive the caller's variable, such as a model row that a reset replaces.
QCoro::Task<> LocAttendanceDetailsModal::show(AttendanceRecordEntity record, QWidget* context) {
    // With no widget to measure or attach to, the task ends at once and no sheet is opened.
    if (!context) co_return;
    const double width = ctx::deviceSizeWidth(context) * 0.42;
    // The builder holds its own copy of the record, and each call makes a new page whose parent
    // and measuring context are the widget passed in.
    AppModal::PageListBuilder pages = [record](QWidget* c) {
        return std::vector<QWidget*>{new LocAttendanceDetailsPage(record, c)};
    };
    // The width, 42 % of the device width, is captured as a number, so 1920 gives about 806 and
    // the sheet keeps it however the device size changes later.
    AppModal::ModalTypeBuilder type = [width](QWidget*) -> std::unique_ptr<ModalPresentation> {
        auto sheet = std::make_unique<FloatingBottomSheetType>(FloatingBottomSheetType::Options{
            .width = width, .fixedWidth = true, .radius = 28, .enter = std::chrono::milliseconds(350),
            .exit = std::chrono::milliseconds(300)});
        sheet->barrierDismissible = true;
        return sheet;
    };
    QCoro::Task<AppModal::Result> shown =
        AppModal::layeredSheet(context, barrierColor(ctx::isDark(context)), std::move(pages), std::move(type));
    // The context widget is not used after this point, so this function does not need it to
    // survive until the sheet closes.
    co_await std::move(shown);
}
