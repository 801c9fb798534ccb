/*
 * A camera scanner page that adds products to inventory, with its controls laid over the picture.
 * Detected codes pass through onDetect, which filters them and hands them to singleScan, where the
 * user reviews the item, or to multiScan, which adds one unit directly. Both note the add in
 * pending_, and the result returns through the bloc's state to onState, which updates the added
 * list and the feedback. retranslate rebuilds the changing widgets from those fields and ends in
 * layoutLayers, which places and shows them. busy_ keeps a second code out while one is being
 * handled.
 */
#include "features/inventory/view/pages/inventory_add_scanner_page.h"

#include <QAbstractButton>
#include <QHBoxLayout>
#include <QPainter>
#include <QPainterPath>
#include <QScrollArea>
#include <QVBoxLayout>

#include "core/helpers/clock.h"
#include "core/helpers/detached.h"
#include "core/routing/app_router.h"
#include "features/inventory/view/state/inventory_bloc.h"
#include "features/inventory/view/widgets/add_product_tile.h"
#include "features/inventory/view/widgets/added_header.h"
#include "features/inventory/view/widgets/inventory_camera_view.h"
#include "features/inventory/view/widgets/inventory_texts.h"
#include "features/inventory/view/widgets/recent_scan_chip.h"
#include "ui_kit/widgets/context_extension.h"
#include "ui_kit/widgets/display/kit_text.h"
#include "ui_kit/widgets/kit_icons.h"
#include "ui_kit/widgets/theme_follower.h"

namespace {

// "Single" or "Multi" of the mode toggle.
class ModeButton final : public QAbstractButton {
public:
    ModeButton(QWidget* parent) : QAbstractButton(parent) {
        setCheckable(true);
        setCursor(Qt::PointingHandCursor);
    }
    // Measures with the same font that paintEvent draws with, so the label fits. The height is at
    // least 32: a font height of 17 gives 29 and is raised to 32, while 24 gives 36.
    QSize sizeHint() const override {
        const QFontMetrics m(ctx::font(this, TextRole::labelLarge, 600));
        return QSize(m.horizontalAdvance(text()) + 28, std::max(32, m.height() + 12));
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        if (isChecked()) {
            p.setPen(Qt::NoPen);
            p.setBrush(ctx::colorScheme(this).primary);
            // A radius of half the height makes the fill a pill. An unchecked button has no fill
            // and shows just its dimmed text.
            p.drawRoundedRect(QRectF(rect()), height() / 2.0, height() / 2.0);
        }
        p.setFont(ctx::font(this, TextRole::labelLarge, 600));
        // On the primary fill its own text colour: white on the light primary of a dark theme is unreadable.
        p.setPen(isChecked() ? ctx::colorScheme(this).onPrimary : QColor(255, 255, 255, 138));
        p.drawText(rect(), Qt::AlignCenter, text());
    }
};

// A 36 × 36 control over the camera (back, torch).
class ControlButton final : public QAbstractButton {
public:
    ControlButton(QString icon, QWidget* parent) : QAbstractButton(parent), icon_(std::move(icon)) {
        setFixedSize(36, 36);
        setCursor(Qt::PointingHandCursor);
    }
    // Both fields are read when painting, so a change needs the explicit update() to appear.
    void setIcon(QString icon, bool active) {
        icon_ = std::move(icon);
        active_ = active;
        update();
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(active_ ? ctx::colors(this).successContainer : QColor(255, 255, 255, 26));
        p.drawRoundedRect(QRectF(rect()), 10, 10);
        // The 18-pixel icon sits 9 in from each edge: 9 + 18 + 9 = 36. The layout direction is
        // passed along so that directional icons such as the back arrow can follow it.
        KitIcons::paint(p, QRectF(9, 9, 18, 18), KitIcons::forDirection(icon_, layoutDirection()), active_ ? ctx::colors(this).success : QColor(255, 255, 255, 178));
    }

private:
    QString icon_;
    bool active_ = false;
};

}  // namespace

InventoryAddScannerPage::InventoryAddScannerPage(InventoryPageServices services, QWidget* parent)
    : QWidget(parent),
      services_(std::move(services)),
      bloc_(services_.bloc.get()),
      clock_(Clock::required(services_.clock, "InventoryAddScannerPage")) {
    setObjectName(QStringLiteral("inventoryAddScannerPage"));
    setAutoFillBackground(true);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, Qt::black);
    setPalette(palette);
    // Without a camera factory camera_ stays null; the view then receives a null controller, and
    // each later use of the camera checks for it.
    if (services_.makeCamera) camera_ = services_.makeCamera(clock_);
    view_ = new InventoryCameraView(camera_.get(), this);

    topBar_ = new QWidget(this);
    auto* top = new QHBoxLayout(topBar_);
    top->setContentsMargins(14, 12, 14, 12);
    top->setSpacing(10);
    auto* back = new ControlButton(QStringLiteral("arrow-start"), topBar_);
    back->setObjectName(QStringLiteral("addScannerBack"));
    backButton_ = back;
    // this-> is needed because the local button variable named back hides the method.
    connect(backButton_, &QAbstractButton::clicked, this, [this] { this->back(); });
    auto* toggle = new QWidget(topBar_);
    auto* modes = new QHBoxLayout(toggle);
    modes->setContentsMargins(3, 3, 3, 3);
    modes->setSpacing(0);
    singleButton_ = new ModeButton(toggle);
    singleButton_->setObjectName(QStringLiteral("modeSingle"));
    multiButton_ = new ModeButton(toggle);
    multiButton_->setObjectName(QStringLiteral("modeMulti"));
    // A checkable button flips itself when clicked. setSingleMode sets the checked state of both
    // again, so clicking the active mode leaves it checked.
    connect(singleButton_, &QAbstractButton::clicked, this, [this] { setSingleMode(true); });
    connect(multiButton_, &QAbstractButton::clicked, this, [this] { setSingleMode(false); });
    modes->addWidget(singleButton_);
    modes->addWidget(multiButton_);
    auto* torch = new ControlButton(QStringLiteral("bolt-off"), topBar_);
    torch->setObjectName(QStringLiteral("addScannerTorch"));
    torchButton_ = torch;
    connect(torchButton_, &QAbstractButton::clicked, this, [this] { toggleTorch(); });
    top->addWidget(backButton_);
    top->addWidget(toggle);
    top->addStretch();
    top->addWidget(torchButton_);

    feedbackHost_ = new QWidget(this);
    // A layout constructed with a widget installs itself on it; retranslate later reaches it
    // through layout().
    new QVBoxLayout(feedbackHost_);
    feedbackHost_->layout()->setContentsMargins(0, 0, 0, 0);
    hint_ = new KitText(QString(), TextRole::bodyMedium, this);
    hint_->setObjectName(QStringLiteral("addScannerHint"));
    hint_->setColor(QColor(Qt::white));
    hint_->setAlignment(Qt::AlignCenter);
    addedBar_ = new QWidget(this);
    new QVBoxLayout(addedBar_);

    if (bloc_) {
        // The result already in the shared state counts as seen, so opening the page does not
        // report an old add.
        lastAction_ = bloc_->state().addProductAction;
        connect(bloc_, &BlocBase::stateChanged, this, [this] { onState(); });
    }
    if (camera_) {
        // Connected before the camera starts, so that an early detection is not missed. onDetect
        // takes its list by value, which keeps the codes alive after the signal has returned.
        connect(camera_.get(), &CameraScannerController::detected, this,
                [this](const QStringList& values) { detached(onDetect(values)); });
        camera_->start();
    }
    ThemeFollower::install(this, [this] { retranslate(); });
}

InventoryAddScannerPage::~InventoryAddScannerPage() {
    feedbackTimer_.reset();
    if (camera_) camera_->stop();
}

// More than a language update: it is the page's general redraw, also called after a change of
// mode, torch, feedback or added items.
void InventoryAddScannerPage::retranslate() {
    singleButton_->setText(ctx::tr2(this, QStringLiteral("Single"), QStringLiteral("فردي")));
    multiButton_->setText(ctx::tr2(this, QStringLiteral("Multi"), QStringLiteral("متعدد")));
    singleButton_->setChecked(single_);
    multiButton_->setChecked(!single_);
    singleButton_->updateGeometry();
    multiButton_->updateGeometry();
    hint_->setText(inventory_texts::pointTheScanner(this));
    static_cast<ControlButton*>(torchButton_)->setIcon(torchOn_ ? QStringLiteral("bolt") : QStringLiteral("bolt-off"), torchOn_);

    // The feedback banner and the added bar, made again.
    QLayout* host = feedbackHost_->layout();
    // takeAt hands the layout item to the caller, and deleting that item does not delete its
    // widget, so both are disposed of. The widget goes later, when control is back in the event
    // loop.
    while (QLayoutItem* item = host->takeAt(0)) {
        if (QWidget* w = item->widget()) w->deleteLater();
        delete item;
    }
    if (feedback_) {
        ScanFeedbackBanner::Options options;
        options.tone = feedback_->tone;
        options.title = feedback_->title;
        options.detail = feedback_->detail;
        options.icon = feedback_->icon;
        options.solid = true;
        auto* banner = new ScanFeedbackBanner(std::move(options), feedbackHost_);
        banner->setObjectName(QStringLiteral("addScannerFeedback"));
        host->addWidget(banner);
    }
    QLayout* bar = addedBar_->layout();
    while (QLayoutItem* item = bar->takeAt(0)) {
        if (QWidget* w = item->widget()) w->deleteLater();
        delete item;
    }
    if (!added_.isEmpty()) {
        // The number shown is that of different products, because onState merges repeated adds of
        // one item into a single entry.
        auto* header = new AddedHeader(inventory_texts::added(this), int(added_.size()),
                                       [](const QWidget*) { return QColor(Qt::white); }, addedBar_);
        header->setObjectName(QStringLiteral("addScannerAddedHeader"));
        bar->addWidget(header);
        auto* strip = new QScrollArea(addedBar_);
        strip->setObjectName(QStringLiteral("addScannerAddedList"));
        strip->setFrameShape(QFrame::NoFrame);
        strip->setFixedHeight(64);
        strip->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        strip->viewport()->setAutoFillBackground(false);
        auto* chips = new QWidget;
        chips->setAutoFillBackground(false);
        auto* row = new QHBoxLayout(chips);
        row->setContentsMargins(0, 0, 0, 0);
        row->setSpacing(8);
        for (const AddedEntry& e : added_) {
            auto* chip = new RecentScanChip(e.item, e.quantity, 230.0, true, chips);
            chip->setObjectName(QStringLiteral("addScannerEntry"));
            row->addWidget(chip);
        }
        row->addStretch();
        strip->setWidget(chips);
        strip->setWidgetResizable(true);
        bar->addWidget(strip);
        // Shown now, so the bar is measured with them below (a layout skips children not shown yet).
        header->show();
        strip->show();
    }
    layoutLayers();
}

void InventoryAddScannerPage::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    layoutLayers();
}

// Places the overlays by hand, since they overlap the camera view and no layout manages them. Runs
// on each resize and after each redraw.
void InventoryAddScannerPage::layoutLayers() {
    view_->setGeometry(rect());
    topBar_->setGeometry(0, 0, width(), topBar_->sizeHint().height());
    const bool hasAdded = !added_.isEmpty();
    // During a review the feedback, the hint and the added bar are hidden, which leaves the camera
    // view and the top bar.
    feedbackHost_->setVisible(!reviewing_ && feedback_);
    hint_->setVisible(!reviewing_);
    addedBar_->setVisible(!reviewing_ && hasAdded);
    // Leaves 14 on each side, so a width of 360 gives 332; the max keeps a very narrow page from
    // producing a negative width.
    feedbackHost_->setGeometry(14, 72, std::max(0, width() - 28), feedbackHost_->sizeHint().height());
    const int hintHeight = hint_->sizeHint().height();
    // The hint moves up to make room for the added bar. With a page height of 800 and a hint
    // height of 20 its top is at 600 when there are added items and at 748 when there are none.
    hint_->setGeometry(0, height() - (hasAdded ? 180 : 32) - hintHeight, width(), hintHeight);
    const int barHeight = addedBar_->sizeHint().height();
    addedBar_->setGeometry(0, height() - barHeight, width(), barHeight);
    // Raised one after another, so the camera view stays at the bottom and a later layer covers an
    // earlier one where they meet.
    topBar_->raise();
    feedbackHost_->raise();
    hint_->raise();
    addedBar_->raise();
}

void InventoryAddScannerPage::setSingleMode(bool single) {
    single_ = single;
    retranslate();
}

void InventoryAddScannerPage::toggleTorch() {
    if (camera_) camera_->toggleTorch();
    torchOn_ = !torchOn_;
    retranslate();
}

void InventoryAddScannerPage::back() {
    if (AppRouter* router = inventory_texts::routerOf(this)) router->maybePop();
}

// Takes the first value of a detection and ignores the rest. Blank codes, codes arriving while
// busy_ is set, and the same code within kRepeatWindow are dropped.
QCoro::Task<> InventoryAddScannerPage::onDetect(QStringList rawValues) {
    if (busy_ || rawValues.isEmpty()) co_return;
    const QString code = rawValues.first().trimmed();
    if (code.isEmpty()) co_return;
    const std::chrono::milliseconds now = clock_.elapsed();
    if (lastCode_ == code && lastScanAt_ && now - *lastScanAt_ < kRepeatWindow) co_return;
    lastCode_ = code;
    // Stamped before the lookup, so the repeat window runs from the detection and not from the end
    // of a review.
    lastScanAt_ = now;
    if (single_) co_await singleScan(code);
    else co_await multiScan(code);
}

// Counts adds per item, so two adds of one product sent before the first answer wait as a count of
// 2, and each answer uses up one.
void InventoryAddScannerPage::remember(const InventoryItemEntity& item) {
    Pending& entry = pending_[item.itemId];
    entry.item = item;
    ++entry.count;
}

// Gives back the item of one awaited add, or nullopt when the result belongs to an add this page
// did not send. The item is copied out first because the erase would destroy it.
std::optional<InventoryItemEntity> InventoryAddScannerPage::take(qint64 itemId) {
    auto it = pending_.find(itemId);
    if (it == pending_.end() || it->count <= 0) return std::nullopt;
    InventoryItemEntity item = it->item;
    if (--it->count == 0) pending_.erase(it);
    return item;
}

QCoro::Task<> InventoryAddScannerPage::singleScan(QString code) {
    // Set before the first suspension, so that another detection cannot start a second lookup in
    // the meantime.
    busy_ = true;
    if (camera_) camera_->stop();
    QPointer<InventoryAddScannerPage> self(this);
    QPointer<InventoryBloc> bloc = bloc_;
    std::optional<InventoryItemEntity> item;
    if (bloc) item = co_await bloc->findItemByBarcode(code);
    // The page can be gone after the wait, so this comes before any member is used.
    if (!self) co_return;
    if (!item || !bloc) {
        showFeedback({ScanFeedbackTone::error, inventory_texts::noItemsFound(this), code, QStringLiteral("search-off")});
        // An unknown code ends the scan here, so the camera and busy_ must be restored on this
        // path too, or no further code would be accepted.
        if (camera_) camera_->start();
        busy_ = false;
        co_return;
    }
    reviewing_ = true;
    layoutLayers();
    // The review's add is counted when it is sent; its answer arrives through the holder.
    std::function<void(const InventoryItemEntity&)> onSent = [self](const InventoryItemEntity& sent) {
        if (self) self->remember(sent);
    };
    (void)co_await AddProductTile::showReview(this, *bloc, *item, std::move(onSent));
    // The page may have closed while the review was open; nothing of it may be touched then.
    if (!self) co_return;
    reviewing_ = false;
    if (camera_) camera_->start();
    busy_ = false;
    // Brings back the layers hidden for the review and redraws them with whatever results arrived
    // meanwhile.
    retranslate();
}

// Unlike singleScan it leaves the camera running and relies on busy_ alone to hold codes back. It
// is free for the next code once the add is sent, without waiting for the result.
QCoro::Task<> InventoryAddScannerPage::multiScan(QString code) {
    busy_ = true;
    QPointer<InventoryAddScannerPage> self(this);
    QPointer<InventoryBloc> bloc = bloc_;
    std::optional<InventoryItemEntity> item;
    if (bloc) item = co_await bloc->findItemByBarcode(code);
    if (!self) co_return;
    if (!item || !bloc) {
        showFeedback({ScanFeedbackTone::error, inventory_texts::noItemsFound(this), code, QStringLiteral("search-off")});
    } else {
        // Noted before the add is sent, because a result that came back at once would find nothing
        // pending and be ignored.
        remember(*item);
        bloc->addProduct(*item, 1);
    }
    busy_ = false;
}

void InventoryAddScannerPage::onState() {
    if (!bloc_) return;
    const InventoryAddProductState action = bloc_->state().addProductAction;
    if (action == lastAction_) return;
    // The initial state is recorded too, so two equal results with a reset between them both count
    // as new.
    lastAction_ = action;
    if (action.kind == InventoryAddProductState::Kind::initial) return;
    const std::optional<InventoryItemEntity> item = take(action.itemId);
    if (!item) return;
    const QString name = item->name.valueFor(ctx::locale(this)).value_or(QString());
    if (action.kind == InventoryAddProductState::Kind::failure) {
        // The item's name is the title and the failure text the detail. The added list stays as it
        // was, though the pending count has been used up.
        showFeedback({ScanFeedbackTone::error, name, action.failure ? inventory_texts::failureText(*action.failure, this) : QString(), {}});
        return;
    }
    // A repeated product is merged and moved to the front: an entry of 2 followed by an add of 3
    // becomes one entry of 5. Merging keeps at most one entry per item, so the search below finds
    // a single match or none.
    if (action.quantity > 0) {
        qsizetype at = -1;
        for (qsizetype i = 0; i < added_.size(); ++i)
            if (added_[i].item.itemId == action.itemId) at = i;
        if (at >= 0) {
            AddedEntry entry = added_.takeAt(at);
            entry.quantity += action.quantity;
            added_.prepend(entry);
        } else {
            added_.prepend(AddedEntry{*item, action.quantity});
        }
    }
    showFeedback({ScanFeedbackTone::success, name, QStringLiteral("+%1").arg(action.quantity), {}});
}

// Replaces the current message and starts the timer again, so the new one gets its full time. When
// the timer fires, the message is cleared and the page redrawn without the banner.
void InventoryAddScannerPage::showFeedback(Feedback feedback) {
    feedbackTimer_.reset();
    feedback_ = std::move(feedback);
    QPointer<InventoryAddScannerPage> self(this);
    feedbackTimer_ = clock_.singleShot(kFeedbackShown, [self] {
        if (!self) return;
        self->feedback_.reset();
        self->retranslate();
    });
    retranslate();
}
