/*
 * Shows one day in detail: a header with a close button, the status, a holiday and a schedule if
 * the day has them, then a card for each attendance record in a scroll area. The day's data is
 * fixed at construction. The follower installed there calls retranslate(), which has build() make
 * the whole content again and discards the old one. Texts are therefore settled when built, while
 * the painted widgets take colours as functions and look them up at each paint. Those functions
 * outlive build(), so they must own the values they use.
 */
#include "features/attendance/view/widgets/single/day_detail_panel.h"

#include <QAbstractButton>
#include <QHBoxLayout>
#include <QPainter>
#include <QPainterPath>
#include <QScrollArea>
#include <QVBoxLayout>

#include "core/constant/display_date.h"
#include "core/constant/slot_status.h"
#include "core/helpers/clock.h"
#include "features/attendance/domain/entities/attendance_status.h"
#include "features/attendance/domain/entities/attendance_time.h"
#include "features/attendance/view/widgets/attendance_paint.h"
#include "features/attendance/view/widgets/single/employee_text.h"
#include "features/attendance/view/widgets/single/shift_math.h"
#include "ui_kit/theme/color_blend.h"
#include "ui_kit/theme/wcag_contrast.h"
#include "ui_kit/widgets/bidi_text.h"
#include "core/constant/app_localizations.h"
#include "ui_kit/widgets/buttons/app_close_button.h"
#include "ui_kit/widgets/context_extension.h"
#include "ui_kit/widgets/display/kit_text.h"
#include "ui_kit/widgets/holder_layout.h"
#include "ui_kit/widgets/kit_icons.h"
#include "ui_kit/widgets/theme_follower.h"
#include "ui_kit/widgets/display/missing_value.h"

namespace {

using Paint = std::function<void(QPainter&, const QWidget*)>;

QColor cardSurface(const QWidget* w) {
    const ColorScheme& s = ctx::colorScheme(w);
    return ctx::isDark(w) ? s.surfaceContainerHigh : s.surfaceContainer;
}
QColor borderColor(const QWidget* w) { return ctx::colorScheme(w).outlineVariant; }
QColor mutedColor(const QWidget* w) { return ctx::colorScheme(w).outline; }

// A box painted by a function of the widget (colours are read at each paint).
class Painted final : public QWidget {
public:
    // The function is kept as long as the widget and runs long after its maker has returned. What
    // it captures must be held by value, since a reference to a local would dangle.
    Painted(Paint paint, QWidget* parent) : QWidget(parent), paint_(std::move(paint)) {}

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        paint_(p, this);
    }

private:
    Paint paint_;
};

// An empty border function means no outline. The box has no size of its own, so callers give it a
// layout or a fixed size.
Painted* roundedBox(std::function<QColor(const QWidget*)> fill, std::function<QColor(const QWidget*)> border,
                    double radius, QWidget* parent) {
    return new Painted(
        [fill, border, radius](QPainter& p, const QWidget* w) {
            p.setPen(border ? QPen(border(w), 1) : Qt::NoPen);
            p.setBrush(fill(w));
            // A pen 1 wide is centred on its path, so the half-pixel inset keeps the outline
            // inside: for a 100 wide box the path runs from 0.5 to 99.5 and the stroke covers 0 to
            // 100.
            p.drawRoundedRect(QRectF(w->rect()).adjusted(0.5, 0.5, -0.5, -0.5), radius, radius);
        },
        parent);
}

Painted* icon(const QString& name, double size, std::function<QColor(const QWidget*)> color, QWidget* parent) {
    auto* w = new Painted([name, size, color](QPainter& p, const QWidget* self) {
        KitIcons::paint(p, QRectF(0, 0, size, size), name, color(self));
    }, parent);
    // The widget's size is cut to whole pixels while the picture is painted at the full value, so
    // a fractional size would lose its edge.
    w->setFixedSize(int(size), int(size));
    return w;
}

Painted* dot(double size, std::function<QColor(const QWidget*)> color, QWidget* parent) {
    auto* w = new Painted([color](QPainter& p, const QWidget* self) {
        p.setPen(Qt::NoPen);
        p.setBrush(color(self));
        p.drawEllipse(QRectF(self->rect()));
    }, parent);
    w->setFixedSize(int(size), int(size));
    return w;
}

KitText* text(const QString& value, TextRole role, std::function<QColor(const QWidget*)> color, QWidget* parent,
              int weight = 0) {
    KitText* t = employee_text::text(role, parent, weight);
    t->setText(value);
    // An empty function leaves the label with the colour it was made with, as the weekday title
    // does.
    if (color) t->setColor(std::move(color));
    return t;
}

// Falls back to English only when the code has no entry at all. An entry that exists but is empty
// is returned empty, which is why the schedule row tests for that.
QString nameFor(const LocalizedNames& names, const QString& code) {
    if (names.contains(code)) return names.value(code);
    return names.value(QStringLiteral("en"));
}

// A check-in or check-out box, painted: the icon and the label (with the live dot), the time
// below. Only a live box (an open record's check-out) is drawn in the primary colour.
class CkBox final : public QWidget {
public:
    CkBox(QString icon, QString label, QString time, bool live, QWidget* parent)
        : QWidget(parent), icon_(std::move(icon)), label_(std::move(label)), time_(std::move(time)), live_(live) {
        // The texts are painted rather than held in child labels, so these dynamic properties let
        // the time and the live state be read from outside.
        setProperty("live", live_);
        setProperty("time", time_);
    }
    QSize sizeHint() const override {
        // Adds up the same pieces that paintEvent() stacks: inset, label line, gap, time line,
        // inset. A label line of 12 and a time line of 16 give 8 + 12 + 6 + 16 + 8 = 50. A change
        // in one place needs the same change in the other.
        return QSize(120, int(8 + labelLine() + 6 + QFontMetricsF(timeFont()).height() + 8));
    }
    // The width may shrink to 60 so that two boxes fit side by side, but the height may not, as
    // the time line would be cut.
    QSize minimumSizeHint() const override { return QSize(60, sizeHint().height()); }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const ColorScheme& s = ctx::colorScheme(this);
        p.setPen(Qt::NoPen);
        p.setBrush(s.surface);
        p.drawRoundedRect(QRectF(rect()), 8, 8);
        const bool rtl = layoutDirection() == Qt::RightToLeft;
        const QRectF inner = QRectF(rect()).adjusted(8, 8, -8, -8);
        const double line = labelLine();
        const QRectF iconBox(rtl ? inner.right() - 12 : inner.left(), inner.top() + (line - 12) / 2, 12, 12);
        KitIcons::paint(p, iconBox, icon_, live_ ? s.primary : mutedColor(this));
        const QFont font = labelFont();
        // The 30 reserves room for what shares the line: the icon 12, two gaps of 4 and the dot 6
        // make 26, with 4 to spare. A 120 wide box has 104 inside, so its label gets at most 74.
        const double labelW = std::min(QFontMetricsF(font).horizontalAdvance(label_) + 2, inner.width() - 30);
        const QRectF labelBox(rtl ? iconBox.left() - 4 - labelW : iconBox.right() + 4, inner.top(), labelW, line);
        attendance_paint::text(p, labelBox, label_, font, mutedColor(this), rtl);
        if (live_) {
            // The dot follows the label's trailing edge, which is its left edge in a right-to-left
            // layout.
            const double x = rtl ? labelBox.left() - 4 - 6 : labelBox.right() + 4;
            p.setPen(Qt::NoPen);
            p.setBrush(s.primary);
            p.drawEllipse(QRectF(x, inner.top() + (line - 6) / 2, 6, 6));
        }
        const QFont tf = timeFont();
        const QRectF timeBox(inner.left(), inner.top() + line + 6, inner.width(), QFontMetricsF(tf).height());
        // Set only after the label is drawn, so the forced direction affects the time alone. The
        // painter ends with this call, so nothing has to be restored.
        p.setLayoutDirection(Qt::LeftToRight);
        attendance_paint::text(p, timeBox, time_, tf, live_ ? s.primary : s.onSurface, rtl);
    }

private:
    QFont labelFont() const {
        QFont f = ctx::font(this, TextRole::labelSmall, 600, 9 * employee_text::kScale);
        f.setLetterSpacing(QFont::AbsoluteSpacing, 0.5);
        return f;
    }
    QFont timeFont() const { return employee_text::font(this, TextRole::bodySmall, 500); }
    // Never less than 12, the icon's height, so a small font cannot make the icon stick out of its
    // line.
    double labelLine() const { return std::max(12.0, QFontMetricsF(labelFont()).height()); }

    QString icon_, label_, time_;
    bool live_;
};

}  // namespace

// The comparison ignores case. An unknown type is shown as received in both languages with just
// its first letter raised, so "remote" becomes "Remote", and an empty type stays empty.
QString DayDetailPanel::localizedType(const QString& type, bool arabic) {
    const QString lower = type.toLower();
    if (lower == u"fixed") return arabic ? QStringLiteral("ثابت") : QStringLiteral("Fixed");
    if (lower == u"flexible") return arabic ? QStringLiteral("مرن") : QStringLiteral("Flexible");
    if (lower == u"adhoc") return arabic ? QStringLiteral("مؤقت") : QStringLiteral("Adhoc");
    return type.left(1).toUpper() + type.mid(1);
}

QString DayDetailPanel::recordStatusLabel(const QString& status, bool arabic) {
    const SlotStatusEnum slot = SlotStatusEnum::toSlotStatus(status);
    // An absent result is believed only if the text itself says "absent". Any other text that maps
    // to absent goes on to attendanceStatusLabel(), with the raw status passed along as its last
    // argument.
    if (slot != SlotStatusEnum::absent || status.toLower() == u"absent") return arabic ? slot.labelAr() : slot.labelEn();
    return attendanceStatusLabel(status, arabic, status);
}

// Minutes are cut, not rounded: 150 seconds give "2m", 59 give "59s" and 0 gives "0s". A missing
// duration gives "-m".
QString DayDetailPanel::breakDuration(const std::optional<qint64>& seconds, bool arabic) {
    const QString minutes = arabic ? QStringLiteral("د") : QStringLiteral("m");
    if (!seconds) return u'-' + minutes;
    if (*seconds >= 60) return QString::number(*seconds / 60) + minutes;
    return QString::number(*seconds) + (arabic ? QStringLiteral("ث") : QStringLiteral("s"));
}

// The record's own status wins when it is not empty. Otherwise it is worked out for the moment of
// the call, and the cards keep that result until the content is built again.
QString DayDetailPanel::recordStatus(const BaseAttendanceRecord& record) const {
    const std::optional<QString>& own = commonOf(record).att().status;
    if (own && !own->isEmpty()) return *own;
    return shiftStatus(record, clock_.now());
}

// The key and the day are taken over by the panel, but the clock is a reference and must outlive
// it.
DayDetailPanel::DayDetailPanel(QString key, DayRecord day, Clock& clock, std::function<void()> onClose, QWidget* parent)
    : QWidget(parent), key_(std::move(key)), day_(std::move(day)), clock_(clock), onClose_(std::move(onClose)) {
    setObjectName(QStringLiteral("dayDetailPanel"));
    setFixedWidth(kWidth);
    auto* holder = new QVBoxLayout(this);
    holder->setContentsMargins(0, 0, 0, 0);
    // Comes after the layout is made, because retranslate() adds the content to layout() and would
    // find none before.
    ThemeFollower::install(this, [this] { retranslate(); });
}

void DayDetailPanel::retranslate() {
    // Every text and choice depends on the language: the content is made again.
    QWidget* old = body_;
    // body_ is replaced before build() runs, and build() also sets scroll_ again, so neither
    // member is left pointing into the old content. The new scroll area is a fresh one and does
    // not take over the old scroll position.
    body_ = new QWidget(this);
    build(body_);
    layout()->addWidget(body_);
    // Deletion waits for the event loop, so code still running in one of the old widgets can
    // finish first.
    if (old) old->deleteLater();
}

// Fills the given widget from top to bottom. The language is read once at the start and the texts
// are fixed from it, so a later change needs a new call and not just a repaint.
void DayDetailPanel::build(QWidget* into) {
    const bool arabic = !ctx::loc(this).isEnglish();
    const bool dark = ctx::isDark(this);
    const QString code = ctx::locale(this);
    auto t = [arabic](const char* en, const char* ar) { return QString::fromUtf8(arabic ? ar : en); };
    const std::optional<QDate> date = attendance_time::parseDayKey(key_);
    const std::optional<QString>& dayStatus = day_.status;
    // Capturing the reference by value copies the status itself, so the painters that keep this
    // function do not depend on day_.
    auto tone = [dayStatus](const QWidget* w) { return attendanceStatusColor(dayStatus, ctx::isDark(w)); };

    auto* outer = new QVBoxLayout(into);
    // The bottom margin is 0 because the scrolled content brings its own 14. Rows can then scroll
    // right to the panel's lower edge.
    outer->setContentsMargins(14, 14, 14, 0);
    outer->setSpacing(12);
    auto* header = new QHBoxLayout;
    auto* titles = new QVBoxLayout;
    titles->setSpacing(4);
    // A key that does not parse as a date leaves the weekday blank, while the key itself is still
    // shown below as it came.
    KitText* weekday = text(date ? display_date::format(*date, QStringLiteral("dddd"), code == u"ar") : QString(), TextRole::titleMedium,
                            {}, into, 700);
    weekday->setObjectName(QStringLiteral("dayDetailWeekday"));
    titles->addWidget(weekday);
    KitText* key = text(bidi::ltr(key_), TextRole::labelMedium, mutedColor, into);
    key->setFamily(QStringLiteral("monospace"));
    titles->addWidget(key);
    header->addLayout(titles, 1);
    auto* close = new AppCloseButton(AppCloseButton::Look::outlined, QSize(32, 32), into);
    close->setObjectName(QStringLiteral("dayDetailClose"));
    connect(close, &QAbstractButton::clicked, this, [this] {
        // The panel does not hide itself: it reports the click to the owner's callback, which may
        // be empty.
        if (onClose_) onClose_();
    });
    header->addWidget(close, 0, Qt::AlignTop);
    outer->addLayout(header);

    auto* content = new QWidget;
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 4, 14);
    column->setSpacing(10);

    // Status pill.
    const QString label = dayStatus ? attendanceStatusLabel(dayStatus, arabic, *dayStatus) : missing_value::text();
    Painted* pill = new Painted([tone](QPainter& p, const QWidget* w) {
        const QColor c = tone(w);
        p.setPen(QPen(withAlpha(c, 0.33), 1));
        p.setBrush(withAlpha(c, 0.08));
        p.drawRoundedRect(QRectF(w->rect()).adjusted(0.5, 0.5, -0.5, -0.5), 20, 20);
    }, content);
    auto* pillRow = new QHBoxLayout(pill);
    pillRow->setContentsMargins(10, 4, 12, 4);
    pillRow->setSpacing(6);
    pillRow->addWidget(dot(7, tone, pill));
    // The text is matched to the background it really sits on, the tone at 0.08 over the surface.
    // That number repeats the pill's fill above, so the two must change together.
    const auto readableTone = [tone](const QWidget* w) {
        return WcagContrast::readableOn(tone(w), blendOver(withAlpha(tone(w), 0.08), ctx::colorScheme(w).surface), 3.5);
    };
    KitText* pillText = text(label, TextRole::labelMedium, readableTone, pill, 600);
    pillText->setObjectName(QStringLiteral("dayDetailStatus"));
    pillRow->addWidget(pillText);
    // The alignment keeps the pill as wide as its content. Without it the column would stretch the
    // pill over the full width.
    column->addWidget(pill, 0, Qt::AlignLeading);

    if (day_.holiday) {
        const Holiday& h = *day_.holiday;
        // The banner takes the colour of the "holiday" status and not of the day's own, so a day
        // with another status still shows its holiday in the holiday tone.
        auto holidayTone = [](const QWidget* w) { return attendanceStatusColor(QStringLiteral("holiday"), ctx::isDark(w)); };
        Painted* banner = new Painted([holidayTone](QPainter& p, const QWidget* w) {
            const QColor c = holidayTone(w);
            p.setPen(QPen(withAlpha(c, 0.3), 1));
            p.setBrush(withAlpha(c, 0.06));
            p.drawRoundedRect(QRectF(w->rect()).adjusted(0.5, 0.5, -0.5, -0.5), 8, 8);
        }, content);
        banner->setObjectName(QStringLiteral("dayDetailHoliday"));
        auto* b = new QVBoxLayout(banner);
        b->setContentsMargins(10, 8, 10, 8);
        b->setSpacing(4);
        auto* top = new QHBoxLayout;
        top->setSpacing(6);
        top->addWidget(icon(QStringLiteral("star"), 14, holidayTone, banner));
        KitText* name = text(nameFor(h.name, code), TextRole::bodySmall, holidayTone, banner, 600);
        name->setObjectName(QStringLiteral("dayDetailHolidayName"));
        top->addWidget(name, 1);
        b->addLayout(top);
        // Kept left to right, so that in Arabic too the start date stands before the end date.
        KitText* span = text(bidi::ltr(h.start + QStringLiteral(" — ") + h.end), TextRole::labelSmall, mutedColor, banner);
        span->setFamily(QStringLiteral("monospace"));
        b->addWidget(span);
        column->addWidget(banner);
    }

    if (day_.schedule) {
        // The written return type gives one type for all alternatives and hands back a reference
        // into day_. Without it the lambda would return a copy whose type differs by alternative,
        // which std::visit does not accept.
        const ScheduleCommon& schedule = std::visit([](const auto& s) -> const ScheduleCommon& { return s; }, *day_.schedule);
        auto* row = new QHBoxLayout;
        const QString name = nameFor(schedule.name, code);
        // A schedule with no usable name shows the missing-value text, so the row does not begin
        // with a gap.
        KitText* scheduleName = text(name.isEmpty() ? missing_value::text() : name, TextRole::bodySmall, mutedColor, content);
        scheduleName->setObjectName(QStringLiteral("dayDetailSchedule"));
        row->addWidget(scheduleName, 1);
        Painted* chip = roundedBox([](const QWidget* w) { return ctx::colorScheme(w).surface; }, borderColor, 8, content);
        auto* c = new QHBoxLayout(chip);
        c->setContentsMargins(8, 3, 8, 3);
        KitText* type = text(localizedType(schedule.type, arabic), TextRole::labelSmall, mutedColor, chip, 600);
        type->setObjectName(QStringLiteral("dayDetailScheduleType"));
        c->addWidget(type);
        row->addWidget(chip);
        column->addLayout(row);
        // The progress box needs the attended and required seconds, which are read here from a
        // flexible schedule. Other kinds get just the name and the type.
        if (const auto* flexible = std::get_if<FlexibleSchedule>(&*day_.schedule)) {
            const double f = shift_math::fraction(flexible->totalAttendedSec, flexible->requiredAttendanceSec);
            Painted* box = roundedBox([](const QWidget* w) { return ctx::colorScheme(w).primary; }, borderColor, 8, content);
            box->setObjectName(QStringLiteral("dayDetailProgress"));
            // The bar is painted, so its fraction and colour are exposed as properties. This
            // colour is the one at build time, while the bar itself looks its colour up at each
            // paint.
            box->setProperty("fraction", f);
            box->setProperty("barColor", shift_math::progressColor(f, dark));
            auto* v = new QVBoxLayout(box);
            v->setContentsMargins(10, 8, 10, 8);
            v->setSpacing(6);
            auto* head = new QHBoxLayout;
            auto onPrimary = [](const QWidget* w) { return ctx::colorScheme(w).onPrimary; };
            head->addWidget(text(t("Progress", "التقدم"), TextRole::labelMedium, onPrimary, box, 600), 1);
            KitText* figures = text(bidi::ltr(shift_math::fmtHm(flexible->totalAttendedSec) + QStringLiteral(" / ") +
                                              shift_math::fmtHm(flexible->requiredAttendanceSec)),
                                    TextRole::labelMedium, onPrimary, box, 600);
            figures->setObjectName(QStringLiteral("dayDetailProgressText"));
            figures->setFamily(QStringLiteral("monospace"));
            head->addWidget(figures);
            v->addLayout(head);
            auto* bar = new Painted([f](QPainter& p, const QWidget* w) {
                p.setPen(Qt::NoPen);
                p.setBrush(borderColor(w));
                p.drawRoundedRect(QRectF(w->rect()), 2, 2);
                // A fraction of 0.25 on a 200 wide bar fills 50 pixels. They start at the left
                // edge and are moved to the right one for a right-to-left layout.
                QRectF filled(0, 0, w->width() * f, w->height());
                if (w->layoutDirection() == Qt::RightToLeft) filled.moveRight(w->width());
                p.setBrush(shift_math::progressColor(f, ctx::isDark(w)));
                // With nothing attended no filled part is drawn and the track stays bare.
                if (f > 0) p.drawRoundedRect(filled, 2, 2);
            }, box);
            bar->setFixedHeight(4);
            v->addWidget(bar);
            auto* limits = new QHBoxLayout;
            auto variant = [](const QWidget* w) { return ctx::colorScheme(w).outlineVariant; };
            const qint64 used = shift_math::dayBreakSeconds(day_);
            // The division drops the remainder, so a limit of 1799 seconds reads as 29 minutes.
            // The used time beside it is cut the same way.
            limits->addWidget(text(t("Break limit: ", "حد الاستراحة: ") + bidi::ltr(QString::number(flexible->allowedBreakSec / 60)) +
                                       t("m", "د"),
                                   TextRole::labelSmall, variant, box), 1);
            limits->addWidget(text(t("Used: ", "مستخدم: ") + bidi::ltr(QString::number(used / 60)) + t("m", "د"),
                                   TextRole::labelSmall, variant, box));
            v->addLayout(limits);
            column->addWidget(box);
        }
    }

    column->addWidget(roundedBox(borderColor, {}, 0, content));
    column->itemAt(column->count() - 1)->widget()->setFixedHeight(1);

    // Records.
    KitText* count = text(t("ATTENDANCE RECORDS (", "سجلات الحضور (") +
                              bidi::ltr(QString::number(day_.attendanceRecords.size())) + QStringLiteral(")"),
                          TextRole::labelMedium, mutedColor, content, 600);
    count->setObjectName(QStringLiteral("dayDetailRecordsTitle"));
    column->addWidget(count);
    // The loop below then adds no cards, so this message takes their place under a title that
    // counts 0.
    if (day_.attendanceRecords.isEmpty()) {
        column->addSpacing(30);
        column->addWidget(icon(QStringLiteral("calendar"), 28, [](const QWidget* w) { return withAlpha(mutedColor(w), 0.4); },
                               content),
                          0, Qt::AlignHCenter);
        KitText* empty = text(t("No records found.", "لا توجد سجلات."), TextRole::bodySmall, mutedColor, content);
        empty->setObjectName(QStringLiteral("dayDetailEmpty"));
        empty->setAlignment(Qt::AlignCenter);
        column->addSpacing(10);
        column->addWidget(empty);
        column->addSpacing(30);
    }
    // Numbers the cards' object names from 0 in the order of the records: dayDetailRecord0,
    // dayDetailRecord1 and so on.
    int index = 0;
    for (const BaseAttendanceRecord& record : day_.attendanceRecords) {
        const RecordCommon& common = commonOf(record);
        const AttendanceCommon& att = common.att();
        // Settled once per card, so the stripe and the label cannot disagree even if the clock
        // passes a limit between them.
        const QString status = recordStatus(record);
        auto recordTone = [status](const QWidget* w) { return attendanceStatusColor(status, ctx::isDark(w)); };
        // Live means checked in and not yet out. A record with neither time is not open, so its
        // check-out box keeps the plain colours.
        const bool open = att.hasStart() && !att.hasEnd();
        Painted* card = new Painted([recordTone](QPainter& p, const QWidget* w) {
            const QRectF r = QRectF(w->rect()).adjusted(0.5, 0.5, -0.5, -0.5);
            QPainterPath path;
            path.addRoundedRect(r, 20, 20);
            p.setPen(QPen(borderColor(w), 1));
            p.setBrush(cardSurface(w));
            p.drawPath(path);
            // The clip makes the square stripe follow the card's rounded corners. It is set after
            // the card is drawn, since clipping to the same path would trim the outer half of the
            // outline.
            p.setClipPath(path);
            const bool rtl = w->layoutDirection() == Qt::RightToLeft;
            // The stripe is 2 wide at the leading edge: from r.left() normally, and from r.right()
            // - 2 in a right-to-left layout.
            p.fillRect(QRectF(rtl ? r.right() - 2 : r.left(), r.top(), 2, r.height()), recordTone(w));
        }, content);
        card->setObjectName(QStringLiteral("dayDetailRecord%1").arg(index++));
        card->setMinimumHeight(100);
        auto* v = new QVBoxLayout(card);
        v->setContentsMargins(14, 12, 12, 12);
        v->setSpacing(0);
        auto* top = new QHBoxLayout;
        Painted* typeChip = roundedBox([](const QWidget* w) { return ctx::colorScheme(w).surface; }, borderColor, 8, card);
        auto* tc = new QHBoxLayout(typeChip);
        tc->setContentsMargins(8, 2, 8, 2);
        KitText* type = text(localizedType(common.type, arabic), TextRole::labelSmall, mutedColor, typeChip, 600);
        type->setObjectName(QStringLiteral("recordType"));
        tc->addWidget(type);
        top->addWidget(typeChip);
        top->addStretch();
        // An empty status adds no label, and the type chip then stands alone in the row.
        if (!status.isEmpty()) {
            KitText* st = text(recordStatusLabel(status, arabic), TextRole::labelMedium, recordTone, card, 600);
            st->setObjectName(QStringLiteral("recordStatus"));
            top->addWidget(st);
        }
        v->addLayout(top);
        // The pointer is null for other kinds of record, so it is tested before the slot. A fixed
        // record without a slot gets no shift line.
        if (const auto* fixed = std::get_if<FixedAttendanceRecord>(&record); fixed && fixed->slot) {
            v->addSpacing(10);
            auto* row = new QHBoxLayout;
            row->setSpacing(6);
            row->addWidget(icon(QStringLiteral("alarm"), 18, mutedColor, card));
            // The server's period with the fixed word of each language.
            const QString shiftText = arabic ? QStringLiteral("وردية ") + attendance_time::capitalizeWords(fixed->slot->period) +
                                                   u' ' + bidi::ltr(u'(' + fixed->shiftSlotString(arabic) + u')')
                                             : fixed->shiftDuration().trimmed().toUpper();
            KitText* shift = text(shiftText, TextRole::labelSmall, mutedColor, card);
            shift->setObjectName(QStringLiteral("recordShift"));
            shift->setMaxLines(2);
            row->addWidget(shift, 1);
            v->addLayout(row);
        }
        v->addSpacing(12);
        auto* boxes = new QHBoxLayout;
        boxes->setSpacing(8);
        // Capturing by reference is fine here, because the lambda is called only within this pass
        // of the loop. Equal stretch makes the two boxes share the width evenly.
        auto ckBox = [&](const QString& iconName, const QString& title, const QString& time, bool live, const QString& name) {
            auto* box = new CkBox(iconName, title, time, live, card);
            box->setObjectName(name);
            boxes->addWidget(box, 1);
        };
        // The live flag is always false for the check-in. Only the check-out can be live, when the
        // record is open.
        ckBox(QStringLiteral("login"), t("CHECK IN", "الحضور"), attendance_time::fmtTime(att.start, arabic), false,
              QStringLiteral("checkIn"));
        ckBox(QStringLiteral("logout"), t("CHECK OUT", "الإنصراف"), attendance_time::fmtTime(att.end, arabic), open,
              QStringLiteral("checkOut"));
        v->addLayout(boxes);
        if (!att.scannedFrom.isEmpty()) {
            v->addSpacing(10);
            auto* via = new QHBoxLayout;
            via->setSpacing(4);
            via->addWidget(text(t("via", "عبر"), TextRole::labelSmall, mutedColor, card));
            KitText* from = text(att.scannedFrom, TextRole::labelSmall, [](const QWidget* w) { return ctx::colorScheme(w).onSurface; },
                                 card, 500);
            from->setObjectName(QStringLiteral("recordVia"));
            via->addWidget(from, 1);
            v->addLayout(via);
        }
        // The breaks box is made only when there is something to list, so a flexible record
        // without breaks shows no empty heading.
        if (const auto* flexible = std::get_if<FlexibleAttendanceRecord>(&record); flexible && !flexible->breaks.isEmpty()) {
            v->addSpacing(10);
            Painted* breaks = roundedBox([](const QWidget* w) { return ctx::colorScheme(w).surface; }, {}, 8, card);
            auto* b = new QVBoxLayout(breaks);
            b->setContentsMargins(8, 6, 8, 6);
            b->setSpacing(4);
            auto* head = new QHBoxLayout;
            head->setSpacing(4);
            head->addWidget(icon(QStringLiteral("cup"), 13, mutedColor, breaks));
            head->addWidget(text(t("Breaks:", "الاستراحات:"), TextRole::labelSmall, mutedColor, breaks, 600), 1);
            b->addLayout(head);
            // One number names both labels of a row, so it is raised only after the second use:
            // breakRange0 goes with breakDuration0.
            int n = 0;
            for (const Break& br : flexible->breaks) {
                auto* row = new QHBoxLayout;
                // A break without an end shows an ellipsis in the end's place, so the range keeps
                // its shape.
                const QString end = br.end ? attendance_time::fmtTime(br.end, arabic) : QStringLiteral("…");
                KitText* range = text(attendance_time::formatLtrTimeRange(attendance_time::fmtTime(br.start, arabic), end),
                                      TextRole::labelSmall, [](const QWidget* w) { return ctx::colorScheme(w).onSurface; }, breaks);
                range->setObjectName(QStringLiteral("breakRange%1").arg(n));
                row->addWidget(range, 1);
                // The figure is the duration stored with the break and is not computed from the
                // two times beside it. A break that has none shows "-m".
                KitText* duration = text(bidi::ltr(breakDuration(br.durationSec, arabic)), TextRole::labelSmall, mutedColor, breaks, 500);
                duration->setObjectName(QStringLiteral("breakDuration%1").arg(n++));
                row->addWidget(duration);
                b->addLayout(row);
            }
            v->addWidget(breaks);
        }
        column->addWidget(card);
    }
    // Takes up the spare height, so that a day with little to show keeps its cards at the top at
    // their own height.
    column->addStretch();
    // Replaced at each rebuild. A pointer to the scroll area taken before a retranslation must not
    // be kept, since that area is deleted with the old content.
    scroll_ = seeThroughScrollArea(content, into);
    outer->addWidget(scroll_, 1);
}
