/*
 * Feeds a task list to an item view and draws each task as a card, with a spinner row at the end
 * while more pages are expected. The model hands out raw task pointers, and the delegate keys its
 * caches by them: shaped text with chip widths and height, and finished pixmaps. Measuring and
 * painting both go through shapedFor, which first brings theme, language and dropdown lists up to
 * date, then through geometryOf, so the height asked for matches the card drawn. A Pass holds
 * those surroundings still over a run of calls, and invalidate drops every cache.
 */
#include "features/task_management/view/widget/task_card.h"

#include <QAbstractScrollArea>
#include <QPainter>
#include <algorithm>
#include <QPainterPath>
#include <QtMath>
#include <QTextLayout>

#include "features/task_management/domain/entities/task_enums.h"
#include "features/task_management/view/widget/task_view_text.h"
#include "ui_kit/theme/color_scheme.h"
#include "ui_kit/widgets/bidi_text.h"
#include "ui_kit/widgets/context_extension.h"
#include "ui_kit/widgets/kit_icons.h"

namespace {

// Shared spacing between chips, between rows of chips, before the footer and between the footer's
// parts.
constexpr double kGap = 8;

// The text broken into at most maxLines lines at a width, the last one elided when cut.
QStringList linesOf(const QString& text, const QFont& font, double width, int maxLines) {
    // Empty text or no width gives no lines at all, which makes the height of the text block zero
    // in geometryOf.
    QStringList lines;
    if (text.isEmpty() || width <= 0) return lines;
    QTextLayout layout(text, font);
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    layout.beginLayout();
    for (;;) {
        QTextLine line = layout.createLine();
        if (!line.isValid()) break;
        // The width has to be set before textLength is read, as it decides where the line breaks.
        line.setLineWidth(width);
        // The last allowed line takes all the remaining text, not just its own part, so that
        // elision can show that something was cut. With maxLines 2, line one is the wrapped text
        // and line two is everything after it, its line breaks turned into spaces, cut to the
        // width.
        if (lines.size() == maxLines - 1) {
            const QString rest = text.mid(line.textStart()).simplified();
            lines << bidi::elided(rest, font, width);
            break;
        }
        lines << text.mid(line.textStart(), line.textLength()).trimmed();
    }
    layout.endLayout();
    return lines;
}

// Equal texts; one shared copy answers at once.
bool sameText(const QString& a, const QString& b) { return a.isSharedWith(b) || a == b; }

// Rounded up to whole pixels, so a font 16 high with factor 1.35 gives 22 and not 21.6.
double lineHeight(const QFont& font, double factor) { return std::ceil(QFontMetricsF(font).height() * factor); }

// Reflects a rectangle about the vertical middle of another, keeping its size. Within 12 to 388, a
// chip from 12 to 72 moves to 328 to 388.
QRectF mirrored(const QRectF& r, const QRectF& within, bool rtl) {
    if (!rtl) return r;
    return QRectF(within.left() + within.right() - r.right(), r.top(), r.width(), r.height());
}

}  // namespace

// Picks the smallest change the view can be told about. If the old tasks are a prefix of the new
// ones, rows are appended; the same count with different tasks is a layout change; anything else,
// such as a shorter list, resets the model.
void TaskListModel::setTasks(const TaskRefs& tasks, bool hasNext) {
    if (tasks == tasks_ && hasNext == hasNext_) return;
    const qsizetype before = tasks_.size();
    const bool grows = tasks.size() >= before && std::equal(tasks_.begin(), tasks_.end(), tasks.begin());
    if (grows || tasks.size() == before) {
        // A next page or a change in place: the view keeps its scroll position.
        if (grows && tasks.size() > before) {
            // New rows go in at the old task count, ahead of a progress row if there is one. Going
            // from 20 to 40 tasks inserts rows 20 to 39, and the progress row slides from 20 to
            // 40.
            beginInsertRows({}, int(before), int(tasks.size() - 1));
            tasks_ = tasks;
            endInsertRows();
        } else if (!grows) {
            Q_EMIT layoutAboutToBeChanged();
            tasks_ = tasks;
            Q_EMIT layoutChanged();
        }
        // The progress row is a change of its own, made after the tasks are in place because its
        // row number is the new task count. hasNext_ must flip between the begin and end calls,
        // since rowCount reads it.
        if (hasNext != hasNext_) {
            const int row = int(tasks_.size());
            if (hasNext) beginInsertRows({}, row, row);
            else beginRemoveRows({}, row, row);
            hasNext_ = hasNext;
            if (hasNext) endInsertRows();
            else endRemoveRows();
        }
        return;
    }
    beginResetModel();
    tasks_ = tasks;
    hasNext_ = hasNext;
    endResetModel();
}

// Gives null for the progress row as well as for rows out of range.
TaskRef TaskListModel::taskAt(int row) const { return row >= 0 && row < tasks_.size() ? tasks_.at(row) : nullptr; }

// A flat list: items have no children, and the progress row counts as one row more than the tasks.
int TaskListModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : int(tasks_.size()) + (hasNext_ ? 1 : 0);
}

QVariant TaskListModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid()) return {};
    // The progress row sits just past the last task, so this test must come before any use of
    // tasks_.at below.
    const bool progress = index.row() >= tasks_.size();
    if (role == kProgressRole) return progress;
    if (progress) return {};
    if (role == Qt::DisplayRole || role == Qt::AccessibleTextRole) return tasks_.at(index.row())->name;
    // A bare pointer, good only while the model still holds the task; kRefRole hands out the
    // reference itself for callers that keep it longer.
    if (role == kTaskRole) return QVariant::fromValue(static_cast<const void*>(tasks_.at(index.row()).get()));
    if (role == kRefRole) return QVariant::fromValue(tasks_.at(index.row()));
    return {};
}

TaskCard::TaskCard(QWidget* view, TaskCardContext context)
    : QStyledItemDelegate(view), view_(view), context_(std::move(context)) {}

bool TaskCard::wide() const { return ctx::isWide(view_); }
bool TaskCard::arabic() const { return ctx::isAr(view_); }

// True only while the approval is undecided and the acting user is the one responsible. An
// isApproved holding false is a decision too, so it also ends the offer.
bool TaskCard::offersApproval(const TaskEntity& task) const {
    if (!context_.offersApproval || !task.isApproval || task.isApproved.has_value()) return false;
    return isUser(task.responsible, context_.actor ? context_.actor() : std::nullopt);
}

// The responsible person comes first, then the creator. Blank names and the "--" placeholder are
// passed over, and an empty result makes paintCard write "Undefined".
QString TaskCard::personName(const TaskEntity& task) {
    if (task.responsible && !task.responsible->name.trimmed().isEmpty() && task.responsible->name != u"--")
        return task.responsible->name;
    if (task.creator && !task.creator->name.trimmed().isEmpty() && task.creator->name != u"--") return task.creator->name;
    return {};
}

// Only a due date gets a label. Without one the creation date is shown bare, and without that the
// context's current time.
QString TaskCard::dateLine(const TaskEntity& task) const {
    if (task.dueDate) {
        return ctx::tr2(view_, QStringLiteral("Due Date"), QStringLiteral("تاريخ الاستحقاق")) + QLatin1Char(' ') +
               task_view::shortDate(view_, *task.dueDate);
    }
    const QDateTime when = task.createdAt.value_or(context_.now ? context_.now() : QDateTime());
    return task_view::shortDate(view_, when);
}

// Needed when something changes that the cache keys don't notice. It also drops the snapshot of a
// Pass still open, so calls made before that Pass ends read the surroundings afresh.
void TaskCard::invalidate() {
    shaped_.clear();
    pictures_.clear();
    fonts_ = Fonts{};
    pass_.reset();  // read again, in the new theme and language
}

// The address of the theme is the cache key. A change of theme clears shaped_, so a Shaped
// reference taken earlier must not be used after a call that can land here.
const TaskCard::Fonts& TaskCard::fonts() const {
    const AppThemeData* theme = &ctx::theme(view_);
    if (theme == fonts_.theme) return fonts_;
    shaped_.clear();  // broken and measured in the other theme's fonts
    pictures_.clear();
    fonts_.theme = theme;
    fonts_.chip = ctx::font(view_, TextRole::labelSmall, 600);
    fonts_.title = ctx::font(view_, TextRole::labelLarge, 600);
    fonts_.body = ctx::font(view_, TextRole::labelMedium);
    fonts_.small = ctx::font(view_, TextRole::labelSmall);
    fonts_.initials = ctx::font(view_, TextRole::labelSmall, 700);
    // The 8 added here is the chip's vertical padding, 4 above and 4 below the text.
    fonts_.chipHeight = std::ceil(QFontMetricsF(fonts_.chip).height()) + 8;
    fonts_.titleLine = lineHeight(fonts_.title, 1.35);
    fonts_.bodyLine = lineHeight(fonts_.body, 1.5);
    fonts_.dateHeight = std::max(14.0, std::ceil(QFontMetricsF(fonts_.small).height()));
    return fonts_;
}

// Passes may nest: only the outermost one takes the snapshot, and the last one to end drops it.
// While the snapshot stands, surroundings answers from it without asking for the theme or the
// lists again.
TaskCard::Pass::Pass(const TaskCard& card) : card_(card) {
    if (card_.passes_++ == 0) card_.pass_ = card_.surroundings();
}

TaskCard::Pass::~Pass() {
    if (--card_.passes_ == 0) card_.pass_.reset();
}

TaskCard::Surroundings TaskCard::surroundings() const {
    if (pass_) return *pass_;
    // Code that reads fonts_ directly relies on this call having run. With a snapshot in place it
    // is skipped, as taking the snapshot already did it.
    fonts();  // the theme's, before anything is shaped
    return Surroundings{arabic(), wide(), listsGeneration()};
}

// Lists that arrive or change give a new generation; the same lists again keep it.
quint64 TaskCard::listsGeneration() const {
    std::optional<DropdownsLists> lists = context_.dropdowns ? context_.dropdowns() : std::nullopt;
    if (lists != seenLists_) ++listsGeneration_;
    seenLists_ = std::move(lists);  // shared from now on, so the next comparison is cheap
    return listsGeneration_;
}

// Returns the cached texts and chip widths of a task, rebuilding them when a text, the language or
// the lists have changed. The reference points into shaped_, so use it before anything clears that
// cache.
TaskCard::Shaped& TaskCard::shapedFor(const TaskEntity& task) const {
    const Surroundings around = surroundings();
    const Fonts& f = fonts_;
    const bool ar = around.arabic;
    const quint64 lists = around.lists;
    auto it = shaped_.find(&task);
    // The key is only an address, which another task may come to occupy, so the texts are compared
    // as well.
    if (it != shaped_.end() && it->arabic == ar && it->lists == lists && sameText(it->name, task.name) &&
        sameText(it->rawDescription, task.description.value_or(QString())) && sameText(it->priority, task.priority) &&
        sameText(it->type, task.type) && sameText(it->status, task.status))
        return *it;
    if (it == shaped_.end()) {
        // A crude bound on memory: past 20000 entries everything goes and is shaped again on
        // demand. This happens before the insertion, so the new entry survives.
        if (shaped_.size() > 20000) shaped_.clear();
        it = shaped_.insert(&task, Shaped{});
    }
    Shaped& shaped = *it;
    // Starting blank also discards the wrapped lines and the height measured for the old text.
    shaped = Shaped{};
    shaped.name = task.name;
    shaped.rawDescription = task.description.value_or(QString());
    shaped.description = shaped.rawDescription.trimmed();
    shaped.priority = task.priority;
    shaped.type = task.type;
    shaped.status = task.status;
    shaped.arabic = ar;
    shaped.lists = lists;
    // A fresh number for each shaping; paint stores it in the picture's looks, which ties a
    // picture to the texts it was drawn from.
    shaped.serial = ++serials_;
    const QList<QJsonObject> none;
    // Already current, because surroundings above refreshed seenLists_ or the open Pass did so
    // when it began.
    const std::optional<DropdownsLists>& current = seenLists_;
    shaped.chips = {TaskEntity::getLocalizedValue(task.priority, current ? current->priorities : none, task.priority, ar),
                    TaskEntity::getLocalizedValue(task.type, current ? current->types : none, task.type, ar),
                    TaskEntity::getLocalizedValue(task.status, current ? current->statuses : none, task.status, ar)};
    const QFontMetricsF chipMetrics(f.chip);
    // Text width rounded up plus 18 for the padding and border, so a label 40.3 wide gets a chip
    // of 59.
    for (const QString& label : shaped.chips) shaped.chipWidths << std::ceil(chipMetrics.horizontalAdvance(label)) + 16 + 2;
    return shaped;
}

QStringList TaskCard::chipLabels(const TaskEntity& task) const { return shapedFor(task).chips; }

TaskCard::Geometry TaskCard::geometry(const TaskEntity& task, const QRect& row) const {
    return geometryOf(task, shapedFor(task), row);
}

// Lays the card out from top to bottom in left-to-right coordinates and mirrors it at the end.
// Only the row's position and width matter: the height is a result, which is why sizeHint can pass
// 0. fonts_ must be current, which the callers ensure by calling shapedFor first.
TaskCard::Geometry TaskCard::geometryOf(const TaskEntity& task, Shaped& shaped, const QRect& row) const {
    Geometry g;
    const Fonts& f = fonts_;
    const bool isWide = surroundings().wide;
    const bool rtl = view_->layoutDirection() == Qt::RightToLeft;
    g.card = QRectF(row);
    const double padX = isWide ? 16 : 12;
    const double padY = isWide ? 12 : 8;
    const QRectF inner = g.card.adjusted(padX, padY, -padX, -padY);
    const double chipHeight = f.chipHeight;
    g.chipLabels = shaped.chips;

    // Chips, laid out from the start of their group, wrapping.
    double chipsWidth = 0;
    for (qsizetype i = 0; i < shaped.chipWidths.size(); ++i) chipsWidth += shaped.chipWidths.at(i) + (i > 0 ? kGap : 0);
    double y = inner.top();
    auto placeChips = [&](double left, double width, double top) {
        double x = left, rowTop = top, bottom = top;
        for (const double chipWidth : shaped.chipWidths) {
            // The first test keeps a chip wider than its group from leaving an empty row above it.
            // In a group 150 wide, chips of 60, 70 and 50 start at 0, 68 and 146; the third would
            // end at 196, so it wraps.
            if (x > left && x + chipWidth > left + width) {
                x = left;
                rowTop = bottom + kGap;
            }
            g.chips << QRectF(QPointF(x, rowTop), QSizeF(chipWidth, chipHeight));
            bottom = rowTop + chipHeight;
            x += chipWidth + kGap;
        }
        return bottom;
    };
    auto titleLines = [&](double width) -> const QStringList& {
        // Wrapping is the costly step, so its result stays in Shaped until the title width
        // changes; sizeHint and paint share it for the same row width.
        if (shaped.titleWidth != width) {
            shaped.title = linesOf(task.name, f.title, width, 2);
            shaped.titleWidth = width;
        }
        return shaped.title;
    };
    double titleWidth = inner.width();
    double headerBottom = y;
    if (isWide) {
        // The chips get at most 55% of the width and wrap inside that. With 600 inside and chips
        // needing 400, the group is 330 wide and the title gets 600 - 330 - 12 = 258.
        const double groupWidth = std::min(chipsWidth, inner.width() * 0.55);
        titleWidth = std::max(60.0, inner.width() - groupWidth - 12);
        const double chipsBottom = placeChips(inner.right() - groupWidth, groupWidth, y);
        const double titleHeight = titleLines(titleWidth).size() * f.titleLine;
        g.title = QRectF(inner.left(), y, titleWidth, titleHeight);
        headerBottom = std::max(chipsBottom, y + titleHeight);
    } else {
        const double chipsBottom = placeChips(inner.left(), inner.width(), y);
        const double titleHeight = titleLines(titleWidth).size() * f.titleLine;
        g.title = QRectF(inner.left(), chipsBottom + kGap, titleWidth, titleHeight);
        headerBottom = g.title.bottom();
    }
    g.titleLines = shaped.title;
    y = headerBottom;
    // The description was trimmed, so one of only spaces takes no room and leaves g.description
    // null, which paintCard tests.
    if (!shaped.description.isEmpty()) {
        if (shaped.descriptionWidth != inner.width()) {
            shaped.descriptionLines = linesOf(shaped.description, f.body, inner.width(), 2);
            shaped.descriptionWidth = inner.width();
        }
        g.descriptionLines = shaped.descriptionLines;
        g.description = QRectF(inner.left(), y + 4, inner.width(), shaped.descriptionLines.size() * f.bodyLine);
        y = g.description.bottom();
    }
    g.date = QRectF(inner.left(), y + 4, inner.width(), f.dateHeight);
    y = g.date.bottom();
    // The 12 makes up for the 6 taken off at top and bottom just below, leaving the 24 px avatar
    // its full height.
    const double footerHeight = std::max(24.0, chipHeight) + 12;
    g.footer = QRectF(inner.left(), y + kGap, inner.width(), footerHeight);
    const QRectF footerInner = g.footer.adjusted(8, 6, -8, -6);
    g.avatar = QRectF(footerInner.left(), footerInner.center().y() - 12, 24, 24);
    double personRight = footerInner.right();
    // Placed from the end inwards: with the inner right edge at 300 and a chip 100 wide, the arrow
    // starts at 282, the chip at 174, and the name must stop at 166.
    if (offersApproval(task)) {
        g.arrow = QRectF(footerInner.right() - 18, footerInner.center().y() - 9, 18, 18);
        const QString pending = ctx::tr2(view_, QStringLiteral("Pending Action"), QStringLiteral("بانتظار الإجراء"));
        const double w = std::ceil(QFontMetricsF(f.chip).horizontalAdvance(pending)) + 18;
        g.pendingChip = QRectF(g.arrow.left() - kGap - w, footerInner.center().y() - chipHeight / 2, w, chipHeight);
        personRight = g.pendingChip.left() - kGap;
    }
    g.person = QRectF(g.avatar.right() + kGap, footerInner.top(), std::max(0.0, personRight - g.avatar.right() - kGap),
                      footerInner.height());
    g.height = g.footer.bottom() + padY - g.card.top();
    g.card.setHeight(g.height);
    if (rtl) {
        for (QRectF& chip : g.chips) chip = mirrored(chip, inner, true);
        // The frame needs no mirroring, as it spans the whole row.
        for (QRectF* r : {&g.title, &g.description, &g.date, &g.footer, &g.avatar, &g.person, &g.pendingChip, &g.arrow})
            if (!r->isNull()) *r = mirrored(*r, inner, true);
    }
    return g;
}

QSize TaskCard::sizeHint(const QStyleOptionViewItem&, const QModelIndex& index) const {
    // Always the viewport's width, so a measured card is found again whoever asks.
    const auto* area = qobject_cast<const QAbstractScrollArea*>(view_);
    const int width = std::max(200, area ? area->viewport()->width() : view_->width());
    if (index.data(TaskListModel::kProgressRole).toBool()) return QSize(width, 56);
    const auto* task = static_cast<const TaskEntity*>(index.data(TaskListModel::kTaskRole).value<const void*>());
    if (!task) return QSize(width, 0);
    Shaped& shaped = shapedFor(*task);
    const bool isWide = surroundings().wide;
    // Approval, date and person are not part of the key because they leave the height alone: the
    // footer and date row have fixed heights.
    if (shaped.heightWidth != width || shaped.heightWide != isWide) {
        // The extra 4 are the 2 px above and below that paint takes off the row again as the space
        // between cards.
        shaped.height = int(std::ceil(geometryOf(*task, shaped, QRect(0, 0, width, 0)).height)) + 4;
        shaped.heightWidth = width;
        shaped.heightWide = isWide;
    }
    return QSize(width, shaped.height);
}

void TaskCard::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const {
    if (index.data(TaskListModel::kProgressRole).toBool()) {
        const ColorScheme& s = ctx::colorScheme(view_);
        painter->save();
        painter->setRenderHint(QPainter::Antialiasing);
        const QRectF spin(option.rect.center().x() - 10, option.rect.center().y() - 10, 20, 20);
        painter->setPen(QPen(s.primary, 2.5, Qt::SolidLine, Qt::RoundCap));
        // Angles are in sixteenths of a degree: three quarters of a circle, clockwise from the
        // top.
        painter->drawArc(spin, 90 * 16, -270 * 16);
        painter->restore();
        return;
    }
    const auto* task = static_cast<const TaskEntity*>(index.data(TaskListModel::kTaskRole).value<const void*>());
    if (!task) return;
    const QRect row = option.rect.adjusted(0, 2, 0, -2);
    if (row.isEmpty()) return;
    const Shaped& shaped = shapedFor(*task);

    // A card already painted with the same looks is drawn again from its picture.
    Picture look;
    // The looks gather what the picture depends on apart from the task's own fields. A new input
    // to paintCard must be added here and to the comparison, or an old picture would go on being
    // shown.
    look.shaped = shaped.serial;
    look.theme = fonts_.theme;
    look.size = row.size();
    look.ratio = painter->device() ? painter->device()->devicePixelRatioF() : 1.0;
    look.rtl = view_->layoutDirection() == Qt::RightToLeft;
    look.selected = context_.selectedId && context_.selectedId() == task->id;
    look.approval = offersApproval(*task);
    look.date = dateLine(*task);
    look.person = personName(*task);
    if (const Picture* kept = pictures_.object(task); kept && kept->sameLooks(look)) {
        painter->drawPixmap(row.topLeft(), kept->pixmap);
        return;
    }
    // Sized in device pixels and rounded up, so a width of 301 at ratio 1.5 gives 452. Setting the
    // ratio lets paintCard go on working in logical units.
    look.pixmap = QPixmap(QSize(qCeil(row.width() * look.ratio), qCeil(row.height() * look.ratio)));
    look.pixmap.setDevicePixelRatio(look.ratio);
    // A new pixmap has undefined content, and the corners outside the rounded frame are not
    // painted over.
    look.pixmap.fill(Qt::transparent);
    {
        // The inner scope ends this painter before the pixmap is drawn from or moved.
        QPainter picture(&look.pixmap);
        picture.setRenderHints(painter->renderHints());
        paintCard(&picture, *task, QRect(QPoint(0, 0), row.size()), look);
    }
    painter->drawPixmap(row.topLeft(), look.pixmap);
    // Room for about three screens of cards around the visible ones.
    const auto* area = qobject_cast<const QAbstractScrollArea*>(view_);
    const QSize screen = area ? area->viewport()->size() : view_->size();
    // Four bytes a pixel, in KiB. A 400 by 800 viewport at ratio 2 comes to 5000, so the limit
    // becomes 15000; small views get at least 8192.
    const qsizetype screenKib = qsizetype(screen.width() * screen.height() * look.ratio * look.ratio * 4 / 1024);
    pictures_.setMaxCost(std::max<qsizetype>(8 * 1024, 3 * screenKib));
    const qsizetype kib = qsizetype(look.pixmap.width()) * look.pixmap.height() * 4 / 1024 + 1;
    // The cache takes ownership of the picture and may drop others to make room. look is moved
    // from here, so it has to be drawn before this.
    pictures_.insert(task, new Picture(std::move(look)), kib);
}

void TaskCard::paintCard(QPainter* painter, const TaskEntity& card, const QRect& row, const Picture& look) const {
    const TaskEntity* task = &card;
    const ColorScheme& s = ctx::colorScheme(view_);
    const bool dark = ctx::isDark(view_);
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    const bool rtl = look.rtl;
    const Qt::Alignment start = rtl ? Qt::AlignRight : Qt::AlignLeft;
    // Goes through shapedFor again, which finds the entry paint has just used, so the lines are
    // not wrapped a second time.
    const Geometry g = geometry(*task, row);
    const Fonts& f = fonts_;
    const bool selected = look.selected;

    // Frame: fill and border; a selected card has a 5 px border at its start side.
    const QColor fill = dark ? (s.surfaceContainer.isValid() ? s.surfaceContainer : s.surface) : s.onPrimary;
    QPainterPath frame;
    // The half pixel inset keeps the border's stroke inside the card instead of being cut at the
    // pixmap's edge.
    frame.addRoundedRect(g.card.adjusted(0.5, 0.5, -0.5, -0.5), 12, 12);
    painter->fillPath(frame, fill);
    if (selected) {
        painter->setPen(QPen(s.primary, 1));
        painter->drawPath(frame);
        painter->save();
        // Clipping makes the straight bar follow the rounded corners; the inner save and restore
        // keep the clip from affecting what is drawn later.
        painter->setClipPath(frame);
        const QRectF bar = rtl ? QRectF(g.card.right() - 5, g.card.top(), 5, g.card.height())
                               : QRectF(g.card.left(), g.card.top(), 5, g.card.height());
        painter->fillRect(bar, s.primary);
        painter->restore();
    } else {
        painter->setPen(QPen(task_view::withAlpha(s.outline, 0.18), 0.6));
        painter->drawPath(frame);
    }

    // Chips.
    const QFont& chipFont = f.chip;
    const QStringList& labels = g.chipLabels;
    const QColor priority = task->priorityColorFor(dark);
    // Same order as the labels set in shapedFor: priority, type, status. Change both together,
    // since the loop pairs them by index.
    const QList<std::pair<QColor, QColor>> tones{{priority, task_view::withAlpha(priority, 0.14)},
                                                 {s.secondary, task_view::withAlpha(s.secondary, 0.12)},
                                                 {task->statusColor(&s), task->statusBackgroundColor(&s)}};
    painter->setFont(chipFont);
    for (int i = 0; i < g.chips.size() && i < labels.size(); ++i) {
        const QRectF chip = g.chips.at(i);
        painter->setPen(QPen(task_view::withAlpha(tones[i].first, 0.25), 1));
        painter->setBrush(tones[i].second);
        painter->drawRoundedRect(chip.adjusted(0.5, 0.5, -0.5, -0.5), chip.height() / 2, chip.height() / 2);
        painter->setPen(tones[i].first);
        painter->drawText(chip, Qt::AlignCenter, labels.at(i));
    }

    // Title and description.
    auto drawLines = [&](const QRectF& box, const QStringList& lines, const QFont& font, double lh, const QColor& color) {
        painter->setFont(font);
        painter->setPen(color);
        double top = box.top();
        for (const QString& line : lines) {
            painter->drawText(QRectF(box.left(), top, box.width(), lh), start | Qt::AlignVCenter, line);
            top += lh;
        }
    };
    drawLines(g.title, g.titleLines, f.title, f.titleLine, s.onSurface);
    if (!g.description.isNull()) drawLines(g.description, g.descriptionLines, f.body, f.bodyLine, s.outline);

    // Date row.
    const QFont& small = f.small;
    const QRectF icon = rtl ? QRectF(g.date.right() - 14, g.date.center().y() - 7, 14, 14)
                            : QRectF(g.date.left(), g.date.center().y() - 7, 14, 14);
    KitIcons::paint(*painter, icon, QStringLiteral("calendar"), s.outline);
    painter->setFont(small);
    painter->setPen(s.outline);
    // Leaves 18 at the start side for the 14 px icon and a gap of 4.
    const QRectF dateText = g.date.adjusted(rtl ? 0 : 18, 0, rtl ? -18 : 0, 0);
    painter->drawText(dateText, start | Qt::AlignVCenter,
                      QFontMetricsF(small).elidedText(look.date, Qt::ElideRight, dateText.width()));

    // Footer strip.
    painter->setPen(Qt::NoPen);
    painter->setBrush(task_view::withAlpha(s.outlineVariant, 0.17));
    painter->drawRoundedRect(g.footer, 12, 12);
    painter->setBrush(task_view::withAlpha(s.primary, 0.25));
    painter->drawEllipse(g.avatar);
    const QString& person = look.person;
    painter->setFont(f.initials);
    painter->setPen(s.primary);
    painter->drawText(g.avatar, Qt::AlignCenter, task_view::initials(person));
    painter->setFont(small);
    painter->setPen(s.outline);
    const QString shown = person.isEmpty() ? ctx::tr2(view_, QStringLiteral("Undefined"), QStringLiteral("غير محدد")) : person;
    painter->drawText(g.person, start | Qt::AlignVCenter, bidi::elided(shown, small, g.person.width()));
    // The arrow is set together with the pending chip, so this one test covers both.
    if (!g.arrow.isNull()) {
        painter->setPen(QPen(task_view::withAlpha(priority, 0.25), 1));
        painter->setBrush(task_view::withAlpha(priority, 0.14));
        painter->drawRoundedRect(g.pendingChip, g.pendingChip.height() / 2, g.pendingChip.height() / 2);
        painter->setFont(chipFont);
        painter->setPen(priority);
        // Must be the same words that geometryOf measured, or the text would no longer fit the
        // chip.
        painter->drawText(g.pendingChip, Qt::AlignCenter,
                          ctx::tr2(view_, QStringLiteral("Pending Action"), QStringLiteral("بانتظار الإجراء")));
        KitIcons::paint(*painter, g.arrow, rtl ? QStringLiteral("arrow-up-left") : QStringLiteral("arrow-up-right"), priority);
    }
    painter->restore();
}
