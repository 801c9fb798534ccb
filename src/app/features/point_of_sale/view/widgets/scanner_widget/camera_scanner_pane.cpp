/*
 * Scans product barcodes with a camera and turns them into cart changes. The controller's detected
 * signal enters onBarcodeDetected, which filters it and takes one of two paths: single mode stops
 * the camera, looks the code up and opens a sheet for price and quantity, while multi mode hands
 * the code to the scanner bloc and keeps scanning. The pane holds the state of the sheet;
 * ProductSheet and CartStrip read it through getters and call back into the pane on taps. Cart
 * edits leave as events to the orders bloc, and its stateChanged signal brings the new lines back
 * to the strip. State has to be set before refresh(), which pushes it into the widgets and ends in
 * layoutLayers(). Whatever opens the sheet stops the camera first, and dismissPopup() starts it
 * again.
 */
#include "features/point_of_sale/view/widgets/scanner_widget/camera_scanner_pane.h"

#include <QAbstractButton>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QScrollArea>
#include <QVariantAnimation>
#include <QVBoxLayout>
#include <QVideoFrame>
#include <QVideoSink>

#include "core/helpers/clock.h"
#include "core/helpers/detached.h"
#include "features/point_of_sale/application/watch_catalog_use_case.h"
#include "ui_kit/theme/wcag_contrast.h"
#include "ui_kit/widgets/scanner/camera_preview.h"
#include "ui_kit/widgets/scanner/camera_scanner_controller.h"
#include "features/point_of_sale/data/services/qt_camera_scanner_controller.h"
#include "features/point_of_sale/view/pos_catalog_bloc.h"
#include "features/point_of_sale/view/pos_orders_bloc.h"
#include "features/point_of_sale/view/pos_scanner_bloc.h"
#include "features/point_of_sale/view/widgets/pos_keypad.h"
#include "features/point_of_sale/view/widgets/pos_paint.h"
#include "ui_kit/widgets/scanner/camera_scan_overlay.h"
#include "ui_kit/widgets/scanner/keyboard_scanner_listener.h"
#include "ui_kit/widgets/context_extension.h"
#include "ui_kit/widgets/bidi_text.h"
#include "ui_kit/widgets/display/image_thumb.h"
#include "ui_kit/widgets/display/sar_price.h"
#include "ui_kit/widgets/feedback/kit_icon_button.h"
#include "ui_kit/widgets/kit_icons.h"
#include "ui_kit/layout/app_motion.h"
#include "ui_kit/widgets/theme_follower.h"

namespace {

const QColor kGreen(0xFF10B981u);

// The confirm button's and quantity badge's green: the fixed one in light, the theme's success
// token in dark (the fixed green is a light block there), each with its readable text colour.
// The brand green, deepened where white on it would read below 3.5:1.
QColor fillGreen(const QWidget* w) {
    return ctx::isDark(w) ? ctx::colors(w).success : WcagContrast::readableOn(kGreen, Qt::white, 3.5);
}
QColor onGreen(const QWidget* w) { return ctx::isDark(w) ? ctx::colors(w).onSuccess : QColor(Qt::white); }
constexpr int kStripHeight = 150;

// The literals are decoded as UTF-8 here because the Arabic ones are not Latin-1; the widget
// supplies the context that decides the language.
QString tr2(const QWidget* w, const char* en, const char* ar) {
    return ctx::tr2(w, QString::fromUtf8(en), QString::fromUtf8(ar));
}

// Plain text keeps a product name that contains markup characters from being rendered as rich
// text. The colour is written as #AARRGGBB so that its alpha survives the style sheet. The sheet
// ends in a semicolon, so a caller can append further declarations to it.
QLabel* plainLabel(const QString& text, const QFont& font, const QColor& color, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    label->setTextFormat(Qt::PlainText);
    label->setFont(font);
    label->setStyleSheet(QStringLiteral("color: %1; background: transparent;").arg(color.name(QColor::HexArgb)));
    return label;
}

// A round-cornered square icon button over the camera: green while active.
class ControlButton : public QAbstractButton {
public:
    ControlButton(QString icon, QWidget* parent) : QAbstractButton(parent), icon_(std::move(icon)) {
        setFixedSize(36, 36);
        setCursor(Qt::PointingHandCursor);
    }
    void setIcon(QString icon) {
        icon_ = std::move(icon);
        update();
    }
    void setActive(bool active) {
        active_ = active;
        update();
    }
    bool isActive() const { return active_; }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        QColor fill = active_ ? kGreen : QColor(255, 255, 255);
        fill.setAlphaF(active_ ? 0.25 : 0.10);
        p.setPen(Qt::NoPen);
        p.setBrush(fill);
        p.drawRoundedRect(QRectF(rect()), 10, 10);
        QColor tint = active_ ? kGreen : QColor(255, 255, 255);
        if (!active_) tint.setAlphaF(0.7);
        // The 18 px icon is centred in the fixed 36 px square: 9 + 18 + 9. Changing the button's
        // size means changing this rectangle too.
        KitIcons::paint(p, QRectF(9, 9, 18, 18), icon_, tint, 2);
    }

private:
    QString icon_;
    bool active_ = false;
};

// One half of the mode switch: filled in the primary colour while current.
class ModeButton : public QAbstractButton {
public:
    ModeButton(const QString& text, QWidget* parent) : QAbstractButton(parent) {
        setText(text);
        setCursor(Qt::PointingHandCursor);
    }
    void setCurrent(bool current) {
        current_ = current;
        update();
    }
    // Leaves 14 px on each side of the text, so the half circles of the 15 px radius at the fill's
    // ends do not cut into it.
    QSize sizeHint() const override {
        const QFontMetrics fm(labelFont());
        return {fm.horizontalAdvance(text()) + 28, 30};
    }
    QFont labelFont() const { return ctx::font(this, TextRole::labelLarge, 600); }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        if (current_) {
            p.setPen(Qt::NoPen);
            p.setBrush(ctx::colorScheme(this).primary);
            p.drawRoundedRect(QRectF(rect()), 15, 15);
        }
        p.setFont(labelFont());
        // On the primary fill its own text colour: white on the light primary of a dark theme is unreadable.
        QColor color(255, 255, 255);
        if (current_) color = ctx::colorScheme(this).onPrimary;
        else color.setAlphaF(0.6);
        p.setPen(color);
        p.drawText(rect(), Qt::AlignCenter, text());
    }

private:
    bool current_ = false;
};

// A tile of the sheet: its caption above its value; the active one is outlined in the primary colour.
class FieldTile : public QAbstractButton {
public:
    // The name becomes the object name with a prefix, "price" giving "field_price". The money flag
    // decides how the caption is painted, not how the value is.
    FieldTile(const QString& name, bool money, QWidget* parent) : QAbstractButton(parent), money_(money) {
        setObjectName(QStringLiteral("field_") + name);
        setMinimumHeight(64);
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    }
    // The caption is kept as the button's own text and the value in a separate field; paintEvent
    // draws the two on separate lines.
    void set(const QString& caption, const QString& value, bool active) {
        setText(caption);
        value_ = value;
        active_ = active;
        update();
    }
    QString value() const { return value_; }
    bool isActive() const { return active_; }
    QSize sizeHint() const override { return {110, 64}; }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const ColorScheme& scheme = ctx::colorScheme(this);
        p.setPen(QPen(active_ ? scheme.primary : scheme.outlineVariant, active_ ? 2 : 1));
        p.setBrush(scheme.surfaceContainerLow);
        // Inset by 1 px on each side so that the 2 px outline of the active tile, which is centred
        // on the rectangle's edge, is not clipped by the widget.
        p.drawRoundedRect(QRectF(rect()).adjusted(1, 1, -1, -1), 12, 12);
        const bool rtl = layoutDirection() == Qt::RightToLeft;
        const Qt::Alignment start = rtl ? Qt::AlignRight : Qt::AlignLeft;
        const QRectF inner = QRectF(rect()).adjusted(12, 8, -12, -8);
        const QFont captionFont = ctx::font(this, TextRole::labelMedium, 500);
        const QFontMetricsF fm(captionFont);
        QRectF captionBox(inner.left(), inner.top(), inner.width(), fm.height());
        p.setFont(captionFont);
        p.setPen(scheme.onSurfaceVariant);
        // A money caption goes through sar_amount, the same painter that draws the confirm
        // button's total; the quantity's caption is ordinary text.
        if (money_) {
            sar_amount::paint(p, captionBox, text(), captionFont, scheme.onSurfaceVariant, start, layoutDirection());
        } else {
            p.drawText(captionBox, int(start | Qt::AlignVCenter), text());
        }
        const QFont valueFont = ctx::font(this, TextRole::titleMedium, 700);
        // The value takes what the caption leaves. In a 64 px tile the inner box runs from 8 to
        // 56; with a 16 px caption line the value box starts at 8 + 16 + 4 = 28 and is 28 px high.
        const QRectF valueBox(inner.left(), captionBox.bottom() + 4, inner.width(), inner.bottom() - captionBox.bottom() - 4);
        pos_paint::textLine(p, valueBox, value_, valueFont, scheme.onSurface, Qt::AlignLeading | Qt::AlignVCenter);
    }

private:
    bool money_;
    QString value_;
    bool active_ = false;
};

// The sheet's confirm button: green, a check, the label and the total with the riyal sign.
class ConfirmButton : public QAbstractButton {
public:
    explicit ConfirmButton(QWidget* parent) : QAbstractButton(parent) {
        setObjectName(QStringLiteral("confirmButton"));
        setMinimumHeight(48);
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        setCursor(Qt::PointingHandCursor);
    }
    // The joined string is also stored as the button's text, which sizeHint() measures. A longer
    // total therefore needs updateGeometry(), or the layout would keep the old width.
    void set(const QString& label, const QString& amount) {
        label_ = label;
        amount_ = amount;
        setText(label + QStringLiteral(" · ") + amount);
        updateGeometry();
        update();
    }
    QFont labelFont() const { return ctx::font(this, TextRole::titleSmall, 700); }
    // Adds to the text the currency sign, taken as 0.9 of the font's pixel size, and 64 px for the
    // check, its gap and the side margins. The font must be sized in pixels, since
    // QFont::pixelSize() is -1 for a font sized in points.
    QSize sizeHint() const override {
        const QFontMetricsF fm(labelFont());
        return {int(fm.horizontalAdvance(text() + QStringLiteral("  ")) + 0.9 * labelFont().pixelSize() + 64), 48};
    }
    // Equal to the size hint, so the layout does not squeeze the button to where the total would
    // be cut off.
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(isDown() ? fillGreen(this).darker(110) : fillGreen(this));
        p.drawRoundedRect(QRectF(rect()), 14, 14);
        const QFont font = labelFont();
        const QFontMetricsF fm(font);
        const QString first = label_ + QStringLiteral(" · ");
        const double sign = 0.9 * font.pixelSize();
        // Width of the centred group: 18 px check, 4 px gap, label, amount and sign. With a 90 px
        // label, a 50 px amount and a 16 px font it is 22 + 90 + 50 + 14.4 = 176.4, so in a 300 px
        // button the group starts at x = 61.8.
        const double width = 22 + fm.horizontalAdvance(first) + fm.horizontalAdvance(amount_ + QLatin1Char(' ')) + sign;
        const bool rtl = layoutDirection() == Qt::RightToLeft;
        double x = (rect().width() - width) / 2;
        const double cy = rect().height() / 2.0;
        // Right to left puts the check at the group's right end and the text starts at x itself;
        // left to right puts the check at x and the text 22 px after it. The same 22 is taken off
        // textWidth below.
        const QRectF check(rtl ? x + width - 18 : x, cy - 9, 18, 18);
        const QColor ink = onGreen(this);
        KitIcons::paint(p, check, QStringLiteral("check"), ink, 2.2);
        p.setFont(font);
        p.setPen(ink);
        const double textStart = rtl ? x : x + 22;
        const double textWidth = width - 22;
        if (rtl) {
            // The label reads from the right; the amount and its sign stand at the left.
            const double amountWidth = sar_amount::width(amount_, font);
            p.drawText(QRectF(textStart + amountWidth, 0, textWidth - amountWidth, height()), Qt::AlignRight | Qt::AlignVCenter,
                       first);
            sar_amount::paint(p, QRectF(textStart, 0, amountWidth, height()), amount_, font, ink, Qt::AlignLeft, Qt::RightToLeft);
        } else {
            p.drawText(QRectF(textStart, 0, fm.horizontalAdvance(first) + 1, height()), Qt::AlignLeft | Qt::AlignVCenter, first);
            sar_amount::paint(p, QRectF(textStart + fm.horizontalAdvance(first), 0, textWidth, height()), amount_, font,
                              ink, Qt::AlignLeft, Qt::LeftToRight);
        }
    }

private:
    QString label_;
    QString amount_;
};

// The top controls' band: black at 70 % fading to transparent.
class TopBar : public QWidget {
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        QLinearGradient fade(0, 0, 0, height());
        fade.setColorAt(0, QColor(0, 0, 0, int(0.7 * 255)));
        fade.setColorAt(1, QColor(0, 0, 0, 0));
        p.fillRect(rect(), fade);
    }
};

}  // namespace

namespace camera_scanner_detail {

// The product sheet: header, the price, quantity and total tiles, the keypad and the actions.
class ProductSheet : public QWidget {
public:
    ProductSheet(CameraScannerPane* page, QWidget* parent) : QWidget(parent), page_(page) {
        setObjectName(QStringLiteral("productSheet"));
        // A QWidget subclass without its own paintEvent draws a style sheet background only with
        // this attribute set.
        setAttribute(Qt::WA_StyledBackground);
        auto* outer = new QVBoxLayout(this);
        outer->setContentsMargins(0, 0, 0, 0);
        scroll_ = new QScrollArea(this);
        scroll_->setWidgetResizable(true);
        scroll_->setFrameShape(QFrame::NoFrame);
        scroll_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        outer->addWidget(scroll_);
    }

    // Builds a new body for the pane's current item and fills it through refresh(). QScrollArea
    // owns its widget, so setWidget() deletes the previous body at once with its tiles and
    // buttons; for that reason this must not be called from a click on one of the sheet's own
    // buttons. Without an item the body stays empty.
    void rebuild() {
        body_ = new QWidget;
        body_->setObjectName(QStringLiteral("productSheetBody"));
        body_->setAttribute(Qt::WA_StyledBackground);
        const ColorScheme& scheme = ctx::colorScheme(this);
        setStyleSheet(QStringLiteral("#productSheet, #productSheetBody { background: %1; border-top-left-radius: 24px;"
                                     " border-top-right-radius: 24px; }")
                          .arg(scheme.surface.name()));
        scroll_->setWidget(body_);
        // These pointed into the body just deleted. Clearing them before the early return below
        // lets refresh(), which the pane calls on many occasions, see that there is nothing to
        // fill.
        price_ = quantity_ = total_ = nullptr;
        confirm_ = nullptr;
        const std::optional<PosItemEntity>& item = page_->sheetItem();
        if (!item) return;
        auto* column = new QVBoxLayout(body_);
        column->setContentsMargins(20, 10, 20, 20);
        column->setSpacing(12);
        auto* handle = new QWidget(body_);
        handle->setFixedSize(44, 5);
        handle->setAttribute(Qt::WA_StyledBackground);
        handle->setStyleSheet(QStringLiteral("background: %1; border-radius: 2px;").arg(scheme.outlineVariant.name()));
        column->addWidget(handle, 0, Qt::AlignHCenter);

        auto* header = new QHBoxLayout;
        header->setSpacing(12);
        header->addWidget(new ImageThumb(item->image.value_or(QString()), item->id, 60, 60, std::nullopt, body_));
        auto* info = new QVBoxLayout;
        info->setSpacing(4);
        auto* name = plainLabel(PosCatalogBloc::displayName(item->name, ctx::locale(this)),
                                ctx::font(this, TextRole::titleMedium, 700), scheme.onSurface, body_);
        name->setObjectName(QStringLiteral("sheetName"));
        name->setWordWrap(true);
        // Caps a wrapped name at two lines plus 2 px, so that a long name does not push the keypad
        // down.
        name->setMaximumHeight(QFontMetrics(name->font()).lineSpacing() * 2 + 2);
        info->addWidget(name);
        // The row is left out for a missing or empty barcode, rather than showing a glyph with
        // nothing beside it.
        if (item->barcode && !item->barcode->isEmpty()) {
            auto* codeRow = new QHBoxLayout;
            codeRow->setSpacing(4);
            auto* glyph = new QLabel(body_);
            glyph->setPixmap(KitIcons::pixmap(this, QStringLiteral("barcode"), 16, scheme.onSurfaceVariant, devicePixelRatioF()));
            glyph->setFixedSize(16, 16);
            codeRow->addWidget(glyph);
            auto* code = plainLabel(*item->barcode, ctx::font(this, TextRole::bodySmall), scheme.onSurfaceVariant, body_);
            code->setObjectName(QStringLiteral("sheetBarcode"));
            codeRow->addWidget(code);
            codeRow->addStretch();
            info->addLayout(codeRow);
        }
        header->addLayout(info, 1);
        // An unknown stock counts as in stock. No value gives "In Stock", 3 gives "In Stock", and
        // 0 or a negative number gives "Out".
        const bool inStock = !item->stock || *item->stock > 0;
        auto* badge = plainLabel(inStock ? tr2(this, "In Stock", "متوفر") : tr2(this, "Out", "نفذ"),
                                 ctx::font(this, TextRole::labelMedium, 700),
                                 WcagContrast::readableOn(inStock ? kGreen : scheme.error, scheme.surface, 3.5), body_);
        badge->setObjectName(QStringLiteral("stockBadge"));
        // Appended rather than set, so the text colour that plainLabel wrote is kept.
        badge->setStyleSheet(badge->styleSheet() + QStringLiteral("padding: 4px 10px;"));
        header->addWidget(badge, 0, Qt::AlignTop);
        column->addLayout(header);

        auto* tiles = new QHBoxLayout;
        tiles->setSpacing(10);
        price_ = new FieldTile(QStringLiteral("price"), true, body_);
        quantity_ = new FieldTile(QStringLiteral("qty"), false, body_);
        total_ = new FieldTile(QStringLiteral("total"), true, body_);
        // Price and quantity can be selected for typing. The total tile gets no handler because it
        // is computed from the other two.
        connect(price_, &QAbstractButton::clicked, this, [this] { page_->setActiveField(QStringLiteral("price")); });
        connect(quantity_, &QAbstractButton::clicked, this, [this] { page_->setActiveField(QStringLiteral("qty")); });
        tiles->addWidget(price_);
        tiles->addWidget(quantity_);
        tiles->addWidget(total_);
        column->addLayout(tiles);

        // The keypad holds no value of its own: each key goes to the pane's onKeyTap(), which
        // updates the buffer and calls refresh() here.
        auto* keypad = new PosKeypad(KeypadKey::scannerKeypad(), [this](const KeypadKey& key) { page_->onKeyTap(key); },
                                     std::nullopt, body_);
        keypad->setObjectName(QStringLiteral("sheetKeypad"));
        keypad->setMinimumHeight(220);
        column->addWidget(keypad);

        auto* actions = new QHBoxLayout;
        actions->setSpacing(10);
        auto* close = new KitIconButton(QStringLiteral("x"), 22, 48, [](const QWidget* w) { return ctx::colorScheme(w).onSurface; },
                                        body_);
        close->setObjectName(QStringLiteral("sheetClose"));
        connect(close, &QAbstractButton::clicked, this, [this] { page_->dismissPopup(); });
        actions->addWidget(close);
        confirm_ = new ConfirmButton(body_);
        // addToCart() may end in dismissPopup(), which clears the pane's item but does not rebuild
        // this body, so the button outlives its own click.
        connect(confirm_, &QAbstractButton::clicked, this, [this] { page_->addToCart(); });
        actions->addWidget(confirm_, 1);
        column->addLayout(actions);
        refresh();
    }

    // Copies the pane's current values into the existing widgets without rebuilding them, which
    // makes it cheap enough for each key press. It does nothing until rebuild() has run with an
    // item. After a dismissal the tiles keep their figures while the sheet slides out, because the
    // pane leaves its price and quantity in place.
    void refresh() {
        if (!price_) return;
        const QString field = page_->activeField();
        price_->set(tr2(this, "Price", "السعر"), page_->shownPrice(), field == QStringLiteral("price"));
        quantity_->set(tr2(this, "Qty", "الكمية"), page_->shownQuantity(), field == QStringLiteral("qty"));
        total_->set(tr2(this, "Total", "الإجمالي"), page_->shownTotal(), false);
        confirm_->set(page_->editedLine() ? tr2(this, "Update", "تحديث") : tr2(this, "Add to Cart", "إضافة للسلة"),
                      page_->shownTotal());
    }

    // The height the content would like, 0 before the first rebuild(). layoutLayers() limits it,
    // and the scroll area takes up the rest.
    int contentHeight() const { return body_ ? body_->sizeHint().height() : 0; }
    // Null until rebuild() has run with an item, and replaced by each later rebuild(), so callers
    // should not keep it.
    QAbstractButton* confirm() const { return confirm_; }

private:
    CameraScannerPane* page_;
    QScrollArea* scroll_;
    QWidget* body_ = nullptr;
    // The three tiles and the confirm button belong to body_ and are valid as long as that body
    // is; price_ doubles as the sign that they exist.
    FieldTile* price_ = nullptr;
    FieldTile* quantity_ = nullptr;
    FieldTile* total_ = nullptr;
    ConfirmButton* confirm_ = nullptr;
};

// The shown tab's lines along the bottom, newest first.
class CartStrip : public QScrollArea {
public:
    CartStrip(CameraScannerPane* page, QWidget* parent) : QScrollArea(parent), page_(page) {
        setObjectName(QStringLiteral("cartStrip"));
        setFrameShape(QFrame::NoFrame);
        setWidgetResizable(true);
        setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        setFixedHeight(kStripHeight);
        // The selector names this object, so the dark background does not cascade to the chips
        // inside the strip.
        setStyleSheet(QStringLiteral("#cartStrip { background: rgba(0, 0, 0, 110); }"));
    }

    // Replaces the whole row when the lines differ. Equal lines return early, which spares a
    // rebuild for order changes that leave the lines alone; the widget() test still lets the first
    // call build a row, even for an empty list. A change of theme or language alone does not get
    // past this check, so restyle() empties the strip first.
    void setLines(std::vector<PosCartLineEntity> lines) {
        if (lines == lines_ && widget()) return;
        lines_ = std::move(lines);
        auto* row = new QWidget;
        row->setObjectName(QStringLiteral("cartStripRow"));
        row->setStyleSheet(QStringLiteral("#cartStripRow { background: transparent; }"));
        auto* layout = new QHBoxLayout(row);
        layout->setContentsMargins(12, 16, 12, 16);
        layout->setSpacing(8);
        // Walks the lines backwards: A, B, C become chips C, B, A from the leading edge. The
        // stretch after them keeps a few chips together at that edge.
        for (auto it = lines_.rbegin(); it != lines_.rend(); ++it) layout->addWidget(chip(*it, row));
        layout->addStretch();
        setWidget(row);
    }
    const std::vector<PosCartLineEntity>& lines() const { return lines_; }

private:
    QWidget* chip(const PosCartLineEntity& line, QWidget* parent) {
        const ColorScheme& scheme = ctx::colorScheme(this);
        auto* chip = new QAbstractButtonChip(parent);
        chip->setObjectName(QStringLiteral("cartChip_%1").arg(line.itemId));
        chip->setFixedSize(140, 115);
        chip->setStyleSheet(QStringLiteral("#%1 { background: %2; border-radius: 14px; }")
                                .arg(chip->objectName(), scheme.surfaceContainerLowest.name()));
        auto* column = new QVBoxLayout(chip);
        column->setContentsMargins(8, 8, 8, 8);
        column->setSpacing(2);
        auto* top = new QHBoxLayout;
        top->addWidget(new ImageThumb(line.image.value_or(QString()), line.itemId, 44, 44, std::nullopt, chip));
        top->addStretch();
        auto* remove = new KitIconButton(QStringLiteral("x"), 14, 24, [](const QWidget*) { return QColor(Qt::white); }, chip);
        remove->setObjectName(QStringLiteral("chipRemove"));
        remove->setAttribute(Qt::WA_StyledBackground);
        remove->setStyleSheet(QStringLiteral("background: %1; border-radius: 12px;").arg(scheme.error.name()));
        // Captured by value: the line refers to an element of lines_, which may have been replaced
        // by the time the button is clicked.
        const qint64 itemId = line.itemId;
        connect(remove, &QAbstractButton::clicked, this, [this, itemId] { page_->removeCartItem(itemId); });
        top->addWidget(remove, 0, Qt::AlignTop);
        column->addLayout(top);
        auto* name = plainLabel(PosCatalogBloc::displayName(line.name, ctx::locale(this)),
                                ctx::font(this, TextRole::labelLarge, 600), scheme.onSurface, chip);
        name->setObjectName(QStringLiteral("chipName"));
        // 124 is the 140 px chip less its 8 px margins. The name is elided here because a QLabel
        // would simply cut it off.
        name->setMaximumWidth(124);
        name->setText(QFontMetrics(name->font()).elidedText(name->text(), Qt::ElideRight, 124));
        column->addWidget(name);
        auto* bottom = new QHBoxLayout;
        SarPrice::Style style;
        style.role = TextRole::labelLarge;
        style.weight = 700;
        bottom->addWidget(new SarPrice(line.lineTotal().text(2), style, {}, chip));
        bottom->addStretch();
        // The isolated left-to-right run keeps "x3" from being reordered in an Arabic layout.
        auto* badge = plainLabel(bidi::ltr(QStringLiteral("x") + QString::number(line.quantity)),
                                 ctx::font(this, TextRole::labelMedium, 700), onGreen(this), chip);
        badge->setObjectName(QStringLiteral("chipQuantity"));
        // This replaces plainLabel's style sheet instead of adding to it, so the text colour has
        // to be stated again.
        badge->setStyleSheet(QStringLiteral("color: %1; background: %2; border-radius: 8px; padding: 1px 6px;")
                                 .arg(onGreen(this).name(), fillGreen(this).name()));
        bottom->addWidget(badge);
        column->addLayout(bottom);
        // The whole line is copied for the same lifetime reason as the id above. The sheet then
        // opens with the figures the chip was showing.
        const PosCartLineEntity copy = line;
        chip->onTap = [this, copy] { page_->openCartItemPopup(copy); };
        return chip;
    }

    // A tappable chip.
    class QAbstractButtonChip : public QWidget {
    public:
        using QWidget::QWidget;
        std::function<void()> onTap;

    protected:
        // The remove button is a child that accepts left clicks itself, so removing a line does
        // not also open its sheet. An unset onTap leaves the chip inert.
        void mouseReleaseEvent(QMouseEvent* event) override {
            QWidget::mouseReleaseEvent(event);
            if (onTap) onTap();
        }
        void paintEvent(QPaintEvent*) override {
            QPainter p(this);
            p.setRenderHint(QPainter::Antialiasing);
            p.setPen(Qt::NoPen);
            p.setBrush(ctx::colorScheme(this).surfaceContainerLowest);
            p.drawRoundedRect(QRectF(rect()), 14, 14);
        }
    };

    CameraScannerPane* page_;
    std::vector<PosCartLineEntity> lines_;
};

}  // namespace camera_scanner_detail

using namespace camera_scanner_detail;

// clock_ is initialised from deps_ because the parameter has been moved from by then; that works
// as long as the class declares deps_ before clock_. The body builds the layers, then connects the
// signals, then fills the widgets and starts the camera.
CameraScannerPane::CameraScannerPane(CameraScannerPaneDeps deps, std::function<void()> onBack, QWidget* parent)
    : QWidget(parent),
      deps_(std::move(deps)),
      onBack_(std::move(onBack)),
      clock_(Clock::required(deps_.clock, "CameraScannerPane")) {
    setObjectName(QStringLiteral("cameraScannerPane"));
    setAttribute(Qt::WA_StyledBackground);
    // A supplied factory takes precedence over the Qt camera. Either way the controller gets the
    // same clock that times the repeat window.
    controller_ = deps_.makeController ? deps_.makeController(clock_)
                                       : std::make_unique<QtCameraScannerController>(clock_);

    preview_ = new CameraPreview(this);
    preview_->attach(controller_->videoSink());
    overlay_ = new CameraScanOverlay(std::chrono::milliseconds(2000), this);  // 2 s each way

    topBar_ = new TopBar(this);
    topBar_->setObjectName(QStringLiteral("cameraTopBar"));
    auto* bar = new QHBoxLayout(topBar_);
    bar->setContentsMargins(16, 14, 16, 24);
    auto* back = new ControlButton(QStringLiteral("arrow-left"), topBar_);
    back->setObjectName(QStringLiteral("cameraBack"));
    backButton_ = back;
    // The local variable back hides the method of that name, hence the explicit this->.
    connect(back, &QAbstractButton::clicked, this, [this] { this->back(); });
    bar->addWidget(back);
    bar->addStretch();
    auto* modes = new QWidget(topBar_);
    modes->setObjectName(QStringLiteral("modeSwitch"));
    modes->setAttribute(Qt::WA_StyledBackground);
    modes->setStyleSheet(QStringLiteral("#modeSwitch { background: rgba(255, 255, 255, 26); border-radius: 17px; }"));
    auto* modeRow = new QHBoxLayout(modes);
    modeRow->setContentsMargins(2, 2, 2, 2);
    modeRow->setSpacing(2);
    // Both mode buttons start without text; refresh() writes their labels, so a language change
    // needs no separate path.
    singleButton_ = new ModeButton(QString(), modes);
    singleButton_->setObjectName(QStringLiteral("modeSingle"));
    multiButton_ = new ModeButton(QString(), modes);
    multiButton_->setObjectName(QStringLiteral("modeMulti"));
    connect(singleButton_, &QAbstractButton::clicked, this, [this] { setSingleMode(true); });
    connect(multiButton_, &QAbstractButton::clicked, this, [this] { setSingleMode(false); });
    modeRow->addWidget(singleButton_);
    modeRow->addWidget(multiButton_);
    bar->addWidget(modes);
    bar->addStretch();
    auto* torch = new ControlButton(QStringLiteral("bolt-off"), topBar_);
    torch->setObjectName(QStringLiteral("cameraTorch"));
    torchButton_ = torch;
    connect(torch, &QAbstractButton::clicked, this, [this] { toggleTorch(); });
    bar->addWidget(torch);

    hint_ = plainLabel(QString(), ctx::font(this, TextRole::bodyLarge, 600), Qt::white, this);
    hint_->setObjectName(QStringLiteral("cameraHint"));
    hint_->setAlignment(Qt::AlignCenter);

    strip_ = new CartStrip(this, this);
    sheet_ = new ProductSheet(this, this);
    // Hidden until openSheet() shows it. The sheet has no body yet, and refresh() on it is
    // harmless in that state.
    sheet_->hide();


    // Animates a number from 0 (below the pane) to 1 (fully up), not the sheet's geometry.
    // layoutLayers() turns the number into a position, so a resize during the slide still lands
    // correctly. It must exist before the first refresh(), as layoutLayers() reads its state.
    slide_ = new QVariantAnimation(this);
    slide_->setDuration(350);
    slide_->setEasingCurve(QEasingCurve::OutCubic);
    connect(slide_, &QVariantAnimation::valueChanged, this, [this] { layoutLayers(); });
    // The same animation opens and closes the sheet, so sheetOpen_ tells which way it ran.
    // Stopping an animation early does not emit finished, so a close that is turned back into an
    // opening does not hide the sheet.
    connect(slide_, &QVariantAnimation::finished, this, [this] {
        if (!sheetOpen_) sheet_->hide();
    });

    connect(controller_.get(), &CameraScannerController::detected, this,
            [this](const QStringList& values) { onBarcodeDetected(values); });
    connect(controller_.get(), &CameraScannerController::availabilityChanged, this, [this] { refresh(); });
    // Follows torch changes that the controller reports on its own, so the button does not depend
    // on toggleTorch() alone.
    connect(controller_.get(), &CameraScannerController::torchChanged, this, [this](bool on) {
        torchOn_ = on;
        refresh();
    });
    if (deps_.orders) connect(deps_.orders, &BlocBase::stateChanged, this, [this] { cartChanged(); });
    refresh();
    cartChanged();
    // The sheet and the strip take their tokens from the theme where the pane stands.
    ThemeFollower::install(this, [this] { restyle(); });
    // Comes last, when the handlers are connected and the widgets they touch exist.
    startCamera();
}

// Stopping in the destructor's body means the members and child widgets that the controller's
// signals reach are still there.
CameraScannerPane::~CameraScannerPane() {
    if (controller_) controller_->stop();
}

// Does nothing without an available camera, so the paths that resume scanning can call it without
// checking.
void CameraScannerPane::startCamera() {
    if (controller_ && controller_->isAvailable()) controller_->start();
}

// Considers the first value of a detection and drops it when it is empty, overlong, or arrives
// while a sheet or a lookup is in progress; a detection may still come in around the stop of the
// camera.
void CameraScannerPane::onBarcodeDetected(const QStringList& rawValues) {
    if (rawValues.isEmpty() || rawValues.front().isEmpty()) return;
    if (sheetOpen_ || lookingUp_) return;  // the camera is stopped for the sheet
    const QString code = rawValues.front();
    if (code.size() > KeyboardScannerListener::kMaxCodeLength) return;  // no product code is that long
    const std::chrono::milliseconds now = clock_.elapsed();
    // The same code is ignored within kRepeatWindow of its last accepted detection. Dropped
    // repeats do not move lastCodeAt_, so a product held in view is accepted again once the window
    // has passed, instead of being suppressed for as long as it stays there. Only the last code is
    // remembered: A, B, A in quick succession gives three scans.
    if (lastCode_ && *lastCode_ == code && lastCodeAt_ && now - *lastCodeAt_ < kRepeatWindow) return;
    lastCode_ = code;
    lastCodeAt_ = now;
    if (singleMode_) handleSingleScan(code);
    else handleMultiScan(code);
}

// No lookup and no sheet here: the camera keeps running, and a line shows up in the strip when the
// orders state changes.
void CameraScannerPane::handleMultiScan(const QString& code) {
    if (deps_.scanner) deps_.scanner->add(PosScannerBarcodeReceived{code});
}

// The camera stops and lookingUp_ is set before the lookup begins, so no second scan can start one
// in parallel. Every way out of the lookup with the pane alive either restarts the camera or opens
// the sheet, whose dismissal restarts it.
void CameraScannerPane::handleSingleScan(QString code) {
    if (controller_) controller_->stop();
    lookingUp_ = true;
    // The coroutine gets what it needs as parameters, not captures: the closure is gone when this
    // method returns, while parameters live in the coroutine's frame. The shared pointer keeps the
    // catalog alive during the wait, and the QPointer shows whether the pane still exists. Without
    // a catalog the result is "not found".
    auto run = [](QPointer<CameraScannerPane> self, std::shared_ptr<WatchCatalogUseCase> catalog,
                  QString code) -> QCoro::Task<> {
        std::optional<PosItemEntity> item;
        QString failure;
        if (catalog) {
            const Result<std::optional<PosItemEntity>> found = co_await catalog->lookUpBarcode(code);
            if (found) item = *found;
            else failure = found.error().en.isEmpty() ? QStringLiteral("?") : found.error().en;
        }
        // The pane may have been destroyed during the lookup; nothing of it may be touched before
        // this check.
        if (!self) co_return;
        self->lookingUp_ = false;
        if (!failure.isEmpty()) {
            self->showMessage(tr2(self, "Barcode lookup failed: ", "فشل البحث عن الباركود: ") + failure, true);
            self->startCamera();
            co_return;
        }
        if (!item) {
            self->showMessage(tr2(self, "Barcode not found: ", "الباركود غير موجود: ") + code, true);
            self->startCamera();
            co_return;
        }
        // Copied out first because the order in which function arguments are evaluated is
        // unspecified: the item could be moved from before its price was read.
        const Money price = item->price;
        self->openSheet(std::move(*item), std::nullopt, price, 1);
    };
    detached(run(QPointer<CameraScannerPane>(this), deps_.catalog, std::move(code)));
}

// The common entry for a scanned item and a cart line; editedLine holds the line's item id in the
// second case and decides between update and add. The fields are set before rebuild(), which reads
// them, and sheetOpen_ before slideSheet() and refresh(), which depend on it. Quantity starts as
// the active field with typing_ false, so the preset number stays visible until the first digit
// replaces it.
void CameraScannerPane::openSheet(PosItemEntity item, std::optional<qint64> editedLine, Money price, qint64 quantity) {
    sheetItem_ = std::move(item);
    editedLine_ = editedLine;
    sheetPrice_ = price;
    sheetQuantity_ = quantity;
    activeField_ = QStringLiteral("qty");
    inputBuffer_.clear();
    typing_ = false;
    sheetOpen_ = true;
    sheet_->rebuild();
    sheet_->show();
    sheet_->raise();
    slideSheet(1.0);
    refresh();
}

void CameraScannerPane::slideSheet(double to) {
    // A slide that is still running is continued from where it stands: closing at 0.6 of the
    // opening runs from 0.6 to 0 instead of jumping to 1 first. This has to be read before stop(),
    // which ends the Running state.
    const double from = slide_->state() == QAbstractAnimation::Running ? slide_->currentValue().toDouble() : 1.0 - to;
    slide_->stop();
    slide_->setDuration(int(AppMotion::fromContext(this, std::chrono::milliseconds(350)).count()));
    slide_->setStartValue(from);
    slide_->setEndValue(to);
    // With a duration of 0 no animation runs, so finished cannot hide the sheet and it is done
    // here. An opening needs nothing more, as the caller's refresh() places the sheet at its final
    // position.
    if (slide_->duration() > 0) {
        slide_->start();
    } else if (!sheetOpen_) {
        sheet_->hide();
    }
}

void CameraScannerPane::setSingleMode(bool single) {
    singleMode_ = single;
    refresh();
}

// Selecting a field clears the buffer but not the value, so the old figure stays visible until a
// key is pressed. What was typed into the other field is already stored in sheetPrice_ or
// sheetQuantity_.
void CameraScannerPane::setActiveField(const QString& field) {
    if (field == QStringLiteral("total")) return;
    activeField_ = field;
    typing_ = true;
    inputBuffer_.clear();
    sheet_->refresh();
}

// Edits the text buffer, then derives the value from it and redraws the sheet. On a freshly opened
// sheet with quantity 1, the keys 1 and 2 give "1" and then "12", not "112".
void CameraScannerPane::onKeyTap(const KeypadKey& key) {
    if (activeField_ == QStringLiteral("total")) return;
    switch (key.type) {
        case KeypadKeyType::number:
        case KeypadKeyType::dot: {
            const bool dot = key.type == KeypadKeyType::dot;
            if (!typing_) {
                inputBuffer_.clear();
                typing_ = true;
            }
            if (dot && inputBuffer_.contains(QLatin1Char('.'))) return;
            // A price has two decimals at most.
            const qsizetype point = inputBuffer_.indexOf(QLatin1Char('.'));
            // Counts the digits after the point. "12.5" has 4 - 2 - 1 = 1 and takes another digit;
            // "12.50" has 5 - 2 - 1 = 2 and takes no more.
            if (!dot && activeField_ == QStringLiteral("price") && point >= 0 && inputBuffer_.size() - point - 1 >= 2)
                return;
            inputBuffer_ += dot ? QStringLiteral(".") : key.label;
            break;
        }
        case KeypadKeyType::backspace:
            if (!inputBuffer_.isEmpty()) inputBuffer_.chop(1);
            break;
        // Other key types leave the buffer alone, so they return without the sync below.
        default: return;
    }
    syncFieldFromBuffer();
    sheet_->refresh();
}

// The two fields treat unusable text differently. A price that does not parse, or a lone point,
// falls back to the item's own price. A quantity that is empty, zero or too large for 64 bits
// leaves the last valid one in place: deleting "12" gives 1 after the first backspace and still 1
// after the second.
void CameraScannerPane::syncFieldFromBuffer() {
    if (activeField_ == QStringLiteral("price")) {
        const std::optional<Money> typed = inputBuffer_ == QStringLiteral(".") ? std::nullopt : Money::parse(inputBuffer_);
        sheetPrice_ = typed ? *typed : (sheetItem_ ? sheetItem_->price : Money());
        return;
    }
    bool ok = false;
    const qint64 quantity = inputBuffer_.toLongLong(&ok);
    if (ok && quantity > 0) sheetQuantity_ = quantity;
}

// While the price is being typed the raw buffer is shown, so "12." stays as typed rather than
// turning into "12.00" under the user's fingers. With an empty buffer the stored price appears
// with two decimals.
QString CameraScannerPane::shownPrice() const {
    if (activeField_ == QStringLiteral("price") && typing_ && !inputBuffer_.isEmpty()) return inputBuffer_;
    return sheetPrice_.text(2);
}

QString CameraScannerPane::shownQuantity() const {
    if (activeField_ == QStringLiteral("qty") && typing_ && !inputBuffer_.isEmpty()) return inputBuffer_;
    return QString::number(sheetQuantity_);
}

// Computed from the parsed values, not from the buffer: 12.50 times 3 shows 37.50.
QString CameraScannerPane::shownTotal() const { return (sheetPrice_ * sheetQuantity_).text(2); }

// Builds the same text that ProductSheet::refresh() gives the confirm button; the label and
// separator have to be changed in both places.
QString CameraScannerPane::confirmText() const {
    return (editedLine_ ? tr2(this, "Update", "تحديث") : tr2(this, "Add to Cart", "إضافة للسلة")) + QStringLiteral(" · ") +
           shownTotal();
}

void CameraScannerPane::addToCart() {
    if (!sheetItem_ || !deps_.orders) return;
    if (!deps_.orders->state().hasTabs()) {
        // Nothing would take the line: the sheet stays for another try.
        showMessage(tr2(this, "No open order", "لا يوجد طلب مفتوح"), true);
        return;
    }
    if (!editedLine_) {
        PosItemEntity item = *sheetItem_;
        // The price goes onto a copy, so the typed price travels with this one addition.
        item.price = sheetPrice_;
        deps_.orders->add(PosOrdersAddItem{std::move(item), sheetQuantity_});
    } else {
        // An edited line needs two events, one for the quantity and one for the unit price, both
        // addressed by the item id. They are sent before dismissPopup(), which clears editedLine_.
        deps_.orders->add(PosOrdersUpdateQuantity{*editedLine_, sheetQuantity_, std::nullopt});
        deps_.orders->add(PosOrdersUpdateUnitPrice{*editedLine_, sheetPrice_});
    }
    dismissPopup();
    showMessage(tr2(this, "Added to cart", "تمت الإضافة إلى السلة"), false);
}

// Ends the sheet for both closing and confirming. sheetOpen_ is cleared first because slideSheet()
// and refresh() decide by it; the widget itself stays visible until the slide has finished. The
// camera, stopped when the sheet was opened, then resumes.
void CameraScannerPane::dismissPopup() {
    sheetOpen_ = false;
    sheetItem_.reset();
    editedLine_.reset();
    slideSheet(0.0);
    refresh();
    startCamera();
}

// Rebuilds an item from what the line carries, without looking it up in the catalog; the barcode
// and stock are not set. Passing the item id as the edited line makes the confirm button update
// that line instead of adding another.
void CameraScannerPane::openCartItemPopup(const PosCartLineEntity& line) {
    if (controller_) controller_->stop();
    PosItemEntity item;
    item.id = line.itemId;
    item.name = line.name;
    item.price = line.unitPrice;
    item.taxPercent = line.taxRate;
    item.image = line.image;
    openSheet(std::move(item), line.itemId, line.unitPrice, line.quantity);
}

// The strip is not changed here; it follows through cartChanged() when the orders bloc reports its
// new state.
void CameraScannerPane::removeCartItem(qint64 itemId) {
    if (deps_.orders) deps_.orders->add(PosOrdersRemoveItem{itemId});
}

void CameraScannerPane::toggleTorch() {
    if (!controller_ || !controller_->isTorchSupported()) return;
    controller_->toggleTorch();
    // Reads the state back instead of flipping the flag, so the button shows what the controller
    // reports even if the torch did not switch.
    torchOn_ = controller_->isTorchOn();
    refresh();
}

void CameraScannerPane::back() {
    if (onBack_) onBack_();
}

// The previous message is dismissed first, so quick scans in a row do not stack messages on top of
// each other.
void CameraScannerPane::showMessage(const QString& text, bool isError) {
    if (toast_) toast_->dismiss();
    toast_ = showCustomSnackBarOverlay(this, text, isError);
}

// Without orders or an open tab the list is empty, and refresh() then hides the strip. hasTabs()
// has to be checked before activeTab() is read.
void CameraScannerPane::cartChanged() {
    std::vector<PosCartLineEntity> lines;
    if (deps_.orders && deps_.orders->state().hasTabs()) lines = deps_.orders->state().activeTab().order.items.values();
    strip_->setLines(std::move(lines));
    refresh();
}

// Pushes the whole state into the widgets and can be called at any time after construction,
// however often. It also rewrites the translated texts and the direction of the back arrow. Layout
// comes last because the texts set here affect the size hints it uses.
void CameraScannerPane::refresh() {
    const bool rtl = layoutDirection() == Qt::RightToLeft;
    // The buttons are held by a base type; the constructor creates them as ControlButton and
    // ModeButton, and these casts rely on that.
    static_cast<ControlButton*>(backButton_)->setIcon(rtl ? QStringLiteral("arrow-right") : QStringLiteral("arrow-left"));
    singleButton_->setText(tr2(this, "Single", "فردي"));
    multiButton_->setText(tr2(this, "Multi", "متعدد"));
    static_cast<ModeButton*>(singleButton_)->setCurrent(singleMode_);
    static_cast<ModeButton*>(multiButton_)->setCurrent(!singleMode_);
    singleButton_->updateGeometry();
    multiButton_->updateGeometry();
    auto* torch = static_cast<ControlButton*>(torchButton_);
    torch->setVisible(controller_ && controller_->isTorchSupported());
    torch->setActive(torchOn_);
    torch->setIcon(torchOn_ ? QStringLiteral("bolt") : QStringLiteral("bolt-off"));
    preview_->setAvailable(controller_ && controller_->isAvailable());
    hint_->setText(tr2(this, "Point the scanner at a product barcode", "وجّه الماسح الضوئي نحو باركود المنتج"));
    hint_->setVisible(!sheetOpen_);
    // Both conditions matter: the strip gives way to the sheet, and an empty cart leaves no dark
    // band at the bottom.
    strip_->setVisible(!sheetOpen_ && !strip_->lines().empty());
    sheet_->refresh();
    layoutLayers();
}

// Places the layers by hand because they overlap. The hint's lower edge is 200 px above the
// bottom, which leaves 50 px to the 150 px strip.
void CameraScannerPane::layoutLayers() {
    const QRect page = rect();
    preview_->setGeometry(page);
    overlay_->setGeometry(page);
    topBar_->setGeometry(0, 0, page.width(), topBar_->sizeHint().height());
    const int hintHeight = hint_->sizeHint().height();
    hint_->setGeometry(0, page.height() - 200 - hintHeight, page.width(), hintHeight);
    strip_->setGeometry(0, page.height() - kStripHeight, page.width(), kStripHeight);
    const int screen = std::max(ctx::deviceSizeHeight(this), page.height());
    // The sheet takes its content's height up to 72 % of the screen. With a screen of 1000 px,
    // content of 600 px gets 600, and content of 900 px gets 720 and scrolls. The lower limit of 1
    // covers a sheet without a body.
    const int sheetHeight = std::min(int(0.72 * screen), std::max(sheet_->contentHeight(), 1));
    const double shown = slide_->state() == QAbstractAnimation::Running ? slide_->currentValue().toDouble()
                                                                        : (sheetOpen_ ? 1.0 : 0.0);
    // The sheet keeps its full height and only its top moves: 600 px high, a quarter shown, in a
    // 1000 px pane gives y = 850.
    const int y = page.height() - int(sheetHeight * shown);
    sheet_->setGeometry(0, y, page.width(), sheetHeight);
    // Raised from back to front, so the sheet ends up above the other controls and the preview and
    // scan overlay stay behind them.
    topBar_->raise();
    hint_->raise();
    strip_->raise();
    sheet_->raise();
}

void CameraScannerPane::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    layoutLayers();
}

// The sheet's and the chips' texts are fixed when those widgets are built, so a new language or
// direction needs restyle() and not just refresh().
void CameraScannerPane::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    if (event->type() == QEvent::LanguageChange || event->type() == QEvent::LayoutDirectionChange) restyle();
}

// A closed sheet is skipped, as openSheet() rebuilds it anyway. Rebuilding an open one loses no
// input, because the typed text and the values live in the pane.
void CameraScannerPane::restyle() {
    if (sheetOpen_) sheet_->rebuild();
    // A copy, since lines() returns a reference to the list that the next call empties. Emptying
    // it first makes the second setLines() see a difference and build the chips again with the
    // current colours and texts.
    std::vector<PosCartLineEntity> lines = strip_->lines();
    strip_->setLines({});
    strip_->setLines(std::move(lines));
    refresh();
}
