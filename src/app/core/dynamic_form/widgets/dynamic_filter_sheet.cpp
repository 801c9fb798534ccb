/*
 * Builds a column of filter editors over a draft copy of the caller's values and hands the draft
 * back on Apply. An edit runs from an editor's callback through set into the draft, and render
 * then lays the column out again and sends the draft's values to the editors already there. A
 * leading choice, where there is one, can decide which fields are offered and which draft values
 * survive. Editors and captions are cached by field key and pass from one render to the next while
 * their field is shown. Texts, fonts and colours are set in retranslate, which ends in render.
 */
#include "core/dynamic_form/widgets/dynamic_filter_sheet.h"

#include <QHBoxLayout>
#include <QJsonArray>
#include <QLabel>
#include <QPainter>
#include <QScrollArea>
#include <QSet>
#include <QVBoxLayout>

#include "core/dynamic_form/widgets/filter_fields/filter_date_range_field.h"
#include "core/dynamic_form/widgets/filter_fields/filter_field_shell.h"
#include "core/dynamic_form/widgets/filter_fields/filter_select_field.h"
#include "core/dynamic_form/widgets/filter_fields/filter_text_field.h"
#include "ui_kit/widgets/buttons/app_action_button.h"
#include "ui_kit/widgets/context_extension.h"
#include "ui_kit/widgets/feedback/kit_icon_button.h"
#include "ui_kit/widgets/holder_layout.h"
#include "ui_kit/widgets/theme_follower.h"
#include "ui_kit/widgets/toggles/app_pill_toggle.h"

namespace {

const QString kAll = QStringLiteral("all");

// A date field's value: a list of texts; an empty list counts as nothing.
QJsonValue normalised(const DynamicFilterField& field, const QJsonValue& value) {
    // set takes undefined as a removal, so clearing the dates drops the key from the draft and no
    // [] is left behind.
    if (field.input == DynamicFilterInput::dateRange && value.isArray() && value.toArray().isEmpty())
        return QJsonValue(QJsonValue::Undefined);
    return value;
}

}  // namespace

// The draft is copied from options_ and not from the parameter, which has been moved from by then.
// This relies on options_ being declared before draft_ in the class, as members are initialised in
// that order.
DynamicFilterSheet::DynamicFilterSheet(Options options, QWidget* parent)
    : QWidget(parent), options_(std::move(options)), draft_(options_.values) {
    setObjectName(QStringLiteral("dynamicFilterSheet"));
    if (!options_.compact) setFixedWidth(460);

    auto* header = new QHBoxLayout;
    header->setContentsMargins(20, 20, 12, 12);
    header->setSpacing(10);
    bar_ = new QWidget(this);
    bar_->setFixedSize(4, 20);
    bar_->setAutoFillBackground(true);
    title_ = new QLabel(this);
    title_->setObjectName(QStringLiteral("dynamicFilterTitle"));
    auto* close = new KitIconButton(QStringLiteral("x"), 20, 36, [](const QWidget* w) { return ctx::colorScheme(w).onSurface; },
                                    this);
    close->setObjectName(QStringLiteral("dynamicFilterClose"));
    connect(close, &QAbstractButton::clicked, this, [this] { closeSheet(); });
    header->addWidget(bar_, 0, Qt::AlignVCenter);
    header->addWidget(title_, 1);
    header->addWidget(close);

    body_ = new QWidget;
    bodyColumn_ = new QVBoxLayout(body_);
    bodyColumn_->setContentsMargins(20, 4, 20, 4);
    bodyColumn_->setSpacing(0);
    scroll_ = seeThroughScrollArea(body_, this);
    scroll_->setObjectName(QStringLiteral("dynamicFilterBody"));

    // Only the caption is made here. The toggle is left to render, since its segment texts depend
    // on the interface language.
    if (options_.leadingField) {
        leadingCaption_ = new QLabel(body_);
        leadingCaption_->setObjectName(QStringLiteral("dynamicFilterLeadingCaption"));
    }

    footer_ = new QWidget(this);
    auto* buttons = new QHBoxLayout(footer_);
    buttons->setContentsMargins(20, 12, 20, 20);
    buttons->setSpacing(12);
    AppActionButton::Options resetOptions;
    resetOptions.icon = QStringLiteral("refresh");
    resetOptions.style = [](const QWidget* w) {
        ButtonStyle style = AppButtonStyles::secondary(w);
        style.minHeight = 48;
        return style;
    };
    // Both buttons start with an empty label; retranslate fills it in.
    resetButton_ = new AppActionButton(QString(), [this] { reset(); }, resetOptions, footer_);
    resetButton_->setObjectName(QStringLiteral("dynamicFilterReset"));
    AppActionButton::Options applyOptions;
    applyOptions.icon = QStringLiteral("check");
    applyOptions.style = [](const QWidget* w) {
        ButtonStyle style = AppButtonStyles::primary(w);
        style.minHeight = 48;
        return style;
    };
    applyButton_ = new AppActionButton(QString(), [this] { apply(); }, applyOptions, footer_);
    applyButton_->setObjectName(QStringLiteral("dynamicFilterApply"));
    buttons->addWidget(resetButton_, 1);
    buttons->addWidget(applyButton_, 1);

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addLayout(header);
    // With a stretch of 1 the body takes the spare height and holds the footer at the bottom. The
    // compact form claims no spare height for it.
    column->addWidget(scroll_, options_.compact ? 0 : 1);
    column->addWidget(footer_);

    // Kept last, because the callback uses the title, bar, buttons and body column, which must all
    // exist by then.
    ThemeFollower::install(this, [this] { retranslate(); });
}

void DynamicFilterSheet::paintEvent(QPaintEvent*) {
    if (options_.compact) return;  // the modal's own background
    QPainter painter(this);
    painter.fillRect(rect(), ctx::colorScheme(this).surface);
}

// Takes the interface language first, then the other of the two, then an empty text: with only
// "en" given, an Arabic interface shows the English label. The test is for the key, so an entry
// that is present but empty is used as it is.
QString DynamicFilterSheet::fieldLabel(const QMap<QString, QString>& labels) const {
    const bool arabic = ctx::isAr(this);
    const QString first = arabic ? QStringLiteral("ar") : QStringLiteral("en");
    const QString second = arabic ? QStringLiteral("en") : QStringLiteral("ar");
    if (labels.contains(first)) return labels.value(first);
    if (labels.contains(second)) return labels.value(second);
    return {};
}

// An empty result means no leading choice is made, which is how the "all" choice is kept in the
// draft.
std::optional<QString> DynamicFilterSheet::leadingValue() const {
    if (!options_.leadingField) return std::nullopt;
    const QJsonValue value = draft_.value(options_.leadingField->key);
    if (value.isUndefined() || value.isNull()) return std::nullopt;
    return valueText(value);
}

QList<DynamicFilterField> DynamicFilterSheet::shownFields() const {
    // When this function is given it replaces the fixed field list altogether, and it is asked
    // again on each call with the current choice.
    if (options_.fieldsForLeading) return options_.fieldsForLeading(leadingValue());
    return options_.fields;
}

void DynamicFilterSheet::retranslate() {
    const ColorScheme& scheme = ctx::colorScheme(this);
    title_->setFont(ctx::font(this, TextRole::titleLarge));
    QPalette titlePalette = title_->palette();
    titlePalette.setColor(QPalette::WindowText, scheme.onSurface);
    title_->setPalette(titlePalette);
    QPalette barPalette = bar_->palette();
    barPalette.setColor(QPalette::Window, scheme.primary);
    bar_->setPalette(barPalette);
    title_->setText(ctx::tr2(this, options_.title, options_.titleAr.isEmpty() ? options_.title : options_.titleAr));
    resetButton_->setLabel(ctx::tr2(this, QStringLiteral("Reset"), QStringLiteral("إعادة تعيين")));
    applyButton_->setLabel(ctx::tr2(this, QStringLiteral("Apply"), QStringLiteral("تطبيق")));
    if (leadingCaption_) {
        leadingCaption_->setFont(ctx::font(this, TextRole::titleSmall));
        leadingCaption_->setPalette(titlePalette);
    }
    // Captions and the leading toggle are in the interface language: built again.
    if (leading_) {
        // deleteLater waits for the event loop, so the old toggle is hidden at once to keep it
        // from showing beside the new one. The null pointer tells render to build another.
        leading_->hide();
        leading_->deleteLater();
        leading_ = nullptr;
    }
    render();
}

FilterEditor* DynamicFilterSheet::makeEditor(const DynamicFilterField& field) {
    const QString key = field.key;
    const QJsonValue value = draft_.value(key);
    // The callback holds its own copies of the key and field. It lives as long as the editor,
    // while the field passed in belongs to a temporary list that ends with render's loop.
    FilterEditor::OnChanged onChanged = [this, key, field](const QJsonValue& changed) { set(key, normalised(field, changed)); };
    // The caller's builder goes first; by returning null it leaves a field to the built-in
    // editors.
    if (options_.fieldBuilder)
        if (FilterEditor* custom = options_.fieldBuilder(field, value, onChanged)) return custom;
    switch (field.input) {
    case DynamicFilterInput::text: return new FilterTextField(field, value, onChanged);
    case DynamicFilterInput::dateRange: return new FilterDateRangeField(field, value, onChanged);
    case DynamicFilterInput::select: break;
    }
    return new FilterSelectField(field, field.options, value, onChanged);
}

// Lays the body column out again from the draft. Deleting a layout item does not delete its
// widget, so the editors stay alive as children of the body and can be added again in the new
// order.
void DynamicFilterSheet::render() {
    // If an editor reports a change while it is being built or filled, set calls render again. The
    // guard stops that inner call from emptying the column halfway through.
    if (rendering_) return;
    rendering_ = true;
    // Take every row out; the editors of fields still shown go back in, following the draft.
    while (QLayoutItem* item = bodyColumn_->takeAt(0)) delete item;
    if (options_.leadingField) {
        const DynamicFilterField& lead = *options_.leadingField;
        leadingCaption_->setText(fieldLabel(lead.labels));
        QList<AppPillSegment> segments;
        for (const DynamicFilterOption& option : lead.options)
            segments.append(AppPillSegment{option.value.toVariant(),
                                           ctx::isAr(this) && option.labelAr ? *option.labelAr : option.labelEn, {}});
        // The draft holds nothing for the "all" choice, so its value is put in here for the
        // toggle.
        const QVariant current = leadingValue() ? QVariant(*leadingValue()) : QVariant(kAll);
        if (!leading_) {
            leading_ = new AppPillToggle(segments, current, [this](const QVariant& v) { setLeading(v); },
                                         AppPillToggle::Options{}, body_);
            leading_->setObjectName(QStringLiteral("dynamicFilterLeading"));
        }
        leading_->setValue(current);
        leading_->show();
        bodyColumn_->addWidget(leadingCaption_);
        bodyColumn_->addSpacing(6);
        bodyColumn_->addWidget(leading_, 0, Qt::AlignLeading);
        bodyColumn_->addSpacing(20);
    }
    QSet<QString> shown;
    for (const DynamicFilterField& field : shownFields()) {
        // The caches hold one editor per key, so when two fields share a key the first is shown
        // and later ones are skipped.
        if (shown.contains(field.key)) continue;
        shown.insert(field.key);
        FilterEditor* editor = editors_.value(field.key);
        if (!editor) {
            editor = makeEditor(field);
            editor->setParent(body_);
            editors_.insert(field.key, editor);
        } else {
            // After a reset this passes undefined, which is what tells a kept editor to empty
            // itself. The editor that caused this render gets back the value it has just reported.
            editor->setValue(draft_.value(field.key));
        }
        // A date field draws its own caption beside its mode toggle, so it gets none here.
        if (field.input != DynamicFilterInput::dateRange) {
            FilterFieldLabel* caption = captions_.value(field.key);
            if (!caption) {
                caption = new FilterFieldLabel(QString(), body_);
                captions_.insert(field.key, caption);
            }
            caption->setCaption(fieldLabel(field.labels));
            caption->show();
            bodyColumn_->addWidget(caption);
        }
        editor->show();
        bodyColumn_->addWidget(editor);
        bodyColumn_->addSpacing(14);
    }
    bodyColumn_->addStretch(1);
    // Editors of fields no longer offered go, with what was typed in them.
    for (auto it = editors_.begin(); it != editors_.end();) {
        if (shown.contains(it.key())) {
            ++it;
            continue;
        }
        // Deletion is put off because render can be running inside a callback from one of these
        // editors, which must outlive that call.
        it.value()->deleteLater();
        // take gives null for a key without a caption, as with date fields.
        if (FilterFieldLabel* caption = captions_.take(it.key())) caption->deleteLater();
        // erase already returns the next entry, so the loop must not step forward here as well.
        it = editors_.erase(it);
    }
    rendering_ = false;
}

// The single path for edits into the draft. Undefined and null remove the key, so a key in the
// draft has a value behind it.
void DynamicFilterSheet::set(const QString& key, const QJsonValue& value) {
    if (value.isUndefined() || value.isNull()) draft_.remove(key);
    else draft_.set(key, value);
    render();
}

void DynamicFilterSheet::setLeading(const QVariant& value) {
    if (!options_.leadingField) return;
    const QString key = options_.leadingField->key;
    const QString chosen = value.isValid() ? value.toString() : QString();
    // No choice is stored as a missing key and never as the text "all", which leadingValue would
    // otherwise report as a real choice.
    if (chosen.isEmpty() || chosen == kAll) draft_.remove(key);
    else draft_.set(key, QJsonValue::fromVariant(value));
    // The new choice has to be in the draft before this, as leadingValue reads it from there.
    // Suppose the draft holds type=a, city=3 and name=x, and type becomes b, which offers only
    // city: type=b and city=3 stay and name goes.
    QSet<QString> keep{key};
    if (options_.fieldsForLeading)
        for (const DynamicFilterField& field : options_.fieldsForLeading(leadingValue())) keep.insert(field.key);
    // Copying in the draft's own order keeps the surviving keys in the order they were first set.
    FilterValues kept;
    for (const auto& [k, v] : draft_)
        if (keep.contains(k)) kept.set(k, v);
    draft_ = kept;
    render();
}

// Clears the values the sheet was opened with too, and the leading choice. The caller learns of it
// only through a later apply.
void DynamicFilterSheet::reset() {
    draft_ = FilterValues();
    render();
}

// Hands over the draft and leaves the sheet open; closing is up to the callback.
void DynamicFilterSheet::apply() {
    if (options_.onApply) options_.onApply(draft_);
}

void DynamicFilterSheet::closeSheet() {
    if (options_.onClose) options_.onClose();
}
