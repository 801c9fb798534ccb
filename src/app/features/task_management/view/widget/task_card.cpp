#include "features/task_management/view/widget/task_card.h"

#include <QAbstractScrollArea>
#include <QPainter>
#include <algorithm>
#include <QPainterPath>
#include <QTextLayout>

#include "features/task_management/domain/entities/task_enums.h"
#include "features/task_management/view/widget/task_view_text.h"
#include "ui_kit/theme/color_scheme.h"
#include "ui_kit/widgets/context_extension.h"
#include "ui_kit/widgets/kit_icons.h"

namespace {

constexpr double kGap = 8;

// The text broken into at most maxLines lines at a width, the last one elided when cut.
QStringList linesOf(const QString& text, const QFont& font, double width, int maxLines) {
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
        line.setLineWidth(width);
        if (lines.size() == maxLines - 1) {
            const QString rest = text.mid(line.textStart()).simplified();
            lines << QFontMetricsF(font).elidedText(rest, Qt::ElideRight, width);
            break;
        }
        lines << text.mid(line.textStart(), line.textLength()).trimmed();
    }
    layout.endLayout();
    return lines;
}

double lineHeight(const QFont& font, double factor) { return std::ceil(QFontMetricsF(font).height() * factor); }

QRectF mirrored(const QRectF& r, const QRectF& within, bool rtl) {
    if (!rtl) return r;
    return QRectF(within.left() + within.right() - r.right(), r.top(), r.width(), r.height());
}

}  // namespace

void TaskListModel::setTasks(const TaskRefs& tasks, bool hasNext) {
    if (tasks == tasks_ && hasNext == hasNext_) return;
    const qsizetype before = tasks_.size();
    const bool grows = tasks.size() >= before && std::equal(tasks_.begin(), tasks_.end(), tasks.begin());
    if (grows || tasks.size() == before) {
        // A next page or a change in place: the view keeps its scroll position.
        if (grows && tasks.size() > before) {
            beginInsertRows({}, int(before), int(tasks.size() - 1));
            tasks_ = tasks;
            endInsertRows();
        } else if (!grows) {
            Q_EMIT layoutAboutToBeChanged();
            tasks_ = tasks;
            Q_EMIT layoutChanged();
        }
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

TaskRef TaskListModel::taskAt(int row) const { return row >= 0 && row < tasks_.size() ? tasks_.at(row) : nullptr; }

int TaskListModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : int(tasks_.size()) + (hasNext_ ? 1 : 0);
}

QVariant TaskListModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid()) return {};
    const bool progress = index.row() >= tasks_.size();
    if (role == kProgressRole) return progress;
    if (progress) return {};
    if (role == Qt::DisplayRole || role == Qt::AccessibleTextRole) return tasks_.at(index.row())->name;
    if (role == kTaskRole) return QVariant::fromValue(static_cast<const void*>(tasks_.at(index.row()).get()));
    if (role == kRefRole) return QVariant::fromValue(tasks_.at(index.row()));
    return {};
}

TaskCard::TaskCard(QWidget* view, TaskCardContext context)
    : QStyledItemDelegate(view), view_(view), context_(std::move(context)) {}

bool TaskCard::wide() const { return ctx::isWide(view_); }
bool TaskCard::arabic() const { return ctx::isAr(view_); }

bool TaskCard::offersApproval(const TaskEntity& task) const {
    if (!context_.offersApproval || !task.isApproval || task.isApproved.has_value()) return false;
    return isUser(task.responsible, context_.actor ? context_.actor() : std::nullopt);
}

QString TaskCard::personName(const TaskEntity& task) {
    if (task.responsible && !task.responsible->name.trimmed().isEmpty() && task.responsible->name != u"--")
        return task.responsible->name;
    if (task.creator && !task.creator->name.trimmed().isEmpty() && task.creator->name != u"--") return task.creator->name;
    return {};
}

QString TaskCard::dateLine(const TaskEntity& task) const {
    if (task.dueDate) {
        return ctx::tr2(view_, QStringLiteral("Due Date"), QStringLiteral("تاريخ الاستحقاق")) + QLatin1Char(' ') +
               task_view::shortDate(view_, *task.dueDate);
    }
    const QDateTime when = task.createdAt.value_or(context_.now ? context_.now() : QDateTime());
    return task_view::shortDate(view_, when);
}

QStringList TaskCard::chipLabels(const TaskEntity& task) const {
    const std::optional<DropdownsLists> lists = context_.dropdowns ? context_.dropdowns() : std::nullopt;
    const bool ar = arabic();
    const QList<QJsonObject> none;
    return {TaskEntity::getLocalizedValue(task.priority, lists ? lists->priorities : none, task.priority, ar),
            TaskEntity::getLocalizedValue(task.type, lists ? lists->types : none, task.type, ar),
            TaskEntity::getLocalizedValue(task.status, lists ? lists->statuses : none, task.status, ar)};
}

TaskCard::Geometry TaskCard::geometry(const TaskEntity& task, const QRect& row) const {
    Geometry g;
    const bool isWide = wide();
    const bool rtl = view_->layoutDirection() == Qt::RightToLeft;
    g.card = QRectF(row).adjusted(0, 0, 0, 0);
    const double padX = isWide ? 16 : 12;
    const double padY = isWide ? 12 : 8;
    const QRectF inner = g.card.adjusted(padX, padY, -padX, -padY);
    const QFont chipFont = ctx::font(view_, TextRole::labelSmall, 600);
    const QFont titleFont = ctx::font(view_, TextRole::labelLarge, 600);
    const QFont bodyFont = ctx::font(view_, TextRole::labelMedium);
    const QFont smallFont = ctx::font(view_, TextRole::labelSmall);
    const QFontMetricsF chipMetrics(chipFont);
    const double chipHeight = std::ceil(chipMetrics.height()) + 8;

    // Chips, laid out from the start of their group, wrapping.
    QList<QSizeF> chipSizes;
    double chipsWidth = 0;
    for (const QString& label : chipLabels(task)) {
        const QSizeF size(std::ceil(chipMetrics.horizontalAdvance(label)) + 16 + 2, chipHeight);
        chipSizes << size;
        chipsWidth += size.width() + (chipSizes.size() > 1 ? kGap : 0);
    }
    double y = inner.top();
    auto placeChips = [&](double left, double width, double top) {
        double x = left, rowTop = top, bottom = top;
        for (const QSizeF& size : chipSizes) {
            if (x > left && x + size.width() > left + width) {
                x = left;
                rowTop = bottom + kGap;
            }
            g.chips << QRectF(QPointF(x, rowTop), size);
            bottom = rowTop + size.height();
            x += size.width() + kGap;
        }
        return bottom;
    };
    double titleWidth = inner.width();
    double headerBottom = y;
    if (isWide) {
        const double groupWidth = std::min(chipsWidth, inner.width() * 0.55);
        titleWidth = std::max(60.0, inner.width() - groupWidth - 12);
        const double chipsBottom = placeChips(inner.right() - groupWidth, groupWidth, y);
        const QStringList title = linesOf(task.name, titleFont, titleWidth, 2);
        const double titleHeight = title.size() * lineHeight(titleFont, 1.35);
        g.title = QRectF(inner.left(), y, titleWidth, titleHeight);
        headerBottom = std::max(chipsBottom, y + titleHeight);
    } else {
        const double chipsBottom = placeChips(inner.left(), inner.width(), y);
        const QStringList title = linesOf(task.name, titleFont, titleWidth, 2);
        const double titleHeight = title.size() * lineHeight(titleFont, 1.35);
        g.title = QRectF(inner.left(), chipsBottom + kGap, titleWidth, titleHeight);
        headerBottom = g.title.bottom();
    }
    y = headerBottom;
    const QString description = task.description.value_or(QString()).trimmed();
    if (!description.isEmpty()) {
        const double h = linesOf(description, bodyFont, inner.width(), 2).size() * lineHeight(bodyFont, 1.5);
        g.description = QRectF(inner.left(), y + 4, inner.width(), h);
        y = g.description.bottom();
    }
    const double dateHeight = std::max(14.0, std::ceil(QFontMetricsF(smallFont).height()));
    g.date = QRectF(inner.left(), y + 4, inner.width(), dateHeight);
    y = g.date.bottom();
    const double footerHeight = std::max(24.0, chipHeight) + 12;
    g.footer = QRectF(inner.left(), y + kGap, inner.width(), footerHeight);
    const QRectF footerInner = g.footer.adjusted(8, 6, -8, -6);
    g.avatar = QRectF(footerInner.left(), footerInner.center().y() - 12, 24, 24);
    double personRight = footerInner.right();
    if (offersApproval(task)) {
        g.arrow = QRectF(footerInner.right() - 18, footerInner.center().y() - 9, 18, 18);
        const QString pending = ctx::tr2(view_, QStringLiteral("Pending Action"), QStringLiteral("بانتظار الإجراء"));
        const double w = std::ceil(chipMetrics.horizontalAdvance(pending)) + 18;
        g.pendingChip = QRectF(g.arrow.left() - kGap - w, footerInner.center().y() - chipHeight / 2, w, chipHeight);
        personRight = g.pendingChip.left() - kGap;
    }
    g.person = QRectF(g.avatar.right() + kGap, footerInner.top(), std::max(0.0, personRight - g.avatar.right() - kGap),
                      footerInner.height());
    g.height = g.footer.bottom() + padY - g.card.top();
    g.card.setHeight(g.height);
    if (rtl) {
        for (QRectF& chip : g.chips) chip = mirrored(chip, inner, true);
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
    const TaskRef task = index.data(TaskListModel::kRefRole).value<TaskRef>();
    if (!task) return QSize(width, 0);
    const bool isWide = wide();
    const QStringList chips = chipLabels(*task);
    const auto it = heights_.constFind(task.get());
    if (it != heights_.constEnd() && it->task.lock() == task && it->width == width && it->wide == isWide && it->chips == chips)
        return QSize(width, it->height);
    const int height = int(std::ceil(geometry(*task, QRect(0, 0, width, 0)).height)) + 4;
    if (heights_.size() > 20000) heights_.clear();
    heights_.insert(task.get(), Measured{task, width, isWide, chips, height});
    return QSize(width, height);
}

void TaskCard::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const {
    const ColorScheme& s = ctx::colorScheme(view_);
    const bool dark = ctx::isDark(view_);
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    if (index.data(TaskListModel::kProgressRole).toBool()) {
        const QRectF spin(option.rect.center().x() - 10, option.rect.center().y() - 10, 20, 20);
        painter->setPen(QPen(s.primary, 2.5, Qt::SolidLine, Qt::RoundCap));
        painter->drawArc(spin, 90 * 16, -270 * 16);
        painter->restore();
        return;
    }
    const auto* task = static_cast<const TaskEntity*>(index.data(TaskListModel::kTaskRole).value<const void*>());
    if (!task) {
        painter->restore();
        return;
    }
    const bool rtl = view_->layoutDirection() == Qt::RightToLeft;
    const Qt::Alignment start = rtl ? Qt::AlignRight : Qt::AlignLeft;
    QRect row = option.rect.adjusted(0, 2, 0, -2);
    const Geometry g = geometry(*task, row);
    const bool selected = context_.selectedId && context_.selectedId() == task->id;

    // Frame: fill and border; a selected card has a 5 px border at its start side.
    const QColor fill = dark ? (s.surfaceContainer.isValid() ? s.surfaceContainer : s.surface) : s.onPrimary;
    QPainterPath frame;
    frame.addRoundedRect(g.card.adjusted(0.5, 0.5, -0.5, -0.5), 12, 12);
    painter->fillPath(frame, fill);
    if (selected) {
        painter->setPen(QPen(s.primary, 1));
        painter->drawPath(frame);
        painter->save();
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
    const QFont chipFont = ctx::font(view_, TextRole::labelSmall, 600);
    const QStringList labels = chipLabels(*task);
    const QColor priority = task->priorityColorFor(dark);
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
    auto drawLines = [&](const QRectF& box, const QString& text, const QFont& font, double factor, const QColor& color) {
        painter->setFont(font);
        painter->setPen(color);
        const double lh = lineHeight(font, factor);
        double top = box.top();
        for (const QString& line : linesOf(text, font, box.width(), 2)) {
            painter->drawText(QRectF(box.left(), top, box.width(), lh), start | Qt::AlignVCenter, line);
            top += lh;
        }
    };
    drawLines(g.title, task->name, ctx::font(view_, TextRole::labelLarge, 600), 1.35, s.onSurface);
    if (!g.description.isNull())
        drawLines(g.description, task->description.value_or(QString()).trimmed(), ctx::font(view_, TextRole::labelMedium),
                  1.5, s.outline);

    // Date row.
    const QFont small = ctx::font(view_, TextRole::labelSmall);
    const QRectF icon = rtl ? QRectF(g.date.right() - 14, g.date.center().y() - 7, 14, 14)
                            : QRectF(g.date.left(), g.date.center().y() - 7, 14, 14);
    KitIcons::paint(*painter, icon, QStringLiteral("calendar"), s.outline);
    painter->setFont(small);
    painter->setPen(s.outline);
    const QRectF dateText = g.date.adjusted(rtl ? 0 : 18, 0, rtl ? -18 : 0, 0);
    painter->drawText(dateText, start | Qt::AlignVCenter,
                      QFontMetricsF(small).elidedText(dateLine(*task), Qt::ElideRight, dateText.width()));

    // Footer strip.
    painter->setPen(Qt::NoPen);
    painter->setBrush(task_view::withAlpha(s.outlineVariant, 0.17));
    painter->drawRoundedRect(g.footer, 12, 12);
    painter->setBrush(task_view::withAlpha(s.primary, 0.25));
    painter->drawEllipse(g.avatar);
    const QString person = personName(*task);
    painter->setFont(ctx::font(view_, TextRole::labelSmall, 700));
    painter->setPen(s.primary);
    painter->drawText(g.avatar, Qt::AlignCenter, task_view::initials(person));
    painter->setFont(small);
    painter->setPen(s.outline);
    const QString shown = person.isEmpty() ? ctx::tr2(view_, QStringLiteral("Undefined"), QStringLiteral("غير محدد")) : person;
    painter->drawText(g.person, start | Qt::AlignVCenter, QFontMetricsF(small).elidedText(shown, Qt::ElideRight, g.person.width()));
    if (!g.arrow.isNull()) {
        painter->setPen(QPen(task_view::withAlpha(priority, 0.25), 1));
        painter->setBrush(task_view::withAlpha(priority, 0.14));
        painter->drawRoundedRect(g.pendingChip, g.pendingChip.height() / 2, g.pendingChip.height() / 2);
        painter->setFont(chipFont);
        painter->setPen(priority);
        painter->drawText(g.pendingChip, Qt::AlignCenter,
                          ctx::tr2(view_, QStringLiteral("Pending Action"), QStringLiteral("بانتظار الإجراء")));
        KitIcons::paint(*painter, g.arrow, rtl ? QStringLiteral("arrow-up-left") : QStringLiteral("arrow-up-right"), priority);
    }
    painter->restore();
}
