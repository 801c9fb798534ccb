/*
 * Writes a theme out as one Qt style sheet, rule by rule, and joins the rules at the end. Colours,
 * paddings and font sizes go in as plain numbers, so the text is a snapshot and a changed theme
 * needs a new sheet. Rule order matters: a property selector and a state such as :hover weigh the
 * same, and between equals the later rule wins. Touch input widens the padding of tool buttons and
 * list items. Widgets opt into variants, cards and label roles through properties that the
 * selectors match.
 */
#include "ui_kit/theme/theme_style_sheet.h"

#include <QStringList>
#include <cmath>

#include "ui_kit/theme/app_theme_data.h"
#include "ui_kit/theme/color_blend.h"

namespace {
// Alpha is written as Qt's integer from 0 to 255, not the 0 to 1 fraction of web CSS; an opaque
// colour ends in 255.
QString css(const QColor& c) {
    return QStringLiteral("rgba(%1, %2, %3, %4)").arg(c.red()).arg(c.green()).arg(c.blue()).arg(c.alpha());
}

int px(double v) { return static_cast<int>(std::lround(v)); }

// Padding in CSS order (top right bottom left); Qt mirrors left and right for right-to-left.
QString padding(const QMarginsF& m) {
    return QStringLiteral("%1px %2px %3px %4px").arg(px(m.top())).arg(px(m.right())).arg(px(m.bottom())).arg(px(m.left()));
}

// Only size and weight go into the sheet. Family, line height and letter spacing of the style are
// not expressed here.
QString font(const TextStyle& style) {
    return QStringLiteral("font-size: %1px; font-weight: %2;").arg(px(style.size)).arg(style.weight);
}
}  // namespace

QString generateStyleSheet(const AppThemeData& theme) {
    const ColorScheme& s = theme.colorScheme;
    const AppDensity& d = theme.density;
    const TextTheme& t = theme.textTheme;
    const bool touch = theme.inputs.inputKind == InputKind::touch;
    const QString label = font(t[TextRole::labelLarge]);
    const QString disabledFg = css(withAlpha(s.onSurface, 0.38));
    const QString disabledBg = css(withAlpha(s.onSurface, 0.12));
    // In a light theme cards take onPrimary as their fill, in a dark one a raised surface colour.
    const QColor card = theme.isDark() ? s.surfaceContainer : s.onPrimary;
    QStringList rules;

    // Buttons: no hover or press tint anywhere. A centred text-align keeps an icon and its text
    // together in a right-to-left layout too (the style's default puts the text at the far end).
    rules << QStringLiteral(
                 "QPushButton { min-height: %1px; padding: %2; border: none; border-radius: 8px; background: %3; "
                 "color: %4; text-align: center; %5 }")
                 .arg(px(d.minTapTarget))
                 .arg(padding(d.buttonPadding), css(s.primary), css(s.onPrimary), label);
    // Hover and pressed repeat the resting fill, which is what keeps a button from changing under
    // the pointer.
    rules << QStringLiteral("QPushButton:hover, QPushButton:pressed { background: %1; }").arg(css(s.primary));
    rules << QStringLiteral("QPushButton:disabled { background: %1; color: %2; }").arg(disabledBg, disabledFg);
    // min-height measures the content without its padding. With the vertical padding at 0 and no
    // border a filled button is therefore 56px high in total, while a plain one adds its padding
    // to the tap target. The left padding serves both sides.
    rules << QStringLiteral(
                 "QPushButton[variant=\"filled\"] { min-height: 56px; padding: 0px %1px; color: %2; }")
                 .arg(px(d.buttonPadding.left()))
                 .arg(theme.isDark() ? css(s.onPrimary) : QStringLiteral("white"));  // white is unreadable on the dark primary
    rules << QStringLiteral(
                 "QPushButton[variant=\"outlined\"], QPushButton[variant=\"outlined\"]:hover, "
                 "QPushButton[variant=\"outlined\"]:pressed { background: transparent; border: 1px solid %1; color: %2; }")
                 .arg(css(s.outline), css(s.primary));
    rules << QStringLiteral(
                 "QPushButton[variant=\"text\"], QPushButton[variant=\"text\"]:hover, "
                 "QPushButton[variant=\"text\"]:pressed { background: transparent; color: %1; }")
                 .arg(css(s.primary));
    // The variant rules above come after the plain :disabled rule and weigh the same, so they
    // would keep the primary text colour on a disabled button. Variant and state together weigh
    // more and win. The border is not set here, so an outlined button keeps its outline.
    rules << QStringLiteral(
                 "QPushButton[variant=\"outlined\"]:disabled, QPushButton[variant=\"text\"]:disabled { "
                 "background: transparent; color: %1; }")
                 .arg(disabledFg);
    // The first arg fills both places marked %1, then the others follow in number order. Padding
    // comes on top of the minimum size: a tap target of 48 gives a button of at least 72px with
    // touch (48 + 2 * 12) and 64px otherwise.
    rules << QStringLiteral(
                 "QToolButton { min-width: %1px; min-height: %1px; padding: %2px; border: none; border-radius: 8px; "
                 "background: transparent; color: %3; }")
                 .arg(px(d.minTapTarget))
                 .arg(touch ? 12 : 8)
                 .arg(css(s.onSurfaceVariant));
    rules << QStringLiteral("QToolButton:disabled { color: %1; }").arg(disabledFg);
    // A field's own icons and clear button keep the size the field gives them: grown to a tap
    // target they hang below the field's middle.
    rules << QStringLiteral("QLineEdit QToolButton { min-width: 0px; min-height: 0px; padding: 0px; }");

    // Input fields.
    rules << QStringLiteral(
                 "QLineEdit, QPlainTextEdit, QTextEdit, QSpinBox, QDoubleSpinBox, QComboBox { padding: %1; "
                 "border: 1px solid %2; border-radius: 8px; background: %3; color: %4; selection-background-color: %5; "
                 "selection-color: %6; }")
                 .arg(padding(d.inputContentPadding), css(s.outlineVariant),
                      css(theme.isDark() ? s.surfaceContainerLow : QColor(Qt::white)), css(s.onSurface),
                      css(s.primary), css(s.onPrimary));
    // Focus changes only the colour. The border stays 1px wide, so the text does not shift when a
    // field gains focus.
    rules << QStringLiteral(
                 "QLineEdit:focus, QPlainTextEdit:focus, QTextEdit:focus, QSpinBox:focus, QComboBox:focus { "
                 "border: 1px solid %1; }")
                 .arg(css(s.primary));
    rules << QStringLiteral(
                 "QLineEdit:disabled, QPlainTextEdit:disabled, QTextEdit:disabled, QSpinBox:disabled, "
                 "QComboBox:disabled { border: 1px solid %1; color: %2; }")
                 .arg(disabledBg, disabledFg);
    // Placed after the focus and disabled rules, which weigh the same, so the error border shows
    // in those states too. Qt matches properties when it polishes a widget, so changing `error` on
    // a visible field needs a re-polish.
    rules << QStringLiteral("QLineEdit[error=\"true\"] { border: 1px solid %1; }").arg(css(s.error));
    // The kit's combo box: its arrow area lies bare on the box's fill (the sheet would give it a
    // bevelled frame of its own) and the box draws its chevron there. Other combo boxes (the
    // toolkit's own dialogs) keep the style's arrow.
    rules << QStringLiteral("QComboBox[kitChevron=\"true\"]::drop-down { border: none; background: transparent; width: 24px; } "
                            "QComboBox[kitChevron=\"true\"]::down-arrow { image: none; }");

    // Lists, menus, tooltips, dialogs, cards, separators, tool bars.
    rules << QStringLiteral(
                 "QListView::item, QListWidget::item { padding: %1; border-radius: 8px; min-height: %2px; }")
                 .arg(padding(d.listTileContentPadding + QMarginsF(0, touch ? 8 : 4, 0, touch ? 8 : 4)))
                 .arg(px(d.minTapTarget));
    rules << QStringLiteral(
                 "QListView::item:selected, QListWidget::item:selected { background: %1; color: %2; }")
                 .arg(css(s.secondaryContainer), css(s.onSecondaryContainer));
    rules << QStringLiteral("QMenu { background: %1; color: %2; border: 1px solid %3; border-radius: 8px; }")
                 .arg(css(s.surfaceContainer), css(s.onSurface), css(s.outlineVariant));
    rules << QStringLiteral("QMenu::item:selected { background: %1; }").arg(css(s.surfaceContainerHighest));
    rules << QStringLiteral("QToolTip { background: %1; color: %2; border: none; padding: 4px 8px; }")
                 .arg(css(s.inverseSurface), css(s.onInverseSurface));
    rules << QStringLiteral("QDialog { background: %1; }").arg(css(theme.dialogSurface));
    rules << QStringLiteral("QFrame[card=\"true\"] { background: %1; border-radius: 12px; }").arg(css(card));
    // Shapes 4 and 5 are QFrame::HLine and QFrame::VLine; the line is drawn in the frame's text
    // colour.
    rules << QStringLiteral("QFrame[frameShape=\"4\"], QFrame[frameShape=\"5\"] { color: %1; }")
                 .arg(css(theme.colors.separator));
    rules << QStringLiteral("QToolBar { min-height: %1px; border: none; }").arg(px(theme.toolbarHeight));
    rules << QStringLiteral("QScrollBar:vertical { width: 8px; background: transparent; }");
    rules << QStringLiteral("QScrollBar:horizontal { height: 8px; background: transparent; }");
    // The minimum length keeps the handle large enough to grab when the content is very long. A
    // radius of 4px is half the bar's 8px, which gives round ends.
    rules << QStringLiteral(
                 "QScrollBar::handle { background: %1; border-radius: 4px; min-height: 24px; min-width: 24px; }")
                 .arg(css(withAlpha(s.onSurfaceVariant, 0.4)));
    // Zero sizes take the arrow buttons away, and the empty page areas let the transparent track
    // show.
    rules << QStringLiteral(
                 "QScrollBar::add-line, QScrollBar::sub-line, QScrollBar::add-page, QScrollBar::sub-page { "
                 "background: none; border: none; width: 0px; height: 0px; }");

    // Text roles and colour roles that widgets opt into through properties.
    for (int i = 0; i < kTextRoleCount; ++i) {
        const auto role = static_cast<TextRole>(i);
        // The property value must spell the role's name exactly. With labelLarge at 14 and 500 the
        // rule reads QLabel[textRole="labelLarge"] { font-size: 14px; font-weight: 500; }.
        rules << QStringLiteral("QLabel[textRole=\"%1\"] { %2 }").arg(textRoleName(role), font(t[role]));
    }
    // These rules set only the colour and the text role rules only the font, so a label can carry
    // both properties without one undoing the other.
    const std::pair<const char*, QColor> colorRoles[] = {
        {"primary", s.primary},     {"onSurface", s.onSurface}, {"onSurfaceVariant", s.onSurfaceVariant},
        {"outline", s.outline},     {"error", s.error},         {"success", theme.colors.success},
        {"warning", theme.colors.warning}, {"info", theme.colors.info},
    };
    for (const auto& [name, color] : colorRoles)
        rules << QStringLiteral("QLabel[colorRole=\"%1\"] { color: %2; }").arg(QString::fromLatin1(name), css(color));
    return rules.join(QLatin1Char('\n'));
}
