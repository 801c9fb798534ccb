/*
 * Opens the point of sale's modal sheet over a real window and checks its presentation, how it
 * closes and what the caller then receives. The window helper supplies the theme, reduced motion
 * and access to the top modal route; each test starts the sheet as a coroutine, waits until the
 * route appears, and only then inspects or closes it. One test returns a value through the route,
 * the other closes by the header button and gets none.
 */
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QLabel>

#include "features/point_of_sale/view/widgets/modals/pos_dialog_modal_sheet.h"
#include "support/await.h"
#include "support/kit_settings_guard.h"
#include "ui_kit/theme/kit_theme_holder.h"
#include "ui_kit/widgets/modals/bottom_sheet_presentation.h"
#include "ui_kit/widgets/modals/dialog_presentation.h"
#include "ui_kit/widgets/modals/modal_host.h"
#include "ui_kit/widgets/modals/modal_route.h"

using test_support::waitUntil;

namespace {

struct Window {
    explicit Window(int width) {
        holder.provideOn(&window);
        window.resize(width, 800);
        window.show();
        QApplication::processEvents();
    }
    ModalRoute* top() {
        ModalHost* host = ModalHost::maybeOf(&window);
        return host ? host->top() : nullptr;
    }
    // Members are built in this order and destroyed in reverse, so the motion guard is in place
    // before the window exists and is released after it.
    ReduceMotionGuard motion{true};
    QWidget window;
    KitThemeHolder holder;
};

PosDialogModalSheetOptions withHeader(std::optional<QString> subtitle) {
    PosDialogModalSheetOptions options;
    options.childBuilder = [](QWidget*) { return new QLabel(QStringLiteral("content")); };
    options.stickyHeader = PosStickyHeaderConfig{false, QStringLiteral("Select a customer"), std::move(subtitle), {},
                                                 QStringLiteral("user-search")};
    return options;
}

TEST(PosDialogModalSheetTest, BelowSixHundredFortyASheetFromThereADialog) {
    // The pair sits on both sides of the limit: 639 must still give a sheet and 640 already a
    // dialog.
    for (const auto& [width, sheet] : std::vector<std::pair<int, bool>>{{639, true}, {640, false}}) {
        Window w(width);
        auto task = showPosDialogModalSheet(&w.window, withHeader(std::nullopt));
        ASSERT_TRUE(waitUntil([&] { return w.top() != nullptr; }));
        ModalPresentation& presentation = w.top()->presentation();
        EXPECT_EQ(dynamic_cast<BottomSheetPresentation*>(&presentation) != nullptr, sheet) << width;
        EXPECT_EQ(dynamic_cast<DialogPresentation*>(&presentation) != nullptr, !sheet) << width;
        EXPECT_EQ(presentation.radius, 16);
        EXPECT_EQ(presentation.barrierColor, QColor(0, 0, 0, 97));
        EXPECT_EQ(presentation.enterDuration, std::chrono::milliseconds(sheet ? 350 : 300));
        w.top()->pop(QVariant(7));
        EXPECT_EQ(test_support::await(std::move(task)), std::optional<QVariant>(QVariant(7)));
    }
}

TEST(PosDialogModalSheetTest, OnlyItsOwnControlsCloseANonDismissibleSheet) {
    Window w(500);
    // The outer optional says whether the coroutine has finished, the inner one what the sheet
    // returned, so closing with no value differs from still being open.
    std::optional<std::optional<QVariant>> result;
    // The coroutine reads its captures through the lambda object, so the lambda must stay a named
    // local that outlives the task.
    auto run = [&]() -> QCoro::Task<> { result = co_await showPosDialogModalSheet(&w.window, withHeader(QString())); };
    auto task = run();
    ASSERT_TRUE(waitUntil([&] { return w.top() != nullptr; }));
    EXPECT_FALSE(w.top()->dismiss());
    EXPECT_FALSE(w.top()->presentation().dragToDismiss);
    auto* header = dynamic_cast<PosStickyModalHeader*>(w.top()->findChild<QWidget*>(QStringLiteral("posStickyModalHeader")));
    ASSERT_NE(header, nullptr);
    EXPECT_FALSE(header->hasSubtitleLine());  // an empty subtitle shows no line
    EXPECT_EQ(header->height(), PosStickyModalHeader::kHeight);
    header->closeButton()->click();
    ASSERT_TRUE(waitUntil([&] { return result.has_value(); }));
    EXPECT_EQ(*result, std::nullopt);
}

}  // namespace
