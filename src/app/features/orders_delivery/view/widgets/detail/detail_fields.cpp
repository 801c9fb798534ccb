/*
 * Builds the read-only pieces of a delivery's detail view: labelled fields, label and value rows,
 * titled cards, item lists and the pickup and drop-off stops. Each widget creates its children
 * once in its constructor and hands them to a Qt layout, which makes them its children and so ties
 * their lifetime to it. Colours are passed as functions of a widget or looked up while painting,
 * rather than stored as fixed values. Captions that depend on the language are created empty and
 * filled by a retranslate() method registered with ThemeFollower, so the pointers to them must be
 * set before that registration.
 */
#include "features/orders_delivery/view/widgets/detail/detail_fields.h"

#include <QHBoxLayout>
#include <QPainter>

#include "features/orders_delivery/view/widgets/shared/delivery_text.h"
#include "ui_kit/theme/color_blend.h"
#include "ui_kit/widgets/bidi_text.h"
#include "ui_kit/widgets/buttons/app_copyable_text.h"
#include "ui_kit/widgets/context_extension.h"
#include "ui_kit/widgets/display/kit_text.h"
#include "ui_kit/widgets/display/sar_price.h"
#include "ui_kit/widgets/kit_icons.h"
#include "ui_kit/widgets/theme_follower.h"

namespace delivery {

namespace {

// Uses the stronger outline colour when the scheme leaves outlineVariant unset, because a
// default-constructed QColor is invalid.
QColor hairline(const QWidget* w) {
    const ColorScheme& s = ctx::colorScheme(w);
    return s.outlineVariant.isValid() ? s.outlineVariant : s.outline;
}

// A kit icon in a fixed box.
class Glyph : public QWidget {
public:
    // Takes a function instead of a colour and calls it on every paint, so a repaint picks up the
    // current scheme without the icon being rebuilt. The fixed square size means rect() in
    // paintEvent() is exactly the icon's box.
    Glyph(QString icon, int size, std::function<QColor(const QWidget*)> color)
        : icon_(std::move(icon)), color_(std::move(color)) {
        setFixedSize(size, size);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        KitIcons::paint(p, QRectF(rect()), icon_, color_(this));
    }

private:
    QString icon_;
    std::function<QColor(const QWidget*)> color_;
};

// These two match the colour callback that Glyph and KitText take, so they can be passed by name.
QColor primaryOf(const QWidget* w) { return ctx::colorScheme(w).primary; }
QColor mutedOf(const QWidget* w) { return ctx::colorScheme(w).onSurfaceVariant; }

}  // namespace

// Takes over the value widget through the layout, but leaves value_ alone: only text() and
// amount() know which label inside that widget holds the text, and they set it afterwards.
DeliveryDetailField::DeliveryDetailField(const QString& label, QWidget* value, QWidget* parent) : QWidget(parent) {
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(4);
    label_ = new KitText(label, TextRole::bodySmall);
    label_->setColor(mutedOf);
    column->addWidget(label_);
    column->addWidget(value);
}

DeliveryDetailField* DeliveryDetailField::text(const QString& label, const QString& value, QWidget* parent) {
    auto* text = new KitText(value, TextRole::bodyMedium);
    text->setObjectName(QStringLiteral("detailFieldValue"));
    text->setMaxLines(0);
    auto* field = new DeliveryDetailField(label, text, parent);
    field->value_ = text;
    return field;
}

// Here value_ points at the number inside the box, not at the box itself, so setValue() replaces
// the digits and leaves the currency icon in place. Setting amountValue_ makes later values get
// the same left-to-right wrapping as this first one.
DeliveryDetailField* DeliveryDetailField::amount(const QString& label, const QString& amount, QWidget* parent) {
    auto* box = new QWidget;
    auto* row = new QHBoxLayout(box);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(4);
    auto* text = new KitText(bidi::ltr(amount), TextRole::titleSmall);
    text->setObjectName(QStringLiteral("detailFieldAmount"));
    text->setWeight(700);
    text->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    row->addWidget(text);
    row->addWidget(new SarIcon(14));
    // Takes the spare width, so the icon stays next to the number instead of drifting to the far
    // edge.
    row->addStretch(1);
    auto* field = new DeliveryDetailField(label, box, parent);
    field->value_ = text;
    field->amountValue_ = true;
    return field;
}

void DeliveryDetailField::setLabel(const QString& label) { label_->setText(label); }

// Does nothing while value_ is null. An amount is wrapped again on each update, because the
// wrapping belongs to the text and would be lost with the old value.
void DeliveryDetailField::setValue(const QString& value) {
    if (value_) value_->setText(amountValue_ ? bidi::ltr(value) : value);
}

// Label and value share the width 3 to 5 where their contents allow it: in a row 328 wide, 8 go to
// the gap and the remaining 320 split into 120 and 200. The trailing widget may be null; otherwise
// it sits at the top of the value, level with its first line when the value wraps.
DetailInfoRow::DetailInfoRow(const QString& label, const QString& value, QWidget* trailing, QWidget* parent)
    : QWidget(parent) {
    setObjectName(QStringLiteral("detailInfoRow"));
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 4, 0, 4);
    row->setSpacing(8);
    label_ = new KitText(label, TextRole::bodySmall);
    label_->setMaxLines(0);
    label_->setColor(mutedOf);
    row->addWidget(label_, 3);
    auto* valueBox = new QHBoxLayout;
    valueBox->setSpacing(4);
    value_ = new KitText(value, TextRole::bodyMedium);
    value_->setObjectName(QStringLiteral("detailInfoValue"));
    value_->setMaxLines(0);
    valueBox->addWidget(value_, 1);
    if (trailing) valueBox->addWidget(trailing, 0, Qt::AlignTop);
    row->addLayout(valueBox, 5);
}

QString DetailInfoRow::label() const { return label_->text(); }
QString DetailInfoRow::value() const { return value_->text(); }

DetailSection::DetailSection(QString icon, const QString& title, QList<QWidget*> children, QWidget* parent)
    : QWidget(parent), icon_(std::move(icon)) {
    setObjectName(QStringLiteral("detailSection"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(14, 12, 14, 12);
    column->setSpacing(6);
    auto* header = new QHBoxLayout;
    header->setSpacing(8);
    // Reads the member icon_, since the icon parameter was already moved from in the initialiser
    // list.
    header->addWidget(new Glyph(icon_, 20, primaryOf));
    title_ = new KitText(title, TextRole::titleSmall);
    title_->setObjectName(QStringLiteral("detailSectionTitle"));
    title_->setWeight(600);
    header->addWidget(title_, 1);
    column->addLayout(header);
    for (QWidget* child : children) column->addWidget(child);
}

QString DetailSection::title() const { return title_->text(); }

// Draws the card behind its children, which Qt paints after their parent. The half-pixel inset
// keeps the 1-pixel border whole, as a pen is centred on its path: at a width of 200 the path runs
// from 0.5 to 199.5 and the stroke covers 0 to 200.
void DetailSection::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(hairline(this), 1));
    p.setBrush(ctx::colorScheme(this).surface);
    p.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 12, 12);
}

// Builds one tile per item and appends one label to skus_ for each, so skus_[i] belongs to
// items_[i]; retranslate() relies on that match. The items are dereferenced without a check, so
// none may be null.
ItemsList::ItemsList(ItemList items, QWidget* parent) : QWidget(parent), items_(std::move(items)) {
    setObjectName(QStringLiteral("itemsList"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(6);
    for (const auto& item : items_) {
        auto* tile = new QWidget;
        tile->setObjectName(QStringLiteral("itemTile"));
        auto* row = new QHBoxLayout(tile);
        row->setContentsMargins(0, 4, 0, 4);
        row->setSpacing(10);
        row->addWidget(new Glyph(QStringLiteral("shopping-bag"), 22, primaryOf), 0, Qt::AlignVCenter);
        auto* texts = new QVBoxLayout;
        texts->setSpacing(2);
        auto* name = new KitText(item->name, TextRole::bodyMedium);
        name->setObjectName(QStringLiteral("itemName"));
        name->setMaxLines(2);
        auto* sku = new KitText({}, TextRole::bodySmall);
        sku->setObjectName(QStringLiteral("itemSku"));
        sku->setColor(mutedOf);
        skus_ << sku;
        texts->addWidget(name);
        texts->addWidget(sku);
        row->addLayout(texts, 1);
        auto* qty = new QVBoxLayout;
        qty->setSpacing(2);
        auto* caption = new KitText({}, TextRole::labelSmall);
        caption->setColor(mutedOf);
        caption->setAlignment(Qt::AlignHCenter | Qt::AlignVCenter);
        qtyCaptions_ << caption;
        auto* value = new KitText(bidi::ltr(item->quantity), TextRole::titleSmall);
        value->setObjectName(QStringLiteral("itemQuantity"));
        value->setAlignment(Qt::AlignHCenter | Qt::AlignVCenter);
        qty->addWidget(caption);
        qty->addWidget(value);
        row->addLayout(qty);
        column->addWidget(tile);
    }
    // Without items the list takes up no height of its own.
    if (items_.isEmpty()) setFixedHeight(0);
    // Comes after the loop because the callback walks the labels collected there.
    ThemeFollower::install(this, [this] { retranslate(); });
}

// Rebuilds each SKU line from the item, since the translated prefix and the code share one label.
// Only the code is wrapped left-to-right, so it keeps its order after an Arabic prefix.
void ItemsList::retranslate() {
    const QString sku = ctx::tr2(this, QStringLiteral("SKU"), QStringLiteral("رمز المنتج"));
    for (int i = 0; i < skus_.size(); ++i) skus_[i]->setText(sku + QStringLiteral(": ") + bidi::ltr(items_[i]->sku));
    for (KitText* caption : qtyCaptions_) caption->setText(ctx::tr2(this, QStringLiteral("QTY"), QStringLiteral("الكمية")));
}

// Reads the item only while building and keeps no pointer to it, so a changed item needs a new
// row. The name, SKU and quantity cells have stretches of 4, 2 and 2.
ItemRow::ItemRow(std::shared_ptr<const Item> item, bool striped, QWidget* parent) : QWidget(parent), striped_(striped) {
    setObjectName(QStringLiteral("itemRow"));
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(10, 8, 10, 8);
    row->setSpacing(8);
    auto* nameCell = new QHBoxLayout;
    nameCell->setSpacing(8);
    nameCell->addWidget(new Glyph(QStringLiteral("shopping-bag"), 18, primaryOf));
    auto* name = new KitText(item->name, TextRole::bodyMedium);
    name->setObjectName(QStringLiteral("itemName"));
    nameCell->addWidget(name, 1);
    row->addLayout(nameCell, 4);
    auto* sku = new AppCopyableText(item->sku, bidi::ltr(item->sku));
    sku->setObjectName(QStringLiteral("itemSku"));
    row->addWidget(sku, 2);
    auto* qty = new KitText(bidi::ltr(item->quantity), TextRole::titleSmall);
    qty->setObjectName(QStringLiteral("itemQuantity"));
    qty->setWeight(700);
    qty->setAlignment(Qt::AlignTrailing | Qt::AlignVCenter);
    row->addWidget(qty, 2);
}

void ItemRow::paintEvent(QPaintEvent*) {
    // An unstriped row paints nothing, which lets the parent's background show through.
    if (!striped_) return;
    QPainter p(this);
    p.fillRect(rect(), withAlpha(ctx::colorScheme(this).primary, 0.04));
}

namespace {

// Builds one stop and returns its still empty caption through the reference, for the caller to
// fill in. With an empty address that line is left out and the caption moves up under the name.
// The closing stretch holds the texts at the top of a taller stop, where
// DeliveryPoints::paintEvent() expects the name to be beside the marker.
QWidget* stopOf(const QString& name, const QString& address, KitText*& caption) {
    auto* stop = new QWidget;
    auto* column = new QVBoxLayout(stop);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(2);
    auto* nameText = new KitText(name, TextRole::titleSmall);
    nameText->setObjectName(QStringLiteral("pointName"));
    nameText->setMaxLines(2);
    column->addWidget(nameText);
    if (!address.isEmpty()) {
        auto* addressText = new KitText(address, TextRole::bodySmall);
        addressText->setObjectName(QStringLiteral("pointAddress"));
        addressText->setMaxLines(2);
        addressText->setColor(mutedOf);
        column->addWidget(addressText);
    }
    caption = new KitText({}, TextRole::labelSmall);
    caption->setColor(primaryOf);
    column->addWidget(caption);
    column->addStretch(1);
    return stop;
}

}  // namespace

DeliveryPoints::DeliveryPoints(QString pickupName, QString dropoffName, QString pickupAddress, QString dropoffAddress,
                               QWidget* parent)
    : QWidget(parent) {
    setObjectName(QStringLiteral("deliveryPoints"));
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    auto* column = new QVBoxLayout(this);
    // Reserves the strip for the painted markers: they are centred at 14 and 20 wide, so they
    // cover 4 to 24 and leave a gap of 10 before the texts.
    column->setContentsMargins(34, 0, 0, 0);
    column->setSpacing(8);
    pickupStop_ = stopOf(pickupName, pickupAddress, pickupCaption_);
    dropoffStop_ = stopOf(dropoffName, dropoffAddress, dropoffCaption_);
    column->addWidget(pickupStop_, 1);
    column->addWidget(dropoffStop_, 1);
    ThemeFollower::install(this, [this] { retranslate(); });
}

void DeliveryPoints::retranslate() {
    pickupCaption_->setText(ctx::tr2(this, QStringLiteral("Source Location"), QStringLiteral("الموقع المصدر")));
    dropoffCaption_->setText(ctx::tr2(this, QStringLiteral("Destination Location"), QStringLiteral("الموقع المستلم")));
    // Moves the marker strip to the side where the text starts, in step with paintEvent(), which
    // draws the markers on the right in a right-to-left layout.
    setStartEndMargins(this, 34, 0, 0, 0);
}

// Places the markers from the stops' laid-out positions, which are in this widget's coordinates
// because both are direct children. With stops starting at 0 and 70, the marker centres are at 10
// and 80, the icons cover 0 to 20 and 70 to 90, and the line runs from 21 to 69, one pixel clear
// of each. In a right-to-left layout 300 wide, x is 286.
void DeliveryPoints::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const ColorScheme& s = ctx::colorScheme(this);
    const bool rtl = layoutDirection() == Qt::RightToLeft;
    const double x = rtl ? width() - 14 : 14;
    const double top = pickupStop_->geometry().top() + 10;
    const double bottom = dropoffStop_->geometry().top() + 10;
    p.setPen(QPen(hairline(this), 1.5));
    p.drawLine(QPointF(x, top + 11), QPointF(x, bottom - 11));
    KitIcons::paint(p, QRectF(x - 10, top - 10, 20, 20), QStringLiteral("circle-arrow-down-right"), s.primary);
    KitIcons::paint(p, QRectF(x - 10, bottom - 10, 20, 20), QStringLiteral("map-pin"), s.primary);
}

}  // namespace delivery
