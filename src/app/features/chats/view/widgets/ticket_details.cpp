/*
 * Builds a scrolling column of labelled cards for one ticket and keeps their texts and colours
 * current. The constructor makes the widgets with empty texts; apply sets the colours and the
 * labels in the page's language and then calls fill, which writes the header and the values. A new
 * ticket needs fill alone, because the colours and labels do not depend on it. Cards, labels and
 * values are matched purely by position, through the Field numbers.
 */
#include "features/chats/view/widgets/ticket_details.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QScrollArea>
#include <QVBoxLayout>

#include "features/chats/domain/entities/ticket_labels.h"
#include "ui_kit/widgets/bidi_text.h"
#include "ui_kit/widgets/context_extension.h"
#include "ui_kit/widgets/display/kit_text.h"
#include "ui_kit/widgets/feedback/kit_icon_button.h"
#include "ui_kit/widgets/theme_follower.h"

namespace {
// Index into entries_ and into the arrays in apply and fill, so a new field needs its text in the
// same position in both. It has to stand before fieldCount, which gives the number of entries.
enum Field { title, description, assigned, reporter, priority, status, participants, fieldCount };
}

TicketDetails::TicketDetails(Ticket ticket, std::function<void()> onCollapse, QWidget* parent)
    : QWidget(parent), ticket_(std::move(ticket)) {
    setObjectName(QStringLiteral("ticketDetails"));
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto* scroll = new QScrollArea(this);
    scroll->setFrameShape(QFrame::NoFrame);
    // The content follows the viewport's width, so long values wrap; with both bars hidden the
    // column still scrolls by wheel.
    scroll->setWidgetResizable(true);
    scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->viewport()->setAutoFillBackground(false);
    auto* content = new QWidget(scroll);
    content->setAutoFillBackground(false);
    // One percent of the screen width but at least 8: 19 at 1920, and 8 at 600. These distances
    // are read once here and are not worked out again in apply.
    const int sideGap = std::max(8, int(0.01 * ctx::deviceSizeWidth(this)));
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(sideGap, int(0.03 * ctx::deviceSizeHeight(this)), sideGap, 12);
    column->setSpacing(int(0.017 * ctx::deviceSizeHeight(this)));
    auto* head = new QHBoxLayout();
    collapse_ = new KitIconButton(QStringLiteral("layout-sidebar"), 20, 32,
                                  [](const QWidget* w) { return ctx::colorScheme(w).outline; }, content);
    collapse_->setObjectName(QStringLiteral("ticketDetailsCollapse"));
    connect(collapse_, &QAbstractButton::clicked, this, [onCollapse] {
        // The pane does not hide itself; that is left to the callback, which may be empty.
        if (onCollapse) onCollapse();
    });
    header_ = new KitText(QString(), TextRole::titleMedium, content);
    header_->setObjectName(QStringLiteral("ticketDetailsHeader"));
    head->addWidget(collapse_);
    head->addWidget(header_, 1);
    column->addLayout(head);
    // All entries have to exist before addEntry picks them by index.
    for (int i = 0; i < fieldCount; ++i) entries_.append(entry(content));
    auto addEntry = [&](int i, QBoxLayout* into) {
        auto* box = new QVBoxLayout();
        box->setSpacing(4);
        box->addWidget(entries_[i].label);
        box->addWidget(entries_[i].card);
        // The equal stretch gives priority and status the same share of their common row.
        into->addLayout(box, 1);
    };
    for (int i : {int(title), int(description), int(assigned), int(reporter)}) {
        auto* row = new QHBoxLayout();
        addEntry(i, row);
        column->addLayout(row);
    }
    auto* pair = new QHBoxLayout();
    addEntry(priority, pair);
    pair->addSpacing(12);
    addEntry(status, pair);
    column->addLayout(pair);
    auto* last = new QHBoxLayout();
    addEntry(participants, last);
    column->addLayout(last);
    // Takes up the spare height, so the cards stay together at the top of a tall pane.
    column->addStretch();
    // The scroll area takes ownership of the content here; Qt wants the content's layout in place
    // before this call.
    scroll->setWidget(content);
    outer->addWidget(scroll);
    ThemeFollower::install(this, [this] { apply(); });
}

TicketDetails::Entry TicketDetails::entry(QWidget* parent) {
    Entry e;
    e.label = new KitText(QString(), TextRole::bodySmall, parent);
    e.card = new QFrame(parent);
    // The cards share this name on purpose: the style sheet in apply selects by it, which keeps
    // the border off the text inside the card.
    e.card->setObjectName(QStringLiteral("ticketDetailsCard"));
    auto* inside = new QVBoxLayout(e.card);
    inside->setContentsMargins(8, 8, 8, 8);
    e.value = new KitText(QString(), TextRole::bodySmall, e.card);
    e.value->setMaxLines(0);
    inside->addWidget(e.value);
    return e;
}

QString TicketDetails::header() const {
    return ctx::tr2(this, QStringLiteral("Ticket Details"), QStringLiteral("تفاصيل التذكرة")) + QStringLiteral(" ( ") +
           bidi::ltr(QString::number(ticket_.id)) + QStringLiteral(" )");
}

void TicketDetails::setTicket(Ticket ticket) {
    // The reporter is compared separately, so a change of it alone refreshes the card whatever
    // Ticket's own comparison covers. An equal ticket leaves the texts untouched.
    if (ticket == ticket_ && ticket.createdForUser == ticket_.createdForUser) return;
    ticket_ = std::move(ticket);
    fill();
}

void TicketDetails::apply() {
    const ColorScheme& scheme = ctx::colorScheme(this);
    const QColor labelColor = scheme.inverseSurface.isValid() ? scheme.inverseSurface : scheme.onSurface;
    const QString labels[fieldCount] = {
        ctx::tr2(this, QStringLiteral(" Title"), QStringLiteral(" العنوان")),
        ctx::tr2(this, QStringLiteral(" Description"), QStringLiteral(" الوصف")),
        ctx::tr2(this, QStringLiteral("Assigned To"), QStringLiteral("تم التعيين لـ")),
        ctx::tr2(this, QStringLiteral(" Reporter"), QStringLiteral("منشئ التذكرة")),
        ctx::tr2(this, QStringLiteral("  Priority"), QStringLiteral("درجة الأهمية")),
        ctx::tr2(this, QStringLiteral("Ticket Status"), QStringLiteral("حالة التذكرة")),
        ctx::tr2(this, QStringLiteral("  Participants"), QStringLiteral("المشاركون في المحادثة")),
    };
    for (int i = 0; i < fieldCount; ++i) {
        entries_[i].label->setText(labels[i]);
        entries_[i].label->setColor(labelColor);
        entries_[i].value->setColor(scheme.outline);
        // The colour is written into the sheet as text, so the sheet has to be set again whenever
        // the theme changes.
        entries_[i].card->setStyleSheet(QStringLiteral("#ticketDetailsCard{background:transparent;border:1px solid %1;border-radius:20px;}")
                                            .arg(scheme.outline.name()));
    }
    header_->setColor(scheme.primary);
    // The severity and status values are worded by language too, so they are written again along
    // with the labels.
    fill();
}

// A ticket without an assignee or a reporter shows "--" in that card. The order of the values is
// that of Field.
void TicketDetails::fill() {
    header_->setText(header());
    const QString values[fieldCount] = {
        ticket_.title,
        ticket_.description,
        ticket_.responsibleUser ? ticket_.responsibleUser->name : QStringLiteral("--"),
        ticket_.createdForUser ? ticket_.createdForUser->name : QStringLiteral("--"),
        ticketSeverityLabel(ticket_.severity, ctx::isAr(this)),
        ticketStatusLabel(ticket_.status, ctx::isAr(this)),
        ticket_.getParticipants(),
    };
    for (int i = 0; i < fieldCount; ++i) entries_[i].value->setText(values[i]);
}
