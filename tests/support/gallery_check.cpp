#include "support/gallery_check.h"

#include <QAbstractButton>
#include <QAbstractScrollArea>
#include <QBoxLayout>
#include <QLabel>
#include <QStyle>
#include <QTextDocument>
#include <QWidget>
#include <cmath>
#include <vector>

#include "ui_kit/widgets/display/kit_text.h"

namespace test_support {
namespace {
constexpr int kSlack = 1;  // rounding of fractional text widths

QString nameOf(const QWidget* w) {
    QString text;
    if (const auto* label = qobject_cast<const QLabel*>(w)) text = label->text();
    else if (const auto* button = qobject_cast<const QAbstractButton*>(w)) text = button->text();
    else if (const auto* painted = dynamic_cast<const KitText*>(w)) text = painted->text();
    const QString id = w->objectName().isEmpty() ? QString::fromLatin1(w->metaObject()->className()) : w->objectName();
    return QStringLiteral("%1 \"%2\"").arg(id, text.left(40));
}

bool isShown(const QWidget* w, const QWidget& root) { return w->isVisibleTo(&root) && w->width() > 0 && w->height() > 0; }

bool deliberatelyLeftToRight(const QWidget* w) {
    return w->testAttribute(Qt::WA_SetLayoutDirection) && w->layoutDirection() == Qt::LeftToRight;
}

// The box the text of a widget covers, in its own coordinates; empty when it shows no text.
QRect textBox(const QWidget* w) {
    if (const auto* label = qobject_cast<const QLabel*>(w)) {
        if (label->text().isEmpty() || Qt::mightBeRichText(label->text())) return {};
        const QRect area = label->contentsRect().adjusted(label->margin(), label->margin(), -label->margin(), -label->margin());
        const int flags = int(QStyle::visualAlignment(label->layoutDirection(), label->alignment())) |
                          (label->wordWrap() ? Qt::TextWordWrap : 0);
        return label->fontMetrics().boundingRect(area, flags, label->text()).intersected(label->rect());
    }
    if (const auto* button = qobject_cast<const QAbstractButton*>(w)) return button->text().isEmpty() ? QRect() : button->rect();
    if (const auto* painted = dynamic_cast<const KitText*>(w)) {
        if (painted->shownText().isEmpty()) return {};
        const QFontMetricsF fm(painted->textFont());
        const int lines = std::max(1, painted->lineCountFor(w->width()));
        const int textWidth = std::min(w->width(), int(std::ceil(fm.horizontalAdvance(painted->shownText()))));
        const int textHeight = std::min(w->height(), int(std::ceil(painted->heightForWidth(w->width()) > 0
                                                                     ? painted->heightForWidth(w->width())
                                                                     : lines * fm.height())));
        const QSize size(lines > 1 ? w->width() : textWidth, textHeight);
        return QStyle::alignedRect(w->layoutDirection(), Qt::AlignLeading | Qt::AlignVCenter, size, w->rect());
    }
    return {};
}

// Why the widget does not show its whole text in its own box, or nothing.
QString cutInItsBox(const QWidget* w) {
    if (const auto* label = qobject_cast<const QLabel*>(w)) {
        if (label->text().isEmpty() || Qt::mightBeRichText(label->text())) return {};
        const QRect area = label->contentsRect().adjusted(label->margin(), label->margin(), -label->margin(), -label->margin());
        if (label->wordWrap()) {
            if (label->heightForWidth(label->width()) > label->height() + kSlack) return QStringLiteral("wraps taller than its box");
            return {};
        }
        const QSize need = label->fontMetrics().boundingRect(QRect(0, 0, 100000, 100000), int(label->alignment()), label->text()).size();
        if (need.width() > area.width() + kSlack) return QStringLiteral("needs %1 wide, has %2").arg(need.width()).arg(area.width());
        if (need.height() > area.height() + kSlack) return QStringLiteral("needs %1 high, has %2").arg(need.height()).arg(area.height());
        return {};
    }
    if (const auto* button = qobject_cast<const QAbstractButton*>(w)) {
        if (button->text().isEmpty()) return {};
        const QSize need = button->minimumSizeHint().expandedTo(QSize(0, 0));
        const QSize hint = button->sizeHint();
        const QSize wanted(std::min(need.width() > 0 ? need.width() : hint.width(), hint.width()), hint.height());
        if (button->width() + kSlack < wanted.width()) return QStringLiteral("needs %1 wide, has %2").arg(wanted.width()).arg(button->width());
        if (button->height() + kSlack < std::min(wanted.height(), button->fontMetrics().height()))
            return QStringLiteral("lower than its text");
        return {};
    }
    if (const auto* painted = dynamic_cast<const KitText*>(w)) {
        if (painted->shownText().isEmpty()) return {};
        if (painted->isElidedAt(w->width())) return QStringLiteral("elided at %1 wide").arg(w->width());
        const int need = painted->hasHeightForWidth() ? painted->heightForWidth(w->width()) : painted->sizeHint().height();
        if (need > w->height() + kSlack) return QStringLiteral("needs %1 high, has %2").arg(need).arg(w->height());
        if (!painted->hasHeightForWidth() && painted->sizeHint().width() > w->width() + kSlack)
            return QStringLiteral("needs %1 wide, has %2").arg(painted->sizeHint().width()).arg(w->width());
        return {};
    }
    return {};
}

// The part of a box (in the widget's coordinates) that its parents cut off, up to the root or
// a scroll area's view (scrolling shows the rest).
bool clippedByParents(const QWidget* w, const QRect& box, const QWidget& root) {
    QRect visible = box;
    const QWidget* child = w;
    for (const QWidget* parent = w->parentWidget(); parent; parent = parent->parentWidget()) {
        const QRect inParent = visible.translated(child->pos());
        visible = inParent.intersected(parent->rect());
        if (visible.width() + kSlack < inParent.width() || visible.height() + kSlack < inParent.height()) return true;
        if (parent == &root) break;
        if (qobject_cast<const QAbstractScrollArea*>(parent->parentWidget()) &&
            parent == static_cast<const QAbstractScrollArea*>(parent->parentWidget())->viewport())
            break;
        child = parent;
    }
    return false;
}

bool isAncestor(const QWidget* a, const QWidget* b) {
    for (const QWidget* p = b->parentWidget(); p; p = p->parentWidget())
        if (p == a) return true;
    return false;
}

void checkRows(const QWidget* w, QStringList& problems) {
    const auto* box = qobject_cast<const QBoxLayout*>(w->layout());
    if (!box || (box->direction() != QBoxLayout::LeftToRight && box->direction() != QBoxLayout::RightToLeft)) return;
    std::vector<QRect> items;
    for (int i = 0; i < box->count(); ++i)
        if (QWidget* item = box->itemAt(i)->widget(); item && item->isVisibleTo(w) && !item->size().isEmpty())
            items.push_back(item->geometry());
    if (items.size() < 2) return;
    // The row's first item is its start: at the right in Arabic.
    if (items.front().center().x() < items.back().center().x())
        problems << QStringLiteral("%1: its row runs left to right in Arabic").arg(nameOf(w));
}

void walk(const QWidget* w, const QWidget& root, bool arabic, std::vector<std::pair<const QWidget*, QRect>>& texts,
          QStringList& problems) {
    if (!isShown(w, root)) return;
    if (arabic && w != &root && deliberatelyLeftToRight(w)) arabic = false;
    if (arabic) {
        if (w->layoutDirection() != Qt::RightToLeft)
            problems << QStringLiteral("%1: laid out left to right in Arabic").arg(nameOf(w));
        checkRows(w, problems);
    }
    const QRect box = textBox(w);
    if (!box.isEmpty()) {
        if (const QString why = cutInItsBox(w); !why.isEmpty()) problems << QStringLiteral("%1: %2").arg(nameOf(w), why);
        else if (clippedByParents(w, box, root)) problems << QStringLiteral("%1: clipped by a parent").arg(nameOf(w));
        texts.emplace_back(w, QRect(w->mapTo(&root, box.topLeft()), box.size()));
    }
    for (const QObject* child : w->children())
        if (const auto* cw = qobject_cast<const QWidget*>(child); cw && !cw->isWindow()) walk(cw, root, arabic, texts, problems);
}
}  // namespace

QStringList galleryProblems(const QWidget& root, bool arabic) {
    QStringList problems;
    std::vector<std::pair<const QWidget*, QRect>> texts;
    walk(&root, root, arabic, texts, problems);
    for (size_t i = 0; i < texts.size(); ++i)
        for (size_t j = i + 1; j < texts.size(); ++j) {
            const auto& [a, ra] = texts[i];
            const auto& [b, rb] = texts[j];
            if (isAncestor(a, b) || isAncestor(b, a)) continue;
            const QRect both = ra.intersected(rb);
            if (both.width() > kSlack && both.height() > kSlack)
                problems << QStringLiteral("%1 overlaps %2").arg(nameOf(a), nameOf(b));
        }
    return problems;
}

}  // namespace test_support
