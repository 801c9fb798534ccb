/*
 * Lays out the palette's foot as a row of tappable key hints and paints a tint and a top line
 * behind it. The constructor creates the labels once and sorts them into badges_ for keys and
 * faint_ for plain text. restyle, called through the ThemeFollower, walks both lists to set fonts
 * and colours, so a label in neither list would miss the theme.
 */
#include "features/global_search/view/widgets/palette_bottom_bar.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>

#include "ui_kit/widgets/cards/kit_tap_area.h"
#include "ui_kit/widgets/context_extension.h"
#include "ui_kit/widgets/theme_follower.h"

namespace {
// Writes the colour in style sheet form; its own alpha is replaced by a, from 0 to 1.
QString rgba(QColor c, double a) {
    c.setAlphaF(a);
    return QStringLiteral("rgba(%1,%2,%3,%4)").arg(c.red()).arg(c.green()).arg(c.blue()).arg(c.alphaF());
}
}  // namespace

PaletteBottomBar::PaletteBottomBar(std::function<void()> jump, std::function<void()> back, QWidget* parent)
    : QWidget(parent) {
    setObjectName(QStringLiteral("paletteBottomBar"));
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(14, 8, 14, 8);
    row->setSpacing(14);
    // Builds one hint, the key badges first and then the label, inside a single tap area that is
    // given the callback.
    auto chip = [this, row](QStringList keys, const QString& label, std::function<void()> tap, const char* name) {
        auto* area = new KitTapArea(std::move(tap), this);
        area->setObjectName(QString::fromLatin1(name));
        area->setCursor(Qt::PointingHandCursor);
        auto* inner = new QHBoxLayout(area);
        inner->setContentsMargins(0, 0, 0, 0);
        inner->setSpacing(4);
        for (const QString& key : keys) {
            auto* badge = new QLabel(key, area);
            badge->setTextFormat(Qt::PlainText);
            badge->setAlignment(Qt::AlignCenter);
            badges_.append(badge);
            inner->addWidget(badge);
        }
        auto* text = new QLabel(label, area);
        text->setTextFormat(Qt::PlainText);
        faint_.append(text);
        inner->addWidget(text);
        row->addWidget(area);
    };
    chip({QStringLiteral("⏎")}, QStringLiteral("Jump"), std::move(jump), "paletteJump");
    // An empty back callback leaves the whole hint out.
    if (back) chip({QStringLiteral("Ctrl"), QStringLiteral("↩")}, QStringLiteral("Commands"), std::move(back), "paletteBack");
    // The stretch takes the spare width and pushes the esc hint to the far end.
    row->addStretch(1);
    auto* esc = new QLabel(QStringLiteral("esc to close"), this);
    esc->setObjectName(QStringLiteral("paletteEscHint"));
    faint_.append(esc);
    row->addWidget(esc);
    // Installed last, when both lists are filled, since restyle reaches only the labels already in
    // them.
    ThemeFollower::install(this, [this] { restyle(); });
}

void PaletteBottomBar::restyle() {
    const ColorScheme& s = ctx::colorScheme(this);
    for (QLabel* badge : badges_) {
        badge->setFont(ctx::font(this, TextRole::labelSmall, 600));
        // Measured after setFont so that it fits the new font; 2 of the extra 4 go to the borders.
        badge->setMinimumHeight(badge->fontMetrics().height() + 4);
        badge->setStyleSheet(QStringLiteral("QLabel{color:%1;background:%2;border:1px solid %3;border-radius:4px;padding:0 5px;}")
                                 .arg(rgba(s.onSurfaceVariant, 1), rgba(s.surfaceContainerHighest, 1), rgba(s.outlineVariant, 1)));
    }
    for (QLabel* text : faint_) {
        text->setFont(ctx::font(this, TextRole::labelSmall));
        text->setMinimumHeight(text->fontMetrics().height() + 2);
        text->setStyleSheet(QStringLiteral("color:%1;").arg(rgba(s.onSurfaceVariant, 1)));
    }
    update();
}

void PaletteBottomBar::paintEvent(QPaintEvent*) {
    QPainter p(this);
    const ColorScheme& s = ctx::colorScheme(this);
    QColor tint = s.primary;
    tint.setAlphaF(0.04);
    p.fillRect(rect(), tint);
    QColor line = s.outlineVariant;
    p.fillRect(QRect(0, 0, width(), 1), line);
}
