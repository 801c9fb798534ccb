/*
 * Shows a one-line heading with one part in the accent colour. runsOf splits the text once, at
 * construction; sizeHint and paintEvent both join the runs again and use headingFont(), so the
 * measured and the painted text agree.
 */
#include "ui_kit/widgets/cards/app_two_tone_heading.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QTextLayout>
#include <cmath>

#include "ui_kit/widgets/context_extension.h"

AppTwoToneHeading::AppTwoToneHeading(const QString& text, const QString& highlight, QWidget* parent)
    : QWidget(parent), runs_(runsOf(text, highlight)) {
    setObjectName(QStringLiteral("appTwoToneHeading"));
    setAttribute(Qt::WA_TranslucentBackground);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
}

// Accents the first, case-sensitive match of the highlight: "Go to Home" with "to" gives "Go ",
// "to", " Home", and empty outer parts are left out. With no highlight or no match, the last word
// is accented instead.
std::vector<AppTwoToneHeading::Run> AppTwoToneHeading::runsOf(const QString& text, const QString& highlight) {
    if (!highlight.isEmpty()) {
        const qsizetype at = text.indexOf(highlight);
        if (at >= 0) {
            std::vector<Run> runs;
            if (at > 0) runs.push_back({text.left(at), false});
            runs.push_back({highlight, true});
            const QString after = text.mid(at + highlight.size());
            if (!after.isEmpty()) runs.push_back({after, false});
            return runs;
        }
    }
    QString trimmed = text;
    while (!trimmed.isEmpty() && trimmed.back().isSpace()) trimmed.chop(1);
    const qsizetype space = trimmed.lastIndexOf(QLatin1Char(' '));
    // Trailing space is dropped first, so "Sign in now " gives "Sign in " and an accented "now". A
    // single word has no space to split at and stays plain.
    if (space >= 1) return {{trimmed.left(space) + QLatin1Char(' '), false}, {trimmed.mid(space + 1), true}};
    return {{text, false}};
}

QColor AppTwoToneHeading::accentColor() { return QColor(0x2A, 0x82, 0xD5); }

QFont AppTwoToneHeading::headingFont() const {
    QFont f = ctx::font(this, TextRole::titleLarge, 700);
    f.setLetterSpacing(QFont::AbsoluteSpacing, -0.4);
    return f;
}

QSize AppTwoToneHeading::sizeHint() const {
    QString all;
    for (const Run& run : runs_) all += run.text;
    const QFontMetricsF fm(headingFont());
    // Rounded up, with 2 spare pixels in the width.
    return QSize(int(std::ceil(fm.horizontalAdvance(all))) + 2, int(std::ceil(fm.height())));
}

void AppTwoToneHeading::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::TextAntialiasing);
    QString all;
    QList<QTextLayout::FormatRange> formats;
    for (const Run& run : runs_) {
        QTextLayout::FormatRange range;
        // Each range starts at the length joined so far: "Sign in " covers 0 to 8, so "now" starts
        // at 8 with length 3. Appending the text before this would shift the colours.
        range.start = int(all.size());
        range.length = int(run.text.size());
        range.format.setForeground(run.accent ? accentColor() : ctx::colorScheme(this).onSurface);
        formats << range;
        all += run.text;
    }
    // The runs share one layout, so text direction and alignment apply to the heading as a whole
    // rather than to each colour separately.
    QTextLayout layout(all, headingFont());
    QTextOption option;
    const bool rtl = layoutDirection() == Qt::RightToLeft;
    option.setTextDirection(rtl ? Qt::RightToLeft : Qt::LeftToRight);
    option.setAlignment(rtl ? Qt::AlignRight : Qt::AlignLeft);
    option.setWrapMode(QTextOption::NoWrap);
    layout.setTextOption(option);
    layout.setFormats(formats);
    layout.beginLayout();
    QTextLine line = layout.createLine();
    if (line.isValid()) {
        line.setLineWidth(width());
        line.setPosition(QPointF(0, (height() - line.height()) / 2));
    }
    layout.endLayout();
    layout.draw(&p, QPointF(0, 0));
}

