/*
 * Shows a list of printers in a dialog and hands the chosen one back to a coroutine. The dialog
 * sorts the list and builds one tile for each printer; a click makes the tile emit its printer,
 * which the dialog stores before it accepts. showPrinterPickerDialog waits for the dialog to
 * finish and then reads the stored choice, which stays empty when the dialog was closed without
 * one.
 */
#include "ui_kit/widgets/modals/printer_picker_dialog.h"

#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QMouseEvent>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>
#include <algorithm>
#include <qcorosignal.h>

namespace {

bool isArabicUi(const QWidget* context) {
    // The language comes from the widget's locale, or from the default locale when there is no
    // widget.
    const QLocale locale = context ? context->locale() : QLocale();
    return locale.language() == QLocale::Arabic;
}

QLabel* label(const QString& text, QWidget* parent, int pointSize = 0, bool bold = false) {
    auto* l = new QLabel(text, parent);
    QFont f = l->font();
    // Size 0 keeps the point size the label already has.
    if (pointSize) f.setPointSize(pointSize);
    f.setBold(bold);
    l->setFont(f);
    return l;
}

QLabel* printerIcon(QWidget* parent, int size) {
    auto* l = new QLabel(parent);
    l->setObjectName(QStringLiteral("printerIcon"));
    l->setPixmap(QIcon(QStringLiteral(":/icons/tabler/printer.svg")).pixmap(size, size));
    return l;
}

}  // namespace

PrinterPickerTile::PrinterPickerTile(PlatformPrinter printer, bool arabic, QWidget* parent)
    : QFrame(parent), printer_(std::move(printer)) {
    setObjectName(QStringLiteral("printerPickerTile"));
    setCursor(Qt::PointingHandCursor);
    setFrameShape(QFrame::StyledPanel);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(12, 10, 12, 10);
    auto* icon = printerIcon(this, 22);
    // The default printer is marked twice: by this highlight behind the icon and by the badge at
    // the end of the row.
    if (printer_.isDefault) icon->setStyleSheet(QStringLiteral("background: palette(highlight); border-radius: 6px;"));
    row->addWidget(icon);
    auto* texts = new QVBoxLayout;
    texts->setSpacing(2);
    auto* name = label(printer_.name, this, 0, true);
    name->setObjectName(QStringLiteral("printerName"));
    auto* detail = label(detailOf(printer_), this, 8);
    detail->setObjectName(QStringLiteral("printerDetail"));
    texts->addWidget(name);
    texts->addWidget(detail);
    // The texts take the spare width, which pushes the badge or the arrow to the far edge.
    row->addLayout(texts, 1);
    if (printer_.isDefault) {
        auto* badge = label(arabic ? QStringLiteral("افتراضي") : QStringLiteral("Default"), this, 8, true);
        badge->setObjectName(QStringLiteral("printerDefaultBadge"));
        row->addWidget(badge);
    } else {
        // The arrow points in the reading direction, so Arabic gets the mirrored sign.
        auto* arrow = label(arabic ? QStringLiteral("‹") : QStringLiteral("›"), this, 14);
        arrow->setObjectName(QStringLiteral("printerArrow"));
        row->addWidget(arrow);
    }
}

QString PrinterPickerTile::detailOf(const PlatformPrinter& printer) {
    // Model goes before location, and blanks count as missing: a model of two spaces with the
    // location " Office " gives "Office".
    for (const std::optional<QString>& candidate : {printer.model, printer.location})
        if (candidate && !candidate->trimmed().isEmpty()) return candidate->trimmed();
    return printer.url;
}

void PrinterPickerTile::mouseReleaseEvent(QMouseEvent* event) {
    // The choice falls on release inside the tile, so a user can still slide off it to change
    // their mind.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint())) Q_EMIT picked(printer_);
    QFrame::mouseReleaseEvent(event);
}

std::vector<PlatformPrinter> PrinterPickerDialog::sorted(std::vector<PlatformPrinter> printers) {
    std::stable_sort(printers.begin(), printers.end(), [](const PlatformPrinter& a, const PlatformPrinter& b) {
        // The default flag decides before the name: "alpha", "Beta" and a default "Zeta" come out
        // as Zeta, alpha, Beta. Names that differ just in case keep the order they were given in,
        // because the sort is stable.
        if (a.isDefault != b.isDefault) return a.isDefault;
        return a.name.compare(b.name, Qt::CaseInsensitive) < 0;
    });
    return printers;
}

PrinterPickerDialog::PrinterPickerDialog(std::vector<PlatformPrinter> printers, const QString& title, QWidget* parent)
    : QDialog(parent) {
    setObjectName(QStringLiteral("printerPickerDialog"));
    setWindowTitle(title);
    setMaximumWidth(420);
    // Read once here and passed to the tiles, so the texts keep the language the dialog was opened
    // in.
    const bool arabic = isArabicUi(parent);
    auto* column = new QVBoxLayout(this);

    auto* head = new QHBoxLayout;
    head->addWidget(printerIcon(this, 26));
    auto* headings = new QVBoxLayout;
    auto* titleLabel = label(title, this, 0, true);
    titleLabel->setObjectName(QStringLiteral("printerPickerTitle"));
    headings->addWidget(titleLabel);
    headings->addWidget(label(arabic ? QStringLiteral("سيتم حفظ اختيارك كطابعة افتراضية")
                                     : QStringLiteral("Your choice is saved as the default printer"),
                              this, 8));
    head->addLayout(headings, 1);
    auto* close = new QPushButton(QStringLiteral("✕"), this);
    close->setObjectName(QStringLiteral("printerPickerClose"));
    close->setFlat(true);
    // Closing this way leaves chosen_ empty, which the caller sees as no choice.
    connect(close, &QPushButton::clicked, this, &QDialog::reject);
    head->addWidget(close, 0, Qt::AlignTop);
    column->addLayout(head);

    auto* line = new QFrame(this);
    line->setFrameShape(QFrame::HLine);
    column->addWidget(line);

    auto* list = new QVBoxLayout;
    list->setSpacing(8);
    // The loop owns the sorted list, so each printer can be moved into its tile.
    for (PlatformPrinter& printer : sorted(std::move(printers))) {
        auto* tile = new PrinterPickerTile(std::move(printer), arabic, this);
        connect(tile, &PrinterPickerTile::picked, this, [this](const PlatformPrinter& chosen) {
            // Stored before accept(), because that emits finished, and the coroutine waiting on it
            // reads the choice.
            chosen_ = chosen;
            accept();
        });
        list->addWidget(tile);
    }
    column->addLayout(list);
}

QCoro::Task<std::optional<PlatformPrinter>> showPrinterPickerDialog(QWidget* context,
                                                                    std::vector<PlatformPrinter> printers,
                                                                    QString title) {
    // The parent owns the dialog and may delete it during the wait; the guarded pointer then turns
    // null.
    QPointer<PrinterPickerDialog> dialog = new PrinterPickerDialog(std::move(printers), title, context);
    dialog->setModal(true);
    // Returns at once, unlike exec(), so the wait happens in the coroutine and not in a nested
    // event loop.
    dialog->open();
    co_await qCoro(dialog.data(), &QDialog::finished);
    if (!dialog) co_return std::nullopt;
    // Copied out before the dialog is handed over for deletion.
    std::optional<PlatformPrinter> chosen = dialog->chosen();
    dialog->deleteLater();
    co_return chosen;
}
