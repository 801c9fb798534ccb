/*
 * Opens the settings menu in one of two forms, picked by ctx::isWide. A narrow window gets a
 * column of drag handle and menu content, shown by ModalHost in a bottom sheet. A wide one gets a
 * single SettingMenue page in a floating sheet whose place comes from wide(), shown by AppModal.
 * Both paths await their modal and pass its result on to the caller.
 */
#include "ui_kit/widgets/modals/setting_modal.h"

#include <QVBoxLayout>
#include <algorithm>

#include "ui_kit/theme/color_blend.h"
#include "ui_kit/widgets/context_extension.h"
#include "ui_kit/widgets/feedback/overlay_host.h"
#include "ui_kit/widgets/modals/app_modal.h"
#include "ui_kit/widgets/modals/bottom_sheet_presentation.h"
#include "ui_kit/widgets/modals/floating_side_sheet_type.h"
#include "ui_kit/widgets/modals/modal_host.h"
#include "ui_kit/widgets/modals/setting_menue.h"
#include "ui_kit/widgets/modals/sheet_drag_handle.h"


SettingModal::Placement SettingModal::wide(QSize window, bool rtl, double topInset) {
    Placement p;
    // A 1000 wide window gives 320, a 300 wide one 280, since 276 is raised to the lower bound.
    p.width = std::clamp(window.width() - 24.0, 280.0, 320.0);
    p.height = std::clamp(window.height() - 24.0, 300.0, 370.0);
    const double allowance = window.width() >= 640 ? 62 : 54;
    p.anchor.setX(rtl ? window.width() - 12.0 : p.width + 12);
    // With no inset, a 1000 x 800 window gives 800 - (62 + 8) = 730; the clamp stops a very low
    // window from giving a negative y.
    p.anchor.setY(std::clamp(window.height() - (topInset + allowance + 8), 0.0, double(window.height())));
    p.scaleAlignment = rtl ? QPointF(0, 1) : QPointF(1, 1);
    return p;
}

QCoro::Task<std::optional<QVariant>> SettingModal::show(QWidget* context, Options o) {
    if (!context) co_return std::nullopt;
    if (!ctx::isWide(context)) {
        auto* column = new QWidget;
        column->setObjectName(QStringLiteral("settingsSheet"));
        auto* layout = new QVBoxLayout(column);
        layout->setContentsMargins(0, 12, 0, 0);
        layout->setSpacing(0);
        auto* handle = new SheetDragHandle(4, 0);
        handle->setObjectName(QStringLiteral("settingsDragHandle"));
        layout->addWidget(handle);
        layout->addSpacing(12);
        layout->addWidget(SettingMenue::menuContent(context, o));
        auto presentation = std::make_unique<BottomSheetPresentation>(
            BottomSheetPresentation::Options{.maxWidth = 1e9,
                                             .radius = 24,
                                             .barrierColor = QColor(0, 0, 0, 66),
                                             .background = ctx::pageBackground(context),
                                             .enter = std::chrono::milliseconds(400),
                                             .exit = std::chrono::milliseconds(280)});
        co_return co_await ModalHost::show(context, std::move(presentation), column);
    }
    // A locale override settles the direction alone: Arabic places the panel right to left even
    // when the context runs left to right.
    const bool rtl = o.localeOverride ? languageCodeOf(*o.localeOverride) == QLatin1String("ar")
                                      : ctx::direction(context) == Qt::RightToLeft;
    const Placement placement = wide(overlayHostOf(context)->size(), rtl);
    QColor scrim = ctx::colorScheme(context).scrim;
    // withAlpha below needs a real colour to thin out, so a scheme without a scrim falls back to
    // black.
    if (!scrim.isValid()) scrim = Qt::black;
    // The placement is captured by value, so a builder called later still has the anchor and size
    // worked out here.
    AppModal::ModalTypeBuilder type = [placement](QWidget*) -> std::unique_ptr<ModalPresentation> {
        auto type = std::make_unique<FloatingSideSheetType>(placement.anchor, placement.width, placement.height,
                                                            placement.scaleAlignment);
        type->growsToContent = true;
        return type;
    };
    AppModal::PageListBuilder pages = [o](QWidget* c) { return std::vector<QWidget*>{new SettingMenue(c, o)}; };
    co_return co_await AppModal::layeredSheet(context, withAlpha(scrim, 0.05), std::move(pages), std::move(type));
}
