/*
 * Shows a field, or a trigger drawn by the caller, and opens a popup list under it whose items are
 * fetched anew at each opening. A press opens the menu, load() shows the spinner page and then the
 * items, a message or a failure, and a click on a row closes the menu, stores the item and reports
 * it. The popup is built at the first opening and reused. generation_ ties each load to its
 * opening: opening and closing both raise it, so a late result no longer matches and is ignored.
 */
#include "ui_kit/widgets/pickers/drop_down_custom.h"

#include <QHBoxLayout>
#include <QListWidget>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QStackedLayout>
#include <QVBoxLayout>

#include "core/helpers/detached.h"
#include "ui_kit/widgets/buttons/app_spinner.h"
#include "ui_kit/widgets/context_extension.h"
#include "ui_kit/theme/color_blend.h"
#include "ui_kit/widgets/kit_icons.h"
#include "ui_kit/widgets/display/kit_text.h"
#include "ui_kit/widgets/pickers/anchored_popup.h"

DropDownCustom::DropDownCustom(Options options, QWidget* parent) : QWidget(parent), options_(std::move(options)) {
    setObjectName(QStringLiteral("dropDownCustom"));
    setCursor(Qt::PointingHandCursor);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(4);
    buildTrigger();
    column->addWidget(trigger_);
    if (options_.mode == DropDownMode::form) {
        error_ = new KitText(QString(), TextRole::bodySmall, this);
        error_->setObjectName(QStringLiteral("dropDownError"));
        error_->setColor([](const QWidget* w) { return ctx::colorScheme(w).error; });
        error_->hide();
        column->addWidget(error_);
    }
}

DropDownCustom::~DropDownCustom() { ++generation_; }

// Replaces the trigger with a new one. Custom mode without a dropdownBuilder falls through to the
// standard field, just without the painted border.
void DropDownCustom::buildTrigger() {
    delete trigger_;
    // The texts are children of the old trigger and are deleted with it. In the builder case they
    // stay null, which is how setSelected() knows that it must rebuild the trigger instead of
    // changing a text.
    captionText_ = valueText_ = nullptr;
    if (options_.mode == DropDownMode::custom && options_.dropdownBuilder) {
        trigger_ = options_.dropdownBuilder(selected_);
        trigger_->setParent(this);
        // Lets presses pass through the trigger to this widget, whose mousePressEvent() opens and
        // closes the menu.
        trigger_->setAttribute(Qt::WA_TransparentForMouseEvents);
        if (layout()) static_cast<QVBoxLayout*>(layout())->insertWidget(0, trigger_);
        return;
    }
    trigger_ = new QWidget(this);
    trigger_->setObjectName(QStringLiteral("dropDownField"));
    trigger_->setMinimumHeight(48);
    trigger_->setAttribute(Qt::WA_TransparentForMouseEvents);
    auto* row = new QHBoxLayout(trigger_);
    row->setContentsMargins(18, 6, 40, 6);
    captionText_ = new KitText(caption(), TextRole::labelMedium, trigger_);
    captionText_->setColor([](const QWidget* w) { return ctx::colorScheme(w).outline; });
    valueText_ = new KitText(QString(), TextRole::labelMedium, trigger_);
    valueText_->setColor([](const QWidget* w) { return ctx::colorScheme(w).onPrimaryContainer; });
    row->addWidget(captionText_);
    row->addWidget(valueText_, 1);
    // Fills the new texts and decides which of the two is visible.
    setSelected(selected_);
}

QString DropDownCustom::caption() const {
    // A label given with its own leading blank ("  Category") still reads with one.
    return ctx::tr2(this, QStringLiteral("Select "), QStringLiteral("اختر ")) + options_.label.trimmed();
}

QString DropDownCustom::shownText() const {
    if (!selected_.isValid()) return {};
    return options_.itemLabel ? options_.itemLabel(selected_) : selected_.toString();
}

// An invalid item clears the choice. Neither onChanged nor validate() runs here, so a caller that
// sets the item from code must do these itself if it needs them. With a dropdownBuilder the
// trigger widget is deleted and built again, so pointers to the old one must not be kept.
void DropDownCustom::setSelected(const QVariant& item) {
    selected_ = item;
    if (valueText_) {
        // The caption stands alone until something is chosen, then gives way to the item.
        valueText_->setText(shownText());
        captionText_->setVisible(!selected_.isValid());
        valueText_->setVisible(selected_.isValid());
    } else if (options_.mode == DropDownMode::custom && options_.dropdownBuilder && trigger_) {
        buildTrigger();
    }
    update();
}

// The popup is only hidden on closing, so a menu that exists is not necessarily open.
bool DropDownCustom::isOpen() const { return menu_ && menu_->isVisible(); }

void DropDownCustom::mousePressEvent(QMouseEvent* event) {
    // Accepted, so the press does not travel on to the window and close the new menu.
    event->accept();
    if (event->button() == Qt::LeftButton) isOpen() ? close() : open();
}

void DropDownCustom::open() {
    if (!menu_) {
        const bool form = options_.mode == DropDownMode::form;
        menu_ = new AnchoredPopup(AnchoredPopup::hostFor(this), {.fill = [](const QWidget* w) { return ctx::colorScheme(w).surfaceContainerLowest; },
                                             .radius = 15,
                                             .border = !form});
        menu_->setObjectName(QStringLiteral("dropDownMenu"));
        menuPages_ = new QStackedLayout(menu_);
        menuPages_->setContentsMargins(6, 6, 6, 6);
        auto* spinnerPage = new QWidget(menu_);
        auto* sl = new QVBoxLayout(spinnerPage);
        spinner_ = new AppSpinner(24, 2.5, std::nullopt, spinnerPage);
        sl->addWidget(spinner_, 0, Qt::AlignCenter);
        menuText_ = new KitText(QString(), TextRole::labelSmall, menu_);
        menuText_->setObjectName(QStringLiteral("dropDownMenuText"));
        menuText_->setAlignment(Qt::AlignCenter);
        menuText_->setMaxLines(3);
        menuText_->setColor([](const QWidget* w) { return ctx::colorScheme(w).outline; });
        list_ = new QListWidget(menu_);
        list_->setObjectName(QStringLiteral("dropDownList"));
        list_->setFrameShape(QFrame::NoFrame);
        list_->setStyleSheet(QStringLiteral("QListWidget { background: transparent; }"));
        list_->setFont(ctx::textTheme(this)[TextRole::bodySmall].toFont());
        // The order of these pages is fixed by showMenuState(), which picks them by number: 0
        // spinner, 1 message, 2 list.
        menuPages_->addWidget(spinnerPage);
        menuPages_->addWidget(menuText_);
        menuPages_->addWidget(list_);
        connect(list_, &QListWidget::itemClicked, this, [this](QListWidgetItem* item) {
            const int row = list_->row(item);
            if (row < 0 || row >= items_.size()) return;
            // A copy, so the value stays valid through the callback even if a new load replaces
            // items_.
            const QVariant picked = items_[row];
            close();
            setSelected(picked);
            // Must follow setSelected(), as the check reads the new item. It runs only when an
            // error is already on show, so that the choice clears it.
            if (error_ && !error_->isHidden()) validate();
            if (options_.onChanged) options_.onChanged(picked);
        });
        menu_->setOnClosed([this] {
            ++generation_;  // a load still running for this opening is dropped
            menuState_ = MenuState::closed;
            focused_ = false;
            update();
        });
    }
    const int winH = window()->height();
    // Without maxWidth the menu is as wide as the field. With it, the menu may outgrow a narrow
    // field, but only up to 160: a field of 100 with a maxWidth of 200 gives 160, while a field of
    // 300 with a maxWidth of 200 gives 200.
    const int width = std::min(options_.maxWidth.value_or(this->width()), std::max(this->width(), 160));
    // Three tenths of the window but at least 120, then capped by maxHeight or the window: a
    // window of 800 gives 240, one of 300 gives 120 rather than 90.
    const int height = std::min(options_.maxHeight.value_or(winH), std::max(int(winH * 0.3), 120));
    menu_->openBelow(this, QSize(width, height), true, options_.margin);
    focused_ = true;
    update();
    // Gives this opening its own number, which load() compares after its wait.
    const quint64 generation = ++generation_;
    detached(load(generation));
}

void DropDownCustom::close() {
    if (menu_) menu_->hide();
}

QCoro::Task<> DropDownCustom::load(quint64 generation) {
    // The widget may be deleted while the loader runs, so the pointer is tested before any member
    // is touched after the wait.
    QPointer<DropDownCustom> self(this);
    ++loads_;
    showMenuState(MenuState::loading);
    // Without a loader the list stays empty and the menu shows emptyString.
    Result<QVariantList> items = QVariantList{};
    if (options_.loadItems) items = co_await options_.loadItems();
    if (!self || generation != generation_) co_return;
    if (!items) {
        showMenuState(MenuState::failed, failureText(items.error(), ctx::isAr(this)));
        co_return;
    }
    // items_ and the rows are filled together in the same order, since the click handler uses the
    // row number as an index into items_.
    items_ = *items;
    list_->clear();
    for (const QVariant& item : items_) {
        auto* row = new QListWidgetItem(options_.itemLabel ? options_.itemLabel(item) : item.toString(), list_);
        // Without isSameItem no row is marked, even when an item is chosen.
        if (selected_.isValid() && options_.isSameItem && options_.isSameItem(item, selected_)) row->setSelected(true);
    }
    if (items_.isEmpty()) {
        showMenuState(MenuState::empty, options_.emptyString);
    } else {
        showMenuState(MenuState::items);
        widenToItems();
    }
}

void DropDownCustom::widenToItems() {
    // A row wider than the menu widens it (as far as the window allows) rather than being cut.
    const QMargins margins = menuPages_->contentsMargins();
    // The widest row, the page margins, the frame and 4 spare pixels: a row of 300 needs 300 + 6 +
    // 6 + 0 + 4 = 316, so a menu of 240 is opened again at 316 and one of 320 is left alone.
    // maxWidth limits only the first width, not this one.
    const int needed = list_->sizeHintForColumn(0) + margins.left() + margins.right() + 2 * list_->frameWidth() + 4;
    if (!menu_->isVisible() || needed <= menu_->width()) return;
    menu_->openBelow(this, QSize(needed, menu_->height()), true, options_.margin);
}

QString DropDownCustom::failureText(const Failure& failure, bool arabic) {
    const QString text = failure.message(arabic);
    return text.isEmpty() ? QStringLiteral("Error") : text;
}

void DropDownCustom::showMenuState(MenuState state, const QString& message) {
    menuState_ = state;
    // The pages exist only after the first open(); before that just the state is recorded.
    if (!menuPages_) return;
    menuText_->setText(message);
    menuText_->setWeight(state == MenuState::failed ? 700 : 0);
    menuText_->setRole(state == MenuState::failed ? TextRole::labelMedium : TextRole::labelSmall);
    // Empty and failed share the message page and differ only in text, weight and role.
    menuPages_->setCurrentIndex(state == MenuState::loading ? 0 : state == MenuState::items ? 2 : 1);
}

QString DropDownCustom::menuMessage() const { return menuText_ ? menuText_->text() : QString(); }

// Works out the message without showing it; validate() does the showing. The caption doubles as
// the error, so a required field labelled "Category" asks for "Select Category".
std::optional<QString> DropDownCustom::errorMessage() const {
    if (options_.mode != DropDownMode::form || !options_.isRequired || selected_.isValid()) return std::nullopt;
    return caption();
}

bool DropDownCustom::validate() {
    const std::optional<QString> m = errorMessage();
    if (error_) {
        error_->setText(m.value_or(QString()));
        error_->setVisible(m.has_value());
    }
    // The border colour depends on the shown error, so the field must be painted again.
    update();
    return !m;
}

// isHidden() tells only whether the label itself was hidden, so an error still counts while the
// window around it is not on screen.
QString DropDownCustom::shownError() const { return error_ && !error_->isHidden() ? error_->text() : QString(); }

void DropDownCustom::paintEvent(QPaintEvent*) {
    if (options_.mode != DropDownMode::form) return;
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const ColorScheme& s = ctx::colorScheme(this);
    const bool error = !shownError().isEmpty();
    // An error decides the colour even while the menu is open; the open state then shows only in
    // the thicker line.
    const QColor border = error ? s.error : focused_ ? s.primary : withAlpha(s.outline, 0.5);
    p.setPen(QPen(border, focused_ ? 1.5 : 1));
    p.setBrush(Qt::NoBrush);
    // Follows the trigger alone, so the error text below stays outside the border. The inset is
    // half of the thickest pen, 1.5, which keeps the stroke from being cut at the edges.
    const QRectF box = QRectF(trigger_->geometry()).adjusted(0.75, 0.75, -0.75, -0.75);
    p.drawRoundedRect(box, 20, 20);
    const double g = 18;
    // Keeps the 18 pixel chevron 14 in from the trailing edge: for a field 300 wide the box ends
    // at 299.25 and the chevron starts at 267.25.
    const double x = layoutDirection() == Qt::RightToLeft ? box.left() + 14 : box.right() - 14 - g;
    KitIcons::paint(p, QRectF(x, box.center().y() - g / 2, g, g), QStringLiteral("chevron-down"), s.onSurfaceVariant);
}
