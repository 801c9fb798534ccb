/*
 * Builds the page of a point-of-sale modal and hands it to the modal host, then waits for the
 * modal to close. The window width picks the presentation, and the page stacks the optional sticky
 * header over the widget from the child builder. The header knows neither the coroutine nor the
 * presentation: its close button looks for the enclosing ModalRoute and pops it without a result,
 * which ends the wait. Dismissal by the user depends on one option that is passed to both kinds of
 * presentation.
 */
#include "features/point_of_sale/view/widgets/modals/pos_dialog_modal_sheet.h"

#include <QHBoxLayout>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QVBoxLayout>

#include "features/point_of_sale/view/widgets/modals/pos_modal_layout.h"
#include "ui_kit/widgets/context_extension.h"
#include "ui_kit/widgets/display/kit_text.h"
#include "ui_kit/widgets/display/sar_price.h"
#include "ui_kit/widgets/feedback/kit_icon_button.h"
#include "ui_kit/widgets/kit_icons.h"
#include "ui_kit/widgets/modals/bottom_sheet_presentation.h"
#include "ui_kit/widgets/modals/dialog_presentation.h"
#include "ui_kit/widgets/modals/modal_host.h"
#include "ui_kit/widgets/modals/modal_route.h"

namespace {

const QColor barrier(0, 0, 0, 97);  // black at 38 %

// The 35 x 35 tile with the header's icon in white on its gradient.
class HeaderIconTile : public QWidget {
public:
    HeaderIconTile(QString icon, bool destructive, QWidget* parent)
        : QWidget(parent), icon_(std::move(icon)), destructive_(destructive) {
        setFixedSize(35, 35);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        // The scheme is read at each paint, so a repaint is enough to pick up a changed theme.
        const ColorScheme& scheme = ctx::colorScheme(this);
        QLinearGradient gradient(QPointF(0, 0), QPointF(width(), height()));
        gradient.setColorAt(0, destructive_ ? scheme.error : scheme.primary);
        gradient.setColorAt(1, destructive_ ? scheme.errorContainer : scheme.inversePrimary);
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        QPainterPath path;
        path.addRoundedRect(QRectF(rect()), 10, 10);
        painter.fillPath(path, gradient);
        // An 18 px icon in the 35 px tile leaves (35 - 18) / 2 = 8.5 on each side.
        KitIcons::paint(painter, QRectF(8.5, 8.5, 18, 18), icon_, Qt::white);
    }

private:
    QString icon_;
    bool destructive_;
};

}  // namespace

PosStickyModalHeader::PosStickyModalHeader(PosStickyHeaderConfig config, QWidget* parent)
    : QWidget(parent), config_(std::move(config)) {
    setObjectName(QStringLiteral("posStickyModalHeader"));
    setFixedHeight(kHeight);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(16, 10, 16, 10);
    row->setSpacing(12);
    row->addWidget(new HeaderIconTile(config_.icon, config_.isDestructive, this));
    auto* column = new QVBoxLayout;
    column->setSpacing(2);
    auto* title = new KitText(config_.title, TextRole::titleMedium, this);
    title->setObjectName(QStringLiteral("posStickyHeaderTitle"));
    QFont bold = title->font();
    bold.setBold(true);
    title->setFont(bold);
    column->addWidget(title);
    // A non-empty subtitle wins over the price, as both would use the one line below the title. An
    // empty subtitle leaves that line to the price.
    subtitleShown_ = config_.subtitle && !config_.subtitle->isEmpty();
    if (subtitleShown_) {
        auto* subtitle = new KitText(*config_.subtitle, TextRole::bodySmall, this);
        subtitle->setObjectName(QStringLiteral("posStickyHeaderSubtitle"));
        column->addWidget(subtitle);
    } else if (config_.price) {
        column->addWidget(new SarPrice(config_.price->text(), this));
    }
    row->addLayout(column, 1);
    auto* close = new KitIconButton(QStringLiteral("x"), 18, 34, [](const QWidget* w) { return ctx::colorScheme(w).onSurface; }, this);
    close->setObjectName(QStringLiteral("posStickyHeaderClose"));
    // The route is looked up at the click because the header is built before the page is given to
    // the host. Without an enclosing route the click does nothing.
    QObject::connect(close, &QAbstractButton::clicked, this, [this] {
        if (ModalRoute* route = ModalRoute::enclosing(this)) route->pop();
    });
    close_ = close;
    row->addWidget(close);
}

void PosStickyModalHeader::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    // The bottom pixel row, from y 71 to 72 at the fixed height, carries the dividing line.
    painter.fillRect(QRectF(0, height() - 1, width(), 1), ctx::colorScheme(this).outlineVariant);
}

QCoro::Task<std::optional<QVariant>> showPosDialogModalSheet(QWidget* context, PosDialogModalSheetOptions options) {
    // This check must come first: the argument of value_or below is evaluated even when the
    // options give a background, so it uses the context in either case.
    if (!context || !options.childBuilder) co_return std::nullopt;
    const QColor background = options.pageBackgroundColor.value_or(ctx::pageBackground(context));
    const QColor shade = options.barrierColor.value_or(barrier);
    std::unique_ptr<ModalPresentation> presentation;
    if (posModalTypeFor(ctx::deviceSizeWidth(context)) == PosModalType::bottomSheet) {
        BottomSheetPresentation::Options sheet;
        // The sheet is chosen for windows narrower than 640, so this cap does not narrow it when
        // it opens.
        sheet.maxWidth = 100000;
        sheet.radius = 16;
        sheet.isDismissible = options.isDismissible;
        sheet.enableDrag = options.isDismissible;
        sheet.barrierColor = shade;
        sheet.background = background;
        sheet.enter = std::chrono::milliseconds(350);
        sheet.exit = std::chrono::milliseconds(250);
        presentation = std::make_unique<BottomSheetPresentation>(sheet);
    } else {
        presentation = std::make_unique<DialogPresentation>(560, options.isDismissible, shade);
        presentation->radius = 16;
        presentation->enterDuration = std::chrono::milliseconds(300);
        presentation->exitDuration = std::chrono::milliseconds(250);
        presentation->background = background;
    }
    // Set after the branch because both presentations take it.
    presentation->dragToDismiss = options.isDismissible;

    auto* page = new QWidget;
    page->setObjectName(QStringLiteral("posModalPage"));
    auto* column = new QVBoxLayout(page);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    if (options.stickyHeader) column->addWidget(new PosStickyModalHeader(*options.stickyHeader, page));
    // The builder gets the opening widget, not the page. A child that was parented to that widget
    // moves to the page when the layout adds it.
    QWidget* child = options.childBuilder(context);
    // The stretch gives the child the height left by the header; a null child leaves the page with
    // the header alone or empty.
    if (child) column->addWidget(child, 1);
    co_return co_await ModalHost::show(context, std::move(presentation), page);
}
