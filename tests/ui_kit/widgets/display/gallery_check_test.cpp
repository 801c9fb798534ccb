#include <gtest/gtest.h>

#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

#include "support/gallery_check.h"
#include "ui_kit/widgets/display/kit_text.h"

using test_support::galleryProblems;

namespace {
// A small page of a label, a painted text and a row of two labels, in a language's direction.
class Page {
public:
    explicit Page(bool arabic) {
        window.setLayoutDirection(arabic ? Qt::RightToLeft : Qt::LeftToRight);
        auto* column = new QVBoxLayout(&window);
        label = new QLabel(arabic ? QStringLiteral("تم حفظ الطلب") : QStringLiteral("Order saved"));
        label->setObjectName(QStringLiteral("savedLabel"));
        painted = new KitText(arabic ? QStringLiteral("الإجمالي") : QStringLiteral("Total due"), TextRole::titleMedium);
        painted->setObjectName(QStringLiteral("totalText"));
        row = new QWidget;
        auto* line = new QHBoxLayout(row);
        line->addWidget(new QLabel(QStringLiteral("A")));
        line->addWidget(new QLabel(QStringLiteral("B")));
        column->addWidget(label);
        column->addWidget(painted);
        column->addWidget(row);
        column->addStretch();
        window.resize(400, 300);
        window.show();
        QApplication::processEvents();
    }
    QWidget window;
    QLabel* label;
    KitText* painted;
    QWidget* row;
};

bool mentions(const QStringList& problems, const QString& what) {
    for (const QString& p : problems)
        if (p.contains(what)) return true;
    return false;
}

TEST(GalleryCheckTest, AWellLaidOutPagePassesInBothLanguages) {
    for (const bool arabic : {false, true}) {
        Page page(arabic);
        const QStringList problems = galleryProblems(page.window, arabic);
        EXPECT_TRUE(problems.isEmpty()) << problems.join(QLatin1Char('\n')).toStdString();
    }
}

TEST(GalleryCheckTest, ALabelOrPaintedTextTooNarrowForItsTextFails) {
    Page page(false);
    page.label->setFixedWidth(20);
    page.painted->setFixedWidth(12);
    QApplication::processEvents();
    const QStringList problems = galleryProblems(page.window, false);
    EXPECT_TRUE(mentions(problems, QStringLiteral("savedLabel"))) << problems.join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(mentions(problems, QStringLiteral("totalText"))) << problems.join(QLatin1Char('\n')).toStdString();
}

TEST(GalleryCheckTest, ATextCutByItsParentOrLyingOverAnotherFails) {
    Page page(false);
    auto* loose = new QLabel(QStringLiteral("Loose text over the label"), &page.window);
    loose->setObjectName(QStringLiteral("looseLabel"));
    loose->adjustSize();
    loose->move(page.label->pos());
    loose->show();
    auto* frame = new QWidget(&page.window);
    frame->setGeometry(300, 250, 60, 30);
    auto* cut = new QLabel(QStringLiteral("Runs past its frame"), frame);
    cut->setObjectName(QStringLiteral("cutLabel"));
    cut->adjustSize();
    cut->move(0, 0);
    frame->show();
    QApplication::processEvents();
    const QStringList problems = galleryProblems(page.window, false);
    EXPECT_TRUE(mentions(problems, QStringLiteral("looseLabel \"Loose text over the label\" overlaps")) ||
                mentions(problems, QStringLiteral("overlaps looseLabel")))
        << problems.join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(mentions(problems, QStringLiteral("cutLabel \"Runs past its frame\": clipped by a parent")))
        << problems.join(QLatin1Char('\n')).toStdString();
}

TEST(GalleryCheckTest, InArabicARowThatRunsLeftToRightFails) {
    Page page(true);
    page.row->setObjectName(QStringLiteral("row"));
    static_cast<QBoxLayout*>(page.row->layout())->setDirection(QBoxLayout::RightToLeft);  // undoes the mirroring
    page.painted->setLayoutDirection(Qt::LeftToRight);
    page.painted->setAttribute(Qt::WA_SetLayoutDirection, false);
    QApplication::processEvents();
    const QStringList problems = galleryProblems(page.window, true);
    EXPECT_TRUE(mentions(problems, QStringLiteral("row \"\": its row runs left to right")))
        << problems.join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(mentions(problems, QStringLiteral("totalText \"الإجمالي\": laid out left to right")))
        << problems.join(QLatin1Char('\n')).toStdString();
}
}  // namespace
