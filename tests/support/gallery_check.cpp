#include "support/gallery_check.h"

#include <QAbstractAnimation>
#include <QAbstractButton>
#include <QAbstractScrollArea>
#include <QAbstractSlider>
#include <QAbstractSpinBox>
#include <QBoxLayout>
#include <QComboBox>
#include <QGlyphRun>
#include <QGraphicsOpacityEffect>
#include <QHash>
#include <QLabel>
#include <QLineEdit>
#include <QPropertyAnimation>
#include <QRawFont>
#include <QRegularExpression>
#include <QScrollBar>
#include <QStyle>
#include <QTabBar>
#include <QTextDocument>
#include <QTextLayout>
#include <QWidget>
#include <algorithm>
#include <cmath>
#include <optional>
#include <vector>

#include "ui_kit/widgets/buttons/app_action_button.h"
#include "ui_kit/widgets/context_extension.h"
#include "ui_kit/widgets/display/image_thumb.h"
#include "ui_kit/widgets/display/kit_text.h"
#include "ui_kit/widgets/display/qr_scan_overlay.h"
#include "ui_kit/widgets/display/tenant_logo.h"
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
    checkModalBodies(root, problems);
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

struct PictureWalk {
    const QWidget& root;
    const QImage& picture;
    const PictureCase& c;
    QStringList problems;

    void visit(const QWidget* w, const QRect& visible, bool inIsland) {
        if (!isShown(w, root)) return;
        const QRect shown = visible.intersected(QRect(w->mapTo(&root, QPoint(0, 0)), w->size()));
        if (shown.isEmpty()) return;
        if (const auto* effect = qobject_cast<const QGraphicsOpacityEffect*>(w->graphicsEffect());
            effect && effect->isEnabled() && effect->opacity() > 0.02 && effect->opacity() < 0.98)
            problems << QStringLiteral("%1: taken mid-fade (opacity %2)").arg(nameOf(w)).arg(effect->opacity(), 0, 'f', 2);
        if (const QRect box = textBox(w); !box.isEmpty()) {
            if (const QString why = glyphCut(w, box, root); !why.isEmpty()) problems << QStringLiteral("%1: %2").arg(nameOf(w), why);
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
    if (const QString blank = blankProblem(picture); !blank.isEmpty()) walk.problems << blank;
    for (const QAbstractAnimation* animation : root.findChildren<QAbstractAnimation*>())
        if (animation->state() == QAbstractAnimation::Running && animation->loopCount() != -1)
            walk.problems << QStringLiteral("taken while an animation runs: %1").arg(describeAnimation(animation));
    walk.visit(&root, QRect(QPoint(0, 0), root.size()), false);
    return walk.problems;
}

QStringList galleryProblems(const QWidget& root, const PictureCase& picture_case) {
    QStringList problems = galleryProblems(root, picture_case.arabic);
    problems << pictureProblems(root, const_cast<QWidget&>(root).grab().toImage(), picture_case);
    return problems;
}

}  // namespace test_support
