/*
 * Free functions that turn task data into text and colours, and two helpers for painting and
 * deferred calls. They keep no state of their own; the flag of postOnce() belongs to its caller.
 */
#include "features/task_management/view/widget/task_view_text.h"

#include <QDateTime>
#include <QPainter>
#include <QPointer>
#include <QStringList>
#include <QTextBoundaryFinder>

#include "core/constant/display_date.h"
#include "core/networking/bilingual_message.h"
#include "ui_kit/theme/color_scheme.h"
#include "ui_kit/widgets/context_extension.h"
#include "ui_kit/widgets/kit_icons.h"

namespace task_view {

namespace {

// Keeps a letter and its combining marks together, where left(1) could cut them apart.
QString firstGrapheme(const QString& word) {
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, word);
    const qsizetype end = finder.toNextBoundary();
    return end > 0 ? word.left(end) : word.left(1);
}

}  // namespace

QString initials(const QString& name) {
    // Skipping empty parts makes repeated spaces harmless: "ann  mary lee" gives "AL".
    const QStringList parts = name.trimmed().split(QLatin1Char(' '), Qt::SkipEmptyParts);
    if (parts.isEmpty()) return QStringLiteral("--");
    QString out = firstGrapheme(parts.first());
    if (parts.size() > 1) out += firstGrapheme(parts.last());
    return out.toUpper();
}

QString failureText(const Failure& failure, bool arabic) {
    const QString own = arabic ? failure.ar : failure.en;
    // Trimming serves only the test; the text is returned with its spaces.
    if (!own.trimmed().isEmpty()) return own;
    const QString other = arabic ? failure.en : failure.ar;
    if (!other.trimmed().isEmpty()) return other;
    return getFailure(FailureStrings::SERVER_ERROR).message(arabic);
}

QString optionLabel(const QJsonObject& option, bool arabic) {
    const QString own = option.value(arabic ? QStringLiteral("ar") : QStringLiteral("en")).toString();
    if (!own.isEmpty()) return own;
    return option.value(arabic ? QStringLiteral("en") : QStringLiteral("ar")).toString();
}

// The English text whatever language is shown, so the value does not change with the language.
QString optionValue(const QJsonObject& option) { return option.value(QStringLiteral("en")).toString(); }

QColor secondaryText(const ColorScheme& scheme) {
    return scheme.onSurfaceVariant.isValid() ? scheme.onSurfaceVariant : scheme.onSurface;
}

QColor tertiaryOrSecondary(const ColorScheme& scheme) {
    return scheme.tertiary.isValid() ? scheme.tertiary : scheme.secondary;
}

QColor withAlpha(QColor color, double alpha) {
    color.setAlphaF(float(alpha));
    return color;
}

QString shortDate(const QWidget* widget, const QDateTime& when) {
    // Converted to local time before the day is taken: 23:30 UTC falls on the next day at UTC+3.
    return display_date::date(when.toLocalTime().date(), ctx::isAr(widget));
}

void paintStatusSlot(QPainter& painter, const QRectF& slot, bool busy, const QColor& color) {
    if (!busy) {
        KitIcons::paint(painter, slot, QStringLiteral("check"), color);
        return;
    }
    painter.setPen(Qt::NoPen);
    painter.setBrush(color);
    // The centres lie 3, 10 and 17 px from the slot's left edge, so the dots need a little over 19
    // px.
    for (int i = 0; i < 3; ++i) painter.drawEllipse(QPointF(slot.left() + 3 + i * 7, slot.center().y()), 2.2, 2.2);
}

void postOnce(QObject* owner, bool& posted, std::function<void()> run) {
    if (posted) return;
    posted = true;
    QPointer<QObject> alive(owner);
    // The flag is reached by address later, and only the owner's life is checked, so it must live
    // as long as the owner, for instance as its member.
    bool* flag = &posted;
    QMetaObject::invokeMethod(
        owner,
        [alive, flag, run] {
            if (!alive) return;
            *flag = false;
            // The flag is cleared before this call, so `run` can itself ask for another pass.
            run();
        },
        Qt::QueuedConnection);
}

}  // namespace task_view
