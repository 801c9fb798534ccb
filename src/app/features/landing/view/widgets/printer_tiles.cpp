/*
 * Feeds and draws the printer list, and draws the on/off switch. The model keeps a copy of the
 * printers, the selected url and the language, and answers the view's role queries from them. The
 * delegate reads those roles back for each row and paints the tile by hand, so a new piece of tile
 * text needs both a role in data() and drawing code in paint(). Icons come from the raw kind,
 * while the label text is already in the chosen language when it leaves the model. Both painters
 * take their colours from the widget's colour scheme and mirror their layout for right-to-left.
 */
#include "features/landing/view/widgets/printer_tiles.h"

#include <QPainter>
#include <QPainterPath>

#include "ui_kit/widgets/bidi_text.h"
#include "ui_kit/widgets/context_extension.h"
#include "ui_kit/widgets/kit_icons.h"

void PrinterListModel::setPrinters(const std::vector<DiscoveredPrinter>& printers,
                                   const std::optional<QString>& selectedUrl, bool arabic) {
    if (printers == printers_ && selectedUrl == selected_ && arabic == arabic_) return;
    // With the same printers, just the selection or language differs. The rows are then repainted
    // in place, because a model reset would make the view drop its current item and selection.
    if (printers.size() == printers_.size() && printers == printers_) {
        selected_ = selectedUrl;
        arabic_ = arabic;
        // An empty list has no first or last row to name, hence the check. With three printers the
        // signal covers rows 0 to 2.
        if (!printers_.empty()) Q_EMIT dataChanged(index(0), index(rowCount() - 1));
        return;
    }
    beginResetModel();
    printers_ = printers;
    selected_ = selectedUrl;
    arabic_ = arabic;
    endResetModel();
}

QVariant PrinterListModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= rowCount()) return {};
    const DiscoveredPrinter& p = printers_[std::size_t(index.row())];
    switch (role) {
        case Qt::DisplayRole: return p.name;
        case kindRole: return p.kind;
        // The optional is tested first, so having no selection gives false for the row. Matching
        // is by url, so rows that share a url would all show as selected.
        case selectedRole: return selected_ && *selected_ == p.url;
        case labelRole: return connectionLabel(p.kind, arabic_);
        default: return {};
    }
}

QString PrinterListModel::connectionLabel(const QString& kind, bool arabic) {
    if (kind == QLatin1String("builtin")) return arabic ? QStringLiteral("مدمجة") : QStringLiteral("Built-in");
    if (kind == QLatin1String("system")) return arabic ? QStringLiteral("النظام") : QStringLiteral("System");
    if (kind == QLatin1String("network")) return arabic ? QStringLiteral("شبكة") : QStringLiteral("Network");
    if (kind == QLatin1String("file")) return arabic ? QStringLiteral("ملف PDF") : QStringLiteral("PDF file");
    // Fallback for every other kind, an empty one included; the same text serves both languages.
    return QStringLiteral("USB");
}

QString PrinterListModel::connectionIcon(const QString& kind) {
    if (kind == QLatin1String("builtin") || kind == QLatin1String("system")) return QStringLiteral("printer");
    if (kind == QLatin1String("network")) return QStringLiteral("wifi");
    if (kind == QLatin1String("file")) return QStringLiteral("file-type-pdf");
    return QStringLiteral("usb");
}

QSize PrinterTileDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex&) const {
    // The gap is part of the row: 60 + 8 gives 68 pixels, and paint() leaves the lowest 8
    // unpainted as the space between tiles.
    return {option.rect.width(), kTileHeight + kGap};
}

void PrinterTileDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const {
    const QWidget* view = option.widget;
    const ColorScheme& scheme = ctx::colorScheme(view);
    const bool selected = index.data(PrinterListModel::selectedRole).toBool();
    const bool rtl = option.direction == Qt::RightToLeft;
    // The view uses one painter for many rows, so the pen, brush, font and direction set below
    // must be undone by restore().
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    // The extra pixel on each side keeps the border, up to 1.5 wide and centred on the edge,
    // inside the row. A 68-high row gives a 58-high tile.
    const QRectF tile = QRectF(option.rect.adjusted(1, 1, -1, -kGap - 1));
    QColor fill = selected ? scheme.primary : scheme.surfaceContainerHighest;
    fill.setAlphaF(selected ? 0.10 : 0.5);
    QColor border = selected ? scheme.primary : scheme.outlineVariant;
    painter->setPen(QPen(border, selected ? 1.5 : 1));
    painter->setBrush(fill);
    painter->drawRoundedRect(tile, 12, 12);

    const double iconBox = 36;
    const double pad = 12;
    // The icon sits at the reading start: left normally, right in right-to-left. The selection
    // mark below takes the opposite end.
    const QRectF iconRect(rtl ? tile.right() - pad - iconBox : tile.left() + pad, tile.center().y() - iconBox / 2, iconBox,
                          iconBox);
    QColor iconFill = scheme.primary;
    iconFill.setAlphaF(0.12);
    painter->setPen(Qt::NoPen);
    painter->setBrush(iconFill);
    painter->drawRoundedRect(iconRect, 10, 10);
    KitIcons::paint(*painter, iconRect.adjusted(8, 8, -8, -8),
                    PrinterListModel::connectionIcon(index.data(PrinterListModel::kindRole).toString()), scheme.primary);

    const double markSize = 22;
    const QRectF mark(rtl ? tile.left() + pad : tile.right() - pad - markSize, tile.center().y() - markSize / 2, markSize,
                      markSize);
    if (selected) KitIcons::paint(*painter, mark, QStringLiteral("circle-check"), scheme.primary);
    else KitIcons::paint(*painter, mark, QStringLiteral("circle"), scheme.outline);

    const double textStart = iconRect.width() + pad * 2;
    // Keeps the text clear of both ends: 36 + 24 = 60 on the icon side and 22 + 24 = 46 on the
    // mark side, swapped in right-to-left. A tile 400 wide leaves 294 for text.
    const QRectF text = tile.adjusted(rtl ? markSize + pad * 2 : textStart, 8, rtl ? -textStart : -(markSize + pad * 2), -8);
    QFont name = ctx::font(view, TextRole::bodyLarge, selected ? 700 : 500);
    QFont label = ctx::font(view, TextRole::bodySmall);
    const QFontMetricsF nm(name), lm(label);
    // Name, a 2-pixel gap and label are centred as one block. With line heights 20 and 16 the
    // block is 38 high and starts 19 above the centre.
    const double total = nm.height() + 2 + lm.height();
    const double top = text.center().y() - total / 2;
    const Qt::Alignment align = Qt::AlignLeft | Qt::AlignVCenter;  // mirrored by the painter in right-to-left
    painter->setLayoutDirection(option.direction);
    painter->setFont(name);
    painter->setPen(scheme.onSurface);
    painter->drawText(QRectF(text.left(), top, text.width(), nm.height()), align,
                      nm.elidedText(bidi::isolated(index.data(Qt::DisplayRole).toString()), Qt::ElideRight, text.width()));
    painter->setFont(label);
    painter->setPen(scheme.onSurfaceVariant);
    painter->drawText(QRectF(text.left(), top + nm.height() + 2, text.width(), lm.height()), align,
                      index.data(PrinterListModel::labelRole).toString());
    painter->restore();
}

PrinterSwitch::PrinterSwitch(QWidget* parent) : QAbstractButton(parent) {
    setCheckable(true);
    setCursor(Qt::PointingHandCursor);
    // The size comes from sizeHint(), 44 by 26, so layouts can't stretch the switch and the knob
    // arithmetic in paintEvent() keeps its proportions.
    setFixedSize(sizeHint());
}

void PrinterSwitch::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const ColorScheme& scheme = ctx::colorScheme(this);
    const bool on = isChecked();
    QColor track = on ? scheme.primary : scheme.surfaceContainerHighest;
    if (!isEnabled()) track.setAlphaF(0.5);
    p.setPen(on ? Qt::NoPen : QPen(scheme.outline, 1.5));
    p.setBrush(track);
    const QRectF r = QRectF(rect()).adjusted(1, 1, -1, -1);
    p.drawRoundedRect(r, r.height() / 2, r.height() / 2);
    // True means the right-hand side, whatever the direction: on sits right in left-to-right and
    // left in right-to-left, and off is the reverse.
    const bool atEnd = on != (layoutDirection() == Qt::RightToLeft);
    // Leaves 3 pixels around the knob. At 44 by 26 the track is 42 by 24, so the knob is 18 across
    // and its left edge is at 4 or 22.
    const double d = r.height() - 6;
    const QRectF knob(atEnd ? r.right() - 3 - d : r.left() + 3, r.top() + 3, d, d);
    p.setPen(Qt::NoPen);
    p.setBrush(on ? scheme.onPrimary : scheme.outline);
    p.drawEllipse(knob);
}
