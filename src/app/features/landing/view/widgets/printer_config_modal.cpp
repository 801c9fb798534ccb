/*
 * Shows the receipt printer settings, as a dialog on wide layouts and as a bottom sheet on narrow
 * ones. The build methods create the widgets once; after that, clicks and submitted text go to the
 * controller, whose changed signal brings control back to render(), which redraws from the
 * controller's state. Language, fonts and fixed colours are set apart from that in retranslate(),
 * which runs before render() on a theme change. render() ends in refit(), so that the enclosing
 * route measures the new height.
 */
#include "features/landing/view/widgets/printer_config_modal.h"

#include <QGraphicsOpacityEffect>
#include <QCoreApplication>
#include <QHBoxLayout>
#include <QResizeEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPropertyAnimation>
#include <QRegularExpressionValidator>
#include <QScrollArea>
#include <QStackedWidget>
#include <QVBoxLayout>

#include "core/services/printing/print_message.h"
#include "core/helpers/clock.h"
#include "features/landing/api/printer_config_modal.h"
#include "features/landing/application/printer_config_controller.h"
#include "features/landing/view/widgets/printer_tiles.h"
#include "core/services/printing/thermal_printer_service_contract.h"
#include "ui_kit/layout/app_motion.h"
#include "ui_kit/widgets/buttons/app_action_button.h"
#include "ui_kit/widgets/buttons/app_spinner.h"
#include "ui_kit/widgets/cards/app_divider.h"
#include "ui_kit/widgets/context_extension.h"
#include "ui_kit/widgets/kit_icons.h"
#include "ui_kit/widgets/modals/bottom_sheet_presentation.h"
#include "ui_kit/widgets/modals/dialog_presentation.h"
#include "ui_kit/widgets/modals/modal_host.h"
#include "ui_kit/widgets/modals/modal_route.h"
#include "ui_kit/widgets/skeleton/app_skeleton.h"
#include "ui_kit/widgets/theme_follower.h"
#include "ui_kit/widgets/holder_layout.h"

namespace {

const QColor kBarrier(0, 0, 0, 97);  // black at 38 %

// Returns an rgba(...) text for style sheets, not a hexadecimal one. The alpha argument replaces
// the colour's own alpha, so a translucent colour passed without it comes out opaque.
QString hex(QColor c, double alpha = 1) {
    c.setAlphaF(alpha);
    return QStringLiteral("rgba(%1,%2,%3,%4)").arg(c.red()).arg(c.green()).arg(c.blue()).arg(c.alphaF());
}

// The icon's name is kept in the kitIcon property and nothing is drawn yet. paintIcon() reads it
// back later, so the same label can be repainted when the theme or the state changes its colour.
QLabel* iconLabel(const QString& icon, int size, QWidget* parent, const char* name = nullptr) {
    auto* label = new QLabel(parent);
    label->setFixedSize(size, size);
    label->setAlignment(Qt::AlignCenter);
    label->setProperty("kitIcon", icon);
    if (name) label->setObjectName(QString::fromLatin1(name));
    return label;
}

void paintIcon(QLabel* label, const QColor& color, int glyph) {
    label->setPixmap(KitIcons::pixmap(label, label->property("kitIcon").toString(), glyph, color, label->devicePixelRatioF()));
}

QLabel* textLabel(QWidget* parent, const char* name) {
    auto* label = new QLabel(parent);
    label->setObjectName(QString::fromLatin1(name));
    // QLabel guesses the format by default; plain text keeps a printer or error message that
    // contains markup characters from being shown as rich text.
    label->setTextFormat(Qt::PlainText);
    return label;
}

// A text-like button: the primary colour is the foreground and, at 14 % opacity, the background
// while highlighted. Unhighlighted, the background has zero alpha, so only the text and icon show.
ButtonStyle linkStyle(const QWidget* w, bool highlighted) {
    const ColorScheme& s = ctx::colorScheme(w);
    QColor bg = s.primary;
    bg.setAlphaF(highlighted ? 0.14 : 0.0);
    AppButtonStyles::ResolveOptions o;
    o.minHeight = 32;
    o.horizontalPadding = 10;
    o.textRole = TextRole::labelMedium;
    ButtonStyle style = AppButtonStyles::resolve(w, bg, s.primary, o);
    style.disabledBackground = Qt::transparent;
    style.disabledForeground = s.outline;
    style.radius = 8;
    return style;
}

AppActionButton::Options styled(QString icon, ButtonStyleFn style) {
    AppActionButton::Options options;
    options.icon = std::move(icon);
    options.style = std::move(style);
    return options;
}

}  // namespace

// Opens the modal and finishes when it has closed. A null context, service or clock ends the call
// at once with nothing shown. The modal receives the clock as a plain reference, so this
// coroutine's own shared pointer is what keeps it alive for that time.
QCoro::Task<> PrinterConfigModal::show(QWidget* context, std::shared_ptr<ThermalPrinterServiceContract> service,
                                       std::shared_ptr<Clock> clock) {
    if (!context || !service || !clock) co_return;
    std::unique_ptr<ModalPresentation> presentation;
    if (ctx::isWide(context)) {
        auto dialog = std::make_unique<DialogPresentation>(kMaxWidth + 44, true, kBarrier);
        dialog->enterDuration = std::chrono::milliseconds(300);
        dialog->exitDuration = std::chrono::milliseconds(250);
        dialog->radius = 16;
        presentation = std::move(dialog);
    } else {
        presentation = std::make_unique<BottomSheetPresentation>(BottomSheetPresentation::Options{
            .maxWidth = 4096,
            .radius = 16,
            .isDismissible = true,
            .enableDrag = true,
            .barrierColor = kBarrier,
            .enter = std::chrono::milliseconds(350),
            .exit = std::chrono::milliseconds(250)});
        presentation->topCornersOnly = true;
    }
    presentation->semanticLabel = ctx::tr2(context, QStringLiteral("Printer Settings"), QStringLiteral("إعدادات الطابعة"));
    auto* modal = new PrinterConfigModal(std::move(service), *clock);
    co_await ModalHost::show(context, std::move(presentation), modal);
    (void)clock;  // held until the modal has closed
}

// Not a coroutine itself: it hands back the task of show(), whose frame owns the pointers moved
// into it.
QCoro::Task<> showPrinterConfigModal(QWidget* context, std::shared_ptr<ThermalPrinterServiceContract> service,
                                     std::shared_ptr<Clock> clock) {
    return PrinterConfigModal::show(context, std::move(service), std::move(clock));
}

// The order matters. The controller exists before build() because button styles created there read
// its state. The widgets exist before the signal is connected because render() dereferences them.
// start() comes last, so that changes it reports already reach render().
PrinterConfigModal::PrinterConfigModal(std::shared_ptr<ThermalPrinterServiceContract> service, Clock& clock,
                                       QWidget* parent)
    : QWidget(parent), controller_(new PrinterConfigController(std::move(service), clock, this)) {
    setObjectName(QStringLiteral("printerConfigModal"));
    build();
    connect(controller_, &PrinterConfigController::changed, this, &PrinterConfigModal::render);
    ThemeFollower::install(this, [this] {
        retranslate();
        render();
    });
    // Fades the content in over 300 ms. With reduced motion no effect is installed and the content
    // is simply there from the first paint.
    if (!AppMotion::reduceMotion()) {
        auto* fade = new QGraphicsOpacityEffect(content_);
        content_->setGraphicsEffect(fade);
        auto* animation = new QPropertyAnimation(fade, "opacity", this);
        animation->setDuration(300);
        animation->setStartValue(0.0);
        animation->setEndValue(1.0);
        // Removing the effect deletes it and ends the detour of painting the content through an
        // offscreen image. With content_ as the connection's context, the lambda cannot run after
        // content_ has been destroyed.
        connect(animation, &QPropertyAnimation::finished, content_, [this] { content_->setGraphicsEffect(nullptr); });
        animation->start(QAbstractAnimation::DeleteWhenStopped);
    }
    controller_->start();
}

PrinterConfigModal::~PrinterConfigModal() = default;

QString PrinterConfigModal::tr2(const char* en, const QString& ar) const { return ctx::tr2(this, QString::fromUtf8(en), ar); }

// The content sits in a scroll area, so a panel lower than the column still reaches every row. The
// holder fills the width, while the content stops at kMaxWidth and stays in the middle. Rows
// appear in the order they are added; the four notes share the column with the rows they belong to
// and take no space while hidden.
void PrinterConfigModal::build() {
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto* holder = new QWidget;
    holder->setObjectName(QStringLiteral("printerConfigHolder"));
    auto* centre = new QHBoxLayout(holder);
    centre->setContentsMargins(0, 0, 0, 0);
    content_ = new QWidget(holder);
    content_->setObjectName(QStringLiteral("printerConfigContent"));
    content_->setMaximumWidth(kMaxWidth);
    centre->addWidget(content_);
    auto* scroll = seeThroughScrollArea(holder, this);
    scroll->setObjectName(QStringLiteral("printerConfigScroll"));
    outer->addWidget(scroll);

    auto* column = new QVBoxLayout(content_);
    column->setSpacing(14);
    column->addWidget(buildHeader());
    column->addWidget(AppDivider::hairline());
    column->addWidget(buildSectionHeader());
    column->addWidget(buildManualIpSection());
    ipNote_ = textLabel(content_, "printerIpNote");
    column->addWidget(ipNote_);
    column->addWidget(buildFileSection());
    fileNote_ = textLabel(content_, "printerFileNote");
    fileNote_->setWordWrap(true);
    column->addWidget(fileNote_);
    column->addWidget(buildPrinterArea());
    column->addWidget(buildAutoToggle());
    column->addWidget(buildActions());
    testNote_ = textLabel(content_, "printerTestNote");
    testNote_->setWordWrap(true);
    column->addWidget(testNote_);
    saveNote_ = textLabel(content_, "printerSaveNote");
    saveNote_->setWordWrap(true);
    column->addWidget(saveNote_);
    // Takes up any spare height, so the rows stay together at the top when the panel is taller
    // than the column.
    column->addStretch(1);
}

QWidget* PrinterConfigModal::buildHeader() {
    auto* header = new QWidget(content_);
    auto* row = new QHBoxLayout(header);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(12);
    row->addWidget(iconLabel(QStringLiteral("printer"), 44, header, "printerHeaderIcon"));
    auto* texts = new QVBoxLayout;
    texts->setSpacing(2);
    title_ = textLabel(header, "printerTitle");
    subtitle_ = textLabel(header, "printerSubtitle");
    texts->addWidget(title_);
    texts->addWidget(subtitle_);
    row->addLayout(texts, 1);
    statusChip_ = textLabel(header, "printerStatusChip");
    row->addWidget(statusChip_);
    // There is no apply step: choices went to the controller when they were made, so closing only
    // pops the enclosing route. Outside a route the click does nothing.
    auto* close = new AppActionButton(QString(), [this] { if (ModalRoute* r = ModalRoute::enclosing(this)) r->pop(); },
                                      styled(QStringLiteral("x"), ButtonStyleFn([](const QWidget* w) {
                                                                   ButtonStyle s = linkStyle(w, false);
                                                                   s.foreground = ctx::colorScheme(w).onSurfaceVariant;
                                                                   s.minWidth = 36;
                                                                   return s;
                                                               })),
                                      header);
    close->setObjectName(QStringLiteral("printerClose"));
    row->addWidget(close);
    return header;
}

QWidget* PrinterConfigModal::buildSectionHeader() {
    auto* header = new QWidget(content_);
    auto* row = new QHBoxLayout(header);
    row->setContentsMargins(0, 0, 0, 0);
    sectionLabel_ = textLabel(header, "printerSectionLabel");
    row->addWidget(sectionLabel_, 1);
    addIpLink_ = new AppActionButton(QString(), [this] { controller_->toggleManualIp(); },
                                     styled(QStringLiteral("plus"), ButtonStyleFn([this](const QWidget* w) {
                                                                  return linkStyle(w, controller_->state().manualIpOpen);
                                                              })),
                                     header);
    addIpLink_->setObjectName(QStringLiteral("printerAddIpLink"));
    row->addWidget(addIpLink_);
    addFileLink_ = new AppActionButton(QString(), [this] { controller_->toggleFileEntry(); },
                                       styled(QStringLiteral("file-type-pdf"), ButtonStyleFn([this](const QWidget* w) {
                                                                       return linkStyle(w, controller_->state().fileEntryOpen);
                                                                   })),
                                       header);
    addFileLink_->setObjectName(QStringLiteral("printerAddFileLink"));
    row->addWidget(addFileLink_);
    refreshLink_ = new AppActionButton(QString(), [this] { controller_->refresh(); },
                                       styled(QStringLiteral("refresh"), ButtonStyleFn([](const QWidget* w) {
                                                                    return linkStyle(w, false);
                                                                })),
                                       header);
    refreshLink_->setObjectName(QStringLiteral("printerRefreshLink"));
    row->addWidget(refreshLink_);
    return header;
}

// A typed printer: the field and its add button on one row; Enter adds as the button does.
PrinterConfigModal::EntryRow PrinterConfigModal::entryRow(const char* rowName, const char* fieldName, const QString& icon,
                                                          const char* addName, std::function<void(QString)> add) {
    auto* holder = new QWidget(content_);
    holder->setObjectName(QString::fromLatin1(rowName));
    auto* row = new QHBoxLayout(holder);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(8);
    auto* field = new QLineEdit(holder);
    field->setObjectName(QString::fromLatin1(fieldName));
    // Addresses and file paths are read from left to right, so the field keeps that direction in
    // the Arabic layout too.
    field->setLayoutDirection(Qt::LeftToRight);
    field->setMinimumHeight(44);
    field->addAction(QIcon(KitIcons::pixmap(field, icon, 18, QColor(Qt::gray))), QLineEdit::LeadingPosition);
    row->addWidget(field, 1);
    // One callable serves the button and the Enter key. It reads the field when it runs, so it
    // passes on the text as it stands at that moment, untrimmed.
    auto submit = [field, add = std::move(add)] { add(field->text()); };
    auto* button = new AppActionButton(QString(), submit, styled(QString(), ButtonStyleFn([](const QWidget* w) {
                                                              AppButtonStyles::ResolveOptions o;
                                                              o.minHeight = 44;
                                                              const ColorScheme& s = ctx::colorScheme(w);
                                                              return AppButtonStyles::resolve(w, s.primary, s.onPrimary, o);
                                                          })),
                                       holder);
    button->setObjectName(QString::fromLatin1(addName));
    row->addWidget(button);
    // The add button's enabled state depends on the typed text, which is not part of the
    // controller's state, so each edit has to call render(). For the same reason no text may be
    // set in a field while build() is running: render() would reach widgets that do not exist yet.
    connect(field, &QLineEdit::textChanged, this, &PrinterConfigModal::render);
    connect(field, &QLineEdit::returnPressed, this, submit);
    return {holder, field, button};
}

QWidget* PrinterConfigModal::buildManualIpSection() {
    // entryRow() hands back the row, the field and the button; they are stored as members because
    // render() shows, clears and enables them one by one.
    const EntryRow entry = entryRow("printerManualIp", "printerIpField", QStringLiteral("network"), "printerIpAddButton",
                                    [this](QString text) { controller_->addManualIp(text); });
    manualIp_ = entry.row;
    ipField_ = entry.field;
    ipAdd_ = entry.add;
    ipField_->setPlaceholderText(QStringLiteral("192.168.1.100"));
    // Limits typing to digits and dots, so letters and colons are refused. It does not judge the
    // address: "1..2" can be typed and submitted, and a rejection comes back from the controller
    // as ipInvalid, which shows the note below the row.
    ipField_->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9.]*")), ipField_));
    ipField_->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
    return manualIp_;
}

QWidget* PrinterConfigModal::buildFileSection() {
    const EntryRow entry = entryRow("printerFileEntry", "printerFileField", QStringLiteral("file-type-pdf"),
                                    "printerFileAddButton", [this](QString text) { controller_->addFileTarget(text); });
    fileEntry_ = entry.row;
    fileField_ = entry.field;
    fileAdd_ = entry.add;
    fileField_->setPlaceholderText(QStringLiteral("/home/receipts/receipt.pdf"));
    // Paths may be case sensitive and are not dictionary words, so an on-screen keyboard is asked
    // not to capitalise or predict them.
    fileField_->setInputMethodHints(Qt::ImhNoAutoUppercase | Qt::ImhNoPredictiveText);
    return fileEntry_;
}

QWidget* PrinterConfigModal::buildPrinterArea() {
    // The order of the addWidget calls on this stack fixes the page numbers: 0 for the search, 1
    // for the empty state, 2 for the list. render() selects pages by these numbers, so a page
    // added or moved here needs the same change there.
    area_ = new QStackedWidget(content_);
    area_->setObjectName(QStringLiteral("printerArea"));
    // 0: discovery running.
    auto* loading = new QWidget(area_);
    loading->setObjectName(QStringLiteral("printerSkeleton"));
    auto* lc = new QVBoxLayout(loading);
    lc->setContentsMargins(0, 0, 0, 0);
    lc->setSpacing(8);
    auto* rows = new QWidget(loading);
    auto* rc = new QVBoxLayout(rows);
    rc->setContentsMargins(0, 0, 0, 0);
    rc->setSpacing(8);
    for (int i = 0; i < 3; ++i) rc->addWidget(AppSkeleton::box(12, std::nullopt, 56));
    lc->addWidget(AppSkeleton::wrap(rows));
    auto* searchingRow = new QHBoxLayout;
    searchingRow->addStretch(1);
    searchingRow->addWidget(new AppSpinner(16, 2, std::nullopt, loading));
    searching_ = textLabel(loading, "printerSearching");
    searchingRow->addWidget(searching_);
    searchingRow->addStretch(1);
    lc->addLayout(searchingRow);
    area_->addWidget(loading);
    // 1: nothing found.
    auto* empty = new QWidget(area_);
    empty->setObjectName(QStringLiteral("printerEmptyState"));
    auto* ec = new QVBoxLayout(empty);
    ec->setSpacing(8);
    ec->addWidget(iconLabel(QStringLiteral("printer"), 40, empty, "printerEmptyIcon"), 0, Qt::AlignHCenter);
    emptyTitle_ = textLabel(empty, "printerEmptyTitle");
    emptyTitle_->setAlignment(Qt::AlignCenter);
    emptyText_ = textLabel(empty, "printerEmptyText");
    emptyText_->setAlignment(Qt::AlignCenter);
    emptyText_->setWordWrap(true);
    ec->addWidget(emptyTitle_);
    ec->addWidget(emptyText_);
    emptyRefresh_ = new AppActionButton(QString(), [this] { controller_->refresh(); },
                                        styled(QStringLiteral("refresh"), ButtonStyleFn([](const QWidget* w) {
                                                                     ButtonStyle s = AppButtonStyles::secondary(w);
                                                                     s.minHeight = 40;
                                                                     return s;
                                                                 })),
                                        empty);
    emptyRefresh_->setObjectName(QStringLiteral("printerEmptyRefresh"));
    ec->addWidget(emptyRefresh_, 0, Qt::AlignHCenter);
    area_->addWidget(empty);
    // 2: the tiles.
    list_ = new QListView(area_);
    list_->setObjectName(QStringLiteral("printerList"));
    // The model and the delegate are children of the list and are deleted with it. The model is
    // filled only in render(), which replaces the printers and the marked one together.
    model_ = new PrinterListModel(list_);
    list_->setModel(model_);
    list_->setItemDelegate(new PrinterTileDelegate(list_));
    list_->setFrameShape(QFrame::NoFrame);
    // The view measures one tile and uses that height for the rest. This holds only as long as the
    // delegate draws every printer at the same height, which the height calculation in render()
    // relies on as well.
    list_->setUniformItemSizes(true);
    // The view keeps no selection of its own. The chosen printer is the one in the controller's
    // state, given to the model by its url, so there are never two selections to keep in step.
    list_->setSelectionMode(QAbstractItemView::NoSelection);
    list_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    list_->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    list_->setMouseTracking(true);
    list_->viewport()->setAutoFillBackground(false);
    list_->setCursor(Qt::PointingHandCursor);
    // A click only asks the controller to select the printer. The tile's mark moves once the
    // controller reports a change and render() passes the new url to the model.
    connect(list_, &QListView::clicked, this, [this](const QModelIndex& index) {
        if (index.isValid()) controller_->select(model_->printerAt(index.row()));
    });
    area_->addWidget(list_);
    return area_;
}

QWidget* PrinterConfigModal::buildAutoToggle() {
    autoRow_ = new QWidget(content_);
    autoRow_->setObjectName(QStringLiteral("printerAutoRow"));
    auto* row = new QHBoxLayout(autoRow_);
    row->setContentsMargins(12, 10, 12, 10);
    row->setSpacing(12);
    row->addWidget(iconLabel(QStringLiteral("printer"), 28, autoRow_, "printerAutoIcon"));
    auto* texts = new QVBoxLayout;
    texts->setSpacing(2);
    autoTitle_ = textLabel(autoRow_, "printerAutoTitle");
    autoText_ = textLabel(autoRow_, "printerAutoText");
    texts->addWidget(autoTitle_);
    texts->addWidget(autoText_);
    row->addLayout(texts, 1);
    switch_ = new PrinterSwitch(autoRow_);
    switch_->setObjectName(QStringLiteral("printerAutoSwitch"));
    // clicked is emitted for the user's action but not for setChecked(), so render() can set the
    // switch from the state without sending that value back to the controller. The controller's
    // setEnabled() concerns automatic printing, not whether a widget accepts input.
    connect(switch_, &QAbstractButton::clicked, this, [this](bool on) { controller_->setEnabled(on); });
    row->addWidget(switch_);
    return autoRow_;
}

QWidget* PrinterConfigModal::buildActions() {
    actions_ = new QWidget(content_);
    actions_->setObjectName(QStringLiteral("printerActions"));
    test_ = new AppActionButton(QString(), [this] { controller_->testPrint(); },
                                styled(QStringLiteral("printer"), ButtonStyleFn([this](const QWidget* w) {
                                                             const ColorScheme& s = ctx::colorScheme(w);
                                                             QColor bg = s.primary;
                                                             const TestPrintStatus st = controller_->state().testStatus;
                                                             if (st == TestPrintStatus::success) bg = ctx::colors(w).success;
                                                             if (st == TestPrintStatus::failed) bg = s.error;
                                                             AppButtonStyles::ResolveOptions o;
                                                             o.minHeight = 48;
                                                             const QColor fg = st == TestPrintStatus::success
                                                                                   ? ctx::colors(w).onSuccess
                                                                                   : st == TestPrintStatus::failed ? s.onError
                                                                                                                   : s.onPrimary;
                                                             return AppButtonStyles::resolve(w, bg, fg, o);
                                                         })),
                                actions_);
    test_->setObjectName(QStringLiteral("printerTestButton"));
    clear_ = new AppActionButton(QString(), [this] { controller_->clear(); },
                                 styled(QStringLiteral("printer"), ButtonStyleFn([](const QWidget* w) {
                                                              const ColorScheme& s = ctx::colorScheme(w);
                                                              ButtonStyle style = AppButtonStyles::secondary(w, s.error, s.error);
                                                              style.minHeight = 48;
                                                              return style;
                                                          })),
                                 actions_);
    clear_->setObjectName(QStringLiteral("printerClearButton"));
    wideActions_ = !ctx::isWide(this);  // forces the first layout
    layoutActions();
    return actions_;
}

// Puts the two buttons side by side on wide layouts and one below the other on narrow ones. It is
// called on every resize, so it returns early while the arrangement still fits. The first call,
// made during build(), skips refit() because the column is not complete at that point.
void PrinterConfigModal::layoutActions() {
    const bool wide = ctx::isWide(this);
    if (wide == wideActions_ && actions_->layout()) return;
    const bool relaid = actions_->layout() != nullptr;
    // Stored before refit() below, which can resize this widget and so lead back here; the nested
    // call then finds the arrangement up to date and returns.
    wideActions_ = wide;
    // A widget accepts a new layout only after the old one is gone. Deleting the layout leaves the
    // buttons alone, as they are children of actions_.
    delete actions_->layout();
    QBoxLayout* box = wide ? static_cast<QBoxLayout*>(new QHBoxLayout(actions_)) : new QVBoxLayout(actions_);
    box->setContentsMargins(0, 0, 0, 0);
    box->setSpacing(wide ? 12 : 10);
    // On a wide row the test button gets two parts and the clear button one: 312 pixels less the
    // 12 pixel gap split into 200 and 100, if the minimum widths allow it. While the clear button
    // is hidden, the test button has the whole row.
    box->addWidget(test_, wide ? 2 : 0);
    box->addWidget(clear_, wide ? 1 : 0);
    if (relaid) refit();
}

QSize PrinterConfigModal::sizeHint() const { return {kMaxWidth, heightForWidth(kMaxWidth)}; }

// Gives the height the column needs at a width, margins included. Wrapped notes grow taller as the
// width shrinks, so the plain hint alone could be too small; the larger of the two values is used.
// With a hint of 500 and 540 for the given width, the result is 544. The width is capped because
// the content never gets wider than kMaxWidth.
int PrinterConfigModal::heightForWidth(int width) const {
    QLayout* column = content_->layout();
    // Texts and visibility may have changed since the last layout pass; activating the layout
    // brings its cached sizes up to date before they are read.
    column->activate();
    const int hint = column->totalSizeHint().height();
    // A column in which no row's height depends on its width yields -1, which loses to the hint in
    // the maximum below.
    const int forWidth = column->hasHeightForWidth() ? column->totalHeightForWidth(std::min(width, int(kMaxWidth))) : -1;
    return std::max(hint, forWidth) + 4;
}

// The route sizes its panel from the content's height: ask it again after a change.
void PrinterConfigModal::refit() {
    updateGeometry();
    if (ModalRoute* route = ModalRoute::enclosing(this)) {
        // The route's size has not changed, so Qt would send no resize event by itself; this one
        // repeats the current size to make the route lay out its panel again. sendEvent() delivers
        // it before returning, which is why the event can live on the stack.
        QResizeEvent again(route->size(), route->size());
        QCoreApplication::sendEvent(route, &again);
    }
}

void PrinterConfigModal::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    const int side = ctx::isWide(this) ? 22 : 16;
    // The margins count towards heightForWidth(), so they are set before layoutActions(), which
    // may have the route measure the panel again.
    content_->layout()->setContentsMargins(side, 18, side, 18);
    layoutActions();
}

// Sets what depends on language and theme but not on the printer state. Texts that vary with the
// state, such as the status chip and the test button's label, belong to render(), which therefore
// has to run afterwards.
void PrinterConfigModal::retranslate() {
    const ColorScheme& s = ctx::colorScheme(this);
    title_->setText(tr2("Printer Settings", QStringLiteral("إعدادات الطابعة")));
    subtitle_->setText(tr2("Configure receipt printer", QStringLiteral("تكوين طابعة الإيصالات")));
    sectionLabel_->setText(tr2("Printer", QStringLiteral("الطابعة")).toUpper());
    addIpLink_->setLabel(tr2("Add IP", QStringLiteral("إضافة IP")));
    refreshLink_->setLabel(tr2("Refresh", QStringLiteral("تحديث")));
    ipAdd_->setLabel(tr2("Add IP", QStringLiteral("إضافة IP")));
    addFileLink_->setLabel(tr2("PDF file", QStringLiteral("ملف PDF")));
    fileAdd_->setLabel(tr2("Add file", QStringLiteral("إضافة ملف")));
    searching_->setText(tr2("Searching for printers...", QStringLiteral("جارٍ البحث عن الطابعات...")));
    emptyTitle_->setText(tr2("No printers detected", QStringLiteral("لا توجد طابعات")));
    emptyText_->setText(tr2("Connect a printer or add it by IP address, then refresh",
                            QStringLiteral("وصّل طابعة أو أضفها عبر عنوان IP ثم اضغط تحديث")));
    emptyRefresh_->setLabel(tr2("Refresh", QStringLiteral("تحديث")));
    autoTitle_->setText(tr2("Auto-print", QStringLiteral("طباعة تلقائية")));
    autoText_->setText(tr2("Print receipt on validate", QStringLiteral("طباعة الإيصال عند التحقق")));
    clear_->setLabel(tr2("Clear", QStringLiteral("فصل")));
    saveNote_->setText(tr2("The printer choice could not be saved.", QStringLiteral("تعذّر حفظ اختيار الطابعة.")));

    title_->setFont(ctx::font(this, TextRole::titleMedium, 700));
    subtitle_->setFont(ctx::font(this, TextRole::bodySmall));
    sectionLabel_->setFont(ctx::font(this, TextRole::labelSmall, 700));
    emptyTitle_->setFont(ctx::font(this, TextRole::titleSmall, 700));
    emptyText_->setFont(ctx::font(this, TextRole::bodySmall));
    autoTitle_->setFont(ctx::font(this, TextRole::bodyMedium, 600));
    autoText_->setFont(ctx::font(this, TextRole::bodySmall));
    // font() returns a read-only reference, so the spacing is set on a copy. It has to follow the
    // setFont() call above, which would otherwise replace the spaced font.
    QFont spaced = sectionLabel_->font();
    spaced.setLetterSpacing(QFont::AbsoluteSpacing, 1.2);
    sectionLabel_->setFont(spaced);
    title_->setStyleSheet(QStringLiteral("color:%1;").arg(hex(s.onSurface)));
    for (QLabel* muted : {subtitle_, sectionLabel_, emptyText_, searching_})
        muted->setStyleSheet(QStringLiteral("color:%1;").arg(hex(s.onSurfaceVariant)));
    emptyTitle_->setStyleSheet(QStringLiteral("color:%1;").arg(hex(s.onSurface)));
    const QString banner = QStringLiteral("QLabel{color:%1;background:%2;border-radius:10px;padding:8px 12px;}")
                               .arg(hex(s.error), hex(s.error, 0.10));
    for (QLabel* note : {ipNote_, fileNote_, testNote_, saveNote_}) note->setStyleSheet(banner);
    // The widget is found by the object name given in buildPrinterArea(), and the style sheet
    // selects it by the same name, so a rename must cover all of these places. The name in the
    // selector also keeps the background from spreading to the labels inside.
    findChild<QWidget*>(QStringLiteral("printerEmptyState"))
        ->setStyleSheet(QStringLiteral("#printerEmptyState{background:%1;border-radius:14px;}").arg(hex(s.surfaceContainerHigh)));
    autoRow_->setStyleSheet(QStringLiteral("#printerAutoRow{background:%1;border-radius:12px;}").arg(hex(s.surfaceContainerHigh)));
    for (QLineEdit* field : {ipField_, fileField_})
        field->setStyleSheet(QStringLiteral("QLineEdit{color:%1;background:%2;border:1px solid %3;border-radius:10px;padding:0 10px;}")
                                 .arg(hex(s.onSurface), hex(s.surfaceContainerHighest, 0.5), hex(s.outlineVariant)));
    list_->setStyleSheet(QStringLiteral("QListView{background:transparent;}"));
    auto* headerIcon = findChild<QLabel*>(QStringLiteral("printerHeaderIcon"));
    headerIcon->setStyleSheet(QStringLiteral("background:%1;border-radius:12px;").arg(hex(s.primary, 0.12)));
    paintIcon(headerIcon, s.primary, 24);
    paintIcon(findChild<QLabel*>(QStringLiteral("printerEmptyIcon")), s.onSurfaceVariant, 36);
    // Keeps the header texts from being squeezed by the status chip and the close button. The
    // width is taken last because it depends on the text and font set above.
    for (QLabel* fixed : {title_, subtitle_}) fixed->setMinimumWidth(fixed->sizeHint().width());
}

// Brings every state-dependent widget in line with the controller's state. It runs after
// controller changes, theme changes and each edit in a text field, so it has to give the same
// result when repeated and must not start any controller action.
void PrinterConfigModal::render() {
    const PrinterConfigViewState& st = controller_->state();
    const ColorScheme& s = ctx::colorScheme(this);
    const bool arabic = ctx::isAr(this);

    statusChip_->setVisible(!st.loading);
    // The colour needs a selected printer and automatic printing switched on, while the text asks
    // only for a selected printer. A chosen printer with automatic printing off therefore reads
    // "Connected" in the outline colour.
    const QColor chip = st.selected && st.enabled ? ctx::colors(this).success : s.outline;
    statusChip_->setText(QStringLiteral("●  ") + (st.selected ? tr2("Connected", QStringLiteral("متصل"))
                                                              : tr2("Not connected", QStringLiteral("غير متصل"))));
    statusChip_->setStyleSheet(QStringLiteral("QLabel{color:%1;background:%2;border-radius:12px;padding:4px 10px;}")
                                   .arg(hex(chip), hex(chip, 0.10)));
    statusChip_->setProperty("tone", st.selected && st.enabled ? "success" : "outline");

    addIpLink_->update();
    refreshLink_->setActionEnabled(!st.loading);
    manualIp_->setVisible(st.manualIpOpen);
    // Blank input does not count: two spaces trim to nothing and leave the button disabled. It is
    // disabled as well while an address is being added.
    ipAdd_->setActionEnabled(!ipField_->text().trimmed().isEmpty() && !st.addingIp);
    ipAdd_->setLoading(st.addingIp);
    // A closed row forgets its text, except after a rejected address, which stays for correction.
    // clear() emits textChanged and so calls render() again from within; that inner call finds the
    // field empty and does not clear it a second time.
    if (!st.manualIpOpen && !ipField_->text().isEmpty() && !st.ipInvalid) ipField_->clear();
    ipNote_->setVisible(st.ipInvalid);
    ipNote_->setText(tr2("Invalid IP address", QStringLiteral("عنوان IP غير صالح")));
    addFileLink_->update();
    fileEntry_->setVisible(st.fileEntryOpen);
    fileAdd_->setActionEnabled(!fileField_->text().trimmed().isEmpty());
    if (!st.fileEntryOpen && !fileField_->text().isEmpty() && !st.fileProblem) fileField_->clear();
    fileNote_->setVisible(st.fileEntryOpen && st.fileProblem);
    // The problem arrives from the controller in both languages. It is read only when present; the
    // hidden note may keep its earlier text.
    if (st.fileProblem) fileNote_->setText(ctx::tr2(this, st.fileProblem->en, st.fileProblem->ar));

    // Loading is tested first, so a refresh shows the search page even if printers from an earlier
    // search are still in the state.
    if (st.loading) area_->setCurrentIndex(0);
    else if (st.printers.empty()) area_->setCurrentIndex(1);
    else area_->setCurrentIndex(2);
    model_->setPrinters(st.printers, st.selected ? std::optional(st.selected->url) : std::nullopt, arabic);
    const int rows = int(st.printers.size());
    // The list is as tall as its tiles, up to 292 pixels, and scrolls beyond that. If a tile and
    // its gap took 70 pixels, two printers would give 140, while five would need 350 and be cut to
    // 292. Counting at least one row keeps the height above zero when there are no printers.
    list_->setFixedHeight(std::min(292, std::max(1, rows) * (PrinterTileDelegate::kTileHeight + PrinterTileDelegate::kGap)));
    // A stacked widget asks for the size of its largest page, which would leave a gap under the
    // smaller ones, so the height is fixed to the current page. This needs the page selected and
    // the list's height set beforehand.
    area_->setFixedHeight(area_->currentIndex() == 2 ? list_->height() : area_->currentWidget()->sizeHint().height());

    // Automatic printing can be switched only while a printer is selected, though the stored
    // choice is still shown without one.
    switch_->setEnabled(st.selected.has_value());
    switch_->setChecked(st.enabled);
    // Without a printer the row is drawn faded (its colours at 55 %) and its texts are disabled.
    const double fade = st.selected ? 1.0 : 0.55;
    autoTitle_->setEnabled(st.selected.has_value());
    autoText_->setEnabled(st.selected.has_value());
    autoTitle_->setStyleSheet(QStringLiteral("color:%1;").arg(hex(s.onSurface, fade)));
    autoText_->setStyleSheet(QStringLiteral("color:%1;").arg(hex(s.onSurfaceVariant, fade)));
    // A pixmap takes its transparency from the colour's alpha, so the fade is converted to the 0
    // to 255 range: 255 * 0.55 gives 140.
    paintIcon(findChild<QLabel*>(QStringLiteral("printerAutoIcon")), QColor(s.primary.red(), s.primary.green(),
                                                                           s.primary.blue(), int(255 * fade)), 22);

    clear_->setVisible(st.selected.has_value());
    // Without a printer this button stays visible but disabled, whereas the clear button
    // disappears. It is also disabled during a test print, so a second one cannot be started from
    // it.
    test_->setActionEnabled(st.selected.has_value() && st.testStatus != TestPrintStatus::printing);
    test_->setLoading(st.testStatus == TestPrintStatus::printing);
    switch (st.testStatus) {
        case TestPrintStatus::idle: test_->setLabel(tr2("Test Print", QStringLiteral("طباعة تجريبية"))); break;
        case TestPrintStatus::printing: test_->setLabel(tr2("Printing...", QStringLiteral("جاري الطباعة..."))); break;
        case TestPrintStatus::success: test_->setLabel(tr2("Done!", QStringLiteral("تم!"))); break;
        case TestPrintStatus::failed: test_->setLabel(tr2("Failed", QStringLiteral("فشل"))); break;
    }
    // The background comes from testStatus through the style function, so the button is repainted
    // to show the new colour.
    test_->update();
    // The note depends on these two fields and not on testStatus, so it need not disappear
    // together with the button's "Failed" label. A message from the print attempt is preferred; a
    // failure without one gets the general text.
    const bool failedNote = st.testMessage.has_value() || st.testFailedWithoutMessage;
    testNote_->setVisible(failedNote);
    testNote_->setText(st.testMessage ? printMessageText(*st.testMessage, ctx::isAr(this))
                                      : tr2("Print failed", QStringLiteral("فشلت الطباعة")));
    saveNote_->setVisible(st.saveFailed);
    // Comes last because the notes, rows and page height set above all change the column's height,
    // which the route is about to measure.
    refit();
}
