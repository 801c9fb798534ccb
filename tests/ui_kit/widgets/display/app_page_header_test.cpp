/*
 * Puts a page header into a themed window and checks its texts, colours, reading order, presses
 * and wrapping. HeaderStage holds the window, builds the header with two actions and counts what
 * is pressed. expectLook compares a built header with the language and theme it should show, and
 * serves both the fixed looks and the live switches. Positions depend on a finished layout, so
 * events are processed after a window is shown, resized or switched and before anything is
 * measured.
 */
#include "ui_kit/widgets/display/app_page_header.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QVBoxLayout>

#include "support/themed_window.h"
#include "ui_kit/theme/wcag_contrast.h"
#include "ui_kit/widgets/app_bar/circle_back_button.h"
#include "ui_kit/widgets/buttons/app_action_button.h"
#include "ui_kit/widgets/context_extension.h"
#include "ui_kit/widgets/display/kit_text.h"

namespace {

// Maps into one common root, because x values of widgets with different parents cannot be compared
// with each other.
int leftIn(QWidget* widget, QWidget* root) { return widget->mapTo(root, QPoint()).x(); }

// The window, the header and the press counters of one case. The callbacks made in build() hold
// this, so a stage must not be copied or moved once it is built.
struct HeaderStage {
    explicit HeaderStage(const GalleryCase& c) : themed(c) {}
    // Call it once per stage: a second call would add another header to the window and replace the
    // pointers to the first. The default width of 900 is enough to keep title and actions on one
    // row.
    AppPageHeader* build(QSize size = QSize(900, 120)) {
        auto* host = new QWidget;
        themed.scope().layout()->addWidget(host);
        auto* layout = new QVBoxLayout(host);
        AppPageHeader::Options options;
        options.titleEn = QStringLiteral("Orders List");
        options.titleAr = QStringLiteral("قائمة الطلبات");
        options.subtitleEn = QStringLiteral("Every order of the store");
        options.subtitleAr = QStringLiteral("كل طلبات المتجر");
        options.accentTail = true;
        options.onBack = [this] { ++backs; };
        header = new AppPageHeader(std::move(options));
        first = new AppActionButton(QStringLiteral("One"), [this] { ++presses; });
        // Only the position of the second action is looked at, so it does nothing.
        second = new AppActionButton(QStringLiteral("Two"), [] {});
        header->addAction(first);
        header->addAction(second);
        layout->addWidget(header);
        layout->addStretch(1);
        themed.window().resize(size);
        themed.window().show();
        // Without this the layout might not have run yet, and callers would read positions and
        // wrapping too early.
        QApplication::processEvents();
        return header;
    }
    ThemedWindow themed;
    AppPageHeader* header = nullptr;
    AppActionButton* first = nullptr;
    AppActionButton* second = nullptr;
    int backs = 0;
    int presses = 0;
};

// What each look shows: the title in the language split with its tail in the primary colour, the
// subtitle, the back button first with its chevron turned for the direction, then the title, then
// the actions in reading order; texts at 3:1 at least on the page.
void expectLook(const AppPageHeader* header, HeaderStage& stage, bool arabic, bool dark, const std::string& where) {
    QWidget* root = &stage.themed.window();
    const ColorScheme& scheme = ctx::colorScheme(header);
    // Checked before the colours, because those are compared with this same scheme and would agree
    // even if the wrong theme were active.
    EXPECT_EQ(scheme.dark, dark) << where;
    EXPECT_EQ(header->title()->text(), arabic ? QStringLiteral("قائمة") : QStringLiteral("Orders")) << where;
    // The tail carries the blank at which the title was split, and four dots after the word.
    EXPECT_EQ(header->titleTail()->text(), arabic ? QStringLiteral(" الطلبات....") : QStringLiteral(" List....")) << where;
    EXPECT_EQ(header->titleTail()->color(), scheme.primary) << where;
    EXPECT_EQ(header->title()->color(), scheme.onSurface) << where;
    EXPECT_EQ(header->subtitle()->text(), arabic ? QStringLiteral("كل طلبات المتجر") : QStringLiteral("Every order of the store"))
        << where;
    EXPECT_EQ(header->backButton()->chevron(), arabic ? QStringLiteral("chevron-right") : QStringLiteral("chevron-left")) << where;
    EXPECT_EQ(header->backButton()->toolTip(), arabic ? QStringLiteral("العودة") : QStringLiteral("Back")) << where;
    // The texts stand on the page itself, so their contrast is measured against the page's
    // background.
    const QColor ground = ctx::pageBackground(header);
    for (const KitText* text : {header->title(), header->titleTail(), header->subtitle()})
        EXPECT_GE(WcagContrast::ratio(text->color(), ground), 3.0) << where << " " << text->text().toStdString();
    // Reading order: back, title, first action, second action.
    const std::vector<int> xs{leftIn(header->backButton(), root), leftIn(header->title(), root), leftIn(stage.first, root),
                              leftIn(stage.second, root)};
    // Each left edge is compared with the one before it, rising in English and falling in Arabic.
    // Both comparisons are strict, so two pieces at the same x fail.
    for (size_t i = 1; i < xs.size(); ++i) {
        if (arabic) EXPECT_LT(xs[i], xs[i - 1]) << where << " at " << i;
        else EXPECT_GT(xs[i], xs[i - 1]) << where << " at " << i;
    }
}

TEST(AppPageHeaderTest, EachLookShowsTheTitleBackAndActionsInReadingOrderAndPressesReachTheirActions) {
    for (const GalleryCase& c : allGalleryCases()) {
        HeaderStage stage(c);
        ASSERT_TRUE(stage.themed.ready());
        AppPageHeader* header = stage.build();
        const std::string where = std::string(c.dark ? "dark " : "light ") + c.language;
        expectLook(header, stage, c.arabic(), c.dark, where);
        EXPECT_FALSE(header->isWrapped()) << where;
        header->backButton()->click();
        stage.first->click();
        // A count of exactly one means that each press reached its own handler, and reached it
        // once.
        EXPECT_EQ(stage.backs, 1) << where;
        EXPECT_EQ(stage.presses, 1) << where;
    }
}

TEST(AppPageHeaderTest, ALanguageOrThemeSwitchIsFollowedAtOnce) {
    for (const LiveSwitch& s : liveSwitchCases()) {
        HeaderStage stage(s.from);
        ASSERT_TRUE(stage.themed.ready());
        AppPageHeader* header = stage.build();
        // The header was built before the switch and is not built again, so the same widgets have
        // to take on the new language, theme and direction.
        ASSERT_TRUE(stage.themed.switchTo(s.to.language, s.to.dark));
        QApplication::processEvents();
        expectLook(header, stage, s.to.arabic(), s.to.dark, s.describe());
    }
}

TEST(AppPageHeaderTest, TheActionsWrapUnderTheTitleWhenTheRowIsShortAndComeBackWhenItWidens) {
    HeaderStage stage({false, "en"});
    ASSERT_TRUE(stage.themed.ready());
    // At a width of 260 the title and both actions no longer fit side by side.
    AppPageHeader* header = stage.build(QSize(260, 200));
    EXPECT_TRUE(header->isWrapped());
    QWidget* root = &stage.themed.window();
    // y + height - 1 is the title's last pixel row: with a title at y 10 and a height of 30 that
    // is 39, so the action has to start at 40 or lower down.
    EXPECT_GT(stage.first->mapTo(root, QPoint()).y(), header->title()->mapTo(root, QPoint()).y() + header->title()->height() - 1);
    stage.themed.window().resize(900, 200);
    QApplication::processEvents();
    EXPECT_FALSE(header->isWrapped());
}

TEST(AppPageHeaderTest, ATitleSplitsAtItsLastBlankAndAPlainHeaderHasNoBackSubtitleOrTail) {
    // The cut is made at the last blank, which moves into the tail together with four dots. A
    // blank at the very start makes no cut, as the head would be empty. Without a cut the tail is
    // empty and gets no dots.
    const std::vector<std::tuple<QString, QString, QString>> cases = {
        {QStringLiteral("Orders List"), QStringLiteral("Orders"), QStringLiteral(" List....")},
        {QStringLiteral("قائمة الطلبات"), QStringLiteral("قائمة"), QStringLiteral(" الطلبات....")},
        {QStringLiteral("Open Orders List"), QStringLiteral("Open Orders"), QStringLiteral(" List....")},
        {QStringLiteral("Orders"), QStringLiteral("Orders"), QString()},
        {QStringLiteral(" Orders"), QStringLiteral(" Orders"), QString()},
        {QString(), QString(), QString()},
    };
    for (const auto& [text, head, tail] : cases) {
        const auto [h, t] = AppPageHeader::splitTitle(text);
        EXPECT_EQ(h, head) << text.toStdString();
        EXPECT_EQ(t, tail) << text.toStdString();
    }
    ThemedWindow themed({false, "en"});
    ASSERT_TRUE(themed.ready());
    // Only the two titles are set, so the defaults decide about the back button, the subtitle and
    // the tail.
    auto* header = new AppPageHeader({.titleEn = QStringLiteral("Inventory"), .titleAr = QStringLiteral("المخزون")}, &themed.scope());
    themed.window().show();
    QApplication::processEvents();
    EXPECT_EQ(header->title()->text(), QStringLiteral("Inventory"));
    // The back button is not created at all, so callers must expect a null pointer here, while the
    // tail, the subtitle and the actions box exist and are hidden. isHidden() asks about the
    // widget's own state, where isVisible() would also depend on its ancestors.
    EXPECT_EQ(header->backButton(), nullptr);
    EXPECT_TRUE(header->titleTail()->isHidden());
    EXPECT_TRUE(header->subtitle()->isHidden());
    EXPECT_TRUE(header->actionsBox()->isHidden());
}

}  // namespace
