/*
 * Lets the user split an order's items into draft sub orders, choose one driver for all of them
 * and send the whole split in one go. The working data (selected lines, chosen locations, driver,
 * drafts, send progress) sits in state_. Each user action changes state_ and then calls render(),
 * which writes the result back to the widgets. sendAll() hands the finished parameters to the
 * bloc, and follow() turns the bloc's action flow into progress, success or failure. A success
 * closes the modal after a short delay, and so does the end of the bloc, at once.
 */
#include "features/orders_management/view/widgets/overlays/create_sub_orders_modal.h"

#include <QHBoxLayout>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollArea>
#include <QVBoxLayout>

#include "core/constant/count_text.h"
#include "core/dynamic_form/widgets/paginated_select_field.h"
#include "core/env/env.h"
#include "features/orders_management/view/state/orders_bloc.h"
#include "features/orders_management/view/utils/order_format.h"
#include "features/orders_management/view/widgets/detail/item_parts.h"
#include "ui_kit/widgets/modals/modal_title.h"
#include "features/orders_management/view/widgets/overlays/order_current_copy.h"
#include "features/orders_management/view/widgets/shared/order_chip.h"
#include "ui_kit/layout/responsive_info.h"
#include "ui_kit/widgets/bidi_text.h"
#include "ui_kit/widgets/buttons/app_action_button.h"
#include "ui_kit/widgets/buttons/app_button_styles.h"
#include "ui_kit/widgets/context_extension.h"
#include "ui_kit/widgets/display/kit_glyph.h"
#include "ui_kit/widgets/display/kit_text.h"
#include "ui_kit/widgets/display/sar_price.h"
#include "ui_kit/widgets/modals/app_modal.h"
#include "ui_kit/widgets/modals/modal_route.h"
#include "ui_kit/widgets/scopes/widget_clock.h"
#include "ui_kit/widgets/theme_follower.h"
#include "ui_kit/widgets/display/missing_value.h"

namespace {

// Both literals must be zero-terminated UTF-16, as fromUtf16() is given no length. The text is
// fixed at the moment of the call, so a language switch needs a new call.
QString pick(bool arabic, const char16_t* en, const char16_t* ar) { return QString::fromUtf16(arabic ? ar : en); }

OrderChipLook chipTag(QString label, ChipColors colors, QString icon = {}) {
    OrderChipLook look;
    look.label = std::move(label);
    look.colors = colors;
    look.icon = std::move(icon);
    return look;
}

// The card surface: radius 12, a thin outline.
class SplitCard : public QWidget {
public:
    // The constructor installs the layout that column() later casts to, so a card must keep this
    // QVBoxLayout for its whole life.
    explicit SplitCard(QWidget* parent = nullptr) : QWidget(parent) {
        auto* column = new QVBoxLayout(this);
        column->setContentsMargins(14, 14, 14, 14);
        column->setSpacing(10);
    }
    QVBoxLayout* column() const { return static_cast<QVBoxLayout*>(layout()); }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const ColorScheme& scheme = ctx::colorScheme(this);
        p.setPen(QPen(scheme.outlineVariant, 1));
        p.setBrush(scheme.surfaceContainerLowest);
        // The half pixel inset keeps the 1 px outline centred on a pixel row and inside the
        // widget. On the bare rect, half of the line would fall outside and be cut off.
        p.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 12, 12);
    }
};

// A numbered circle in a primary tint.
class StepNumber : public QWidget {
public:
    explicit StepNumber(QString number, QWidget* parent = nullptr) : QWidget(parent), number_(std::move(number)) {
        setFixedSize(26, 26);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const ColorScheme& scheme = ctx::colorScheme(this);
        QColor fill = scheme.primary;
        fill.setAlphaF(0.14);
        p.setPen(Qt::NoPen);
        p.setBrush(fill);
        p.drawEllipse(QRectF(rect()));
        p.setPen(scheme.primary);
        p.setFont(ctx::font(this, TextRole::labelMedium, 700));
        p.drawText(rect(), Qt::AlignCenter, number_);
    }

private:
    QString number_;
};

// Makes an empty label and records it in the given list. The parent owns the label and the list
// holds plain pointers. Without a colour the label keeps the default of KitText.
KitText* text(QList<KitText*>& all, TextRole role, QWidget* parent, ThemeColor color = {}) {
    auto* label = new KitText(QString(), role, parent);
    if (color) label->setColor(std::move(color));
    all.append(label);
    return label;
}

// Returns a function instead of a fixed colour, so the scheme is looked up for the widget each
// time the colour is asked for and can follow a theme change.
ThemeColor outlineColor() {
    return [](const QWidget* w) { return ctx::colorScheme(w).outline; };
}
ThemeColor errorColor() {
    return [](const QWidget* w) { return ctx::colorScheme(w).error; };
}

// One line of the pool: check box, "3× name", its type, and the draft tag or line total.
// One line of the pool. Its children are made once; apply() shows the line's current state
// (selected, placed in a draft, locked after the send), so a step of a long split touches only
// what changed.
class PoolRow : public QWidget {
public:
    // The item is read during construction and not kept. Name, type and price are therefore fixed
    // for the row's life, and a change of language needs new rows. What can change comes in
    // through apply().
    PoolRow(bool arabic, const OrderItemEntity& item, std::function<void()> onToggle, QWidget* parent)
        : QWidget(parent), arabic_(arabic), onToggleLine_(std::move(onToggle)) {
        setObjectName(QStringLiteral("splitPoolRow"));
        auto* row = new QHBoxLayout(this);
        row->setContentsMargins(4, 2, 8, 2);
        row->setSpacing(6);
        // The box goes through the same toggles() test as a click on the row, so neither way can
        // reach a line that is placed or locked.
        box_ = new ItemCheckbox(false, [this](bool) {
            if (toggles()) onToggleLine_();
        }, this);
        row->addWidget(box_);
        auto* names = new QVBoxLayout;
        names->setSpacing(2);
        name_ = new KitText(QStringLiteral("%1 %2").arg(bidi::ltr(QString::number(item.quantity) + u'×'), SplitFlowState::itemName(arabic, item)),
                            TextRole::bodyMedium, this);
        name_->setMaxLines(2);
        names->addWidget(name_);
        // A blank type gets no label at all. type_ then stays null, which is why apply() tests it
        // before use.
        if (!item.type.trimmed().isEmpty()) {
            type_ = new KitText(item.type, TextRole::labelSmall, this);
            names->addWidget(type_);
        }
        row->addLayout(names, 1);
        tag_ = new OrderChip(chipTag(QString(), ChipColors::green(), QStringLiteral("check")), this);
        tag_->setObjectName(QStringLiteral("splitDraftTag"));
        row->addWidget(tag_);
        // An item without a total leaves price_ null, and the row shows no amount.
        if (const std::optional<QString> total = item.totalFormatted()) {
            price_ = new SarPrice(*total, SarPrice::Style{TextRole::labelMedium, {}, 600, {}}, {}, this);
            row->addWidget(price_);
        }
    }

    // Takes the full state of the line and returns early when nothing differs. The draft index
    // counts from zero, and no value means the line is still free.
    void apply(bool selected, std::optional<int> draft, bool locked) {
        // The first call must get through even when its arguments equal the initial field values
        // (not selected, no draft, not locked). Without applied_ such a row would keep its empty
        // draft tag in sight.
        if (applied_ && selected == selected_ && draft == draft_ && locked == locked_) return;
        // Compares just whether the line is placed, and has to run before draft_ is overwritten.
        // When an earlier draft is removed and this line goes from index 2 to 1, the tag text
        // changes but the colours need no update.
        const bool placedChanged = !applied_ || draft.has_value() != draft_.has_value();
        applied_ = true;
        selected_ = selected;
        draft_ = draft;
        locked_ = locked;
        // A placed line shows a tick as well, although it is no longer part of the selection.
        box_->setChecked(selected || draft.has_value());
        tag_->setVisible(draft.has_value());
        // Index 0 reads "Sub order 1", the same numbering as the draft cards use.
        if (draft)
            tag_->setLook(chipTag(pick(arabic_, u"Sub order ", u"طلب فرعي ") + QString::number(*draft + 1), ChipColors::green(),
                                  QStringLiteral("check")));
        // The price gives way to the draft tag, so a row shows one or the other.
        if (price_) price_->setVisible(!draft.has_value());
        if (placedChanged) {
            // Placed lines read at 45 %.
            const ThemeColor faded = [](const QWidget* w) {
                QColor c = ctx::colorScheme(w).onSurface;
                c.setAlphaF(0.45);
                return c;
            };
            name_->setColor(draft ? faded : ThemeColor([](const QWidget* w) { return ctx::colorScheme(w).onSurface; }));
            if (type_) type_->setColor(draft ? faded : outlineColor());
            // A placed line can no longer be chosen: its faded texts are disabled.
            name_->setEnabled(!draft);
            if (type_) type_->setEnabled(!draft);
        }
        // toggles() reads draft_ and locked_, so this has to come after both were stored above.
        setCursor(toggles() ? Qt::PointingHandCursor : Qt::ArrowCursor);
        // The selection tint is drawn in paintEvent() from selected_, so a repaint has to be
        // requested here.
        update();
    }

protected:
    void paintEvent(QPaintEvent*) override {
        if (!selected_) return;
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        QColor tint = ctx::colorScheme(this).primary;
        tint.setAlphaF(0.08);
        p.setPen(Qt::NoPen);
        p.setBrush(tint);
        p.drawRoundedRect(QRectF(rect()), 8, 8);
    }
    void mouseReleaseEvent(QMouseEvent* event) override {
        if (event->button() == Qt::LeftButton && toggles()) onToggleLine_();
    }

private:
    // The one rule for whether a line reacts: not locked, not yet in a draft, and with a callback
    // to run. An empty std::function counts as false and would throw if it were called.
    bool toggles() const { return !locked_ && !draft_ && onToggleLine_; }

    bool arabic_;
    std::function<void()> onToggleLine_;
    ItemCheckbox* box_;
    KitText* name_;
    KitText* type_ = nullptr;
    OrderChip* tag_;
    SarPrice* price_ = nullptr;
    bool applied_ = false;
    bool selected_ = false;
    // Zero-based index of the draft that holds the line, or empty while the line is free.
    std::optional<int> draft_;
    bool locked_ = false;
};

// Builds the row of number, optional leading widget, title and optional trailing text. The new
// labels are returned through title and trailing, and trailing is made just when a pointer for it
// is given. The returned layout has no parent yet, so the caller must add it to another layout.
QHBoxLayout* stepHeader(QList<KitText*>& all, QWidget* parent, const QString& number, KitText** title,
                        QWidget* leading = nullptr, KitText** trailing = nullptr) {
    auto* row = new QHBoxLayout;
    row->setSpacing(8);
    row->addWidget(new StepNumber(number, parent));
    if (leading) row->addWidget(leading);
    *title = text(all, TextRole::titleSmall, parent);
    row->addWidget(*title, 1);
    if (trailing) {
        *trailing = text(all, TextRole::labelMedium, parent, outlineColor());
        row->addWidget(*trailing);
    }
    return row;
}

// Empties a layout; its widgets go at once from sight and later from memory.
void clearLayout(QLayout* layout) {
    // takeAt() passes ownership of the item to this loop, but deleting an item does not delete its
    // widget, so the two are handled apart. A stretch has no widget and loses just its item.
    while (QLayoutItem* item = layout->takeAt(0)) {
        if (QWidget* w = item->widget()) {
            w->hide();
            // Deletion has to wait for the event loop. A click on a draft's remove button leads
            // through removeDraft() and render() to this point, while that button's own handler is
            // still running.
            w->deleteLater();
        }
        delete item;
    }
}

// Reads an id that may arrive as a number or as text. 12, 12.0 and " 12 " give 12, while 12.5,
// "12a", null and a boolean give no value.
std::optional<int> intOf(const QJsonValue& value) {
    if (value.isDouble()) {
        const double d = value.toDouble();
        if (d == std::floor(d)) return int(d);
        return std::nullopt;
    }
    if (value.isString()) {
        bool ok = false;
        const int parsed = value.toString().trimmed().toInt(&ok);
        if (ok) return parsed;
    }
    return std::nullopt;
}

}  // namespace

// state_ is built from order_ because the parameter has already been moved from, so order_ must be
// declared before state_ in the class. A null order gives an empty list of items.
CreateSubOrdersModal::CreateSubOrdersModal(OrderPtr order, OrderActionDeps deps, QWidget* parent)
    : QWidget(parent), order_(std::move(order)), deps_(std::move(deps)), state_(order_ ? order_->items : QList<OrderItemEntity>{}) {
    setObjectName(QStringLiteral("createSubOrdersModal"));
    const bool ar = ctx::isAr(this);
    if (const MainOrderDetails* main = order_ ? order_->mainDetails() : nullptr)
        state_.seedReceivers(ar, main->pickupLocation, main->responsibleLocation);
    // Remembers the flow as it stands at opening, so the outcome of an earlier action is not taken
    // for news in follow().
    if (deps_.bloc) lastFlow_ = deps_.bloc->state().scope().action;

    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);
    auto* scroll = new QScrollArea(this);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    auto* body = new QWidget(scroll);
    body->setObjectName(QStringLiteral("splitBody"));
    auto* column = new QVBoxLayout(body);
    column->setContentsMargins(16, 8, 16, 16);
    column->setSpacing(14);
    scroll->setWidget(body);
    outer->addWidget(scroll, 1);

    // 1: the driver.
    auto* driverCard = new SplitCard(body);
    KitText* driverTitle = nullptr;
    driverCard->column()->addLayout(stepHeader(texts_, driverCard, QStringLiteral("1"), &driverTitle));
    auto* oneDriver = new OrderChip({}, driverCard);
    driverCard->column()->addWidget(oneDriver, 0, Qt::AlignLeading);
    driverHint_ = text(texts_, TextRole::bodySmall, driverCard, outlineColor());
    driverHint_->setMaxLines(3);
    driverCard->column()->addWidget(driverHint_);
    // The select field inside is replaced whenever the theme callback runs. The host keeps its
    // place in the card, so the new field lands in the same spot.
    driverFieldHost_ = new QWidget(driverCard);
    new QVBoxLayout(driverFieldHost_);
    driverFieldHost_->layout()->setContentsMargins(0, 0, 0, 0);
    driverCard->column()->addWidget(driverFieldHost_);
    column->addWidget(driverCard);

    // 2 and 3/4: the pool beside (or above) the builder.
    split_ = new QBoxLayout(QBoxLayout::TopToBottom);
    split_->setSpacing(14);
    auto* pool = new SplitCard(body);
    pool->setObjectName(QStringLiteral("splitPool"));
    // The new check value from the box is ignored. toggleAll() decides from state_, and render()
    // then sets the box to match.
    selectAll_ = new ItemCheckbox(false, [this](bool) { toggleAll(); }, pool);
    selectAll_->setObjectName(QStringLiteral("splitSelectAll"));
    KitText* poolTitle = nullptr;
    pool->column()->addLayout(stepHeader(texts_, pool, QStringLiteral("2"), &poolTitle, selectAll_, &poolCount_));
    auto* rowsScroll = new QScrollArea(pool);
    rowsScroll->setWidgetResizable(true);
    rowsScroll->setFrameShape(QFrame::NoFrame);
    // A long order scrolls inside its card above this height, so the builder and the drafts stay
    // within reach.
    rowsScroll->setMaximumHeight(460);
    auto* rowsHost = new QWidget(rowsScroll);
    poolRows_ = new QVBoxLayout(rowsHost);
    poolRows_->setContentsMargins(0, 0, 0, 0);
    poolRows_->setSpacing(4);
    rowsScroll->setWidget(rowsHost);
    pool->column()->addWidget(rowsScroll, 1);
    split_->addWidget(pool, 1);

    auto* builder = new SplitCard(body);
    KitText* responsibleTitle = nullptr;
    builder->column()->addLayout(stepHeader(texts_, builder, QStringLiteral("3"), &responsibleTitle));
    KitText* responsibleHint = text(texts_, TextRole::bodySmall, builder, outlineColor());
    builder->column()->addWidget(responsibleHint);
    responsibleHost_ = new QWidget(builder);
    new QVBoxLayout(responsibleHost_);
    responsibleHost_->layout()->setContentsMargins(0, 0, 0, 0);
    builder->column()->addWidget(responsibleHost_);
    KitText* receiverTitle = nullptr;
    builder->column()->addLayout(stepHeader(texts_, builder, QStringLiteral("4"), &receiverTitle));
    receiver_ = text(texts_, TextRole::bodyMedium, builder);
    receiver_->setObjectName(QStringLiteral("splitReceiver"));
    builder->column()->addWidget(receiver_);
    AppActionButton::Options addOptions;
    addOptions.icon = QStringLiteral("package-import");
    addOptions.style = AppButtonStyles::primaryStyle();
    // The label is empty here because render() writes it, along with the number of selected lines.
    add_ = new AppActionButton(QString(), [this] { createDraft(); }, addOptions, builder);
    add_->setObjectName(QStringLiteral("splitAddDraft"));
    builder->column()->addWidget(add_);
    builderError_ = text(texts_, TextRole::bodySmall, builder, errorColor());
    builderError_->setObjectName(QStringLiteral("splitBuilderError"));
    builder->column()->addWidget(builderError_);
    builder->column()->addStretch(1);
    split_->addWidget(builder, 1);
    column->addLayout(split_);

    // The drafts.
    auto* draftsHeader = new QHBoxLayout;
    draftsHeader->setSpacing(8);
    draftsHeader->addWidget(new KitGlyph(QStringLiteral("arrows-split"), 18, {}, body));
    KitText* draftsTitle = text(texts_, TextRole::titleSmall, body);
    draftsHeader->addWidget(draftsTitle);
    draftsCount_ = text(texts_, TextRole::labelMedium, body, [](const QWidget* w) { return ctx::colorScheme(w).primary; });
    draftsHeader->addWidget(draftsCount_);
    draftsHeader->addStretch(1);
    column->addLayout(draftsHeader);
    drafts_ = new QVBoxLayout;
    drafts_->setSpacing(10);
    column->addLayout(drafts_);
    narrowNote_ = text(texts_, TextRole::bodySmall, body, outlineColor());
    narrowNote_->setObjectName(QStringLiteral("splitNarrowNote"));
    narrowNote_->setMaxLines(2);
    column->addWidget(narrowNote_);
    column->addStretch(1);

    // The footer.
    auto* footer = new QWidget(this);
    footer->setObjectName(QStringLiteral("splitFooter"));
    auto* footerRow = new QHBoxLayout(footer);
    footerRow->setContentsMargins(16, 10, 16, 10);
    footerNote_ = text(texts_, TextRole::bodySmall, footer, outlineColor());
    footerNote_->setObjectName(QStringLiteral("splitFooterNote"));
    footerNote_->setMaxLines(2);
    footerRow->addWidget(footerNote_, 1);
    AppActionButton::Options sendOptions;
    sendOptions.icon = QStringLiteral("circle-check");
    sendOptions.style = AppButtonStyles::primaryStyle();
    send_ = new AppActionButton(QString(), [this] { sendAll(); }, sendOptions, footer);
    send_->setObjectName(QStringLiteral("splitSend"));
    footerRow->addWidget(send_);
    outer->addWidget(footer);

    // The constructor leaves its labels empty and makes no render() call of its own: texts and
    // select fields are filled in here. The captured labels are descendants of this widget, so the
    // plain pointers stay valid as long as it does.
    ThemeFollower::install(this, [this, driverTitle, oneDriver, poolTitle, responsibleTitle, responsibleHint, receiverTitle,
                                  draftsTitle] {
        const bool arabic = ctx::isAr(this);
        driverTitle->setText(pick(arabic, u"Assign Driver", u"تعيين سائق"));
        oneDriver->setLook(chipTag(pick(arabic, u"One driver for all sub orders", u"سائق واحد لجميع الطلبات الفرعية"),
                                         ChipColors::slate(), QStringLiteral("users")));
        poolTitle->setText(pick(arabic, u"Order Items", u"عناصر الطلب"));
        responsibleTitle->setText(pick(arabic, u"Responsible location", u"الموقع المسؤول"));
        responsibleHint->setText(pick(arabic, u"Where this sub order will be prepared", u"القسم الذي سيُجهَّز فيه هذا الطلب الفرعي"));
        receiverTitle->setText(pick(arabic, u"Receiving location", u"موقع الاستلام"));
        draftsTitle->setText(pick(arabic, u"Sub Orders", u"الطلبات الفرعية"));
        // The field's labels carry text in one language, so it has to be made anew when the
        // language changes.
        rebuildResponsibleField();
        // The driver field keeps its choice across languages.
        if (driverField_) {
            driverField_->hide();
            driverField_->deleteLater();
        }
        DynamicFilterField field;
        field.key = QStringLiteral("driver");
        const QString label = pick(arabic, u"Assign Driver", u"تعيين سائق");
        // Both language keys get the same text. That is enough, because this callback makes a new
        // field with the right text when the language changes.
        field.labels = {{QStringLiteral("en"), label}, {QStringLiteral("ar"), label}};
        field.input = DynamicFilterInput::select;
        field.datatype = QStringLiteral("string");
        if (deps_.bloc) field.options = deps_.bloc->state().driverCountSeeds;
        field.remote = DynamicFilterRemote{ApiRoutes::location_driver_counts(), true, QStringLiteral("data"), std::nullopt,
                                           QStringLiteral("id"), true};
        // The choice survives the replacement because state_ holds the driver's id and the new
        // field starts from it. With no driver chosen the value is a JSON null.
        const QJsonValue value = state_.driver() ? QJsonValue(*state_.driver()) : QJsonValue();
        driverField_ = new PaginatedSelectField(field, value, [this](const QJsonValue& v) { chooseDriver(v); },
                                                deps_.driverCountOptions, widgetClock(this, deps_.clock), driverFieldHost_);
        driverField_->setObjectName(QStringLiteral("splitDriverField"));
        driverFieldHost_->layout()->addWidget(driverField_);
        // Must follow the making of both fields, as render() sets whether they are enabled and
        // would otherwise act on the old ones.
        render();
    });
    if (deps_.bloc) {
        // Having this as the context object ends the connection with the modal, so the callback
        // cannot run on a deleted widget.
        connect(deps_.bloc.data(), &BlocBase::stateChanged, this, [this] { follow(); });
        // Without the bloc nothing can be sent or reported any more, so the modal closes.
        connect(deps_.bloc.data(), &QObject::destroyed, this, [this] { closeRoute(); });
    }
}

// Wraps a fetcher so that each page it returns also teaches state_ the names of its locations. The
// page itself is passed on unchanged. This is needed because choosing a location hands state_ just
// its id, and the name is looked up there later.
RemoteOptionsFetcher CreateSubOrdersModal::caching(RemoteOptionsFetcher inner) {
    const QPointer<CreateSubOrdersModal> self(this);
    return [self, inner](DynamicFilterRemote remote, int page, QString search) -> QCoro::Task<Result<RemoteOptionsPage>> {
        // With no fetcher set, the field gets an empty page instead of a call to an empty
        // function, which would throw.
        if (!inner) co_return RemoteOptionsPage{};
        Result<RemoteOptionsPage> result = co_await inner(std::move(remote), page, std::move(search));
        // The modal may be gone by the time the answer arrives, so self is tested after the wait
        // and before state_ is touched. A failed result has no options to read and goes back to
        // the field as it is.
        if (self && result) {
            const bool arabic = ctx::isAr(self);
            for (const DynamicFilterOption& option : result->options)
                if (const std::optional<int> id = intOf(option.value)) self->state_.setLocationLabel(*id, option.label(arabic));
        }
        co_return result;
    };
}

// Replaces the location field with one that starts from the id in state_. It runs on a theme or
// language change and after a draft was created, when the shown choice has to match state_ again.
void CreateSubOrdersModal::rebuildResponsibleField() {
    if (responsibleField_) {
        responsibleField_->hide();
        responsibleField_->deleteLater();
    }
    const bool arabic = ctx::isAr(this);
    DynamicFilterField field;
    field.key = QStringLiteral("responsible_location");
    const QString label = pick(arabic, u"Responsible location", u"الموقع المسؤول");
    field.labels = {{QStringLiteral("en"), label}, {QStringLiteral("ar"), label}};
    field.input = DynamicFilterInput::select;
    field.datatype = QStringLiteral("string");
    if (deps_.bloc) field.options = deps_.bloc->state().receivingLocationSeeds;
    // These first options come straight from the bloc and do not pass through caching(), so their
    // names have to be recorded here. After a language switch the same loop stores the names in
    // the new language.
    for (const DynamicFilterOption& option : field.options)
        if (const std::optional<int> id = intOf(option.value)) state_.setLocationLabel(*id, option.label(arabic));
    field.remote = DynamicFilterRemote{ApiRoutes::order_fullfillment_locations(), true, QStringLiteral("data"),
                                       std::nullopt, QStringLiteral("id"), true};
    const QJsonValue value = state_.responsible() ? QJsonValue(*state_.responsible()) : QJsonValue();
    responsibleField_ = new PaginatedSelectField(field, value, [this](const QJsonValue& v) { chooseResponsible(v); },
                                                 caching(deps_.locationOptions), widgetClock(this, deps_.clock),
                                                 responsibleHost_);
    responsibleField_->setObjectName(QStringLiteral("splitResponsibleField"));
    responsibleHost_->layout()->addWidget(responsibleField_);
}

// Does nothing without a context, an order or a live bloc. The two requests go out before the
// content is built, and the content reads whatever seeds the bloc's state holds at that time.
QCoro::Task<> CreateSubOrdersModal::show(QWidget* context, OrderPtr order, OrderActionDeps deps) {
    if (!context || !order || !deps.bloc) co_return;
    deps.bloc->add(DriverCountsRequested{true});
    deps.bloc->add(ReceivingLocationsRequested{false});
    auto* content = new CreateSubOrdersModal(order, deps, context);
    AppModal::AdaptiveOptions options;
    options.widthFraction = 0.62;
    options.maxWidth = 860;
    options.heightFraction = 1.0;
    options.maxHeightFraction = responsive(context).isPhone() ? 0.957 : 1.0;
    options.headerDivider = false;
    const bool ar = ctx::isAr(context);
    options.title = ar ? QStringLiteral("إنشاء الطلبات الفرعية") : QStringLiteral("Create sub orders");
    options.titleSuffix = TitleSuffix{QStringLiteral("  ") + order_format::shownRef(ar, *order),
                                      [](const QWidget* w) { return ctx::colorScheme(w).primary; }, 0};
    // The title follows a language switch.
    followModalTitle(
        content, [](bool arabic) { return arabic ? QStringLiteral("إنشاء الطلبات الفرعية") : QStringLiteral("Create sub orders"); },
        [order](bool arabic) { return QStringLiteral("  ") + order_format::shownRef(arabic, *order); });
    co_await AppModal::adaptive(context, content, options);
}

void CreateSubOrdersModal::toggleItem(int line) {
    state_.toggleItem(line);
    render();
}

void CreateSubOrdersModal::toggleAll() {
    state_.toggleAll();
    render();
}

// A cleared field sends a value that intOf() cannot read as a number, which removes the location
// from state_.
void CreateSubOrdersModal::chooseResponsible(const QJsonValue& value) {
    state_.setResponsible(intOf(value));
    render();
}

void CreateSubOrdersModal::chooseDriver(const QJsonValue& value) {
    state_.setDriver(intOf(value));
    render();
}

// After a success the field is rebuilt to show the location that state_ now holds. On a failure
// the field is left alone and render() shows the builder's problem.
void CreateSubOrdersModal::createDraft() {
    if (state_.createDraft()) rebuildResponsibleField();
    render();
}

// The index is the draft's place at the last render. The render() call is needed to renumber the
// cards that follow and to free the lines of the removed draft in the pool.
void CreateSubOrdersModal::removeDraft(int index) {
    state_.removeDraft(index);
    render();
}

// Tells whether the order in the bloc still matches the one the split was made from. The action
// must still be on offer, and the lines must agree in number, order, id and quantity. Other
// changes, such as a new price, do not count. A missing bloc gives false.
bool CreateSubOrdersModal::orderUnchanged() const {
    if (!deps_.bloc) return false;
    const OrdersState& state = deps_.bloc->state();
    if (!stillOffersAction(state, order_, OrderAction::checkAvailability)) return false;
    const OrderPtr current = currentOrderCopy(state, order_);
    if (current->items.size() != order_->items.size()) return false;
    // Lines are compared by position because state_ addresses them by index. The same two items in
    // swapped places therefore count as a change. The size test above keeps the index within both
    // lists.
    for (qsizetype i = 0; i < current->items.size(); ++i)
        if (current->items[i].id != order_->items[i].id || current->items[i].quantity != order_->items[i].quantity)
            return false;
    return true;
}

// Sends the split at most once at a time. Each way past the first two guards ends in render(), so
// the user sees either the progress or the reason why nothing was sent.
void CreateSubOrdersModal::sendAll() {
    if (!deps_.bloc || state_.isSubmitted() || state_.isSent()) return;
    // follow() takes the next change of the action flow as the answer to this send, so a send must
    // not start while another action is running.
    if (deps_.bloc->state().scope().action.isLoading()) return;
    // The order is compared just when the split is complete and a driver is chosen. Otherwise the
    // code goes on to state_.sendAll(), so that what is missing gets reported first.
    if (state_.allDistributed() && state_.driver() && !orderUnchanged()) {
        changed_ = true;
        render();
        return;
    }
    // No value means that state_ refused the send. Nothing goes to the bloc then, and render()
    // shows the error text.
    const std::optional<CreateSubOrdersParams> params = state_.sendAll(order_->id);
    if (params) {
        const OrderPtr current = currentOrderCopy(deps_.bloc->state(), order_);
        // Must be read before add(). Taken afterwards, it could already hold the flow of this
        // send, and follow() would skip that flow as old.
        lastFlow_ = deps_.bloc->state().scope().action;
        // The status comes from the bloc's present copy of the order, since order_ dates from the
        // opening of the modal.
        deps_.bloc->add(CreateSubOrders{*params, current->status});
    }
    render();
}

// Runs on every state change of the bloc, and most of the work is in telling which of them concern
// this send.
void CreateSubOrdersModal::follow() {
    if (!deps_.bloc) return;
    const OperationFlow& flow = deps_.bloc->state().scope().action;
    if (flow == lastFlow_) return;
    // Stored before the isSubmitted() test, so that the flows of other actions are used up too and
    // cannot count as an answer later.
    lastFlow_ = flow;
    if (!state_.isSubmitted()) return;
    if (flow.isLoading()) {
        state_.sendLoading();
    } else if (flow.isLoaded()) {
        state_.sendSucceeded();
        // The user may close the modal during the delay, so the callback checks that it still
        // exists.
        const QPointer<CreateSubOrdersModal> self(this);
        afterDelay(this, kCloseDelay, [self] {
            if (self) self->closeRoute();
        }, deps_.clock);
    } else if (const OperationFlow::Failed* failed = flow.asFailure()) {
        const bool ar = ctx::isAr(this);
        QString message = ar ? failed->failure.ar : failed->failure.en;
        // A failure without text in the current language gets a general message, so the user does
        // not face an empty error.
        if (message.isEmpty()) message = ar ? QStringLiteral("حدث خطأ ما !") : QStringLiteral("Something went wrong!");
        state_.sendFailed(message);
    }
    render();
}

void CreateSubOrdersModal::closeRoute() {
    // Without an enclosing route, for example when the widget is used on its own, nothing happens.
    if (ModalRoute* route = ModalRoute::enclosing(this)) route->pop();
}

QList<QWidget*> CreateSubOrdersModal::poolRows() const {
    QList<QWidget*> rows;
    // The stretch at the end of the layout has no widget and is left out.
    for (int i = 0; i < poolRows_->count(); ++i)
        if (QWidget* w = poolRows_->itemAt(i)->widget()) rows.append(w);
    return rows;
}

QList<QWidget*> CreateSubOrdersModal::draftCards() const {
    QList<QWidget*> cards;
    // The name test leaves out the card that stands in for an empty list, so no drafts gives an
    // empty result.
    for (int i = 0; i < drafts_->count(); ++i)
        if (QWidget* w = drafts_->itemAt(i)->widget(); w && w->objectName() == u"splitDraftCard") cards.append(w);
    return cards;
}

void CreateSubOrdersModal::renderPool(bool arabic) {
    // The rows are made once per language; a step updates them in place.
    if (poolArabic_ != arabic || poolRows_->count() != state_.items().size() + 1) {
        clearLayout(poolRows_);
        QWidget* host = poolRows_->parentWidget();
        for (int line = 0; line < state_.items().size(); ++line)
            poolRows_->addWidget(new PoolRow(arabic, state_.items()[line], [this, line] { toggleItem(line); }, host));
        poolRows_->addStretch(1);
        poolArabic_ = arabic;
    }
    // The first size() entries are known to be PoolRow widgets, in line order, which is what makes
    // the cast valid. Anything else added to this layout must come after them.
    for (int line = 0; line < state_.items().size(); ++line)
        static_cast<PoolRow*>(poolRows_->itemAt(line)->widget())->apply(state_.isSelected(line), state_.draftOf(line), state_.isSent());
}

// Unlike the pool, the cards are made anew on each render. Their titles and remove buttons carry
// the draft's index, which shifts as soon as an earlier draft is removed.
void CreateSubOrdersModal::renderDrafts(bool arabic) {
    clearLayout(drafts_);
    QWidget* host = drafts_->parentWidget();
    if (state_.drafts().isEmpty()) {
        auto* empty = new SplitCard(host);
        empty->setObjectName(QStringLiteral("splitNoDrafts"));
        auto* row = new QHBoxLayout;
        row->addWidget(new KitGlyph(QStringLiteral("arrows-split"), 18, outlineColor(), empty));
        auto* label = new KitText(pick(arabic, u"No sub orders yet — select items and add the first one",
                                       u"لا توجد طلبات فرعية بعد — حدد الأصناف ثم أضف أول طلب فرعي"),
                                  TextRole::bodySmall, empty);
        label->setColor(outlineColor());
        label->setMaxLines(2);
        row->addWidget(label, 1);
        empty->column()->addLayout(row);
        drafts_->addWidget(empty);
        return;
    }
    // Drafts are fixed while a send is under way and after it, so the cards keep matching what was
    // sent.
    const bool removable = !state_.isSent() && !state_.isSending();
    for (int d = 0; d < state_.drafts().size(); ++d) {
        const SubOrderDraft& draft = state_.drafts()[d];
        auto* card = new SplitCard(host);
        card->setObjectName(QStringLiteral("splitDraftCard"));
        auto* top = new QHBoxLayout;
        top->setSpacing(8);
        top->addWidget(new StepNumber(QString::number(d + 1), card));
        auto* title = new KitText(pick(arabic, u"Sub order ", u"طلب فرعي ") + QString::number(d + 1) + QStringLiteral(" · ") +
                                      draft.responsibleLabel,
                                  TextRole::titleSmall, card);
        title->setObjectName(QStringLiteral("splitDraftTitle"));
        title->setMaxLines(1);
        top->addWidget(title, 1);
        top->addWidget(new OrderChip(state_.isSent() ? chipTag(pick(arabic, u"Sent to preparation", u"أُرسل للتجهيز"),
                                                                     ChipColors::green(), QStringLiteral("check"))
                                                     : chipTag(pick(arabic, u"Draft", u"مسودة"), ChipColors::amber()),
                                     card));
        if (removable) {
            AppActionButton::Options options;
            options.icon = QStringLiteral("x");
            options.filled = false;
            // The captured index stays right until the next render, which replaces this button
            // together with its card.
            auto* remove = new AppActionButton(QString(), [this, d] { removeDraft(d); }, options, card);
            remove->setObjectName(QStringLiteral("splitRemoveDraft"));
            remove->setToolTip(pick(arabic, u"Remove", u"إزالة"));
            top->addWidget(remove);
        }
        card->column()->addLayout(top);
        auto* where = new QHBoxLayout;
        where->setSpacing(6);
        where->addWidget(new KitGlyph(QStringLiteral("map-pin"), 14, outlineColor(), card));
        auto* receiver = new KitText(draft.receiverLabel, TextRole::bodySmall, card);
        receiver->setColor(outlineColor());
        where->addWidget(receiver, 1);
        // When no total can be given for the draft, the row ends with the receiver and shows no
        // amount.
        if (const std::optional<Money> total = state_.draftTotal(d))
            where->addWidget(new SarPrice(total->text(), SarPrice::Style{TextRole::labelLarge, {}, 700, {}}, {}, card));
        card->column()->addLayout(where);
        auto* lines = new KitText(countText(draft.lines.size(), count_nouns::lowerItems, arabic) + QStringLiteral(" · ") +
                                      state_.draftItemNames(arabic, d),
                                  TextRole::bodySmall, card);
        lines->setMaxLines(2);
        card->column()->addWidget(lines);
        drafts_->addWidget(card);
    }
}

// Brings the widgets in line with state_ and the current language. It can be called at any time
// and as often as needed, because it works from the state as a whole and not from what changed.
void CreateSubOrdersModal::render() {
    const bool arabic = ctx::isAr(this);
    const bool sent = state_.isSent();
    const bool phone = responsive(this).isPhone();
    driverHint_->setText(sent ? pick(arabic, u"Sent to preparation", u"أُرسل للتجهيز")
                              : pick(arabic, u"Choose the driver who will deliver all sub orders to the receiving location",
                                     u"اختر السائق الذي سيوصّل جميع الطلبات الفرعية إلى موقع الاستلام"));
    if (driverField_) driverField_->setEnabled(!sent);
    if (responsibleField_) responsibleField_->setEnabled(!sent);

    const int selected = int(state_.selection().size());
    selectAll_->setChecked(state_.allSelectableSelected());
    // Once all lines are placed there is nothing left to select, so the box is disabled.
    selectAll_->setEnabled(!sent && !state_.selectableLines().isEmpty());
    // With 5 items the count covers all 5 while none is selected, and reads "2 selected" once two
    // are. The Arabic text isolates the number so that it does not disturb the right-to-left
    // order.
    poolCount_->setText(selected == 0 ? countText(state_.items().size(), count_nouns::lowerItems, arabic)
                        : arabic    ? QStringLiteral("تم تحديد ") + bidi::isolated(QString::number(selected))
                                    : QString::number(selected) + QStringLiteral(" selected"));
    renderPool(arabic);
    receiver_->setText(state_.receiver() ? state_.locationLabel(*state_.receiver()) : missing_value::text());
    add_->setLabel(pick(arabic, u"Add sub order", u"إضافة طلب فرعي") +
                   (selected > 0 ? QStringLiteral(" (%1)").arg(selected) : QString()));
    // The button stays enabled even with nothing selected. A press then runs createDraft(), and
    // the line below can tell the user what is missing.
    add_->setActionEnabled(!sent);
    builderError_->setText(SplitFlowState::problemText(arabic, state_.builderProblem()));
    builderError_->setVisible(state_.builderProblem() != SplitFlowState::Problem::none);

    draftsCount_->setText(bidi::isolated(QString::number(state_.drafts().size())));
    renderDrafts(arabic);

    // A changed order takes precedence over the errors of state_, as it concerns the basis of the
    // whole split.
    const QString sendError = changed_ ? orderChangedMeanwhileText(arabic) : state_.sendErrorText(arabic);
    const QString hint = pick(arabic, u"Distribute all items into sub orders to confirm",
                              u"وزّع جميع الأصناف على طلبات فرعية لإتمام الإنشاء");
    // The hint goes away once each item has a draft, and also after the send.
    const bool showHint = !state_.allDistributed() && !sent;
    // On a phone an error appears in this note below the drafts, elsewhere in the footer. With an
    // error and items left over, a phone shows the error here and the hint in the footer, while a
    // wider window shows just the error, in the footer.
    narrowNote_->setVisible(phone && (!sendError.isEmpty() || showHint));
    narrowNote_->setText(!sendError.isEmpty() ? sendError : hint);
    narrowNote_->setColor(!sendError.isEmpty() ? errorColor() : outlineColor());
    const bool footerError = !sendError.isEmpty() && !phone;
    footerNote_->setText(footerError ? sendError : (showHint ? hint : QString()));
    footerNote_->setColor(footerError ? errorColor() : outlineColor());

    if (sent) {
        send_->setLabel(pick(arabic, u"Sent", u"تم الإرسال"));
        // The button stays enabled to keep its full look, so its action is replaced by an empty
        // one. The other branch does not put sendAll() back, so the sent state has to be final.
        send_->setOnPressed([] {});
        send_->setLoading(false);
        send_->setActionEnabled(true);
    } else {
        send_->setLabel(pick(arabic, u"Confirm & create sub orders", u"تأكيد وإنشاء الطلبات الفرعية") +
                        (state_.drafts().isEmpty() ? QString() : QStringLiteral(" (%1)").arg(state_.drafts().size())));
        send_->setLoading(state_.isSending());
        // isSubmitted() also covers the time between the press and the first loading flow, when
        // isSending() may not be true yet.
        send_->setActionEnabled(state_.allDistributed() && !state_.isSending() && !state_.isSubmitted());
    }
    relayout();
}

// Puts pool and builder side by side when 620 px remain after the body's side margins of 16 + 16.
// A width of 652 gives two columns, and 651 stacks them.
void CreateSubOrdersModal::relayout() {
    const bool sideBySide = width() >= 620 + 32;
    split_->setDirection(sideBySide ? QBoxLayout::LeftToRight : QBoxLayout::TopToBottom);
}

void CreateSubOrdersModal::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // Just the direction is updated here. A full render() would rebuild the draft cards at every
    // step of a resize.
    relayout();
}
