/*
 * Opens modals in several shapes: each call wraps the child in an optional title frame, builds the
 * matching presentation and hands both to ModalHost, whose result it returns. The adaptive call
 * chooses a shape from the device class and forwards to the sheet, dialog or side sheet call. The
 * layered calls skip the title frame and take their pages and presentation from builders instead.
 * The calls that open a modal are coroutines, so their options are taken by value and live in the
 * coroutine frame while the modal is awaited.
 */
#include "ui_kit/widgets/modals/app_modal.h"

#include <QAbstractButton>
#include <QPainter>
#include <QStackedWidget>
#include <QVBoxLayout>

#include "ui_kit/theme/color_blend.h"
#include "ui_kit/widgets/context_extension.h"
#include "ui_kit/widgets/modals/bottom_sheet_presentation.h"
#include "ui_kit/widgets/modals/dialog_presentation.h"
#include "ui_kit/widgets/modals/modal_host.h"
#include "ui_kit/widgets/modals/sheet_drag_handle.h"
#include "ui_kit/widgets/modals/side_sheet_route.h"

namespace {

// A stack of pages showing the first; the layered sheet's page list.
class LayeredPages : public QStackedWidget {
public:
    LayeredPages() { setObjectName(QStringLiteral("layeredSheetPages")); }
    // QStackedWidget sizes itself for its largest page. These overrides ask only the current page,
    // so a tall page further back does not stretch the sheet, and they cope with a stack that has
    // no page.
    bool hasHeightForWidth() const override { return currentWidget() && currentWidget()->hasHeightForWidth(); }
    int heightForWidth(int w) const override { return currentWidget() ? currentWidget()->heightForWidth(w) : 0; }
    QSize sizeHint() const override { return currentWidget() ? currentWidget()->sizeHint() : QSize(); }
};

}  // namespace

// Never returns adaptive. An explicit shape passes through unchanged, whatever the device class.
ModalShape AppModal::resolveShape(ModalShape shape, DeviceClass deviceClass) {
    if (shape != ModalShape::adaptive) return shape;
    return isCompactSize(deviceClass) ? ModalShape::bottomSheet : ModalShape::sideSheet;
}

double AppModal::dialogMaxWidth(DeviceClass deviceClass) {
    // One width per device class, used by dialog when the caller sets no maximum.
    return valueFor(deviceClass, PerDeviceClass<double>{420, 480, 560, 640, 720});
}

QWidget* AppModal::framed(QWidget* context, QWidget* child, const QString& title,
                          const std::optional<TitleSuffix>& suffix, bool headerDivider, bool fill) {
    // Without a title the child comes back unwrapped, so the suffix and the divider have no effect
    // and no close button is added. A null child then stays null, and callers pass it on.
    if (title.isEmpty()) return child;
    auto* column = new QWidget;
    column->setObjectName(QStringLiteral("modalFrame"));
    auto* layout = new QVBoxLayout(column);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addSpacing(20);
    auto* header = new AppModalHeader(title, {}, suffix, headerDivider, context);
    // The header is both the receiver and the widget to pop from: the connection ends with the
    // header, and the pop starts from inside the modal rather than from the opening context.
    QObject::connect(header->closeButton(), &QAbstractButton::clicked, header, [header] { ctx::safePop(header); });
    layout->addWidget(header);
    // With fill the child has the only stretch factor and takes the spare height, as a side sheet
    // needs. Otherwise the trailing spacer lets spare height gather below the child. Adding the
    // child to the layout also makes the column its parent.
    if (child) layout->addWidget(child, fill ? 1 : 0);
    if (!fill) layout->addStretch(0);
    return column;
}

QCoro::Task<AppModal::Result> AppModal::adaptive(QWidget* context, QWidget* child, AdaptiveOptions o) {
    const DeviceClass deviceClass = deviceClassWith(context);
    // An explicit value overrides the device class. False gives a bottom sheet on any device. True
    // on a compact device uses the desktop shape, but if that is adaptive, resolveShape still
    // answers with a bottom sheet.
    const bool expanded = o.expanded.value_or(!isCompactSize(deviceClass));
    const ModalShape shape = expanded ? resolveShape(o.desktop, deviceClass) : ModalShape::bottomSheet;
    switch (shape) {
        case ModalShape::bottomSheet:
        {
            // One flag, barrierDismissible, governs both dragging and dismissal here. The width,
            // side, margin and radius options are not passed on, as the sheet's options are filled
            // without them.
            SheetOptions sheetOptions{.backgroundColor = o.backgroundColor,
                                                  .barrierColor = o.barrierColor,
                                                  .enableDrag = o.barrierDismissible,
                                                  .headerDivider = o.headerDivider,
                                                  .isDismissible = o.barrierDismissible,
                                                  .maxHeightFraction = o.maxHeightFraction,
                                                  .showDragHandle = o.showDragHandle,
                                                  .title = o.title,
                                                  .titleSuffix = o.titleSuffix};
            co_return co_await sheet(context, child, std::move(sheetOptions));
        }
        // Both dialog shapes open the same presentation; nothing here tells them apart.
        case ModalShape::dialog:
        case ModalShape::alertDialog:
        {
            // The maximum width stays optional on the way through, so dialog can fill in the
            // default for the device class. The side sheet below falls back to 520 instead.
            DialogOptions dialogOptions{.barrierColor = o.barrierColor,
                                                    .headerDivider = o.headerDivider,
                                                    .maxWidth = o.maxWidth,
                                                    .title = o.title,
                                                    .titleSuffix = o.titleSuffix};
            co_return co_await dialog(context, child, o.barrierDismissible, std::move(dialogOptions));
        }
        case ModalShape::sideSheet:
        // resolveShape has already replaced adaptive, so this label only completes the switch. The
        // break leads to the side sheet below.
        case ModalShape::adaptive:
            break;
    }
    SideSheetOptions sideOptions{.barrierColor = o.barrierColor,
                                                  .barrierDismissible = o.barrierDismissible,
                                                  .borderRadius = o.borderRadius,
                                                  .headerDivider = o.headerDivider,
                                                  .heightFraction = o.heightFraction,
                                                  .margin = o.margin,
                                                  .maxWidth = o.maxWidth.value_or(520),
                                                  .side = o.side,
                                                  .title = o.title,
                                                  .titleSuffix = o.titleSuffix};
    co_return co_await sideSheet(context, child, o.semanticLabel, o.widthFraction, std::move(sideOptions));
}

QCoro::Task<AppModal::Result> AppModal::sheet(QWidget* context, QWidget* child, SheetOptions o) {
    QWidget* content = framed(context, child, o.title, o.titleSuffix, o.headerDivider, false);
    // The handle is added here only to an untitled sheet; a titled one gets its header from framed
    // instead. The two columns therefore never nest, and a null child still leaves a sheet with
    // just the handle.
    if (o.showDragHandle && o.title.isEmpty()) {
        auto* column = new QWidget;
        auto* layout = new QVBoxLayout(column);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->setSpacing(0);
        layout->addWidget(new SheetDragHandle(48, 22));
        if (content) layout->addWidget(content);
        content = column;
    }
    auto presentation = std::make_unique<BottomSheetPresentation>(
        BottomSheetPresentation::Options{.maxHeightFraction = o.maxHeightFraction,
                                         .isDismissible = o.isDismissible,
                                         .enableDrag = o.enableDrag,
                                         .barrierColor = o.barrierColor,
                                         .background = o.backgroundColor});
    // Ownership of the presentation moves to the host. Nothing after the await reads the context
    // or the content, so neither has to outlive the modal for this function's sake.
    co_return co_await ModalHost::show(context, std::move(presentation), content);
}

QCoro::Task<AppModal::Result> AppModal::dialog(QWidget* context, QWidget* child, bool barrierDismissible,
                                               DialogOptions o) {
    // The device class is read once, when the dialog opens, so the width passed on is a fixed
    // number.
    const double maxWidth = o.maxWidth.value_or(dialogMaxWidth(deviceClassWith(context)));
    QWidget* content = framed(context, child, o.title, o.titleSuffix, o.headerDivider, false);
    auto presentation = std::make_unique<DialogPresentation>(maxWidth, barrierDismissible, o.barrierColor);
    co_return co_await ModalHost::show(context, std::move(presentation), content);
}

QCoro::Task<AppModal::Result> AppModal::sideSheet(QWidget* context, QWidget* child, QString semanticLabel,
                                                  double widthFraction, SideSheetOptions o) {
    // Asks framed to fill, so under a title the child stretches over the height left below the
    // header.
    QWidget* content = framed(context, child, o.title, o.titleSuffix, o.headerDivider, true);
    auto presentation = std::make_unique<SideSheetRoute>(SideSheetRoute::Options{.side = o.side,
                                                                                 .widthFraction = widthFraction,
                                                                                 .maxWidth = o.maxWidth,
                                                                                 .heightFraction = o.heightFraction,
                                                                                 .borderRadius = o.borderRadius,
                                                                                 .margin = o.margin,
                                                                                 .barrierColor = o.barrierColor,
                                                                                 .barrierDismissible = o.barrierDismissible,
                                                                                 .semanticLabel = semanticLabel});
    co_return co_await ModalHost::show(context, std::move(presentation), content);
}

// The presentation used when a layered sheet's caller names none: the same split by device class
// as resolveShape makes for adaptive, with default options.
std::unique_ptr<ModalPresentation> AppModal::standardModalType(QWidget* context) {
    if (isCompactSize(deviceClassWith(context)))
        return std::make_unique<BottomSheetPresentation>(BottomSheetPresentation::Options{});
    return std::make_unique<SideSheetRoute>(SideSheetRoute::Options{});
}

QCoro::Task<AppModal::Result> AppModal::layeredSheet(QWidget* context, QColor barrierColor, PageListBuilder pages,
                                                     ModalTypeBuilder modalTypeBuilder) {
    // Returns before any builder runs, so no pages are created that would be left without a modal.
    if (!context) co_return std::nullopt;
    std::unique_ptr<ModalPresentation> type = modalTypeBuilder ? modalTypeBuilder(context) : nullptr;
    // Covers both a missing builder and one that returns null; the next line relies on a
    // presentation being there.
    if (!type) type = standardModalType(context);
    // Replaces whatever barrier colour the builder had set on its presentation.
    type->barrierColor = barrierColor;
    std::vector<QWidget*> list = pages ? pages(context) : std::vector<QWidget*>{};
    QWidget* content = nullptr;
    // A single page is shown directly, without a stack around it. With several, null entries are
    // skipped and the first page added becomes the current one. An empty list leaves the content
    // null, and it goes to the host like that.
    if (list.size() == 1) {
        content = list.front();
    } else if (!list.empty()) {
        auto* stack = new LayeredPages;
        for (QWidget* page : list)
            if (page) stack->addWidget(page);
        content = stack;
    }
    co_return co_await ModalHost::show(context, std::move(type), content);
}

QCoro::Task<AppModal::Result> AppModal::layeredSheetPage(QWidget* context, QColor barrierColor,
                                                         ModalTypeBuilder modalTypeBuilder,
                                                         std::function<QWidget*(QWidget*)> page) {
    // The list has exactly one entry, null when no page function was given, so layeredSheet takes
    // its single-page branch. The function is moved into the lambda, which keeps it alive until
    // the pages are built.
    PageListBuilder pages = [page = std::move(page)](QWidget* c) { return std::vector<QWidget*>{page ? page(c) : nullptr}; };
    co_return co_await layeredSheet(context, barrierColor, std::move(pages), std::move(modalTypeBuilder));
}
