/*
 * Shows how orders are linked: a main order's sub orders as a list, and a sub order's parent as a
 * single entry. Both sections store their data, rebuild through DetailSection and return a titled
 * card holding table rows when wide or stacked fields when compact. The functions in
 * sub_order_rows turn an order and the optional configuration into display strings, with a dash
 * for what is absent. Taps travel back through the callbacks given by the host. The wide tables
 * have no shared grid, so their columns line up only while header and rows use the same flex and
 * width values.
 */
#include "features/orders_management/view/widgets/detail/detail_sub_orders_section.h"

#include <QHBoxLayout>
#include <QMouseEvent>
#include <QPainter>
#include <QVBoxLayout>
#include <array>

#include "core/constant/count_text.h"
#include "core/helpers/clock.h"
#include "features/orders_management/view/utils/order_chip_styles.h"
#include "features/orders_management/view/utils/order_format.h"
#include "features/orders_management/view/widgets/detail/order_field.h"
#include "features/orders_management/view/widgets/shared/order_chip.h"
#include "ui_kit/widgets/bidi_text.h"
#include "ui_kit/widgets/buttons/app_copyable_text.h"
#include "ui_kit/widgets/buttons/app_text_link.h"
#include "ui_kit/widgets/cards/app_section_card.h"
#include "ui_kit/widgets/context_extension.h"
#include "ui_kit/widgets/display/kit_glyph.h"
#include "ui_kit/widgets/display/kit_text.h"
#include "ui_kit/widgets/feedback/kit_icon_button.h"

namespace sub_order_rows {

// Gives a fixed English form in both languages, from the local date. A time of 22:30 UTC on 5
// March 2025 reads "05 Mar 2025" in a UTC zone but "06 Mar 2025" at UTC+3, where it is already
// 01:30 the next day.
QString tableDate(const QDateTime& created) {
    static constexpr std::array<const char*, 12> kMonths{"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                                         "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    // Must come before the month lookup: an invalid date has month 0, which would index outside
    // the table. Valid months 1 to 12 map to 0 to 11.
    if (!created.isValid()) return missingValue();
    const QDate day = created.toLocalTime().date();
    return QStringLiteral("%1 %2 %3")
        .arg(day.day(), 2, 10, QLatin1Char('0'))
        .arg(QLatin1String(kMonths[std::size_t(day.month() - 1)]))
        .arg(day.year());
}

namespace {
// Trimming is only for the test, so a name of spaces becomes the dash while a real name is
// returned with its spacing untouched.
QString englishOrDash(const OrderLocationEntity& location) {
    return location.name.en.trimmed().isEmpty() ? missingValue() : location.name.en;
}
}  // namespace

// Only sub orders have a source and a destination; for other orders this and toName() give the
// dash.
QString fromName(const OrderEntity& order) {
    const SubOrderDetails* sub = order.subDetails();
    return sub ? englishOrDash(sub->source) : missingValue();
}

QString toName(const OrderEntity& order) {
    const SubOrderDetails* sub = order.subDetails();
    return sub ? englishOrDash(sub->destination) : missingValue();
}

// The true passed to statusFor() asks for a sub order's definition; parentStatusLabel() passes
// false for a main order. Without a configuration the definition stays empty and the label comes
// from the order's own values.
QString subOrderStatusLabel(bool arabic, const OrderEntity& order, const std::optional<OrderConfigEntity>& config) {
    std::optional<OrderStatusDef> definition;
    if (config) definition = config->statusFor(true, order.status);
    const QString label = order_format::localizedStatusLabel(arabic, definition, order.localizedStatus, order.status);
    return label.isEmpty() ? missingValue() : label;
}

// Works from the raw status alone, as there is no localized text to fall back on. No status gives
// the dash, a status the configuration defines gives its localized name, and an unknown one is
// shown as it came.
QString parentStatusLabel(bool arabic, const std::optional<QString>& status, const std::optional<OrderConfigEntity>& config) {
    const QString text = status.value_or(QString());
    if (text.isEmpty()) return missingValue();
    if (config)
        if (const std::optional<OrderStatusDef> definition = config->statusFor(false, text))
            return order_format::localizedMap(arabic, definition->names, text);
    return text;
}

QString parentReference(bool arabic, int parentId) { return order_format::parentRef(arabic, parentId); }

}  // namespace sub_order_rows

namespace {

using namespace sub_order_rows;

// The label is only text; the colour follows the raw status, so a translated or missing label does
// not change it. The object name is a default that the parent section replaces.
OrderChip* statusChip(const QString& label, const std::optional<QString>& status) {
    OrderChipLook look;
    look.label = label;
    look.colors = order_chip_styles::chipColorsForTone(chipToneForStatus(status));
    look.padding = QMarginsF(8, 4, 8, 4);
    auto* chip = new OrderChip(std::move(look));
    chip->setObjectName(QStringLiteral("subOrderStatusChip"));
    return chip;
}

QColor outlineAt(const QWidget* w, double alpha) {
    QColor c = ctx::colorScheme(w).outline;
    c.setAlphaF(float(alpha));
    return c;
}

// One line, elided when cut: a table of one-line cells lays out without measuring heights for widths.
KitText* cellText(const QString& text, TextRole role = TextRole::bodySmall) {
    auto* label = new KitText(text, role);
    label->setColor([](const QWidget* w) { return ctx::colorScheme(w).outline; });
    return label;
}

// Copies the plain reference, shows it as a left-to-right run.
AppCopyableText* reference(const QString& ref, const QString& shown, TextRole role) {
    auto* copy = new AppCopyableText(ref, shown);
    copy->text()->setRole(role);
    copy->setObjectName(QStringLiteral("subOrderReference"));
    return copy;
}

// A calendar glyph, 4 px, then the date.
QWidget* dated(const QString& date, double glyph, TextRole role) {
    auto* holder = new QWidget;
    auto* row = new QHBoxLayout(holder);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(4);
    row->addWidget(new KitGlyph(QStringLiteral("calendar"), glyph, [](const QWidget* w) { return ctx::colorScheme(w).outline; }),
                   0, Qt::AlignVCenter);
    row->addWidget(cellText(date, role), 1);
    return holder;
}

// A row of the wide tables on a fill (none when it gives no colour), radius 4.
class TableRow : public QWidget {
public:
    // Margins and spacing are the same for header and body rows, which the alignment of their
    // columns depends on.
    explicit TableRow(std::function<QColor(const QWidget*)> fill, QWidget* parent = nullptr) : QWidget(parent), fill_(std::move(fill)) {
        row_ = new QHBoxLayout(this);
        row_->setContentsMargins(8, 10, 8, 10);
        row_->setSpacing(2);
    }
    // A cell: flexible by `flex`, or fixed at `width`.
    void cell(QWidget* content, int flex, int width = 0, Qt::Alignment align = Qt::AlignLeading | Qt::AlignTop) {
        // A positive width wins: the cell is fixed and its flex is ignored, so it takes no part in
        // sharing the spare width.
        if (width > 0) content->setFixedWidth(width);
        else content->setMinimumWidth(0);
        row_->addWidget(content, width > 0 ? 0 : flex, align);
    }

protected:
    // Two cases paint nothing: a row made without a fill function, and a function that returns an
    // invalid colour. What lies behind then shows through, which SubOrderRow uses for its tint.
    void paintEvent(QPaintEvent*) override {
        if (!fill_) return;
        const QColor color = fill_(this);
        if (!color.isValid()) return;
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(color);
        p.drawRoundedRect(QRectF(rect()), 4, 4);
    }

private:
    std::function<QColor(const QWidget*)> fill_;
    QHBoxLayout* row_;
};

QWidget* headerCell(const QString& text, Qt::Alignment align = Qt::AlignLeading) {
    auto* label = new KitText(text, TextRole::labelMedium);
    label->setColor([](const QWidget* w) { return ctx::colorScheme(w).outline; });
    label->setAlignment(align | Qt::AlignVCenter);
    return label;
}

// The fill is worked out at paint time, so the header uses the scheme in force when it is drawn.
TableRow* headerRow() { return new TableRow([](const QWidget* w) { return outlineAt(w, 0.05); }); }

// The chip at the start of its cell.
QWidget* chipCell(OrderChip* chip) {
    auto* holder = new QWidget;
    auto* row = new QHBoxLayout(holder);
    row->setContentsMargins(0, 0, 0, 0);
    row->addWidget(chip);
    row->addStretch(1);
    return holder;
}

// The button is also the context of its connection, so the stored callback goes away with it. An
// empty callback makes the click do nothing.
KitIconButton* eyeButton(std::function<void()> onTap) {
    auto* eye = new KitIconButton(QStringLiteral("eye"), 16, 28, [](const QWidget* w) { return ctx::colorScheme(w).outline; });
    eye->setObjectName(QStringLiteral("openLinkedOrder"));
    eye->setCursor(Qt::PointingHandCursor);
    QObject::connect(eye, &QAbstractButton::clicked, eye, [onTap = std::move(onTap)] {
        if (onTap) onTap();
    });
    return eye;
}

// The 20 px divider between tiles: a 0.5 px line in outline-variant at 30 %.
class TileDivider : public QWidget {
public:
    TileDivider() { setFixedHeight(20); }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        QColor line = ctx::colorScheme(this).outlineVariant;
        line.setAlphaF(0.3f);
        p.setPen(QPen(line, 0.5));
        p.drawLine(QPointF(0, height() / 2.0), QPointF(width(), height() / 2.0));
    }
};

// The modal setting affects only the compact card. The collapse scope is looked up from the
// section, because the card being configured is not in the widget tree yet.
AppSectionCard::TitledOptions titledOptions(const QWidget* section, bool wide, bool modal) {
    AppSectionCard::TitledOptions options;
    options.tinted = true;
    if (wide) {
        options.showHeaderDivider = false;
        // Collapsible only under a scope that folds its cards.
        options.collapsible = AppSectionCollapseScope::collapsedOf(section).value_or(false);
        options.bodyPadding = QMarginsF(10, 0, 10, 10);
    } else {
        options.isModal = modal;
        options.bodyPadding = QMarginsF(16, 0, 16, 16);
    }
    return options;
}

// The clock is optional. Callers choose the fallback, and an invalid one lets them detect that no
// clock was given.
QDateTime nowOf(const Clock* clock, const QDateTime& fallback) { return clock ? clock->now() : fallback; }

}  // namespace

// The order must not be null, as it is read at once; the list section drops null entries before
// making rows. Flex and width values here have to match the header cells in
// DetailSubOrdersSection::build().
SubOrderRow::SubOrderRow(OrderPtr order, int index, const std::optional<OrderConfigEntity>& config, OpenSubOrder onOpen, bool ar,
                         QWidget* parent)
    : QWidget(parent), index_(index) {
    setObjectName(QStringLiteral("subOrderRow"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    auto* row = new TableRow({}, this);
    column->addWidget(row);
    const OrderEntity& o = *order;
    AppCopyableText* ref = reference(order_format::orderRef(ar, o), order_format::shownRef(ar, o), TextRole::bodySmall);
    ref->text()->setColor([](const QWidget* w) { return ctx::colorScheme(w).outline; });
    row->cell(ref, 3);
    // A left-to-right run, so "05 Mar 2025" keeps its order in Arabic.
    row->cell(dated(bidi::ltr(tableDate(o.createdAt)), 13, TextRole::bodySmall), 3);
    auto* count = cellText(bidi::ltr(QString::number(o.items.size())));
    count->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    row->cell(count, 0, 50, Qt::AlignTop);
    row->cell(cellText(fromName(o)), 2);
    row->cell(cellText(toName(o)), 2);
    row->cell(chipCell(statusChip(subOrderStatusLabel(ar, o, config), o.status)), 2);
    if (onOpen) {
        // The callback keeps its own copies of the handler and the order pointer, so it does not
        // rely on the constructor's arguments after they are gone.
        auto* eye = eyeButton([onOpen, order] { onOpen(order); });
        open_ = eye;
        auto* holder = new QWidget;
        auto* h = new QHBoxLayout(holder);
        h->setContentsMargins(0, 0, 0, 0);
        h->addWidget(eye, 0, Qt::AlignHCenter | Qt::AlignTop);
        row->cell(holder, 0, 44, Qt::AlignTop);
    } else {
        // Without a handler an empty cell still takes the 44 of the action column; leaving it out
        // would widen the flexible cells and shift them against the header.
        row->cell(new QWidget, 0, 44);
    }
}

QStringList SubOrderRow::cellTexts() const {
    QStringList texts;
    for (const KitText* text : childWidgetsOf<KitText>(this)) texts.append(text->text());
    return texts;
}

// Draws the tint behind the inner TableRow, which has no fill of its own and so does not cover it.
void SubOrderRow::paintEvent(QPaintEvent*) {
    if (!isTinted()) return;
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    QColor fill = ctx::colorScheme(this).surfaceContainer;
    fill.setAlphaF(0.3f);
    p.setBrush(fill);
    p.drawRoundedRect(QRectF(rect()), 4, 4);
}

CompactSubOrderTile::CompactSubOrderTile(OrderPtr order, const std::optional<OrderConfigEntity>& config, OpenSubOrder onOpen,
                                         bool ar, const QDateTime& now, QWidget* parent)
    : QWidget(parent), order_(std::move(order)), onOpen_(std::move(onOpen)) {
    setObjectName(QStringLiteral("compactSubOrderTile"));
    // Read through the member, since the parameter has just been moved from.
    const OrderEntity& o = *order_;
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    auto* first = new QHBoxLayout;
    first->setSpacing(8);
    AppCopyableText* ref = reference(order_format::orderRef(ar, o), order_format::shownRef(ar, o), TextRole::bodySmall);
    ref->text()->setWeight(600);
    ref->text()->setColor([](const QWidget* w) { return ctx::colorScheme(w).onSurface; });
    first->addWidget(ref, 1, Qt::AlignVCenter);
    first->addWidget(statusChip(subOrderStatusLabel(ar, o, config), o.status), 0, Qt::AlignVCenter);
    column->addLayout(first);
    column->addSpacing(6);
    auto* second = new QHBoxLayout;
    second->setSpacing(4);
    const auto glyph = [](const QString& name) {
        return new KitGlyph(name, 12, [](const QWidget* w) { return ctx::colorScheme(w).outline; });
    };
    second->addWidget(glyph(QStringLiteral("calendar")), 0, Qt::AlignVCenter);
    second->addWidget(cellText(order_format::orderDate(ar, o.createdAt, now), TextRole::labelSmall), 0, Qt::AlignVCenter);
    second->addSpacing(11);
    second->addWidget(glyph(QStringLiteral("box")), 0, Qt::AlignVCenter);
    second->addWidget(cellText(countText(o.items.size(), count_nouns::items, ar),
                               TextRole::labelSmall),
                      0, Qt::AlignVCenter);
    second->addStretch(1);
    column->addLayout(second);
    column->addSpacing(4);
    auto* route = cellText(fromName(o) + QStringLiteral(" → ") + toName(o), TextRole::labelSmall);
    route->setObjectName(QStringLiteral("subOrderRoute"));
    column->addWidget(route);
    // The pointing hand appears only when a tap has something to open.
    if (onOpen_) setCursor(Qt::PointingHandCursor);
}

// A tap counts when the left button is released inside the tile, so dragging out before letting go
// cancels it.
void CompactSubOrderTile::mouseReleaseEvent(QMouseEvent* event) {
    QWidget::mouseReleaseEvent(event);
    if (onOpen_ && event->button() == Qt::LeftButton && rect().contains(event->position().toPoint())) onOpen_(order_);
}

// The clock may be null. A given one is not owned and is read again on each compact build, so it
// must outlive the section.
DetailSubOrdersSection::DetailSubOrdersSection(QList<OrderPtr> subOrders, std::optional<OrderConfigEntity> config, bool modal,
                                               OpenSubOrder onOpen, Clock* clock, QWidget* parent)
    : DetailSection(parent), subOrders_(std::move(subOrders)), config_(std::move(config)), modal_(modal), onOpen_(std::move(onOpen)),
      clock_(clock) {
    setObjectName(QStringLiteral("detailSubOrdersSection"));
    rebuild();
}

void DetailSubOrdersSection::setSubOrders(QList<OrderPtr> subOrders, std::optional<OrderConfigEntity> config) {
    subOrders_ = std::move(subOrders);
    config_ = std::move(config);
    rebuild();
}

// Looks the rows up in the current content, so the list is empty in the compact layout, just as
// tiles() is in the wide one. The pointers belong to that content and do not survive a rebuild.
QList<SubOrderRow*> DetailSubOrdersSection::rows() const { return childWidgetsOf<SubOrderRow>(content()); }
QList<CompactSubOrderTile*> DetailSubOrdersSection::tiles() const { return childWidgetsOf<CompactSubOrderTile>(content()); }

QWidget* DetailSubOrdersSection::build(bool wide, bool ar) {
    auto* body = new QWidget;
    auto* column = new QVBoxLayout(body);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    // Null orders are dropped before anything is numbered, so row indexes and the count badge
    // agree with what is visible: A, null, B gives rows 0 and 1 and a count of 2.
    QList<OrderPtr> shown;
    for (const OrderPtr& order : subOrders_)
        if (order) shown.append(order);
    if (wide) {
        TableRow* header = headerRow();
        // Five columns share 12 parts, beside fixed ones of 50 and 44. In a row 1082 wide, margins
        // take 16, the six gaps 12 and the fixed columns 94, which leaves 960, or 80 a part: about
        // 240 for a flex of 3 and 160 for a flex of 2, as long as no cell needs more.
        header->cell(headerCell(tr2(ar, u"Order ID", u"رقم الطلب")), 3);
        header->cell(headerCell(tr2(ar, u"Creation Date", u"تاريخ الإنشاء")), 3);
        header->cell(headerCell(tr2(ar, u"Items", u"العناصر"), Qt::AlignHCenter), 0, 50);
        header->cell(headerCell(tr2(ar, u"From", u"من")), 2);
        header->cell(headerCell(tr2(ar, u"To", u"إلى")), 2);
        header->cell(headerCell(tr2(ar, u"Status", u"الحالة")), 2);
        header->cell(headerCell(tr2(ar, u"Action", u"إجراء"), Qt::AlignHCenter), 0, 44);
        column->addWidget(header);
        for (int i = 0; i < shown.size(); ++i) column->addWidget(new SubOrderRow(shown[i], i, config_, onOpen_, ar));
    } else {
        // Without a clock this is invalid, and each tile is then given its own order's creation
        // time as the current time.
        const QDateTime now = nowOf(clock_, QDateTime());
        for (int i = 0; i < shown.size(); ++i) {
            // A divider goes before every tile but the first, so three tiles have two dividers and
            // none hangs at either end.
            if (i > 0) column->addWidget(new TileDivider);
            column->addWidget(new CompactSubOrderTile(shown[i], config_, onOpen_, ar, now.isValid() ? now : shown[i]->createdAt));
        }
    }
    AppSectionCard::TitledOptions options = titledOptions(this, wide, modal_);
    options.count = int(shown.size());
    // The badge colours are plain values taken from the scheme now; the rebuild on a theme change
    // renews them.
    options.badgeActiveColor = ctx::colorScheme(this).primary;
    QColor badge = ctx::colorScheme(this).primary;
    badge.setAlphaF(0.09f);
    options.badgeActiveBgColor = badge;
    auto* card = AppSectionCard::titled(body, tr2(ar, u"Sub Orders", u"الطلبات الفرعية"), options);
    card->setObjectName(QStringLiteral("subOrdersCard"));
    return card;
}

// Takes the sub order itself; the parent shown is the summary held in its details.
SubOrderParentSection::SubOrderParentSection(OrderPtr subOrder, std::optional<OrderConfigEntity> config, OpenParentOrder onOpen,
                                             Clock* clock, QWidget* parent)
    : DetailSection(parent), order_(std::move(subOrder)), config_(std::move(config)), onOpen_(std::move(onOpen)), clock_(clock) {
    setObjectName(QStringLiteral("subOrderParentSection"));
    rebuild();
}

void SubOrderParentSection::setOrder(OrderPtr subOrder, std::optional<OrderConfigEntity> config) {
    order_ = std::move(subOrder);
    config_ = std::move(config);
    rebuild();
}

// Reads the order at the time of the click instead of capturing the parent, so after setOrder() it
// opens the current one. Without a parent or a handler it does nothing.
void SubOrderParentSection::openParent() {
    const SubOrderDetails* sub = order_ ? order_->subDetails() : nullptr;
    if (!sub || !sub->parent || !onOpen_) return;
    onOpen_(sub->parent->id, sub->parentOrder);
}

// Chip labels are gathered separately and appended last, so the status follows the other texts
// whatever its place on screen. Without content the list is empty.
QStringList SubOrderParentSection::texts() const {
    QStringList texts;
    for (const KitText* text : childWidgetsOf<KitText>(content())) texts.append(text->text());
    for (const OrderChip* chip : childWidgetsOf<OrderChip>(content())) texts.append(chip->label());
    return texts;
}

QWidget* SubOrderParentSection::build(bool wide, bool ar) {
    const SubOrderDetails* sub = order_ ? order_->subDetails() : nullptr;
    // An order that is null, is not a sub order or has no parent summary gives no content, which
    // leaves the section empty instead of showing a card of dashes.
    if (!sub || !sub->parent) return nullptr;
    const ParentOrderSummary& parent = *sub->parent;
    // Without a clock the parent's own creation time stands in for the current time. If that is
    // missing too the value is invalid, but then the date below is the dash and the value is not
    // used.
    const QDateTime now = nowOf(clock_, parent.createdAt.value_or(QDateTime()));
    const QString ref = parentReference(ar, parent.id);
    const QString created = parent.createdAt ? order_format::orderDate(ar, *parent.createdAt, now) : missingValue();
    // The source is optional here, so its presence is tested before its name; a blank English name
    // counts as missing, as in the sub orders table.
    const QString location = parent.source && !parent.source->name.en.trimmed().isEmpty() ? parent.source->name.en : missingValue();
    const QString quantity = parent.quantity ? bidi::ltr(QString::number(*parent.quantity)) : missingValue();
    // Made before the layouts divide and placed once in each of them. A new layout must place it
    // too, or the widget is left without a parent.
    OrderChip* chip = statusChip(parentStatusLabel(ar, parent.status, config_), parent.status);
    chip->setObjectName(QStringLiteral("parentStatusChip"));
    // Capturing the section is sound because the button or link holding this callback is a
    // descendant of it.
    const auto open = [this] { openParent(); };

    auto* body = new QWidget;
    auto* column = new QVBoxLayout(body);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    AppSectionCard::TitledOptions options = titledOptions(this, wide, false);
    if (wide) {
        TableRow* header = headerRow();
        // These flex values, 3 and then four times 2, belong to this table only and must match the
        // cells of the row below, not those of the sub orders table.
        header->cell(headerCell(tr2(ar, u"Order ID", u"رقم الطلب")), 3);
        header->cell(headerCell(tr2(ar, u"Creation Date", u"تاريخ الإنشاء")), 2);
        header->cell(headerCell(tr2(ar, u"Responsible loc", u"الموقع المسؤول")), 2);
        header->cell(headerCell(tr2(ar, u"Items", u"العناصر")), 2);
        header->cell(headerCell(tr2(ar, u"Status", u"الحالة")), 2);
        header->cell(headerCell(tr2(ar, u"Action", u"إجراء"), Qt::AlignHCenter), 0, 44);
        column->addWidget(header);
        auto* row = new TableRow({});
        row->setObjectName(QStringLiteral("parentRow"));
        AppCopyableText* parentRef = reference(ref, order_format::shownParentRef(ar, parent.id), TextRole::bodySmall);
        parentRef->text()->setColor([](const QWidget* w) { return ctx::colorScheme(w).outline; });
        row->cell(parentRef, 3);
        row->cell(cellText(created), 2);
        row->cell(cellText(location), 2);
        row->cell(cellText(quantity), 2);
        row->cell(chipCell(chip), 2);
        auto* holder = new QWidget;
        auto* h = new QHBoxLayout(holder);
        h->setContentsMargins(0, 0, 0, 0);
        h->addWidget(eyeButton(open), 0, Qt::AlignHCenter | Qt::AlignTop);
        row->cell(holder, 0, 44, Qt::AlignTop);
        column->addWidget(row);
    } else {
        // Both fields get the same stretch, so they split the line evenly around the gap: 344 wide
        // gives (344 - 16) / 2 = 164 for each. Two such lines therefore keep their columns
        // aligned.
        const auto pairOf = [](QWidget* first, QWidget* second) {
            auto* line = new QHBoxLayout;
            line->setSpacing(16);
            line->addWidget(first, 1, Qt::AlignTop);
            line->addWidget(second, 1, Qt::AlignTop);
            return line;
        };
        column->addLayout(pairOf(new CopyableField(tr2(ar, u"Order ID", u"رقم الطلب"), ref),
                                 new TextOrderField(tr2(ar, u"Creation Date", u"تاريخ الإنشاء"), created)));
        column->addSpacing(16);
        column->addLayout(pairOf(new TextOrderField(tr2(ar, u"Responsible loc", u"الموقع المسؤول"), location),
                                 new TextOrderField(tr2(ar, u"Items", u"العناصر"), quantity)));
        column->addSpacing(16);
        auto* last = new QHBoxLayout;
        last->addWidget(chip, 0, Qt::AlignVCenter);
        // The stretch holds the chip at the leading edge and the link at the trailing one.
        last->addStretch(1);
        AppTextLink::Options link;
        link.icon = QStringLiteral("eye");
        link.size = AppTextLinkSize::small;
        link.weight = AppTextLinkWeight::thick;
        auto* view = new AppTextLink(tr2(ar, u"View Details", u"عرض التفاصيل"), open, link);
        view->setObjectName(QStringLiteral("parentViewDetails"));
        view->setCursor(Qt::PointingHandCursor);
        last->addWidget(view, 0, Qt::AlignVCenter);
        column->addLayout(last);
    }
    auto* card = AppSectionCard::titled(body, tr2(ar, u"Main Order", u"الطلب الرئيسي"), options);
    card->setObjectName(QStringLiteral("mainOrderCard"));
    return card;
}
