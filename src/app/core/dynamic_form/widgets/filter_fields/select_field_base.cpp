/*
 * Keeps the selected value, draws it as a line or chips, and runs the panel it is chosen from. A
 * tap on the shell goes to toggleOpen, which creates the panel at the first opening, fills it and
 * places it; a tap on a row comes back through tapRow, which changes value_, redraws and then
 * reports. Values set from outside are drawn but not reported. The open state is read from the
 * panel's visibility, so renderLine has to run after the panel is shown or hidden.
 */
#include "core/dynamic_form/widgets/filter_fields/select_field_base.h"

#include <QJsonArray>
#include <QLabel>
#include <QVBoxLayout>

#include "core/dynamic_form/widgets/filter_fields/chip_wrap.h"
#include "core/dynamic_form/widgets/filter_fields/filter_field_shell.h"
#include "core/dynamic_form/widgets/filter_fields/icon_view.h"
#include "core/dynamic_form/widgets/filter_fields/panel_placement.h"
#include "core/dynamic_form/widgets/filter_fields/tap_group.h"
#include "ui_kit/theme/kit_theme_holder.h"
#include "ui_kit/widgets/context_extension.h"
#include "ui_kit/widgets/inputs/bare_line_edit.h"
#include "ui_kit/widgets/inputs/text_controller.h"
#include "ui_kit/widgets/search/app_search_bar.h"
#include "ui_kit/widgets/theme_follower.h"

namespace {

// The widget the panel lies in: the highest ancestor that still sees the field's theme holder,
// so the panel takes the same theme and language; the window without one.
QWidget* overlayHost(QWidget* field) {
    const KitThemeHolder* holder = KitThemeHolder::maybeOf(field);
    QWidget* host = field->window();
    if (!holder) return host;
    // Climbs from the field and stops at the first ancestor that resolves to another holder, so
    // the last one that passed becomes the host.
    for (QWidget* w = field; w; w = w->parentWidget()) {
        if (KitThemeHolder::maybeOf(w) != holder) break;
        host = w;
    }
    return host;
}

}  // namespace

SelectFieldBase::SelectFieldBase(DynamicFilterField field, QJsonValue value, OnChanged onChanged, bool searchable,
                                 double defaultWidth, QWidget* parent)
    : FilterEditor(parent), field_(std::move(field)), value_(std::move(value)), onChanged_(std::move(onChanged)),
      searchable_(searchable), defaultWidth_(defaultWidth) {
    setObjectName(QStringLiteral("filterSelectField"));
    auto* content = new QWidget(this);
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    chipWrap_ = new ChipWrap(content);
    line_ = new QLabel(content);
    line_->setObjectName(QStringLiteral("filterSelectLine"));
    line_->setTextFormat(Qt::PlainText);
    column->addWidget(chipWrap_);
    column->addWidget(line_);
    arrow_ = new IconView(QStringLiteral("chevron-down"), 18, this);
    shell_ = new FilterFieldShell(content, [this] { toggleOpen(); }, arrow_, this);
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(shell_);
    ThemeFollower::install(this, [this] { retranslate(); });
}

// The panel is a child of the overlay host, not of this field, and its callbacks capture this, so
// it must not outlive the field. The QPointer is null if the host has already deleted it. The tap
// group has no parent and is deleted here too.
SelectFieldBase::~SelectFieldBase() {
    delete tapGroup_;
    if (panel_) delete panel_.data();
}

void SelectFieldBase::retranslate() { renderLine(); }

// An equal value returns early, which avoids rebuilding the chips. A hidden panel is not refreshed
// because toggleOpen renders it before showing it.
void SelectFieldBase::setValue(const QJsonValue& value) {
    if (value == value_) return;
    value_ = value;
    renderLine();
    if (isOpen()) renderPanel();
}

QString SelectFieldBase::optionLabel(const DynamicFilterOption& option) const {
    return ctx::isAr(this) && option.labelAr ? *option.labelAr : option.labelEn;
}

// Options match by JSON equality, so the number 1 does not find an option whose value is "1"; a
// value without an option shows as its own text.
QString SelectFieldBase::labelForValue(const QJsonValue& value) const {
    for (const DynamicFilterOption& option : field_.options)
        if (option.value == value) return optionLabel(option);
    return valueText(value);
}

QString SelectFieldBase::lineText() const {
    const QList<QJsonValue> values = selected();
    if (values.isEmpty()) return ctx::tr2(this, QStringLiteral("Select"), QStringLiteral("اختر"));
    return labelForValue(values.first());
}

// The cast relies on renderLine being the one place that fills the wrap, and it puts only
// FilterValueChip objects in.
QList<FilterValueChip*> SelectFieldBase::chips() const {
    QList<FilterValueChip*> out;
    for (QWidget* chip : chipWrap_->chips()) out.append(static_cast<FilterValueChip*>(chip));
    return out;
}

void SelectFieldBase::renderLine() {
    const QList<QJsonValue> values = selected();
    const bool chipsShown = field_.multiple && !values.isEmpty();
    QList<QWidget*> made;
    // Each chip's callback holds a copy of its value, so removal does not depend on the chip's
    // position.
    if (chipsShown)
        for (const QJsonValue& v : values) made.append(new FilterValueChip(labelForValue(v), [this, v] { removeValue(v); }));
    chipWrap_->setChips(made);
    chipWrap_->setVisible(chipsShown);
    line_->setVisible(!chipsShown);
    line_->setText(lineText());
    const ColorScheme& scheme = ctx::colorScheme(this);
    line_->setFont(ctx::font(this, TextRole::bodyMedium, values.isEmpty() ? 400 : 700));
    QPalette palette = line_->palette();
    palette.setColor(QPalette::WindowText, values.isEmpty() ? scheme.outline : scheme.onSurface);
    line_->setPalette(palette);
    fitLineBox(line_);
    arrow_->setName(isOpen() ? QStringLiteral("chevron-up") : QStringLiteral("chevron-down"));
}

bool SelectFieldBase::isOpen() const { return panel_ && panel_->isVisible(); }

void SelectFieldBase::ensurePanel() {
    if (panel_) return;
    FilterOptionsPanel::Callbacks callbacks;
    callbacks.onRowTapped = [this](int row) { tapRow(row); };
    callbacks.onSearch = [this](const QString& text) {
        // Text can arrive while the panel is hidden. The panel is then placed and opened() runs
        // first, so a subclass is in its opened state when it gets the text.
        if (!isOpen()) {
            placePanel();
            opened();
        }
        searchChanged(text);
    };
    callbacks.onRetry = [this] { retryRequested(); };
    callbacks.onLoadMore = [this] { moreRequested(); };
    callbacks.onNearEnd = [this] { nearEnd(); };
    panel_ = new FilterOptionsPanel(overlayHost(this), field_.multiple, searchable_, callbacks);
    // The field itself is a member, as otherwise a press on it would close the panel and the tap
    // that follows would open it again. The group stays alive after closing, hence the check for
    // an open panel.
    tapGroup_ = new TapGroup({this, panel_.data()}, [this] {
        if (isOpen()) close();
    });
}

void SelectFieldBase::placePanel() {
    ensurePanel();
    QWidget* host = panel_->parentWidget();
    // The rectangle is in the host's coordinates, the same in which the panel, its child, is
    // positioned. A field that has no size yet is passed as null and gets the default width.
    const QRectF rect(QPointF(mapTo(host, QPoint(0, 0))), QSizeF(size()));
    const bool measured = width() > 0 && height() > 0;
    panel_->place(::placePanel(measured ? &rect : nullptr, host->height(), 0, 0, defaultWidth_));
}

void SelectFieldBase::toggleOpen() {
    if (isOpen()) {
        close();
        return;
    }
    ensurePanel();
    renderPanel();
    placePanel();
    opened();
    renderLine();
}

// Hiding comes first, so that renderLine sees a closed panel and turns the arrow down. The search
// box is emptied before closed() lets the subclass drop its own search state.
void SelectFieldBase::close() {
    if (panel_ && panel_->isVisible()) panel_->hide();
    clearSearchBox();
    closed();
    renderLine();
}

void SelectFieldBase::clearSearchBox() {
    if (!panel_ || !panel_->searchController()) return;
    panel_->searchBar()->field()->clearFocus();
    // Blocked so that clearing is not taken for typing, which would start a search and open the
    // panel again. The visible field is cleared separately because the blocked controller cannot
    // tell it of the change.
    QSignalBlocker block(panel_->searchController());
    panel_->searchController()->clear();
    panel_->searchBar()->field()->clear();
}

void SelectFieldBase::renderPanel() {
    if (!panel_) return;
    const QList<QJsonValue> values = selected();
    QList<OptionRow> rows;
    // Rows keep the order of listedOptions, since tapRow uses the row number as an index into that
    // same list.
    for (const DynamicFilterOption& option : listedOptions())
        rows.append(OptionRow{optionLabel(option), subtitleOf(option), values.contains(option.value)});
    panel_->setRows(std::move(rows));
}

void SelectFieldBase::report(const QJsonValue& value) {
    if (onChanged_) onChanged_(value);
}

void SelectFieldBase::tapRow(int row) {
    const QList<DynamicFilterOption> options = listedOptions();
    if (row < 0 || row >= options.size()) return;
    const DynamicFilterOption option = options[row];
    // Runs before the value changes, so a subclass can store the option's caption before
    // renderLine looks it up.
    choosing(option);
    QList<QJsonValue> values = selected();
    // Multiple choice toggles the option and leaves the panel open. With ["a","b"] selected,
    // tapping "b" gives ["a"]; tapping "a" next gives undefined rather than an empty array.
    if (field_.multiple) {
        if (values.contains(option.value)) values.removeAll(option.value);
        else values.append(option.value);
        QJsonArray list;
        for (const QJsonValue& v : values) list.append(v);
        value_ = values.isEmpty() ? QJsonValue(QJsonValue::Undefined) : QJsonValue(list);
        renderLine();
        renderPanel();
        report(value_);
        return;
    }
    // Tapping the option that is already chosen clears a single choice: with 3 selected, another
    // tap on 3 reports undefined.
    const bool again = values.size() == 1 && values.first() == option.value;
    value_ = again ? QJsonValue(QJsonValue::Undefined) : option.value;
    renderLine();
    report(value_);
    closeAfterChoice();
}

void SelectFieldBase::removeValue(const QJsonValue& value) {
    QList<QJsonValue> values = selected();
    values.removeAll(value);
    QJsonArray list;
    for (const QJsonValue& v : values) list.append(v);
    // The value keeps its shape: an array for multiple choice, a bare value otherwise, and
    // undefined when nothing is left.
    value_ = values.isEmpty() ? QJsonValue(QJsonValue::Undefined) : (field_.multiple ? QJsonValue(list) : values.first());
    renderLine();
    if (isOpen()) renderPanel();
    report(value_);
}
