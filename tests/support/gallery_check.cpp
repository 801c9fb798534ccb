#include "support/gallery_check.h"

#include <QAbstractAnimation>
#include <QAbstractItemModel>
#include <QApplication>
#include <QAbstractButton>
#include <QAbstractScrollArea>
#include <QAbstractSlider>
#include <QAbstractSpinBox>
#include <QBoxLayout>
#include <QComboBox>
#include <QGlyphRun>
#include <QGraphicsOpacityEffect>
#include <QHash>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPointer>
#include <QPropertyAnimation>
#include <QPushButton>
#include <QRawFont>
#include <QRegularExpression>
#include <QScrollBar>
#include <QStyle>
#include <QTabBar>
#include <QTextDocument>
#include <QTextLayout>
#include <QToolButton>
#include <QWidget>
#include <algorithm>
#include <cmath>
#include <optional>
#include <tuple>
#include <vector>

#include "core/state/scope.h"
#include "support/running_animations.h"
#include "ui_kit/theme/color_blend.h"
#include "ui_kit/theme/wcag_contrast.h"
#include "ui_kit/widgets/buttons/app_action_button.h"
#include "ui_kit/widgets/context_extension.h"
#include "ui_kit/widgets/display/image_thumb.h"
#include "ui_kit/widgets/display/kit_text.h"
#include "ui_kit/widgets/display/qr_scan_overlay.h"
#include "ui_kit/widgets/display/tenant_logo.h"
#include "ui_kit/widgets/kit_caches.h"
#include "ui_kit/widgets/lottie_view.h"
#include "ui_kit/widgets/modals/app_modal_header.h"
#include "ui_kit/widgets/modals/modal_route.h"
#include "ui_kit/widgets/modals/sheet_drag_handle.h"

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

// The first and last column a widget's own painting (its children and background left out) puts
// ink in; right < left when it draws nothing.
std::pair<int, int> inkColumns(const QWidget* w) {
    QImage image(w->size(), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    const_cast<QWidget*>(w)->render(&image, QPoint(), QRegion(), QWidget::RenderFlags());
    int left = image.width(), right = -1;
    for (int y = 0; y < image.height(); ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        for (int x = 0; x < image.width(); ++x)
            if (qAlpha(line[x]) > 0) {
                left = std::min(left, x);
                right = std::max(right, x);
            }
    }
    return {left, right};
}

// The box the text of a widget covers, in its own coordinates; empty when it shows no text.
QRect textBox(const QWidget* w) {
    if (const auto* label = qobject_cast<const QLabel*>(w)) {
        if (label->text().isEmpty() || Qt::mightBeRichText(label->text())) return {};
        const QRect area = label->contentsRect().adjusted(label->margin(), label->margin(), -label->margin(), -label->margin());
        // A plain label aligns by its text's own direction, as Qt does ("A" starts at the left in Arabic too).
        const Qt::LayoutDirection direction = label->text().isRightToLeft() ? Qt::RightToLeft : Qt::LeftToRight;
        const int flags = int(QStyle::visualAlignment(direction, label->alignment())) |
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
        const QRect leading = QStyle::alignedRect(w->layoutDirection(), Qt::AlignLeading | Qt::AlignVCenter, size, w->rect());
        if (lines > 1) return leading;
        // A single line may stand anywhere across (centred, at the end): where its letters are drawn.
        const auto [left, right] = inkColumns(w);
        if (right < left) return leading;
        return QRect(std::max(0, std::min(left, w->width() - size.width())), leading.top(), size.width(), size.height());
    }
    return {};
}

bool isImage(const QWidget* w) {
    if (const auto* label = qobject_cast<const QLabel*>(w); label && !label->pixmap().isNull()) return true;
    return dynamic_cast<const ImageThumb*>(w) || dynamic_cast<const TenantLogo*>(w) || dynamic_cast<const LottieView*>(w) ||
           dynamic_cast<const QrScanOverlay*>(w) || w->property("galleryImage").toBool();
}

// Why the widget does not show its whole text in its own box, or nothing.
QString cutInItsBox(const QWidget* w) {
    if (const auto* label = qobject_cast<const QLabel*>(w)) {
        if (label->text().isEmpty() || Qt::mightBeRichText(label->text())) return {};
        const QRect area = label->contentsRect().adjusted(label->margin(), label->margin(), -label->margin(), -label->margin());
        if (label->wordWrap()) {
            if (label->heightForWidth(label->width()) > label->height() + kSlack) return QStringLiteral("wraps taller than its box");
            // A word longer than the line runs past the box's ends.
            const int wide = label->fontMetrics().boundingRect(area, int(label->alignment()) | Qt::TextWordWrap, label->text()).width();
            if (wide > area.width() + kSlack) return QStringLiteral("a word needs %1 wide, has %2").arg(wide).arg(area.width());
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

bool scrollsSideways(const QAbstractScrollArea* area, const QWidget& root) {
    const QScrollBar* bar = area->horizontalScrollBar();
    return bar->isVisibleTo(&root) && bar->maximum() > bar->minimum();
}

// The scroll area whose viewport `w` is, if any.
const QAbstractScrollArea* scrollAreaOfViewport(const QWidget* w) {
    const auto* area = qobject_cast<const QAbstractScrollArea*>(w->parentWidget());
    return area && area->viewport() == w ? area : nullptr;
}

// Whether its parents cut part of a box (in the widget's coordinates) off, up to the root or a
// scroll area's view. A view cuts its content where the content scrolls on: that is a cut only
// in a direction the area cannot scroll.
bool clippedByParents(const QWidget* w, const QRect& box, const QWidget& root) {
    QRect visible = box;
    const QWidget* child = w;
    for (const QWidget* parent = w->parentWidget(); parent; parent = parent->parentWidget()) {
        const QRect inParent = visible.translated(child->pos());
        const QRect bounds = parent->rect();
        // Each direction on its own: a box scrolled wholly out of view is cut in one of them only.
        const int across = std::min(inParent.right(), bounds.right()) - std::max(inParent.left(), bounds.left()) + 1;
        const int down = std::min(inParent.bottom(), bounds.bottom()) - std::max(inParent.top(), bounds.top()) + 1;
        const QAbstractScrollArea* area = scrollAreaOfViewport(parent);
        const bool cutAcross = across + kSlack < inParent.width() && !(area && scrollsSideways(area, root));
        const bool cutDown = down + kSlack < inParent.height() &&
                             !(area && area->verticalScrollBar()->maximum() > area->verticalScrollBar()->minimum());
        if (cutAcross || cutDown) return true;
        visible = inParent.intersected(bounds);
        if (parent == &root || area) break;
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

// A scroll bar on screen over a view with nothing to scroll (a bar set always on aside).
void checkScrollBars(const QWidget* w, const QWidget& root, QStringList& problems) {
    const auto* area = qobject_cast<const QAbstractScrollArea*>(w);
    if (!area) return;
    const auto idle = [&](const QScrollBar* bar, Qt::ScrollBarPolicy policy) {
        return policy != Qt::ScrollBarAlwaysOn && bar->isVisibleTo(&root) && bar->maximum() <= bar->minimum();
    };
    if (idle(area->verticalScrollBar(), area->verticalScrollBarPolicy()))
        problems << QStringLiteral("%1: a vertical scroll bar shows with nothing to scroll").arg(nameOf(w));
    if (idle(area->horizontalScrollBar(), area->horizontalScrollBarPolicy()))
        problems << QStringLiteral("%1: a horizontal scroll bar shows with nothing to scroll").arg(nameOf(w));
}

// Whether the subtree shows the reader something besides a modal's header and drag handle: a
// text, a control or a picture.
bool showsBody(const QWidget* w, const QWidget& root) {
    if (!isShown(w, root) || dynamic_cast<const AppModalHeader*>(w) || dynamic_cast<const SheetDragHandle*>(w)) return false;
    if (!textBox(w).isEmpty() || isImage(w) || qobject_cast<const QAbstractButton*>(w) || qobject_cast<const QLineEdit*>(w) ||
        qobject_cast<const QComboBox*>(w) || qobject_cast<const QAbstractSpinBox*>(w) ||
        qobject_cast<const QAbstractSlider*>(w) || qobject_cast<const QAbstractScrollArea*>(w))
        return true;
    for (const QObject* child : w->children())
        if (const auto* cw = qobject_cast<const QWidget*>(child); cw && !cw->isWindow() && showsBody(cw, root)) return true;
    return false;
}

// A sheet or dialog on screen that shows nothing below its header.
void checkModalBodies(const QWidget& root, QStringList& problems) {
    for (const ModalRoute* route : root.findChildren<ModalRoute*>()) {
        if (route->isClosing() || !route->panel() || !isShown(route->panel(), root)) continue;
        if (showsBody(route->panel(), root)) continue;
        const AppModalHeader* header = nullptr;
        for (const QWidget* w : route->panel()->findChildren<QWidget*>())  // the header has no meta-object of its own
            if ((header = dynamic_cast<const AppModalHeader*>(w))) break;
        problems << QStringLiteral("%1: the modal shows nothing below its header")
                        .arg(header ? nameOf(header->titleText()) : nameOf(route->panel()));
    }
}

// The column headers of a table whose titles do not fit their sections (the style centres a title
// and cuts it at both ends). What a section needs is the header's own size hint for it, so a
// header that paints its titles itself says what it needs through sectionSizeFromContents.
void checkHeaderSections(const QWidget* w, const QWidget& root, QStringList& problems) {
    const auto* header = qobject_cast<const QHeaderView*>(w);
    if (!header || header->orientation() != Qt::Horizontal || !header->model() || !isShown(header->viewport(), root)) return;
    for (int section = 0; section < header->count(); ++section) {
        if (header->isSectionHidden(section) || header->sectionSize(section) <= 0) continue;
        const int position = header->sectionViewportPosition(section);
        if (position + header->sectionSize(section) <= 0 || position >= header->viewport()->width()) continue;  // scrolled away
        const QString title = header->model()->headerData(section, Qt::Horizontal, Qt::DisplayRole).toString();
        if (title.isEmpty()) continue;
        const int need = header->sectionSizeHint(section);
        if (need > header->sectionSize(section) + kSlack)
            problems << QStringLiteral("%1: the header \"%2\" needs %3, its section has %4")
                            .arg(nameOf(w), title.left(40))
                            .arg(need)
                            .arg(header->sectionSize(section));
    }
}

void settleLayouts() {
    for (int i = 0; i < 4; ++i) QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    QCoreApplication::sendPostedEvents();
}

// Scroll areas that scroll sideways in the right-to-left picture but not once the same window
// is laid out left to right: the mirrored layout made something wider than its pane.
void checkSidewaysScrollInArabic(const QWidget& root, QStringList& problems) {
    std::vector<QPointer<const QAbstractScrollArea>> sideways;
    for (const QAbstractScrollArea* area : root.findChildren<QAbstractScrollArea*>())
        if (isShown(area, root) && area->layoutDirection() == Qt::RightToLeft && scrollsSideways(area, root))
            sideways.emplace_back(area);
    if (sideways.empty()) return;
    auto& window = const_cast<QWidget&>(root);
    // Where every view stands, to put the window back as it was shown.
    std::vector<std::tuple<QPointer<QScrollBar>, int>> positions;
    for (const QAbstractScrollArea* area : root.findChildren<QAbstractScrollArea*>())
        for (QScrollBar* bar : {area->horizontalScrollBar(), area->verticalScrollBar()}) positions.emplace_back(bar, bar->value());
    const bool set = window.testAttribute(Qt::WA_SetLayoutDirection);
    const Qt::LayoutDirection direction = window.layoutDirection();
    window.setLayoutDirection(Qt::LeftToRight);
    settleLayouts();
    for (const auto& area : sideways)
        if (area && !scrollsSideways(area, root))
            problems << QStringLiteral("%1: scrolls sideways in Arabic only").arg(nameOf(area));
    window.setLayoutDirection(direction);
    window.setAttribute(Qt::WA_SetLayoutDirection, set);
    settleLayouts();
    for (const auto& [bar, value] : positions)
        if (bar) bar->setValue(value);
}

// Whether a widget stands for a layer over the whole of its parent (a modal's scrim, an overlay
// host) rather than something placed on it.
bool coversItsParent(const QWidget* w) {
    const QWidget* parent = w->parentWidget();
    return parent && w->width() * w->height() * 10 >= parent->width() * parent->height() * 6;
}

// A visible widget painted after a text (a later sibling of it or of one of its ancestors) that
// lies over the text's box.
void checkWidgetsOverTexts(const std::vector<std::pair<const QWidget*, QRect>>& texts, const QWidget& root,
                           QStringList& problems) {
    for (const auto& [text, box] : texts) {
        for (const QWidget* below = text; below && below != &root; below = below->parentWidget()) {
            const QWidget* parent = below->parentWidget();
            if (!parent) break;
            const QObjectList& siblings = parent->children();
            for (qsizetype i = siblings.indexOf(below) + 1; i < siblings.size(); ++i) {
                const auto* over = qobject_cast<const QWidget*>(siblings[i]);
                if (!over || over->isWindow() || !isShown(over, root) || coversItsParent(over) ||
                    over->testAttribute(Qt::WA_TransparentForMouseEvents) || !textBox(over).isEmpty())  // texts: the overlap check
                    continue;
                const QRect overBox(over->mapTo(&root, QPoint(0, 0)), over->size());
                const QRect both = overBox.intersected(box);
                if (both.width() > kSlack && both.height() > kSlack)
                    problems << QStringLiteral("%1 is drawn over %2").arg(nameOf(over), nameOf(text));
            }
        }
    }
}

// The part of a box (in the widget's coordinates) that its parents up to the root leave in
// view, in the root's coordinates.
QRect shownPart(const QWidget* w, const QRect& box, const QWidget& root) {
    QRect shown(w->mapTo(&root, box.topLeft()), box.size());
    for (const QWidget* parent = w->parentWidget(); parent && parent != &root; parent = parent->parentWidget())
        shown &= QRect(parent->mapTo(&root, QPoint(0, 0)), parent->size());
    return shown & root.rect();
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
    checkScrollBars(w, root, problems);
    checkHeaderSections(w, root, problems);
    const QRect box = textBox(w);
    if (!box.isEmpty()) {
        if (const QString why = cutInItsBox(w); !why.isEmpty()) problems << QStringLiteral("%1: %2").arg(nameOf(w), why);
        else if (clippedByParents(w, box, root)) problems << QStringLiteral("%1: clipped by a parent").arg(nameOf(w));
        // What the parents leave in view: a text scrolled under a view's edge is hidden there.
        if (const QRect shown = shownPart(w, box, root); !shown.isEmpty()) texts.emplace_back(w, shown);
    }
    for (const QObject* child : w->children())
        if (const auto* cw = qobject_cast<const QWidget*>(child); cw && !cw->isWindow()) walk(cw, root, arabic, texts, problems);
}

// Faults these checks find in the galleries that are not mended yet, each a part of its problem
// line: they are left out of the result until mended, and an entry goes with its fix. Every other
// text, widget and arrow is checked.
const QStringList& notYetMended() {
    static const QStringList lines = {
    };
    return lines;
}

QStringList withoutNotYetMended(QStringList problems) {
    problems.removeIf([](const QString& problem) {
        return std::any_of(notYetMended().begin(), notYetMended().end(), [&](const QString& line) { return problem.contains(line); });
    });
    return problems;
}
}  // namespace

QStringList galleryProblems(const QWidget& root, bool arabic) {
    QStringList problems;
    std::vector<std::pair<const QWidget*, QRect>> texts;
    walk(&root, root, arabic, texts, problems);
    checkModalBodies(root, problems);
    checkWidgetsOverTexts(texts, root, problems);
    if (arabic) checkSidewaysScrollInArabic(root, problems);
    // The open sheet or dialog a widget is in, if any: a panel covers what lies beneath it.
    std::vector<const QWidget*> panels;
    for (const ModalRoute* route : root.findChildren<ModalRoute*>())
        if (!route->isClosing() && route->panel() && isShown(route->panel(), root)) panels.push_back(route->panel());
    const auto panelOf = [&](const QWidget* w) -> const QWidget* {
        for (const QWidget* panel : panels)
            if (panel == w || isAncestor(panel, w)) return panel;
        return nullptr;
    };
    for (size_t i = 0; i < texts.size(); ++i)
        for (size_t j = i + 1; j < texts.size(); ++j) {
            const auto& [a, ra] = texts[i];
            const auto& [b, rb] = texts[j];
            if (isAncestor(a, b) || isAncestor(b, a) || panelOf(a) != panelOf(b)) continue;
            const QRect both = ra.intersected(rb);
            if (both.width() > kSlack && both.height() > kSlack)
                problems << QStringLiteral("%1 overlaps %2").arg(nameOf(a), nameOf(b));
        }
    return withoutNotYetMended(problems);
}


namespace {
// How much lighter than the theme's surface (CIE L*, 0-100) a widget area may be in dark.
constexpr double kLightIslandMargin = 45;
// Smallest area (in pixels) whose colour counts as an island.
constexpr int kIslandArea = 24 * 24;

struct ShownText {
    QString text;
    QFont font;
};

QString plainText(const QString& text) {
    if (!Qt::mightBeRichText(text)) return text;
    QTextDocument doc;
    doc.setHtml(text);
    return doc.toPlainText();
}

// The texts a widget draws itself, each in the font it draws it in.
std::vector<ShownText> shownTexts(const QWidget* w) {
    std::vector<ShownText> texts;
    const auto add = [&](const QString& text, const QFont& font) {
        if (!text.trimmed().isEmpty()) texts.push_back({text, font});
    };
    if (const auto* label = qobject_cast<const QLabel*>(w)) add(plainText(label->text()), label->font());
    else if (const auto* painted = dynamic_cast<const KitText*>(w)) add(painted->shownText(), painted->textFont());
    else if (const auto* action = dynamic_cast<const AppActionButton*>(w)) add(action->text(), action->textFont());
    else if (const auto* button = qobject_cast<const QAbstractButton*>(w)) add(button->text(), button->font());
    else if (const auto* edit = qobject_cast<const QLineEdit*>(w))  // as drawn: a password's dots, not its letters
        add(edit->text().isEmpty() ? edit->placeholderText() : edit->displayText(), edit->font());
    else if (const auto* combo = qobject_cast<const QComboBox*>(w)) add(combo->currentText(), combo->font());
    else if (const auto* tabs = qobject_cast<const QTabBar*>(w))
        for (int i = 0; i < tabs->count(); ++i)
            if (tabs->isTabVisible(i)) add(tabs->tabText(i), tabs->font());
    return texts;
}

QString fontKey(const QFont& font, const QString& text) { return font.key() + QChar(0x1f) + text; }

// How far a line's ink reaches above (positive) and below its baseline, from the glyphs' own
// outlines as the widget's device lays them out.
struct Ink {
    double above = 0;
    double below = 0;
};

Ink inkOfLine(const QTextLine& line) {
    QRectF box;
    for (const QGlyphRun& run : line.glyphRuns()) {
        const QRawFont font = run.rawFont();
        const QList<quint32> glyphs = run.glyphIndexes();
        const QList<QPointF> positions = run.positions();
        for (qsizetype i = 0; i < glyphs.size() && i < positions.size(); ++i)
            if (const QRectF glyph = font.boundingRect(glyphs[i]); !glyph.isEmpty()) box |= glyph.translated(positions[i]);
    }
    if (box.isEmpty()) return {};
    const double baseline = line.y() + line.ascent();
    return {baseline - box.top(), box.bottom() - baseline};
}

QString layoutText(const QString& text) { return QString(text).replace(QLatin1Char('\n'), QChar::LineSeparator); }

Ink inkOf(const QFont& font, const QString& text, QPaintDevice* device) {
    static QHash<QString, Ink> cache;
    const QString key = fontKey(font, text) + QString::number(device ? device->logicalDpiY() : 0);
    if (const auto found = cache.constFind(key); found != cache.constEnd()) return *found;
    QTextLayout layout(layoutText(text), font, device);
    layout.beginLayout();
    QTextLine line = layout.createLine();
    line.setLineWidth(1e6);
    line.setPosition(QPointF(0, 0));
    layout.endLayout();
    const Ink ink = inkOfLine(line);
    cache.insert(key, ink);
    return ink;
}

// The rows a text's ink covers when laid out in an area as Qt lays out labels and buttons:
// lines of the layout, the block placed by the vertical alignment.
std::pair<double, double> inkRows(const QFont& font, const QString& text, const QRectF& area, Qt::Alignment alignment,
                                  bool wrap, QPaintDevice* device) {
    QTextLayout layout(layoutText(text), font, device);
    QTextOption option;
    option.setWrapMode(wrap ? QTextOption::WordWrap : QTextOption::ManualWrap);
    layout.setTextOption(option);
    layout.beginLayout();
    double height = 0;
    while (true) {
        QTextLine line = layout.createLine();
        if (!line.isValid()) break;
        line.setLineWidth(wrap ? area.width() : 1e6);
        line.setPosition(QPointF(0, height));
        height += line.height();
    }
    layout.endLayout();
    double offset = area.top();
    if (alignment & Qt::AlignVCenter) offset += (area.height() - height) / 2;
    else if (alignment & Qt::AlignBottom) offset += area.height() - height;
    double top = 1e9, bottom = -1e9;
    for (int i = 0; i < layout.lineCount(); ++i) {
        const QTextLine line = layout.lineAt(i);
        const Ink ink = inkOfLine(line);
        const double baseline = offset + line.y() + line.ascent();
        top = std::min(top, baseline - ink.above);
        bottom = std::max(bottom, baseline + ink.below);
    }
    return {top, bottom};
}

// The rows the widget's text ink covers in its own coordinates, or none.
std::optional<std::pair<double, double>> inkRowsOf(const QWidget* w) {
    if (const auto* label = qobject_cast<const QLabel*>(w)) {
        if (label->text().isEmpty() || Qt::mightBeRichText(label->text())) return std::nullopt;
        const QRect area = label->contentsRect().adjusted(label->margin(), label->margin(), -label->margin(), -label->margin());
        return inkRows(label->font(), label->text(), area, label->alignment(), label->wordWrap(), const_cast<QWidget*>(w));
    }
    if (const auto* painted = dynamic_cast<const KitText*>(w)) {
        const std::vector<double> baselines = painted->baselines();
        if (painted->shownText().isEmpty() || baselines.empty()) return std::nullopt;
        const Ink ink = inkOf(painted->textFont(), painted->shownText(), const_cast<QWidget*>(w));
        return std::pair{baselines.front() - ink.above, baselines.back() + ink.below};
    }
    if (const auto* button = qobject_cast<const QAbstractButton*>(w)) {
        if (button->text().isEmpty()) return std::nullopt;
        const auto* action = dynamic_cast<const AppActionButton*>(w);
        return inkRows(action ? action->textFont() : button->font(), button->text(), QRectF(button->rect()), Qt::AlignVCenter,
                       false, const_cast<QWidget*>(w));
    }
    return std::nullopt;
}

QString glyphCut(const QWidget* w, const QRect& box, const QWidget& root) {
    const auto rows = inkRowsOf(w);
    if (!rows) return {};
    const auto [top, bottom] = *rows;
    if (bottom > w->height() + kSlack)
        return QStringLiteral("glyphs cut at its box's bottom (ink to %1, box %2 high)").arg(bottom, 0, 'f', 1).arg(w->height());
    if (top < -kSlack) return QStringLiteral("glyphs cut at its box's top (ink from %1)").arg(top, 0, 'f', 1);
    const QRect ink(box.left(), int(std::floor(top)), box.width(), int(std::ceil(bottom - top)));
    if (!clippedByParents(w, box, root) && clippedByParents(w, ink, root)) return QStringLiteral("glyphs clipped by a parent");
    return {};
}

bool isArabicLetter(char32_t c) {
    return (c >= 0x0600 && c <= 0x06FF && QChar::isLetter(c)) || (c >= 0x0750 && c <= 0x077F) || (c >= 0x08A0 && c <= 0x08FF) ||
           (c >= 0xFB50 && c <= 0xFDFF) || (c >= 0xFE70 && c <= 0xFEFF);
}

bool isLatinLetter(char32_t c) { return QChar::isLetter(c) && QChar::script(c) == QChar::Script_Latin; }

// The text without what may stand in either script: data texts, e-mails, web addresses, codes
// and amounts (runs of capitals and digits), times ("1m 18s"), short capital abbreviations, the
// languages' names.
QString withoutNeutralRuns(QString text, const QStringList& dataTexts) {
    for (const QString& data : dataTexts)
        if (!data.isEmpty()) text.replace(data, QStringLiteral(" "));
    static const QRegularExpression neutral(QStringLiteral(
        R"([\w.+-]+@[\w-]+(\.[\w-]+)+|https?://\S+|www\.\S+|\b\d+[a-z]{1,2}\b|#?[A-Z0-9]*\d[A-Z0-9]*([-_/.:][A-Z0-9]+)*|\b[A-Z]{1,4}\b)"));
    text.replace(neutral, QStringLiteral(" "));
    for (const char* name : {"English", "العربية", "عربي"}) text.replace(QString::fromUtf8(name), QStringLiteral(" "));
    return text;
}

// The data texts with both forms of the server's names.
QStringList dataAndNames(const PictureCase& c) {
    QStringList texts = c.dataTexts;
    for (const BilingualName& name : c.names) texts << name.en << name.ar;
    return texts;
}

QString scriptProblem(const QString& text, const PictureCase& c) {
    const QList<uint> chars = withoutNeutralRuns(text, dataAndNames(c)).toUcs4();
    const bool arabic = std::any_of(chars.begin(), chars.end(), isArabicLetter);
    const bool latin = std::any_of(chars.begin(), chars.end(), isLatinLetter);
    if (c.arabic && latin && !arabic) return QStringLiteral("Latin-only text \"%1\" in an Arabic picture").arg(text.left(40));
    if (!c.arabic && arabic) return QStringLiteral("Arabic text \"%1\" in an English picture").arg(text.left(40));
    return {};
}

// An Arabic picture that shows a server name in English although it has an Arabic form.
QString nameProblem(const QString& text, const PictureCase& c) {
    if (!c.arabic) return {};
    for (const BilingualName& name : c.names)
        if (!name.en.isEmpty() && !name.ar.isEmpty() && name.en != name.ar && text.contains(name.en))
            return QStringLiteral("the English name \"%1\" in an Arabic picture (its Arabic form is \"%2\")").arg(name.en, name.ar);
    return {};
}

// The text with its left-to-right runs blanked: what an isolate or embedding opened by LRI, LRE
// or LRO holds, and a first-strong isolate whose first strong letter is not right to left.
QString outsideLeftToRightRuns(const QString& text) {
    QString out;
    std::vector<bool> ltrStack;  // per open isolate or embedding: does it run left to right
    const auto inLtr = [&] { return std::find(ltrStack.begin(), ltrStack.end(), true) != ltrStack.end(); };
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t c = text[i].unicode();
        if (c == 0x2066 || c == 0x202A || c == 0x202D) ltrStack.push_back(true);
        else if (c == 0x2067 || c == 0x202B || c == 0x202E) ltrStack.push_back(false);
        else if (c == 0x2068) {
            bool ltr = true;
            for (qsizetype j = i + 1; j < text.size() && text[j].unicode() != 0x2069; ++j) {
                const QChar::Direction d = text[j].direction();
                if (d == QChar::DirL) break;
                if (d == QChar::DirR || d == QChar::DirAL) {
                    ltr = false;
                    break;
                }
            }
            ltrStack.push_back(ltr);
        } else if (c == 0x2069 || c == 0x202C) {
            if (!ltrStack.empty()) ltrStack.pop_back();
        } else {
            out += inLtr() ? QChar(u' ') : text[i];
        }
    }
    return out;
}

// A sign, "#", "%" or "x" next to digits in a right-to-left text, outside a left-to-right run:
// the bidi algorithm moves it to the figure's other side.
QString signProblem(const QString& text) {
    static const QRegularExpression signed_(QStringLiteral(
        R"((?<![\p{Latin}\d])[-+\x{2212}\x{00B1}#%x\x{00D7}](?=\d)|(?<=\d)[-+\x{2212}\x{00B1}#%x\x{00D7}](?![\p{Latin}\d]))"));
    const QRegularExpressionMatch found = signed_.match(outsideLeftToRightRuns(text));
    if (!found.hasMatch()) return {};
    return QStringLiteral("\"%1\" next to digits outside a left-to-right run in \"%2\"").arg(found.captured(), text.left(40));
}

bool drawsMissingGlyph(const ShownText& shown) {
    static QHash<QString, bool> cache;
    const QString key = fontKey(shown.font, shown.text);
    if (const auto found = cache.constFind(key); found != cache.constEnd()) return *found;
    QString text = shown.text;
    text.replace(QLatin1Char('\n'), QLatin1Char(' '));
    QTextLayout layout(text, shown.font);
    layout.beginLayout();
    layout.createLine();
    layout.endLayout();
    bool missing = false;
    for (const QGlyphRun& run : layout.glyphRuns())
        for (const quint32 glyph : run.glyphIndexes()) missing = missing || glyph == 0;
    cache.insert(key, missing);
    return missing;
}

double lightness(QColor c) {
    const auto linear = [](double v) { return v <= 0.04045 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4); };
    const double y = 0.2126 * linear(c.redF()) + 0.7152 * linear(c.greenF()) + 0.0722 * linear(c.blueF());
    return y > 0.008856 ? 116 * std::cbrt(y) - 16 : 903.3 * y;
}

// The colour covering most of an area of the picture, and the share of the area it covers.
std::pair<QColor, double> dominantColor(const QImage& picture, const QRect& area) {
    const int step = std::max(1, int(std::sqrt(double(area.width()) * area.height() / 900)));
    QHash<QRgb, int> counts;
    int samples = 0;
    for (int y = area.top(); y <= area.bottom(); y += step)
        for (int x = area.left(); x <= area.right(); x += step) {
            ++counts[picture.pixel(x, y) & 0xFFF8F8F8];
            ++samples;
        }
    QRgb best = 0;
    int most = 0;
    for (auto it = counts.cbegin(); it != counts.cend(); ++it)
        if (it.value() > most) {
            most = it.value();
            best = it.key();
        }
    return {QColor::fromRgb(best), samples ? double(most) / samples : 0};
}

// An accent of the theme (a filled button, a selected chip, a badge, an inverse button), or one of
// the brand colours it is made from (the fixed accent of the selectable cards and setup buttons):
// light in dark by design, not a light island.
bool isAccent(const QColor& c, const QWidget* w) {
    const ColorScheme& s = ctx::colorScheme(w);
    const AppColors& a = ctx::colors(w);
    const SchemeColors& seeds = ctx::theme(w).inputs.schemeColors;  // the brand colours a theme is made from
    for (const QColor& token : {s.primary, s.secondary, s.tertiary, s.error, s.primaryContainer, s.secondaryContainer,
                                s.tertiaryContainer, s.errorContainer, s.inversePrimary, s.inverseSurface, a.success, a.warning,
                                a.info, seeds.primary, seeds.secondary, seeds.tertiary, seeds.primaryContainer,
                                seeds.secondaryContainer, seeds.error})
        if (std::abs(c.red() - token.red()) <= 12 && std::abs(c.green() - token.green()) <= 12 && std::abs(c.blue() - token.blue()) <= 12)
            return true;
    return false;
}

QString describeAnimation(const QAbstractAnimation* a) {
    QString what = QString::fromLatin1(a->metaObject()->className());
    for (const QObject* owner = a->parent(); owner; owner = owner->parent())
        if (!owner->objectName().isEmpty()) {
            what += QStringLiteral(" in ") + owner->objectName();
            break;
        }
    if (const auto* p = qobject_cast<const QPropertyAnimation*>(a); p && p->targetObject()) {
        const QObject* target = p->targetObject();
        what += QStringLiteral(" of %1.%2").arg(target->objectName().isEmpty() ? QString::fromLatin1(target->metaObject()->className())
                                                                                : target->objectName(),
                                                 QString::fromLatin1(p->propertyName()));
    }
    return what;
}

// Where a widget's text is drawn, in its own coordinates: the box of a label's or painted text's
// lines; for a button the line of text it centres (its frame and icon left out).
QRect inkBoxOf(const QWidget* w) {
    if (const auto* button = qobject_cast<const QAbstractButton*>(w)) {
        // Only buttons known to centre their text; others paint it where they choose.
        if (button->text().isEmpty() || !(qobject_cast<const QPushButton*>(w) || qobject_cast<const QToolButton*>(w) ||
                                          dynamic_cast<const AppActionButton*>(w)))
            return {};
        const auto* action = dynamic_cast<const AppActionButton*>(w);
        const QFontMetrics fm(action ? action->textFont() : button->font());
        const QSize size(std::min(button->width() - 8, fm.horizontalAdvance(button->text())), std::min(button->height(), fm.height()));
        return QStyle::alignedRect(w->layoutDirection(), Qt::AlignCenter, size, button->rect());
    }
    const QRect box = textBox(w);
    if (dynamic_cast<const KitText*>(w)) return QRect(0, box.top(), w->width(), box.height());  // its line may stand anywhere across
    return box;
}

// The colour a label or painted text draws its letters in, or none for what paints itself.
std::optional<QColor> inkColorOf(const QWidget* w) {
    if (const auto* painted = dynamic_cast<const KitText*>(w)) return painted->color();
    if (const auto* label = qobject_cast<const QLabel*>(w)) return label->palette().color(label->foregroundRole());
    return std::nullopt;
}

// The contrast of a text against what is drawn behind it in the picture: the colour covering most
// of the ground area is the ground; the ink is the text's own colour laid over it, or for a text
// drawn by its widget's painting the pixel of the text's area standing out most from the ground.
std::optional<std::pair<double, QColor>> textContrast(const QImage& picture, const QRect& area, const QRect& groundArea,
                                                      std::optional<QColor> ink) {
    if (area.width() < 4 || area.height() < 4) return std::nullopt;
    const auto [ground, share] = dominantColor(picture, groundArea);
    if (share < 0.3) return std::nullopt;  // a busy ground (a picture or a gradient): nothing to compare with
    if (ink) return std::pair{WcagContrast::ratio(blendOver(*ink, ground), ground), ground};
    double best = 1;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x) best = std::max(best, WcagContrast::ratio(ground, QColor::fromRgb(picture.pixel(x, y))));
    return std::pair{best, ground};
}

// A left or right arrow, chevron or caret of the icon set: whether it points right as drawn.
std::optional<bool> pointsRight(const QString& name) {
    static const QRegularExpression directional(QStringLiteral(R"(^(arrow|arrow-narrow|arrow-big|chevron|chevrons|caret)-(left|right)$)"));
    const QRegularExpressionMatch m = directional.match(name);
    if (!m.hasMatch()) return std::nullopt;
    return m.captured(2) == QLatin1String("right");
}

// A control that goes back (a back button, a previous page or month), by its name.
bool goesBack(const QWidget* w, const QWidget& root) {
    static const QRegularExpression back(QStringLiteral(R"(^(back|prev|previous)(?![a-z])|[a-z0-9_](Back|Prev|Previous)(?![a-z]))"));
    for (int level = 0; w && level < 3; ++level, w = w == &root ? nullptr : w->parentWidget())
        if (back.match(w->objectName()).hasMatch() || w->inherits("CircleBackButton")) return true;
    return false;
}

struct PaintedIcon {
    QPointer<const QWidget> widget;
    QString name;
    bool mirrored;
};

// The directional icons the kit paints while the root renders, and which widget paints each.
std::vector<PaintedIcon> paintedIcons(const QWidget& root) {
    std::vector<PaintedIcon> icons;
    // The watcher goes on the caches the root paints with; a root with none above it is given
    // caches of its own for the rendering.
    KitCaches own;
    KitCaches* caches = KitCaches::maybeOf(&root);
    if (!caches) {
        own.provideOn(const_cast<QWidget*>(&root));
        caches = &own;
    }
    caches->setPaintWatcher([&](const QPainter& painter, const QRectF&, const QString& name) {
        const auto* widget = dynamic_cast<const QWidget*>(painter.device());
        if (widget && pointsRight(name)) icons.push_back({widget, name, painter.worldTransform().m11() < 0});
    });
    const_cast<QWidget&>(root).grab();
    caches->setPaintWatcher({});
    if (caches == &own) Scope::provide<KitCaches>(const_cast<QWidget*>(&root), nullptr);
    return icons;
}

// In a right-to-left widget, a back arrow points right and any other arrow or chevron (forward,
// disclosure) points left, to the end of the line.
void checkArrowDirections(const QWidget& root, QStringList& problems) {
    for (const PaintedIcon& icon : paintedIcons(root)) {
        if (!icon.widget || icon.widget->layoutDirection() != Qt::RightToLeft) continue;
        const bool right = *pointsRight(icon.name) != icon.mirrored;
        const bool back = goesBack(icon.widget, root);
        if (right != back)
            problems << QStringLiteral("%1: its %2 icon \"%3\" points %4 in a right-to-left layout")
                            .arg(nameOf(icon.widget), back ? QStringLiteral("back") : QStringLiteral("forward"), icon.name,
                                 right ? QStringLiteral("right") : QStringLiteral("left"));
    }
}

// Whether a widget lies under an open sheet or dialog (dimmed by its scrim) rather than in it.
bool underAModal(const QWidget* w, const QWidget& root, const std::vector<const QWidget*>& panels) {
    if (panels.empty()) return false;
    for (const QWidget* panel : panels)
        if (panel == w || isAncestor(panel, w)) return false;
    return !std::any_of(panels.begin(), panels.end(), [&](const QWidget* panel) { return panel == &root || isAncestor(panel, &root); });
}

struct PictureWalk {
    const QWidget& root;
    const QImage& picture;
    const PictureCase& c;
    QStringList problems;
    std::vector<const QWidget*> modalPanels = {};

    // A button whose text a child shows (the button keeps it for its accessible name).
    static bool textShownByAChild(const QWidget* w) {
        if (!qobject_cast<const QAbstractButton*>(w)) return false;
        const QList<QWidget*> children = w->findChildren<QWidget*>();
        return std::any_of(children.begin(), children.end(), [](const QWidget* child) { return !textBox(child).isEmpty(); });
    }

    // A text under a layer over the whole of one of its parents (an overlay's scrim): dimmed on purpose.
    bool underALayer(const QWidget* w) const {
        const QRect box(w->mapTo(&root, QPoint(0, 0)), w->size());
        for (const QWidget* below = w; below && below != &root && below->parentWidget(); below = below->parentWidget()) {
            const QObjectList& siblings = below->parentWidget()->children();
            for (qsizetype i = siblings.indexOf(below) + 1; i < siblings.size(); ++i)
                if (const auto* layer = qobject_cast<const QWidget*>(siblings[i]);
                    layer && !layer->isWindow() && isShown(layer, root) && coversItsParent(layer) &&
                    QRect(layer->mapTo(&root, QPoint(0, 0)), layer->size()).intersects(box))
                    return true;
        }
        return false;
    }

    void checkContrast(const QWidget* w, const QRect& visible) {
        if (const auto* action = dynamic_cast<const AppActionButton*>(w); action && !action->acceptsPress()) return;  // shown disabled
        if (!w->isEnabled() || underAModal(w, root, modalPanels) || textShownByAChild(w) || underALayer(w)) return;
        const QRect ink = inkBoxOf(w);
        if (ink.isEmpty()) return;
        const QRect area = QRect(w->mapTo(&root, ink.topLeft()), ink.size()).intersected(visible).intersected(picture.rect());
        // A label's ground is its text's box; a button's, its whole face (its text covers most of a tight box).
        const QRect face = qobject_cast<const QAbstractButton*>(w)
                               ? QRect(w->mapTo(&root, QPoint(0, 0)), w->size()).intersected(visible).intersected(picture.rect())
                               : area;
        if (const auto found = textContrast(picture, area, face, inkColorOf(w)); found && found->first < 3)
            problems << QStringLiteral("%1: text at %2:1 contrast on %3").arg(nameOf(w)).arg(found->first, 0, 'f', 1).arg(found->second.name());
    }

    void visit(const QWidget* w, const QRect& visible, bool inIsland) {
        if (!isShown(w, root)) return;
        const QRect shown = visible.intersected(QRect(w->mapTo(&root, QPoint(0, 0)), w->size()));
        if (shown.isEmpty()) return;
        if (const auto* effect = qobject_cast<const QGraphicsOpacityEffect*>(w->graphicsEffect());
            effect && effect->isEnabled() && effect->opacity() > 0.02 && effect->opacity() < 0.98)
            problems << QStringLiteral("%1: taken mid-fade (opacity %2)").arg(nameOf(w)).arg(effect->opacity(), 0, 'f', 2);
        if (const QRect box = textBox(w); !box.isEmpty()) {
            if (const QString why = glyphCut(w, box, root); !why.isEmpty()) problems << QStringLiteral("%1: %2").arg(nameOf(w), why);
            checkContrast(w, shown);
        }
        const bool rightToLeftText = c.arabic && w->layoutDirection() == Qt::RightToLeft && !qobject_cast<const QLineEdit*>(w);
        for (const ShownText& text : shownTexts(w)) {
            if (const QString why = scriptProblem(text.text, c); !why.isEmpty()) problems << QStringLiteral("%1: %2").arg(nameOf(w), why);
            if (const QString why = nameProblem(text.text, c); !why.isEmpty()) problems << QStringLiteral("%1: %2").arg(nameOf(w), why);
            if (const QString why = rightToLeftText ? signProblem(text.text) : QString(); !why.isEmpty())
                problems << QStringLiteral("%1: %2").arg(nameOf(w), why);
            if (drawsMissingGlyph(text)) problems << QStringLiteral("%1: draws a missing-glyph box").arg(nameOf(w));
        }
        if (isImage(w)) return;
        if (c.dark && !inIsland && shown.width() >= 8 && shown.height() >= 8 && shown.width() * shown.height() >= kIslandArea) {
            const auto [color, share] = dominantColor(picture, shown.intersected(picture.rect()));
            const double surface = lightness(ctx::colorScheme(w).surface);
            if (share >= 0.35 && lightness(color) - surface > kLightIslandMargin && !isAccent(color, w)) {
                problems << QStringLiteral("%1: a light island (%2) in a dark picture").arg(nameOf(w), color.name());
                inIsland = true;
            }
        }
        for (const QObject* child : w->children())
            if (const auto* cw = qobject_cast<const QWidget*>(child); cw && !cw->isWindow()) visit(cw, shown, inIsland);
    }
};

// Blank: hardly a pixel stands out from the picture's main colour (a page of a few short
// texts still has a few hundred that do).
QString blankProblem(const QImage& picture) {
    if (picture.isNull() || picture.width() < 2 || picture.height() < 2) return QStringLiteral("the picture is empty");
    const auto [color, share] = dominantColor(picture, picture.rect());
    const double base = lightness(color);
    const int step = std::max(1, int(std::sqrt(double(picture.width()) * picture.height() / 250000)));
    int standing = 0, samples = 0;
    for (int y = 0; y < picture.height(); y += step)
        for (int x = 0; x < picture.width(); x += step, ++samples)
            if (std::abs(lightness(QColor::fromRgb(picture.pixel(x, y))) - base) > 15) ++standing;
    if (double(standing) / samples < 0.0005) return QStringLiteral("the picture is blank (all %1)").arg(color.name());
    return {};
}
}  // namespace

QStringList pictureProblems(const QWidget& root, const QImage& picture, const PictureCase& picture_case) {
    PictureWalk walk{root, picture, picture_case, {}};
    for (const ModalRoute* route : root.findChildren<ModalRoute*>())
        if (!route->isClosing() && route->panel() && isShown(route->panel(), root)) walk.modalPanels.push_back(route->panel());
    if (const QString blank = blankProblem(picture); !blank.isEmpty()) walk.problems << blank;
    for (const QAbstractAnimation* animation : runningAnimations(root))
        walk.problems << QStringLiteral("taken while an animation runs: %1").arg(describeAnimation(animation));
    walk.visit(&root, QRect(QPoint(0, 0), root.size()), false);
    checkArrowDirections(root, walk.problems);
    return withoutNotYetMended(walk.problems);
}

QStringList galleryProblems(const QWidget& root, const PictureCase& picture_case) {
    QStringList problems = galleryProblems(root, picture_case.arabic);
    problems << pictureProblems(root, const_cast<QWidget&>(root).grab().toImage(), picture_case);
    return problems;
}

}  // namespace test_support
