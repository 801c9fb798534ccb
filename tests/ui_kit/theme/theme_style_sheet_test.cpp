#include "ui_kit/theme/theme_style_sheet.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QPainterPath>
#include <QPushButton>
#include <QStyleOptionComboBox>
#include <QVBoxLayout>

#include "support/icon_text_columns.h"
#include "support/picture_ink.h"
#include "support/themed_window.h"
#include "ui_kit/widgets/context_extension.h"
#include "ui_kit/theme/wcag_contrast.h"
#include "ui_kit/widgets/kit_icons.h"
#include "ui_kit/widgets/pickers/app_combo_box.h"

namespace {

// A push button with an icon and a text under the theme's sheet, as the screens make them: the
// sheet's own look, and a button's own sheet and font over it.
struct IconButtonCase {
    const char* name;
    QString ownSheet;
    bool ownFont;
};

TEST(ThemeStyleSheetTest, APushButtonDrawsItsIconAtTheStartAndItsTextBesideItInEitherDirection) {
    const std::vector<IconButtonCase> cases{
        {"theme", {}, false},
        {"own frame", QStringLiteral("QPushButton { background: transparent; border: 1px solid grey; border-radius: 12px; "
                                     "padding: 0 14px; }"),
         true},
        {"own fill", QStringLiteral("QPushButton { border: none; border-radius: 14px; }"), false},
    };
    for (const GalleryCase& c : allGalleryCases()) {
        ThemedWindow themed(c);
        ASSERT_TRUE(themed.ready());
        auto* host = new QWidget;
        themed.scope().layout()->addWidget(host);
        auto* layout = new QVBoxLayout(host);
        std::vector<QPushButton*> buttons;
        for (const IconButtonCase& k : cases) {
            auto* button = new QPushButton(c.arabic() ? QStringLiteral("طلب جديد") : QStringLiteral("New order"));
            button->setIcon(KitIcons::pixmap(host, QStringLiteral("plus"), 18, ctx::colorScheme(host).onPrimary));
            button->setIconSize(QSize(18, 18));
            if (k.ownFont) button->setFont(ctx::font(host, TextRole::labelLarge, 600));
            if (!k.ownSheet.isEmpty()) button->setStyleSheet(k.ownSheet);
            button->setFixedWidth(300);
            layout->addWidget(button);
            buttons.push_back(button);
        }
        themed.window().resize(360, 260);
        themed.window().show();
        QApplication::processEvents();
        for (size_t i = 0; i < cases.size(); ++i) {
            EXPECT_EQ(test_support::iconBesideTextProblem(*buttons[i], c.arabic()), "")
                << cases[i].name << (c.dark ? " dark " : " light ") << c.language;
        }
    }
}

// The arrow area of a closed combo box lies on the box's own fill, with no frame, bevel or fill of
// its own, and holds the kit's chevron, as the labelled drop-downs draw it. The box's outline and
// rounded corners at its edges are left out of the look.
TEST(ThemeStyleSheetTest, AComboBoxsArrowAreaShowsOnlyTheKitsChevronOnTheBoxsFill) {
    for (const GalleryCase& c : allGalleryCases()) {
        const std::string at = std::string(c.dark ? "dark " : "light ") + c.language;
        ThemedWindow themed(c);
        ASSERT_TRUE(themed.ready());
        auto* host = new QWidget;
        themed.scope().layout()->addWidget(host);
        auto* layout = new QVBoxLayout(host);
        auto* combo = new AppComboBox;
        for (int i = 1; i <= 3; ++i) combo->addItem(QString::number(i));
        combo->setFixedSize(100, 30);
        layout->addWidget(combo);
        auto* plain = new QComboBox;
        plain->addItem(QStringLiteral("1"));
        plain->setFixedSize(100, 30);
        layout->addWidget(plain);
        themed.window().resize(200, 100);
        themed.window().show();
        QApplication::processEvents();
        QStyleOptionComboBox option;
        option.initFrom(combo);
        option.subControls = QStyle::SC_All;
        option.frame = true;
        const QRect arrow = combo->style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxArrow, combo);
        ASSERT_TRUE(arrow.isValid()) << at;
        ASSERT_EQ(arrow.center().x() < combo->width() / 2, c.arabic()) << at << ": the arrow stands at the end";
        const QImage picture = combo->grab().toImage();
        const qreal dpr = picture.devicePixelRatio();
        auto pixel = [&](int x, int y) { return picture.pixelColor((QPointF(x, y) * dpr).toPoint()); };
        // The fill between the value and the arrow.
        const int towardText = c.arabic() ? arrow.right() + 8 : arrow.left() - 8;
        const QColor fill = pixel(towardText, combo->height() / 2);
        QPainterPath inner;  // within the box's outline and its corners of radius 8
        inner.addRoundedRect(QRectF(combo->rect()).adjusted(2, 2, -2, -2), 6, 6);
        const QRect glyph(arrow.center() - QPoint(8, 8), QSize(17, 17));
        int framed = 0;
        QString first;
        QColor ink = fill;
        for (int y = arrow.top(); y <= arrow.bottom(); ++y)
            for (int x = arrow.left(); x <= arrow.right(); ++x) {
                if (!inner.contains(QPointF(x + 0.5, y + 0.5))) continue;
                const QColor shown = pixel(x, y);
                if (glyph.contains(x, y)) {
                    if (WcagContrast::ratio(shown, fill) > WcagContrast::ratio(ink, fill)) ink = shown;
                    continue;
                }
                if (test_support::colourDistance(shown, fill) <= 12) continue;
                if (framed++ == 0) first = QStringLiteral("%1,%2 %3 on %4").arg(x).arg(y).arg(shown.name(), fill.name());
            }
        EXPECT_EQ(framed, 0) << at << ": the arrow area draws its own frame, first at " << first.toStdString();
        EXPECT_GE(WcagContrast::ratio(ink, fill), 3.0) << at << ": the chevron's ink " << ink.name().toStdString() << " on "
                                                       << fill.name().toStdString();
        // A combo box of the toolkit's own (a file or print dialog's) keeps the style's arrow.
        const QImage plainPicture = plain->grab().toImage();
        const QRect plainArrow = plain->style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxArrow, plain);
        const QImage plainArea = plainPicture.copy(QRectF(QRectF(plainArrow).topLeft() * dpr, QSizeF(plainArrow.size()) * dpr).toRect());
        EXPECT_GE(WcagContrast::ratio(test_support::strongestInk(plainArea, fill), fill), 2.0) << at << ": a plain combo box lost its arrow";
    }
}

}  // namespace
