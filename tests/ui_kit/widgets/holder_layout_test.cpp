#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

#include "ui_kit/widgets/holder_layout.h"

namespace {

QWidget* column(int rows) {
    auto* body = new QWidget;
    auto* layout = new QVBoxLayout(body);
    for (int i = 0; i < rows; ++i) layout->addWidget(new QLabel(QStringLiteral("Row %1").arg(i)));
    return body;
}

// Six rows in a window first too low for them (the bar shows), then grown to hold them: right
// after the resize the bar is gone. A plain scroll area lays its bars out from the range of the
// smaller size and keeps the bar until a later turn of events.
TEST(SeeThroughScrollAreaTest, AResizeThatLetsTheBodyFitHidesTheBarAtOnce) {
    struct Case {
        const char* what;
        bool kit;
        bool barAfterGrowing;
    };
    for (const Case& c : {Case{"kit", true, false}, Case{"plain", false, true}}) {
        QWidget window;
        QScrollArea* area = nullptr;
        if (c.kit) {
            area = seeThroughScrollArea(column(6));
        } else {
            area = new QScrollArea;
            area->setWidgetResizable(true);
            area->setWidget(column(6));
        }
        (new QVBoxLayout(&window))->addWidget(area);
        window.resize(400, 80);
        window.show();
        for (int i = 0; i < 3; ++i) QApplication::processEvents();
        ASSERT_TRUE(area->verticalScrollBar()->isVisible()) << c.what;
        window.resize(400, 500);
        EXPECT_EQ(area->verticalScrollBar()->maximum(), 0) << c.what;
        EXPECT_EQ(area->verticalScrollBar()->isVisible(), c.barAfterGrowing) << c.what;
    }
}

}  // namespace
