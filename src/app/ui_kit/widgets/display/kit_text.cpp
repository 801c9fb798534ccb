/*
 * Paints theme-styled text and answers the layout's size questions from the same line breaking
 * that the painting uses. Setters store a value and ask for a new layout, or only for a repaint
 * when the size cannot change. The widget keeps no lines: size queries and paints work out font,
 * shown text and lines afresh through textFont(), shownText() and layoutLines(). paintEvent()
 * pairs those lines with baselines(), both taken at the current width, and draws each line as a
 * one-line layout of its own.
 */
#include "ui_kit/widgets/display/kit_text.h"

#include <QEvent>
#include <QFontMetricsF>
#include <QPainter>
#include <QRegularExpression>
#include <QStyle>
#include <QTextLayout>
#include <cmath>

#include "ui_kit/widgets/bidi_text.h"
#include "ui_kit/widgets/kit_caches.h"
#include "ui_kit/widgets/context_extension.h"

namespace {
// Unlike trimmed(), this leaves the start alone, so an indent on the first line survives.
QString withoutTrailingBlanks(QString text) {
    while (!text.isEmpty() && text.back().isSpace()) text.chop(1);
    return text;
}
}  // namespace

KitText::KitText(const QString& text, TextRole role, QWidget* parent) : QWidget(parent), text_(text), role_(role) {
    // The fixed height matches the default of one line; setMaxLines() loosens it for wrapping
    // text.
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    setAttribute(Qt::WA_TranslucentBackground);
}

// For edits that can alter the size: updateGeometry() makes the parent layout ask for the hints
// again, and update() repaints even when the size comes out the same.
void KitText::changed() {
    updateGeometry();
    update();
}

void KitText::setText(const QString& text) {
    if (text == text_) return;
    text_ = text;
    changed();
}

void KitText::setRole(TextRole role) {
    role_ = role;
    changed();
}

void KitText::setWeight(int cssWeight) {
    weight_ = cssWeight;
    changed();
}

void KitText::setFontSize(double size) {
    size_ = size;
    changed();
}

void KitText::setColor(ThemeColor color) {
    color_ = std::move(color);
    // Colour does not enter any measurement, so a repaint is enough.
    update();
}

void KitText::setColor(const QColor& color) {
    // The colour is captured by value, so unlike a ThemeColor that looks it up, it stays the same
    // when the theme changes.
    setColor([color](const QWidget*) { return color; });
}

QColor KitText::color() const { return color_ ? color_(this) : ctx::colorScheme(this).onSurface; }

void KitText::setMaxLines(int lines) {
    maxLines_ = lines;
    // With more than one line, or no limit (0), the height depends on the width. A Fixed policy
    // would hold the widget to sizeHint(), which is one line high.
    setSizePolicy(QSizePolicy::Preferred, lines == 1 ? QSizePolicy::Fixed : QSizePolicy::Preferred);
    changed();
}

void KitText::setLineHeight(double factor) {
    lineHeight_ = factor;
    changed();
}

void KitText::setLetterSpacing(double spacing) {
    letterSpacing_ = spacing;
    changed();
}

void KitText::setUppercase(bool uppercase) {
    uppercase_ = uppercase;
    changed();
}

void KitText::setFamily(const QString& family) {
    family_ = family;
    updateGeometry();
    update();
}

void KitText::setUnderline(bool underline) {
    underline_ = underline;
    update();
}

void KitText::setAlignment(Qt::Alignment alignment) {
    alignment_ = alignment;
    update();
}

QFont KitText::textFont() const {
    QFont f = ctx::font(this, role_, weight_, size_);
    // The field starts at -1000, which leaves the theme font's own spacing alone; 0 is a real
    // value and is applied.
    if (letterSpacing_ > -1000) f.setLetterSpacing(QFont::AbsoluteSpacing, letterSpacing_);
    f.setUnderline(underline_);
    if (!family_.isEmpty()) {
        f.setFamilies({family_});
        // The hint lets Qt choose another typewriter-style font when the named family is not
        // installed.
        f.setStyleHint(QFont::TypeWriter);
    }
    return f;
}

QString KitText::shownText() const { return uppercase_ ? text_.toUpper() : text_; }

// The larger of the font's line box and size times factor, each rounded up, so a small factor
// cannot squeeze a line below its box. A box 18.2 high with size 14 and factor 1.2 gives max(19,
// 17) = 19. A factor or size of 0 means the role's own.
double KitText::lineHeightPx() const {
    const FontLineBox box = KitCaches::lineBoxOf(this, textFont(), shownText());
    const TextStyle& style = ctx::textStyle(this, role_);
    const double factor = lineHeight_ > 0 ? lineHeight_ : style.height;
    const double size = size_ > 0 ? size_ : style.size;
    return std::max(std::ceil(box.height()), std::ceil(size * factor));
}

// Breaks the shown text into lines, each with its measured width. Empty text gives no lines, so
// callers that need a height must allow for zero. When `elided` is passed it is reset first, then
// set if any line is cut, not just the last.
std::vector<KitText::Line> KitText::layoutLines(double width, bool* elided) const {
    std::vector<Line> lines;
    if (elided) *elided = false;
    const QString shown = shownText();
    const QFont f = textFont();
    const QFontMetricsF fm(f);
    if (shown.isEmpty()) return lines;
    // A width of 0 or less also comes here and returns the whole text on one line, since there is
    // nothing to wrap or cut against.
    if (maxLines_ == 1 || width <= 0) {
        const double natural = fm.horizontalAdvance(shown);
        // Half a pixel of tolerance keeps rounding from cutting text that fits: at width 100, a
        // text of 100.4 stays whole and one of 100.6 is elided.
        if (width > 0 && natural > width + 0.5) {
            const QString cut = bidi::elided(shown, f, width);
            if (elided) *elided = true;
            lines.push_back({cut, fm.horizontalAdvance(cut)});
        } else {
            lines.push_back({shown, natural});
        }
        return lines;
    }
    QTextLayout layout(shown, f);
    QTextOption option;
    // Lines break between words only; a word wider than the line ends in an ellipsis.
    option.setWrapMode(QTextOption::WordWrap);
    layout.setTextOption(option);
    layout.beginLayout();
    while (true) {
        QTextLine line = layout.createLine();
        if (!line.isValid()) break;
        line.setLineWidth(width);
        // With maxLines_ 3 this holds once two lines are stored. With 0 it never holds, and the
        // loop runs until the layout has no text left.
        const bool last = maxLines_ > 0 && int(lines.size()) == maxLines_ - 1;
        if (last && line.textStart() + line.textLength() < shown.size()) {
            // The last allowed line is cut from all the remaining text, not just the words the
            // layout put on it, so the ellipsis comes as late as the width allows. simplified()
            // turns line breaks in that rest into single spaces.
            const QString rest = shown.mid(line.textStart()).simplified();
            const QString cut = bidi::elided(rest, f, width);
            if (elided) *elided = true;
            lines.push_back({cut, fm.horizontalAdvance(cut)});
            break;
        }
        // The text's own leading blanks (an indent) stay; those a break leaves at a line's ends go.
        QString part = shown.mid(line.textStart(), line.textLength());
        part = line.textStart() == 0 ? withoutTrailingBlanks(part) : part.trimmed();
        if (line.naturalTextWidth() > width + 0.5) {
            const QString cut = bidi::elided(part, f, width);
            if (elided) *elided = true;
            lines.push_back({cut, fm.horizontalAdvance(cut)});
        } else {
            lines.push_back({part, fm.horizontalAdvance(part)});
        }
        if (last) break;
    }
    layout.endLayout();
    return lines;
}

int KitText::lineCountFor(double width) const { return int(layoutLines(width).size()); }

bool KitText::isElidedAt(double width) const {
    bool elided = false;
    layoutLines(width, &elided);
    return elided;
}

// The natural size is the whole text on one line, even when it may wrap; heightForWidth() gives
// the height for narrower widths.
QSize KitText::sizeHint() const {
    const QFontMetricsF fm(textFont());
    const double natural = std::ceil(fm.horizontalAdvance(shownText())) + 1;
    return QSize(int(natural), int(std::ceil(lineHeightPx())));
}

QSize KitText::minimumSizeHint() const {
    const QFontMetricsF fm(textFont());
    const int h = int(std::ceil(lineHeightPx()));
    // A single line may shrink to about one letter and an ellipsis, but a text narrower than that
    // asks for no more than its natural width.
    if (maxLines_ == 1) return QSize(int(std::min<double>(sizeHint().width(), fm.horizontalAdvance(QStringLiteral("M…")))), h);
    // A wrapping text asks for room for its longest word, so lines break between words.
    double longest = fm.horizontalAdvance(QStringLiteral("MMM"));
    for (const QString& word : shownText().split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts))
        longest = std::max(longest, fm.horizontalAdvance(word));
    return QSize(int(std::ceil(longest)) + 1, h);
}

int KitText::heightForWidth(int width) const {
    // A layout asks with its cell's width, which can be wider than the text may grow.
    width = std::min(width, maximumWidth());
    // Empty text has no lines but still takes the height of one, as in sizeHint().
    const int lines = std::max<int>(1, int(layoutLines(width).size()));
    return int(std::ceil(lines * lineHeightPx()));
}

std::vector<double> KitText::baselines() const {
    const std::size_t count = layoutLines(width()).size();
    const FontLineBox box = KitCaches::lineBoxOf(this, textFont(), shownText());
    const double lh = lineHeightPx();
    const double total = lh * double(count);
    double y = 0;
    // Two lines of 20 in a widget 60 high start at (60 - 40) / 2 = 10. With a font box 16 high and
    // an ascent of 12, the baselines are 10 + 2 + 12 = 24 and 44. Without either flag the block
    // starts at the top.
    if (alignment_ & Qt::AlignVCenter) y = (height() - total) / 2;
    else if (alignment_ & Qt::AlignBottom) y = height() - total;
    std::vector<double> result;
    for (std::size_t i = 0; i < count; ++i) result.push_back(y + double(i) * lh + (lh - box.height()) / 2 + box.ascent);
    return result;
}

void KitText::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::TextAntialiasing);
    p.setFont(textFont());
    p.setPen(color());
    const auto lines = layoutLines(width());
    const auto baselineOf = baselines();
    const bool rtl = layoutDirection() == Qt::RightToLeft;
    // Resolves leading and trailing to real left and right for the layout direction, so the code
    // below only compares physical sides.
    const Qt::Alignment h = QStyle::visualAlignment(layoutDirection(), alignment_) & Qt::AlignHorizontal_Mask;
    for (std::size_t i = 0; i < lines.size() && i < baselineOf.size(); ++i) {
        const Line& line = lines[i];
        double x = 0;
        if (h & Qt::AlignHCenter) x = (width() - line.width) / 2;
        else if (h & Qt::AlignRight) x = width() - line.width;
        QTextLayout layout(line.text, p.font());
        QTextOption option(rtl ? Qt::AlignRight : Qt::AlignLeft);
        option.setTextDirection(rtl ? Qt::RightToLeft : Qt::LeftToRight);
        option.setWrapMode(QTextOption::NoWrap);
        layout.setTextOption(option);
        layout.beginLayout();
        QTextLine shaped = layout.createLine();
        // Two pixels of slack over the measured width. The start below moves one pixel left to
        // share it between both sides, but not past the widget's left edge.
        shaped.setLineWidth(line.width + 2);
        layout.endLayout();
        // Drawn at its baseline without a clip rectangle: marks above and below the line keep
        // their whole ink inside the widget's box.
        const double left = std::max(0.0, x - 1);
        // draw() takes the top of the line, so the ascent is subtracted to put the baseline where
        // baselines() says.
        shaped.draw(&p, QPointF(left, baselineOf[i] - shaped.ascent()));
    }
}

// Font, style and direction feed the measurements, so these events need a new layout as well as a
// repaint. The base class still receives the event in each case.
void KitText::changeEvent(QEvent* event) {
    switch (event->type()) {
    case QEvent::PaletteChange:
    case QEvent::StyleChange:
    case QEvent::FontChange:
    case QEvent::LayoutDirectionChange:
        changed();
        break;
    default:
        break;
    }
    QWidget::changeEvent(event);
}
