/*
 * Asks for a quantity and a note for one product and hands them to the caller's onAdd. show
 * chooses the compact or wide form and opens a sheet holding a PosProductNotePage. On that page,
 * typing and stepping both lead to refresh, which sets the caption and the add button from the
 * note, quantity_ and submitting_. handleAdd waits for onAdd and then closes the page.
 */
#include "features/point_of_sale/view/widgets/product_note_modal.h"

#include <QHBoxLayout>
#include <QPlainTextEdit>
#include <QPointer>
#include <QVBoxLayout>

#include "features/point_of_sale/view/pos_catalog_bloc.h"
#include "features/point_of_sale/view/widgets/modals/pos_dialog_modal_sheet.h"
#include "features/point_of_sale/view/widgets/quantity_stepper.h"
#include "ui_kit/widgets/buttons/app_action_button.h"
#include "ui_kit/widgets/context_extension.h"
#include "ui_kit/widgets/display/image_thumb.h"
#include "ui_kit/widgets/display/kit_text.h"
#include "ui_kit/widgets/display/sar_price.h"

namespace {

// The product picture, through the item image cache: a box a quarter of the window high with a
// thin outline, the image glyph while it loads or when there is none.
QWidget* productPreview(const PosItemEntity& item, bool compact, QWidget* parent) {
    const QWidget* screen = parent->parentWidget() ? parent->parentWidget() : parent;
    // A quarter of the window height within 120 to 220: 800 gives 200, 1000 is held at 220 and 400
    // raised to 120.
    const double height = std::clamp(ctx::deviceSizeHeight(screen) * 0.25, 120.0, 220.0);
    auto* thumb = new ImageThumb(item.image.value_or(QString()), item.id, compact ? 380 : 320, height, 12, parent);
    thumb->setObjectName(QStringLiteral("productPreview"));
    QColor border = ctx::colorScheme(parent).outline;
    border.setAlphaF(0.4f);
    // The selector needs the object name set above, and limits the outline to the picture itself.
    thumb->setStyleSheet(QStringLiteral("QWidget#productPreview { border: 1px solid %1; border-radius: 12px; }")
                             .arg(border.name(QColor::HexArgb)));
    return thumb;
}

QString tr2(const QWidget* w, const char* en, const char* ar) { return ctx::tr2(w, QString::fromUtf8(en), QString::fromUtf8(ar)); }

}  // namespace

// Builds the page from top to bottom and calls refresh last, because refresh uses the caption, the
// note field and the add button, which must all exist by then.
PosProductNotePage::PosProductNotePage(int quantity, PosItemEntity item, QString note, PosNoteOnAdd onAdd, bool compact,
                                       QWidget* parent)
    : QWidget(parent), item_(std::move(item)), onAdd_(std::move(onAdd)), quantity_(quantity), compact_(compact) {
    setObjectName(QStringLiteral("productNotePage"));
    const QString language = ctx::locale(this);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(16, 16, 16, 16);
    column->setSpacing(10);

    QWidget* preview = productPreview(item_, compact_, this);
    auto* name = new KitText(PosCatalogBloc::displayName(item_.name, language), compact_ ? TextRole::titleMedium : TextRole::titleLarge, this);
    name->setObjectName(QStringLiteral("productName"));
    name->setWeight(700);
    name->setMaxLines(2);
    // Stays null when the product has no description, so both arrangements below leave the line
    // out.
    KitText* description = nullptr;
    if (item_.description && !item_.description->isEmpty()) {
        description = new KitText(PosCatalogBloc::displayName(*item_.description, language), TextRole::bodySmall, this);
        description->setColor([](const QWidget* w) { return ctx::colorScheme(w).outline; });
        description->setMaxLines(3);
    }
    if (compact_) {
        column->addWidget(preview);
        column->addWidget(name);
        if (description) column->addWidget(description);
    } else {
        auto* top = new QHBoxLayout;
        // The gap is 2 % of the window width but at least 8: a window 1280 wide gives 25. Picture
        // and texts then share the rest equally through their stretch of 1.
        top->setSpacing(std::max(8, int(ctx::deviceSizeWidth(this) * 0.02)));
        auto* side = new QVBoxLayout;
        side->addWidget(name);
        if (description) side->addWidget(description);
        side->addStretch();
        top->addWidget(preview, 1);
        top->addLayout(side, 1);
        column->addLayout(top);
    }

    caption_ = new KitText(tr2(this, "Notes", "ملاحظات"), TextRole::labelLarge, this);
    caption_->setObjectName(QStringLiteral("notesCaption"));
    caption_->setWeight(600);
    column->addWidget(caption_);
    note_ = new QPlainTextEdit(note, this);
    note_->setObjectName(QStringLiteral("noteField"));
    note_->setPlaceholderText(tr2(this, "Notes", "ملاحظات"));
    note_->setFrameShape(QFrame::NoFrame);
    note_->setStyleSheet(QStringLiteral("QPlainTextEdit { background: %1; color: %2; border: none; border-radius: 10px; padding: 6px; }")
                             .arg(ctx::colorScheme(this).surfaceContainerHigh.name(), ctx::colorScheme(this).onSurface.name()));
    // Three lines of text plus the style sheet's 6 px padding above and below: a line spacing of
    // 20 gives 72.
    note_->setFixedHeight(QFontMetrics(note_->font()).lineSpacing() * 3 + 12);
    // Connected after the initial note is set, so that text does not trigger refresh before the
    // add button is made.
    connect(note_, &QPlainTextEdit::textChanged, this, [this] { refresh(); });
    column->addWidget(note_);

    auto* price = new SarPrice(item_.price.text(2), SarPrice::Style{TextRole::titleMedium, {}, 700,
                                                                     ctx::colorScheme(this).primary},
                               {}, this);
    auto* priceRow = new QHBoxLayout;
    priceRow->addStretch();
    priceRow->addWidget(price);
    column->addLayout(priceRow);

    // The callback stores the new value as the quantity to submit, shows it in the stepper and
    // refreshes, since the add button depends on it. It reads stepper_ through this when it runs,
    // so the member is already set by then.
    stepper_ = new pos::QuantityStepper(
        {0, 999, quantity_,
         [this](int value) {
             quantity_ = value;
             stepper_->setValue(value);
             refresh();
         },
         compact_, compact_ ? pos::QtyStepperSize::sm : pos::QtyStepperSize::lg},
        this);
    add_ = new AppActionButton(tr2(this, "Add to order", "أضف إلى الطلب"), [this] { handleAdd(); }, this);
    add_->setObjectName(QStringLiteral("addToOrder"));
    auto* actions = new QHBoxLayout;
    actions->addWidget(stepper_);
    actions->addStretch();
    actions->addWidget(add_);
    column->addLayout(actions);
    column->addStretch();
    refresh();
}

// Asks whether the caption would show if the page did, so the answer holds even while the page
// itself is not on screen.
bool PosProductNotePage::captionShown() const { return caption_->isVisibleTo(this); }

// A note of spaces alone counts as empty and hides the caption. Adding needs a quantity of at
// least 1 and no submission under way, so at 0 the button is off.
void PosProductNotePage::refresh() {
    caption_->setVisible(!note_->toPlainText().trimmed().isEmpty());
    add_->setActionEnabled(!submitting_ && quantity_ >= 1);
    add_->setLoading(submitting_);
    add_->setEnabled(!submitting_ && quantity_ >= 1);
}

QCoro::Task<> PosProductNotePage::handleAdd() {
    // Repeats the button's condition, so a second call during a submission ends here and onAdd
    // runs once.
    if (quantity_ <= 0 || submitting_) co_return;
    submitting_ = true;
    refresh();
    QPointer<PosProductNotePage> self(this);
    // Quantity and note are taken before the wait, so onAdd gets what stood on the page at the
    // tap, the note without outer spaces.
    const int quantity = quantity_;
    const QString note = note_->toPlainText().trimmed();
    if (onAdd_) co_await onAdd_(quantity, note);
    // The page may be destroyed while onAdd is awaited; from here on members may be touched only
    // if it still exists.
    if (!self) co_return;
    submitting_ = false;
    refresh();
    ctx::safePop(this);
}

QCoro::Task<> PosProductNoteModal::show(QWidget* context, int quantity, PosItemEntity item, QString note,
                                        PosNoteOnAdd onAdd) {
    // A window 919 wide gets the compact page, one 920 wide the wide page. The choice is made
    // once, at opening, and does not follow later resizing.
    const bool compact = ctx::deviceSizeWidth(context) < 920;
    PosDialogModalSheetOptions options;
    options.isDismissible = true;
    // Made under the context, so it reads the screen's theme and language, then moved into the sheet.
    options.childBuilder = [=](QWidget* under) { return new PosProductNotePage(quantity, item, note, onAdd, compact, under); };
    co_await showPosDialogModalSheet(context, std::move(options));
}
