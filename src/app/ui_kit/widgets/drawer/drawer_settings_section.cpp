/*
 * Shows two rows of Segment buttons and turns a click into a ChromeHooks call that sets the theme
 * mode or the locale. Which segment is marked is settled in the constructor, from selectedMode()
 * and selectedLanguage(), and the labels are translated there too. A click therefore does not move
 * the mark by itself: a newly built section shows the new choice. Colours are read from the scheme
 * at each paint.
 */
#include "ui_kit/widgets/drawer/drawer_settings_section.h"

#include <QAbstractButton>
#include <QHBoxLayout>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

#include "ui_kit/layout/platform_appearance.h"
#include "ui_kit/theme/color_blend.h"
#include "ui_kit/widgets/chrome/chrome_hooks.h"
#include "ui_kit/widgets/context_extension.h"
#include "ui_kit/widgets/display/kit_text.h"
#include "ui_kit/widgets/kit_icons.h"

namespace {

// One segment of a two-choice row: an optional glyph and a label; the selected one is filled
// with the secondary container and shows a check.
class Segment : public QAbstractButton {
public:
    // `first` means first in reading order, not leftmost; paintEvent works out the side from the
    // layout direction.
    Segment(const QString& value, const QString& label, const QString& icon, bool selected, bool first)
        : label_(label), icon_(icon), selected_(selected), first_(first) {
        // DrawerSettingsSection::segment() finds the button by this name, so the prefix must be
        // the same in both places.
        setObjectName(QStringLiteral("segment-") + value);
        setCheckable(true);
        setChecked(selected);
        setCursor(Qt::PointingHandCursor);
        setMinimumHeight(36);
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        setAccessibleName(label);
    }
    QSize sizeHint() const override {
        const QFontMetrics fm(labelFont());
        // Room for the label, 24 of padding and, where a glyph is drawn, 26 for it (18 plus a gap
        // of 8). A selected segment needs the 26 even without an icon, because it shows the check.
        // A 40 wide label with an icon gives 40 + 26 + 24 = 90, and without icon or check 64.
        return QSize(fm.horizontalAdvance(label_) + (icon_.isEmpty() && !selected_ ? 0 : 26) + 24, 36);
    }
    // Keeps the layout from squeezing a segment below the width of its content.
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const ColorScheme& s = ctx::colorScheme(this);
        const bool rtl = layoutDirection() == Qt::RightToLeft;
        // True when the rounded end is on the left: the first segment left to right (true !=
        // false) or the second one right to left (false != true).
        const bool leftEdge = first_ != rtl;
        QPainterPath path;
        // The half-pixel inset centres the 1 wide outline on the pixels and keeps it inside the
        // widget. At a height of 36 the radius becomes 35 / 2 = 17.5, a full half circle.
        const QRectF r = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
        const double rad = r.height() / 2;
        path.addRoundedRect(r, rad, rad);
        // Square the inner edge: one pill split in two.
        QPainterPath inner;
        // Covers the half that faces the other segment, so the union loses its rounding there and
        // keeps it on the outer end.
        inner.addRect(leftEdge ? QRectF(r.center().x(), r.top(), r.width() / 2, r.height())
                               : QRectF(r.left(), r.top(), r.width() / 2, r.height()));
        path = path.united(inner);
        p.setPen(QPen(s.outline, 1));
        p.setBrush(selected_ ? s.secondaryContainer : QColor(Qt::transparent));
        p.drawPath(path);
        const QColor fg = selected_ ? s.onSecondaryContainer : s.onSurface;
        // The check takes the place of the segment's own icon, so there is one glyph at most.
        const QString glyph = selected_ ? QStringLiteral("check") : icon_;
        const QFontMetrics fm(labelFont());
        const double contentW = fm.horizontalAdvance(label_) + (glyph.isEmpty() ? 0 : 26);
        // Measured from the start side and mirrored only when drawing. With a width of 120, a 40
        // wide label and a glyph, the content is 66 and x is 27: left to right the glyph stands at
        // 27 and the text at 53, right to left the glyph at 120 - 27 - 18 = 75 and the text at 120
        // - 53 - 40 = 27.
        double x = (width() - contentW) / 2;
        if (!glyph.isEmpty()) {
            const double gx = rtl ? width() - x - 18 : x;
            KitIcons::paint(p, QRectF(gx, (height() - 18) / 2.0, 18, 18), glyph, fg);
            x += 26;
        }
        p.setFont(labelFont());
        p.setPen(fg);
        const double tw = fm.horizontalAdvance(label_);
        const double tx = rtl ? width() - x - tw : x;
        // The extra pixel keeps a rounded-down text width from clipping the last letter.
        p.drawText(QRectF(tx, 0, tw + 1, height()), Qt::AlignVCenter | Qt::AlignLeft, label_);
    }

private:
    QFont labelFont() const { return ctx::font(this, TextRole::labelLarge, 500); }
    QString label_;
    QString icon_;
    bool selected_;
    bool first_;
};

KitText* label(const QString& text, TextRole role, int weight, bool muted) {
    auto* t = new KitText(text, role);
    // A weight of 0 leaves the text with the weight it was made with.
    if (weight) t->setWeight(weight);
    t->setColor([muted](const QWidget* w) { return muted ? ctx::colorScheme(w).outline : ctx::colorScheme(w).onSurface; });
    return t;
}

}  // namespace

DrawerSettingsSection::DrawerSettingsSection(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("drawerSettingsSection"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(12, 10, 12, 12);
    column->setSpacing(0);
    auto* heading = label(ctx::tr2(this, QStringLiteral("Settings"), QStringLiteral("الإعدادات")), TextRole::titleSmall, 700, false);
    heading->setLetterSpacing(-0.2);
    column->addWidget(heading);
    column->addSpacing(10);
    column->addWidget(label(ctx::tr2(this, QStringLiteral("Mode"), QStringLiteral("المظهر")), TextRole::labelMedium, 0, true));
    column->addSpacing(4);
    const QString mode = selectedMode();
    auto* modes = new QHBoxLayout;
    modes->setSpacing(0);
    auto* light = new Segment(QStringLiteral("light"), ctx::tr2(this, QStringLiteral("Light"), QStringLiteral("فاتح")),
                              QStringLiteral("sun"), mode == QLatin1String("light"), true);
    auto* dark = new Segment(QStringLiteral("dark"), ctx::tr2(this, QStringLiteral("Dark"), QStringLiteral("داكن")),
                             QStringLiteral("moon"), mode == QLatin1String("dark"), false);
    // Both segments pass an explicit mode; neither one passes ThemeMode::system.
    connect(light, &QAbstractButton::clicked, this, [this] { chrome::call(this, &ChromeHooks::setThemeMode, ThemeMode::light); });
    connect(dark, &QAbstractButton::clicked, this, [this] { chrome::call(this, &ChromeHooks::setThemeMode, ThemeMode::dark); });
    modes->addWidget(light, 1);
    modes->addWidget(dark, 1);
    column->addLayout(modes);
    column->addSpacing(6);
    column->addWidget(label(ctx::tr2(this, QStringLiteral("Language"), QStringLiteral("اللغة")), TextRole::labelMedium, 0, true));
    column->addSpacing(4);
    const QString language = selectedLanguage();
    auto* languages = new QHBoxLayout;
    languages->setSpacing(0);
    // Compared as plain strings with ctx::locale(), so for a language other than "en" or "ar"
    // neither segment is marked.
    auto* en = new Segment(QStringLiteral("en"), QStringLiteral("English"), {}, language == QLatin1String("en"), true);
    auto* ar = new Segment(QStringLiteral("ar"), QStringLiteral("العربية"), {}, language == QLatin1String("ar"), false);
    connect(en, &QAbstractButton::clicked, this, [this] { chrome::call(this, &ChromeHooks::setLocale, QLocale(QLocale::English)); });
    connect(ar, &QAbstractButton::clicked, this, [this] { chrome::call(this, &ChromeHooks::setLocale, QLocale(QLocale::Arabic)); });
    languages->addWidget(en, 1);
    languages->addWidget(ar, 1);
    column->addLayout(languages);
}

QString DrawerSettingsSection::selectedMode() const {
    switch (ctx::themeMode(this)) {
        case ThemeMode::light: return QStringLiteral("light");
        case ThemeMode::dark: return QStringLiteral("dark");
        // Leaves the switch to ask the platform, so the result is "light" or "dark" in the system
        // mode too and one mode segment is marked.
        case ThemeMode::system: break;
    }
    return PlatformAppearance::prefersDark() ? QStringLiteral("dark") : QStringLiteral("light");
}

QString DrawerSettingsSection::selectedLanguage() const { return ctx::locale(this); }

QAbstractButton* DrawerSettingsSection::segment(const QString& value) const {
    // Null when no segment was made for the value.
    return findChild<QAbstractButton*>(QStringLiteral("segment-") + value);
}

void DrawerSettingsSection::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const ColorScheme& s = ctx::colorScheme(this);
    p.setPen(QPen(withAlpha(s.outlineVariant, 0.35), 1));
    p.setBrush(s.surfaceContainerLowest);
    p.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 16, 16);
}
