/*
 * Edits a value of one or two dates, kept as a JSON list of texts in the field's own format. A
 * click on either box opens the picker, as a dialog in a wide window or in a bottom sheet in a
 * narrow one, and applyPicked turns its result into the list and reports it. The mode flag decides
 * whether the second date is shown, offered and kept. The boxes show the stored texts directly,
 * and parsing is needed only to give the picker its starting dates. Changes of value or mode end
 * in render, which reads everything from value_ and the mode flag.
 */
#include "core/dynamic_form/widgets/filter_fields/filter_date_range_field.h"

#include <QHBoxLayout>
#include <QJsonArray>
#include <QLabel>
#include <QLocale>
#include <QPointer>
#include <QVBoxLayout>

#include "core/dynamic_form/widgets/filter_fields/filter_field_shell.h"
#include "core/dynamic_form/widgets/filter_fields/icon_view.h"
#include "ui_kit/widgets/context_extension.h"
#include "ui_kit/widgets/modals/app_modal.h"
#include "ui_kit/widgets/pickers/app_date_picker_dialog.h"
#include "ui_kit/widgets/theme_follower.h"
#include "ui_kit/widgets/toggles/app_pill_toggle.h"

namespace {

QStringList textsOf(const QJsonValue& value) {
    QStringList out;
    if (!value.isArray()) return out;  // another shape shows nothing
    for (const QJsonValue& entry : value.toArray()) out.append(entry.isString() ? entry.toString() : valueText(entry));
    return out;
}

// The host and options are held in the coroutine's frame, so they last for as long as the sheet is
// awaited.
QCoro::Task<> showInSheet(QPointer<QWidget> host, AppDatePickerDialog* picker) {
    SheetModalOptions options;
    options.showDragHandle = true;
    co_await AppModal::sheet(host, picker, options);
}

}  // namespace

FilterDateRangeField::FilterDateRangeField(DynamicFilterField field, QJsonValue value, OnChanged onChanged,
                                           QWidget* parent)
    : FilterEditor(parent), field_(std::move(field)), value_(std::move(value)), onChanged_(std::move(onChanged)) {
    setObjectName(QStringLiteral("filterDateRangeField"));
    // The starting mode comes from the number of entries: two give a range, while one, none or a
    // value that is no list give a single date.
    range_ = textsOf(value_).size() > 1;
    caption_ = new QLabel(this);
    caption_->setObjectName(QStringLiteral("filterDateCaption"));
    // The segment values false and true are the range flag itself. Their captions are empty until
    // retranslate puts a captioned toggle in place of this one.
    toggle_ = new AppPillToggle({AppPillSegment{false, {}, {}}, AppPillSegment{true, {}, {}}}, range_,
                                [this](const QVariant& v) { setRangeMode(v.toBool()); }, AppPillToggle::Options{}, this);
    toggle_->setObjectName(QStringLiteral("filterDateModeToggle"));
    auto* head = new QHBoxLayout;
    head->setContentsMargins(0, 0, 0, 0);
    head->addWidget(caption_, 1);
    head->addWidget(toggle_);

    // The label pointer is passed by reference so that the helper fills in startText_ or endText_.
    // Both boxes open the same picker.
    auto box = [this](QLabel*& text, const QString& name) {
        text = new QLabel(this);
        // The label shows a stored value, which must not be read as rich text.
        text->setTextFormat(Qt::PlainText);
        auto* shell = new FilterFieldShell(text, [this] { pick(); }, new IconView(QStringLiteral("calendar"), 18), this);
        shell->setObjectName(name);
        return shell;
    };
    QWidget* startBox = box(startText_, QStringLiteral("filterDateStart"));
    endBox_ = box(endText_, QStringLiteral("filterDateEnd"));
    arrow_ = new IconView(QStringLiteral("arrow-right"), 18, this);
    auto* boxes = new QHBoxLayout;
    boxes->setContentsMargins(0, 0, 0, 0);
    boxes->setSpacing(8);
    boxes->addWidget(startBox, 1);
    boxes->addWidget(arrow_, 0, Qt::AlignVCenter);
    boxes->addWidget(endBox_, 1);

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);
    column->addLayout(head);
    column->addLayout(boxes);
    // Installed last because retranslate works on the toggle, labels and boxes made above.
    ThemeFollower::install(this, [this] { retranslate(); });
}

// Qt wants small letters for year and day, while capital M already means month, so YYYY-MM-DD
// becomes yyyy-MM-dd and DD/MM/YYYY becomes dd/MM/yyyy.
QString FilterDateRangeField::pattern() const {
    QString format = field_.format.value_or(QStringLiteral("YYYY-MM-DD"));
    return format.replace(u'Y', u'y').replace(u'D', u'd');
}

QStringList FilterDateRangeField::texts() const { return textsOf(value_); }

std::optional<QDate> FilterDateRangeField::dateAt(int index) const {
    const QStringList entries = texts();
    if (index >= entries.size()) return std::nullopt;
    // A text that does not fit the pattern, or a day that does not exist such as 2024-02-30, gives
    // no date. boxText still shows such a text as it is.
    const QDate date = QDate::fromString(entries[index], pattern());
    if (!date.isValid()) return std::nullopt;
    return date;
}

QString FilterDateRangeField::boxText(int index) const {
    const QStringList entries = texts();
    return index < entries.size() ? entries[index] : QString();
}

void FilterDateRangeField::setValue(const QJsonValue& value) {
    // The sheet sends each change straight back through its render, and this ends that round trip.
    // It works because value_ is assigned before onChanged_ is called.
    if (value == value_) return;
    value_ = value;
    // The mode is not derived again here, so a reset empties the dates and leaves the range choice
    // as it was.
    render();
}

void FilterDateRangeField::setRangeMode(bool range) {
    if (range == range_) return;
    range_ = range;
    const QStringList entries = texts();
    // Going to a single date cuts 2024-03-01 and 2024-03-09 down to the first and reports it.
    // Going to a range reports nothing, as the value is still the same one date.
    if (!range_ && entries.size() > 1) {
        value_ = QJsonArray{entries.first()};
        if (onChanged_) onChanged_(value_);
    }
    render();
}

void FilterDateRangeField::pick() {
    const AppDateMode mode = range_ ? AppDateMode::range : AppDateMode::single;
    pickerMode_ = mode;
    AppDatePickerDialog::Options options;
    options.mode = mode;
    options.initialStart = dateAt(0);
    options.initialEnd = range_ ? dateAt(1) : std::nullopt;
    const bool narrow = !ctx::isWide(this);
    options.embedded = narrow;
    // The field can be deleted while the picker is open, for example when the sheet stops offering
    // it, so the callback holds a guarded pointer.
    QPointer<FilterDateRangeField> self(this);
    // In a narrow window the picker sits in a bottom sheet, which it closes when it is done.
    auto sheetPicker = std::make_shared<QPointer<QWidget>>();
    // The callback has to be in the options before the picker exists, so it shares a holder that
    // is filled in once the picker is made. In a wide window the holder stays empty and no sheet
    // is popped.
    options.onClosed = [self, sheetPicker](std::optional<DatePickerResult> result) {
        if (*sheetPicker) ctx::safePop(sheetPicker->data());
        if (self) self->applyPicked(result);
    };
    if (!narrow) {
        AppDatePickerDialog::showIn(window(), options);
        return;
    }
    auto* picker = new AppDatePickerDialog(options);
    *sheetPicker = picker;
    // The call returns while the sheet is still open; the result comes later through onClosed.
    showInSheet(QPointer<QWidget>(window()), picker);
}

void FilterDateRangeField::applyPicked(const std::optional<DatePickerResult>& result) {
    // No result means nothing was picked, and the old value stays without a report.
    if (!result) return;
    QJsonArray list;
    // The C locale writes plain digits even in an Arabic interface, so the texts can be parsed
    // again by dateAt.
    const QLocale c = QLocale::c();
    if (result->start) list.append(c.toString(*result->start, pattern()));
    // In single mode an end date in the result is ignored, so the list never holds more than one
    // entry there.
    if (range_ && result->end) list.append(c.toString(*result->end, pattern()));
    value_ = list;
    render();
    if (onChanged_) onChanged_(value_);
}

void FilterDateRangeField::retranslate() {
    const ColorScheme& scheme = ctx::colorScheme(this);
    caption_->setFont(ctx::font(this, TextRole::titleSmall));
    QPalette palette = caption_->palette();
    palette.setColor(QPalette::WindowText, scheme.onSurface);
    caption_->setPalette(palette);
    // The toggle's captions are fixed when it is made: a new one in the new language.
    auto* toggle = new AppPillToggle({AppPillSegment{false, ctx::tr2(this, QStringLiteral("Single"), QStringLiteral("تاريخ واحد")), {}},
                                      AppPillSegment{true, ctx::tr2(this, QStringLiteral("Range"), QStringLiteral("فترة")), {}}},
                                     range_, [this](const QVariant& v) { setRangeMode(v.toBool()); }, AppPillToggle::Options{},
                                     this);
    toggle->setObjectName(QStringLiteral("filterDateModeToggle"));
    // The toggle's parent is this field, so the layout found is the outer column; the recursive
    // search is what reaches the toggle in the nested head row.
    if (QLayout* head = toggle_->parentWidget() ? toggle_->parentWidget()->layout() : nullptr) {
        // replaceWidget hands the old layout item to the caller, who must delete it. The old
        // toggle itself is not deleted by this and is dealt with below.
        if (QLayoutItem* item = head->replaceWidget(toggle_, toggle, Qt::FindChildrenRecursively)) delete item;
    }
    toggle_->hide();
    toggle_->deleteLater();
    toggle_ = toggle;
    toggle_->show();
    // The new toggle takes its place at once, not with a later layout pass.
    if (layout()) layout()->activate();
    render();
}

// Brings the widgets in line with the value and mode without calling onChanged_ itself, so the
// callers decide whether a change is reported.
void FilterDateRangeField::render() {
    const ColorScheme& scheme = ctx::colorScheme(this);
    caption_->setText(range_ ? ctx::tr2(this, QStringLiteral("Date Range"), QStringLiteral("نطاق التاريخ"))
                             : ctx::tr2(this, QStringLiteral("Single Date"), QStringLiteral("تاريخ واحد")));
    toggle_->setValue(range_);
    endBox_->setVisible(range_);
    arrow_->setVisible(range_);
    const QString none = ctx::tr2(this, QStringLiteral("Select Date"), QStringLiteral("اختر التاريخ"));
    // Index 0 is the start and 1 the end. The end label is filled even while its box is hidden, so
    // it is right as soon as range mode shows it.
    for (int i = 0; i < 2; ++i) {
        QLabel* label = i == 0 ? startText_ : endText_;
        const QString text = boxText(i);
        label->setText(text.isEmpty() ? none : text);
        label->setFont(ctx::font(this, TextRole::bodyMedium, text.isEmpty() ? 400 : 700));
        QPalette palette = label->palette();
        palette.setColor(QPalette::WindowText, text.isEmpty() ? scheme.outline : scheme.onSurface);
        label->setPalette(palette);
        fitLineBox(label);
    }
}
