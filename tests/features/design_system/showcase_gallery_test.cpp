#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QScrollArea>
#include <QTabBar>
#include <QtConcurrent/QtConcurrentRun>

#include "core/helpers/clock.h"
#include "features/design_system/showcase_fixture.h"
#include "features/design_system/view/design_system_page.h"
#include "features/design_system/view/layout_showcase_page.h"
#include "features/design_system/view/showcase_blocks.h"
#include "support/gallery_check.h"
#include "support/kit_settings_guard.h"
#include "support/themed_window.h"

namespace {

const QString kFolder = QStringLiteral(VANTO_TEST_ARTIFACTS "/showcase");

// The tabs whose content follows the window's width, and the widths they are seen at.
constexpr int kWidthTabs[] = {1, 2, 7, 9, 11};
constexpr int kWidths[] = {500, 700, 1300, 1700};

struct Shot {
    QString file;
    QString caption;
};

// Grows the window to the full height of what it shows, checks it and saves it.
void shoot(QWidget& window, int width, int contentHeight, int chromeHeight, const GalleryCase& c, const QString& stem,
           const QString& caption, std::vector<Shot>& shots, std::vector<QFuture<bool>>& saves, bool englishOnly = true) {
    window.resize(width, std::max(950, chromeHeight + contentHeight + 8));
    settle(2);
    // The layout showcase is a developer page whose texts are English only: its Arabic pictures
    // are checked for everything but the script of those texts. The design system page is bilingual.
    // Colour samples (the token swatches, the contrast pair on white) are light in dark by design.
    for (QWidget* w : window.findChildren<QWidget*>())
        if (w->objectName().startsWith(QStringLiteral("swatch:")))
            w->setProperty("galleryImage", true);
        else if (w->objectName() == QStringLiteral("contrastText"))  // the white box and the example's host it fills
            for (QWidget* up : {w->parentWidget(), w->parentWidget()->parentWidget()}) up->setProperty("galleryImage", true);
    QStringList problems = test_support::galleryProblems(window, c.picture());
    if (c.arabic() && englishOnly) problems.removeIf([](const QString& p) { return p.contains(QStringLiteral("Latin-only text")); });
    EXPECT_TRUE(problems.isEmpty()) << stem.toStdString() << " " << c.language << (c.dark ? " dark" : " light") << ":\n"
                                    << problems.join(QLatin1Char('\n')).toStdString();
    const QString path = c.artifactPath(kFolder, stem);
    // Encoded on the pool's threads: the set is large and rendered on every run.
    saves.push_back(QtConcurrent::run([image = window.grab().toImage(), path] { return image.save(path, "PNG", 80); }));
    shots.push_back({QFileInfo(path).fileName(), caption + QStringLiteral(" · %1 %2").arg(QString::fromLatin1(c.language), c.dark ? "dark" : "light")});
}

// The tabs that follow the width are seen at every width in two of the cases, one per
// language and theme.
bool atEveryWidth(const GalleryCase& c) { return c.dark == c.arabic(); }

int bodyHeight(const showcase::ShowcaseBody* body) {
    const QWidget* inner = body->scrollArea()->widget();
    return inner->hasHeightForWidth() ? inner->heightForWidth(body->width()) : inner->sizeHint().height();
}

void writeIndex(const std::vector<Shot>& shots) {
    QFile index(kFolder + QStringLiteral("/index.html"));
    ASSERT_TRUE(index.open(QIODevice::WriteOnly | QIODevice::Truncate));
    QString html = QStringLiteral("<!doctype html><meta charset=\"utf-8\"><title>Showcase screenshots</title><h1>Showcase screenshots</h1><ul>");
    for (const Shot& s : shots)
        html += QStringLiteral("<li><a href=\"%1\">%2</a></li>").arg(s.file, s.caption.toHtmlEscaped());
    html += QStringLiteral("</ul>");
    index.write(html.toUtf8());
}

TEST(ShowcaseGalleryTest, EveryTabAndTheDesignSystemPageInBothLanguagesAndThemes) {
    PrefersDarkGuard platformLight(false);
    ReduceMotionGuard motion(true);
    ManualClock clock;
    FlashClockGuard flashClock(clock);
    QDir(kFolder).removeRecursively();
    QDir().mkpath(kFolder);
    std::vector<Shot> shots;
    std::vector<QFuture<bool>> saves;
    for (const GalleryCase& c : allGalleryCases()) {
        ThemedWindow themed(c);
        ASSERT_TRUE(themed.ready());
        QWidget& window = themed.window();
        window.resize(1400, 950);
        window.show();
        auto* page = new LayoutShowcasePage;
        themed.scope().setChild(page);
        settle();
        const int chrome = page->appBar()->height() + page->tabBar()->height();
        for (int tab = 1; tab <= LayoutShowcasePage::kSectionCount; ++tab) {
            page->setCurrentIndex(tab - 1);
            settle(2);
            const showcase::ShowcaseBody* body = page->body(tab - 1);
            ASSERT_TRUE(body) << tab;
            EXPECT_LE(body->column()->width(), 1280);
            shoot(window, 1400, bodyHeight(body), chrome, c, QStringLiteral("tab%1").arg(tab, 2, 10, QLatin1Char('0')),
                  QStringLiteral("Tab %1 \"%2\"").arg(tab).arg(page->tabBar()->tabText(tab - 1)), shots, saves);
            window.resize(1400, 950);
        }
        for (int width : kWidths) {
            if (!atEveryWidth(c)) break;
            window.resize(width, 950);
            settle(2);
            const int chromeAtWidth = page->appBar()->height() + page->tabBar()->height();
            for (int tab : kWidthTabs) {
                page->setCurrentIndex(tab - 1);
                settle(2);
                shoot(window, width, bodyHeight(page->body(tab - 1)), chromeAtWidth, c,
                      QStringLiteral("tab%1_w%2").arg(tab, 2, 10, QLatin1Char('0')).arg(width),
                      QStringLiteral("Tab %1 at %2").arg(tab).arg(width), shots, saves);
                window.resize(width, 950);
            }
        }
        themed.scope().setChild(nullptr);
        settle(5);
        window.resize(1400, 950);
        settle();
        auto* design = new DesignSystemPage;
        themed.scope().setChild(design);
        settle();
        ASSERT_TRUE(design->list());
        shoot(window, 1400, design->list()->sizeHint().height(), 120, c, QStringLiteral("design_system"),
              QStringLiteral("Design system page"), shots, saves, false);
        themed.scope().setChild(nullptr);
        settle(5);
    }
    for (size_t i = 0; i < saves.size(); ++i) EXPECT_TRUE(saves[i].result()) << shots[i].file.toStdString();
    writeIndex(shots);
    EXPECT_EQ(shots.size(), size_t(4 * (33 + 1) + 2 * 5 * 4));
}

}  // namespace
