/*
 * Turns camera frames, keyboard scanner input and typed codes into one scan event at a time for
 * the delivery bloc. All three sources meet in onCapture(), which disarms the page through
 * canScan_ and adds the event. The result comes back through onAction(), which starts a timer that
 * either re-arms the page or, in sub-order mode, leaves it first. Pop callbacks can destroy the
 * page, so callbacks that may run late hold it through a QPointer and test it before use.
 */
#include "features/orders_delivery/view/pages/scan_order_page.h"

#include <QAbstractButton>
#include <QPainter>
#include <QVBoxLayout>

#include "core/helpers/clock.h"
#include "core/helpers/detached.h"
#include "features/orders_delivery/view/state/orders_delivery_bloc.h"
#include "features/orders_delivery/view/widgets/shared/operation_follower.h"
#include "features/orders_delivery/view/widgets/shared/delivery_buttons.h"
#include "ui_kit/widgets/buttons/app_action_button.h"
#include "ui_kit/widgets/buttons/app_text_link.h"
#include "ui_kit/widgets/context_extension.h"
#include "ui_kit/widgets/display/kit_text.h"
#include "ui_kit/widgets/inputs/app_input.h"
#include "ui_kit/widgets/inputs/text_controller.h"
#include "ui_kit/widgets/modals/app_modal.h"
#include "ui_kit/widgets/modals/modal_route.h"
#include "ui_kit/widgets/scanner/camera_preview.h"
#include "ui_kit/widgets/scanner/camera_scanner_controller.h"
#include "ui_kit/widgets/scanner/keyboard_scanner_listener.h"
#include "ui_kit/widgets/theme_follower.h"

namespace delivery {

// The base class is initialised first and takes the camera controller out of deps; the rest then
// moves into deps_. From here on the controller is reached through controller(), since
// deps_.controller is empty.
ScanOrder::ScanOrder(bool isSubOrder, ScanOrderDeps deps, QWidget* parent)
    : CameraScanStage(std::move(deps.controller), QStringLiteral("scanClose"), parent),
      subOrder_(isSubOrder),
      deps_(std::move(deps)),
      bloc_(deps_.bloc) {
    setObjectName(QStringLiteral("scanOrder"));
    Clock& clock = Clock::required(deps_.clock, "ScanOrder");
    title_ = new KitText({}, TextRole::titleLarge, this);
    title_->setObjectName(QStringLiteral("scanTitle"));
    title_->setAlignment(Qt::AlignHCenter | Qt::AlignVCenter);
    title_->setColor(onCameraColor());
    instruction_ = new QWidget(this);
    instruction_->setObjectName(QStringLiteral("scanInstruction"));
    auto* lines = new QVBoxLayout(instruction_);
    lines->setContentsMargins(0, 0, 0, 0);
    lines->setSpacing(0);
    // The loop variable is a reference to the pointer, so each new label lands in
    // instructionLines_, where retranslate() finds it. The labels get their parent from the
    // layout.
    for (KitText*& line : instructionLines_) {
        line = new KitText({}, TextRole::bodyMedium);
        line->setLineHeight(2.0);
        line->setAlignment(Qt::AlignHCenter | Qt::AlignVCenter);
        line->setColor(onCameraColor());
        lines->addWidget(line);
    }
    connect(closeButton(), &QAbstractButton::clicked, this, [this] { close(); });
    // Without a controller the page still works: keyboard and typed codes reach onCapture() by
    // their own paths.
    if (controller())
        connect(controller(), &CameraScannerController::detected, this, [this](const QStringList& codes) { onCapture(codes); });
    QPointer<ScanOrder> self(this);
    keyboard_ = new KeyboardScannerListener(
        this, clock,
        [self](const QString& code) {
            if (self) self->onCapture({code});
        },
        [self] {
            if (self) self->close();
        });
    if (bloc_) new OperationFollower(*bloc_, this, [this](const OperationFlow& action) { onAction(action); });
    ThemeFollower::install(this, [this] { retranslate(); });
}

ScanOrder::~ScanOrder() = default;

void ScanOrder::retranslate() {
    title_->setText(ctx::tr2(this, QStringLiteral("Scan Order"), QStringLiteral("امسح الطلب")));
    instructionLines_[0]->setText(
        ctx::tr2(this, QStringLiteral("Place a Barcode Inside the Viewfinder"), QStringLiteral("ضع الباركود داخل إطار الماسح الضوئي ")));
    instructionLines_[1]->setText(
        ctx::tr2(this, QStringLiteral("Rectangle to Scan it"), QStringLiteral("وانتظر حتى يتم التعرف عليه.")));
    // The link gets its text at construction, so a new language or theme means a new link. On the
    // first run manual_ is null and the delete does nothing.
    delete manual_;
    manual_ = new AppTextLink(ctx::tr2(this, QStringLiteral("Enter code manually"), QStringLiteral("إدخال الرمز يدويًا")),
                              [this] { openManualEntry(); },
                              linkOptions(QColor(Qt::white), QStringLiteral("keyboard")));
    manual_->setObjectName(QStringLiteral("scanManualEntry"));
    manual_->setParent(this);
    // A child created after its parent is on screen stays invisible until it is shown.
    manual_->show();
    place();
}

// Positions are shares of the page size. At 400 x 800 the title spans y 176 to 224, centred on a
// quarter of the height, and the instruction block ends at 800 - 160 = 640, growing upwards with
// its text. The link hangs below that block, so it must be placed after it.
void ScanOrder::place() {
    const int w = width(), h = height();
    placeStage(int(w * 0.1), int(h * 0.1));
    title_->setGeometry(0, int(h * 0.25) - 24, w, 48);
    const int instructionHeight = instruction_->sizeHint().height();
    instruction_->setGeometry(24, h - int(h * 0.2) - instructionHeight, w - 48, instructionHeight);
    if (manual_) {
        const QSize link = manual_->sizeHint();
        manual_->setGeometry((w - link.width()) / 2, instruction_->geometry().bottom() + 16, link.width(), link.height());
    }
    // A link recreated by retranslate() is stacked on top of its siblings; raising the close
    // button keeps it clickable where they overlap.
    closeButton()->raise();
}

void ScanOrder::resizeEvent(QResizeEvent*) { place(); }

// Only the first code of a frame is used, with outer spaces removed: {" 123 ", "456"} sends "123".
void ScanOrder::onCapture(const QStringList& codes) {
    const QString code = codes.isEmpty() ? QString() : codes.constFirst().trimmed();
    // A capture without text says nothing: it neither goes nor disarms the page.
    if (code.isEmpty() || !canScan_ || !bloc_) return;
    if (code == lastCode_) return;  // the same code held up while its result is awaited
    lastCode_ = code;
    // Disarming comes before the event is added, because onAction() ignores a result that arrives
    // while the page is armed.
    canScan_ = false;
    if (subOrder_) bloc_->add(DeliveryScanSubOrder{code});
    else bloc_->add(DeliveryScanOrder{code});
}

// Loaded and failure are treated alike, so a failed sub-order scan also leaves the page. Other
// stages of the action are skipped, and the page stays disarmed through them.
void ScanOrder::onAction(const OperationFlow& action) {
    if (!action.asLoaded() && !action.asFailure()) return;
    if (canScan_) return;  // not this page's scan
    QPointer<ScanOrder> self(this);
    rearm_ = Clock::required(deps_.clock, "ScanOrder").singleShot(kRearm, [self] {
        if (!self || !self->isVisible()) return;
        if (self->subOrder_) {
            // Both are copied out first: pop() may delete the page and deps_ with it, and the
            // reset must still reach the bloc afterwards. The check of self below then stops any
            // touch of a deleted page.
            const std::function<void()> pop = self->deps_.pop;
            const QPointer<OrdersDeliveryBloc> bloc = self->bloc_;
            if (pop) pop();
            if (bloc) bloc->add(DeliveryReInitialize{});
            if (!self) return;
        }
        // A result re-arms the page: the same code may go again.
        self->canScan_ = true;
        self->lastCode_.clear();
    });
}

void ScanOrder::close() {
    if (!subOrder_ && bloc_) {
        QPointer<OrdersDeliveryBloc> bloc = bloc_;
        // Queued, so the reset runs from the event loop after the pop below has been called. The
        // bloc is the context object, so the call is dropped if the bloc dies first. Sub-order
        // mode sends no reset from here.
        QMetaObject::invokeMethod(bloc.data(), [bloc] {
            if (bloc) bloc->add(DeliveryReInitialize{});
        }, Qt::QueuedConnection);
    }
    const std::function<void()> pop = deps_.pop;
    if (pop) pop();
}

void ScanOrder::openManualEntry() {
    QPointer<ScanOrder> self(this);
    // A typed code takes the same path as a scanned one, so it is dropped while an earlier result
    // is awaited.
    auto* sheet = new ManualCodeSheet(subOrder_, [self](const QString& code) {
        if (self) self->onCapture({code});
    });
    AppModal::SheetOptions options;
    options.title = ctx::tr2(this, QStringLiteral("Enter code manually"), QStringLiteral("إدخال الرمز يدويًا"));
    // The sheet covers the instruction and the link while it is open.
    instruction_->hide();
    manual_->hide();
    // The lambda captures nothing and receives everything as parameters: a coroutine copies its
    // parameters into its frame, while captures would die with the temporary lambda at the first
    // suspension.
    detached([](QPointer<ScanOrder> page, QWidget* child, AppModal::SheetOptions o) -> QCoro::Task<> {
        if (!page) {
            // No sheet has taken the child at this point, so it has to be deleted by hand.
            delete child;
            co_return;
        }
        co_await AppModal::sheet(page, child, std::move(o));
        // The page may have gone while the sheet was open, so it is tested again after the wait.
        if (!page) co_return;
        page->instruction_->show();
        if (page->manual_) page->manual_->show();
    }(this, sheet, std::move(options)));
}

namespace {

// Label and button text are functions of a widget, so the language is chosen when they are called,
// not when the look is built. The mode is captured by value because the look outlives this call.
ManualCodeForm::Look codeSheetLook(bool isSubOrder) {
    ManualCodeForm::Look look;
    look.name = QStringLiteral("manualCodeSheet");
    look.inputName = QStringLiteral("manualCodeInput");
    look.buttonName = QStringLiteral("manualCodeSend");
    look.label = [isSubOrder](const QWidget* w) {
        return isSubOrder ? ctx::tr2(w, QStringLiteral("Sub-order code"), QStringLiteral("رمز الطلب الفرعي"))
                          : ctx::tr2(w, QStringLiteral("Order code"), QStringLiteral("رمز الطلب"));
    };
    look.button = [](const QWidget* w) { return ctx::tr2(w, QStringLiteral("Send"), QStringLiteral("إرسال")); };
    look.margins = QMargins(20, 8, 20, 20);
    look.spacing = 16;
    look.dense = true;
    return look;
}

}  // namespace

ManualCodeSheet::ManualCodeSheet(bool isSubOrder, std::function<void(const QString&)> onCode, QWidget* parent)
    : ManualCodeForm(codeSheetLook(isSubOrder), std::move(onCode), parent) {}

// The dependencies hold a unique_ptr and can only be moved through. The content is made without a
// parent; adding it to the layout gives it to the page.
ScanOrderPage::ScanOrderPage(bool isSubOrder, ScanOrderDeps deps, QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("scanOrderPage"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    content_ = new ScanOrder(isSubOrder, std::move(deps));
    column->addWidget(content_);
}

}  // namespace delivery
