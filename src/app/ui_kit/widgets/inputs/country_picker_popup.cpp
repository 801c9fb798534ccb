/*
 * Fills a popup with a filter line above a list of countries and reports the region code of the
 * one picked. Each change of the filter text rebuilds the whole list through fill(). The region
 * code travels in each item's user data, so picking never has to parse the shown text.
 */
#include "ui_kit/widgets/inputs/country_picker_popup.h"

#include <QListWidget>
#include <QVBoxLayout>

#include "ui_kit/widgets/context_extension.h"
#include "ui_kit/theme/color_blend.h"
#include "ui_kit/widgets/inputs/bare_line_edit.h"
#include "ui_kit/widgets/inputs/phone_number_rules.h"

CountryPickerPopup::CountryPickerPopup(QWidget* window, std::function<void(const QString&)> onPicked)
    : AnchoredPopup(window, Look{}), onPicked_(std::move(onPicked)) {
    setObjectName(QStringLiteral("countryPicker"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(8, 8, 8, 8);
    column->setSpacing(6);
    filter_ = new BareLineEdit({}, this);
    filter_->setObjectName(QStringLiteral("countryFilter"));
    filter_->setPlaceholderText(ctx::tr2(this, QStringLiteral("Search"), QStringLiteral("بحث")));
    filter_->setFixedHeight(32);
    list_ = new QListWidget(this);
    list_->setObjectName(QStringLiteral("countryList"));
    list_->setFrameShape(QFrame::NoFrame);
    list_->setFont(ctx::textTheme(this)[TextRole::bodyMedium].toFont());
    column->addWidget(filter_);
    column->addWidget(list_, 1);
    connect(filter_, &QLineEdit::textChanged, this, [this](const QString& t) { fill(t); });
    connect(list_, &QListWidget::itemClicked, this, [this](QListWidgetItem* item) {
        // Copied out before the callback, because a refill of the list would delete the item.
        const QString region = item->data(Qt::UserRole).toString();
        hide();
        if (onPicked_) onPicked_(region);
    });
    // Passes keyboard activation on as a click, so both ways run the one handler above.
    connect(list_, &QListWidget::itemActivated, list_, &QListWidget::itemClicked);
    fill(QString());
}

// Keeps a country when its name, dial code or region code contains the filter. The dial text
// includes its plus sign, so "966" and "+966" both find dial code 966. The language is read on
// each fill.
void CountryPickerPopup::fill(const QString& filter) {
    list_->clear();
    const bool ar = ctx::isAr(this);
    for (const PhoneCountry& c : PhoneNumberRules::countries(ar)) {
        const QString dial = QStringLiteral("+%1").arg(c.dialCode);
        if (!filter.isEmpty() && !c.name.contains(filter, Qt::CaseInsensitive) && !dial.contains(filter) &&
            !c.regionCode.contains(filter, Qt::CaseInsensitive))
            continue;
        // Giving the list as parent also appends the item to it.
        auto* item = new QListWidgetItem(QStringLiteral("%1  %2  %3").arg(c.flag(), c.name, dial), list_);
        item->setData(Qt::UserRole, c.regionCode);
    }
}

void CountryPickerPopup::openBelow(const QWidget* anchor) {
    // Clearing leftover text fires textChanged and so refills the list: the popup opens with every
    // country.
    filter_->clear();
    AnchoredPopup::openBelow(anchor, QSize(360, 420));
    filter_->setFocus(Qt::PopupFocusReason);
}
