#pragma once

#include <QCoroTask>
#include <QColor>
#include <QVariant>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "ui_kit/layout/device_class.h"
#include "ui_kit/widgets/modals/app_modal_header.h"
#include "ui_kit/widgets/modals/modal_presentation.h"
#include "ui_kit/widgets/modals/modal_shape.h"
#include "ui_kit/widgets/modals/side_sheet_side.h"

class QWidget;

// The options of AppModal's launchers.
struct AdaptiveModalOptions {
    std::optional<QColor> backgroundColor{};
    std::optional<QColor> barrierColor{};
    bool barrierDismissible = true;
    double borderRadius = 0;
    ModalShape desktop = ModalShape::sideSheet;
    std::optional<bool> expanded{};  // true when the device class is not small
    bool headerDivider = false;
    std::optional<double> heightFraction{};
    double margin = 0;
    double maxHeightFraction = 0.9;
    std::optional<double> maxWidth{};
    QString semanticLabel{};
    bool showDragHandle = false;
    SideSheetSide side = SideSheetSide::end;
    QString title{};
    std::optional<TitleSuffix> titleSuffix{};
    double widthFraction = 0.4;
};
struct SheetModalOptions {
    std::optional<QColor> backgroundColor{};
    std::optional<QColor> barrierColor{};
    bool enableDrag = true;
    bool headerDivider = false;
    bool isDismissible = true;
    double maxHeightFraction = 0.9;
    bool showDragHandle = false;
    QString title{};
    std::optional<TitleSuffix> titleSuffix{};
};
struct DialogModalOptions {
    std::optional<QColor> barrierColor{};
    bool headerDivider = false;
    std::optional<double> maxWidth{};
    QString title{};
    std::optional<TitleSuffix> titleSuffix{};
};
struct SideSheetModalOptions {
    std::optional<QColor> barrierColor{};
    bool barrierDismissible = true;
    double borderRadius = 0;
    bool headerDivider = false;
    std::optional<double> heightFraction{};
    double margin = 0;
    double maxWidth = 520;
    SideSheetSide side = SideSheetSide::end;
    QString title{};
    std::optional<TitleSuffix> titleSuffix{};
};

// The one way to open a modal: each launcher takes the opener and the content (which the
// route takes over), pushes a route on the opener window's modal host and completes with the
// route's result, or none when it was dismissed. With a title the content is framed below a
// 20 gap and an AppModalHeader whose close pops the route.
class AppModal {
public:
    using Result = std::optional<QVariant>;

    using AdaptiveOptions = AdaptiveModalOptions;
    using SheetOptions = SheetModalOptions;
    using DialogOptions = DialogModalOptions;
    using SideSheetOptions = SideSheetModalOptions;
    using PageListBuilder = std::function<std::vector<QWidget*>(QWidget* context)>;
    using ModalTypeBuilder = std::function<std::unique_ptr<ModalPresentation>(QWidget* context)>;

    static QCoro::Task<Result> adaptive(QWidget* context, QWidget* child, AdaptiveOptions options = {});
    static QCoro::Task<Result> sheet(QWidget* context, QWidget* child, SheetOptions options = {});
    static QCoro::Task<Result> dialog(QWidget* context, QWidget* child, bool barrierDismissible,
                                      DialogOptions options = {});
    static QCoro::Task<Result> sideSheet(QWidget* context, QWidget* child, QString semanticLabel, double widthFraction,
                                         SideSheetOptions options = {});
    // Pages in a layered sheet over the barrier; the modal type is the builder's, else the
    // standard bottom sheet on a small device class and the standard side sheet otherwise.
    static QCoro::Task<Result> layeredSheet(QWidget* context, QColor barrierColor, PageListBuilder pages,
                                            ModalTypeBuilder modalTypeBuilder = {});
    static QCoro::Task<Result> layeredSheetPage(QWidget* context, QColor barrierColor, ModalTypeBuilder modalTypeBuilder,
                                                std::function<QWidget*(QWidget* context)> page);

    // adaptive becomes bottomSheet on a small device class and sideSheet otherwise.
    static ModalShape resolveShape(ModalShape shape, DeviceClass deviceClass);
    // 420 handheld, 480 mobile, 560 tablet, 640 desktop, 720 largeDesktop.
    static double dialogMaxWidth(DeviceClass deviceClass);
    // The content below a 20 gap and the header when there is a title; as it is otherwise.
    static QWidget* framed(QWidget* context, QWidget* child, const QString& title,
                           const std::optional<TitleSuffix>& suffix, bool headerDivider, bool fill);
    // The standard modal types of the layered sheet.
    static std::unique_ptr<ModalPresentation> standardModalType(QWidget* context);
};
