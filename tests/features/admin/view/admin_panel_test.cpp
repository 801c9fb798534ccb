/*
 * Checks the admin panel in both layouts: a section rail beside a detail pane in a wide window,
 * and cards that open a sheet in a narrow one. It also covers the hover and selection blends, the
 * breadcrumb, and screenshots in each language and theme. The panel tests bring an AdminWorld to
 * an open panel, click or select sections, and read back the selection, the shown texts and
 * children found by object name. The window's width picks the layout and can change it while the
 * panel is open, so a test waits after resizing.
 */
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QVariantAnimation>

#include "admin_world.h"
#include "features/admin/view/widgets/admin_section_detail.h"
#include "features/admin/view/widgets/admin_section_list.h"
#include "features/admin/view/widgets/shared/admin_breadcrumb.h"
#include "features/admin/view/widgets/shared/admin_pills.h"
#include "support/gallery_check.h"
#include "ui_kit/widgets/context_extension.h"

using namespace test_support;
using namespace std::chrono_literals;

namespace {

// Kept as a list, so that contains matches a whole text and not a part of one.
QStringList textsOf(const QWidget* root) {
    QStringList out;
    for (const QWidget* w : root->findChildren<QWidget*>())
        if (const auto* t = dynamic_cast<const KitText*>(w); t && t->isVisibleTo(root)) out << t->shownText();
    return out;
}

// Clicks the centre and runs the events that follow, so callers can check the result directly. On
// null only this helper returns, with a failure recorded; the calling test goes on.
void click(QWidget* w) {
    ASSERT_NE(w, nullptr);
    QTest::mouseClick(w, Qt::LeftButton, {}, w->rect().center());
    QCoreApplication::processEvents();
}

// The macro must expand to a string literal, as it is joined with "/admin" at compile time.
QString artifacts() { return QStringLiteral(VANTO_TEST_ARTIFACTS "/admin"); }

TEST(AdminPanelTest, TheWideRailGroupsTheSectionsAndOpensOnLocationBinding) {
    AdminWorld w;
    ASSERT_TRUE(w.openPanelAsAdmin());
    AdminPanelPage* panel = w.panel();
    ASSERT_TRUE(panel->isWideLayout());
    EXPECT_EQ(panel->sectionList()->headerTexts(), (QStringList{"DEVICE", "TENANT ADMINISTRATION", "SYSTEM"}));
    // The texts are joined first, so the word is also found inside a longer label, in any letter
    // case.
    EXPECT_FALSE(textsOf(panel).join('|').contains(QStringLiteral("Integrations"), Qt::CaseInsensitive));
    EXPECT_EQ(panel->selectedSection(), AdminSection::locationBinding);
    EXPECT_TRUE(panel->sectionList()->entryOf(AdminSection::locationBinding)->property("selected").toBool());
    EXPECT_EQ(panel->detail()->section(), AdminSection::locationBinding);

    // Every coming-soon section: the badge in the rail, the coming-soon view as content.
    for (AdminSection section : admin_sections::all()) {
        SCOPED_TRACE(describe(section).toStdString());
        QWidget* row = panel->sectionList()->entryOf(section);
        const bool soon = admin_sections::isComingSoon(section);
        // Compared in both directions: a section that is ready must not carry the badge, just as a
        // coming one must. The content check below works the same way.
        EXPECT_EQ(row->findChild<QWidget*>(QStringLiteral("soonBadge")) != nullptr, soon);
        click(row);
        EXPECT_EQ(panel->selectedSection(), section);
        EXPECT_EQ(panel->detail()->findChild<QWidget*>(QStringLiteral("adminComingSoon")) != nullptr, soon);
        if (soon) {
            const QStringList texts = textsOf(panel->detail());
            EXPECT_TRUE(texts.contains(QStringLiteral("Coming soon")));
            auto* badge = dynamic_cast<VantoBadge*>(panel->detail()->findChild<QWidget*>(QStringLiteral("inDevelopmentBadge")));
            ASSERT_NE(badge, nullptr);
            EXPECT_EQ(badge->shownLabel(), QStringLiteral("IN ACTIVE DEVELOPMENT"));
            auto* soonBadge = dynamic_cast<VantoBadge*>(row->findChild<QWidget*>(QStringLiteral("soonBadge")));
            EXPECT_EQ(soonBadge->shownLabel(), QStringLiteral("SOON"));
        }
    }
    // The second argument picks the language: false gives the English sentence, true the Arabic
    // one.
    EXPECT_EQ(AdminComingSoonView::sentence(AdminSection::accounting, false),
              QStringLiteral("Accounting will be configurable from here in an upcoming release."));
    EXPECT_EQ(AdminComingSoonView::sentence(AdminSection::accounting, true),
              QStringLiteral("ستتمكّن من إعداد المحاسبة من هنا في إصدار قادم."));
}

TEST(AdminPanelTest, ANarrowWindowListsCardsAndOpensASectionInASheet) {
    AdminWorld w({false, "en"}, QSize(800, 900));
    ASSERT_TRUE(w.openPanelAsAdmin());
    AdminPanelPage* panel = w.panel();
    EXPECT_FALSE(panel->isWideLayout());
    // The narrow layout has no detail pane, so code that reads detail() must expect null here.
    EXPECT_EQ(panel->detail(), nullptr);
    // Only the icons of the pills show; their labels stay as tooltips.
    auto* mode = panel->findChild<AdminModePill*>(QStringLiteral("adminModePill"));
    auto* exit = panel->findChild<ExitAdminPill*>(QStringLiteral("exitAdminPill"));
    ASSERT_TRUE(mode && exit);
    EXPECT_TRUE(mode->iconOnly());
    EXPECT_TRUE(exit->iconOnly());
    EXPECT_EQ(mode->toolTip(), QStringLiteral("Admin mode"));
    EXPECT_EQ(exit->toolTip(), QStringLiteral("Exit admin"));

    click(panel->sectionList()->entryOf(AdminSection::deviceNaming));
    // The section opens as a modal route, so its content is looked up in the top route and not in
    // the panel.
    ASSERT_TRUE(waitUntil([&] { return w.topRoute() != nullptr; }, 3s));
    QWidget* sheet = w.topRoute()->content();
    auto* title = sheet->findChild<KitText*>(QStringLiteral("adminSectionSheetTitle"));
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(title->text(), QStringLiteral("Device naming"));
    EXPECT_NE(sheet->findChild<QWidget*>(QStringLiteral("deviceNamingSection")), nullptr);
    static_cast<QAbstractButton*>(sheet->findChild<QWidget*>(QStringLiteral("adminSectionSheetClose")))->click();
    EXPECT_TRUE(waitUntil([&] { return w.topRoute() == nullptr; }, 3s));

    // Growing past 920 switches to the rail, keeping the selection.
    w.window.window().resize(1400, 900);
    QCoreApplication::processEvents();
    EXPECT_TRUE(waitUntil([&] { return panel->isWideLayout(); }, 2s));
    // The pointer was taken in the narrow layout, so the same pill must survive the switch and
    // show its label again.
    EXPECT_FALSE(mode->iconOnly());
}

// An entry's level animation: runs over the fast motion towards `end` and settles there.
void expectBlend(QWidget* entry, const char* level, std::function<void()> trigger, double end) {
    auto* blend = entry->findChild<QVariantAnimation*>(QString::fromLatin1(level) + QStringLiteral("Blend"));
    ASSERT_NE(blend, nullptr);
    trigger();
    // Read right after the trigger, before any event runs: a level that jumped to its end without
    // animating would fail here.
    EXPECT_EQ(blend->state(), QAbstractAnimation::Running);
    EXPECT_EQ(blend->duration(), 120);
    EXPECT_EQ(blend->endValue().toDouble(), end);
    EXPECT_TRUE(waitUntil([&] { return blend->state() == QAbstractAnimation::Stopped; }, 3s));
    EXPECT_EQ(entry->property(level).toDouble(), end);
}

// Sends the event itself, so the result does not depend on the real pointer. sendEvent delivers at
// once, which lets callers check the level on the next line.
void enter(QWidget* w) {
    const QPointF at(5, 5);
    QEnterEvent event(at, at, w->mapToGlobal(at));
    QCoreApplication::sendEvent(w, &event);
}

void leave(QWidget* w) {
    QEvent event(QEvent::Leave);
    QCoreApplication::sendEvent(w, &event);
}

TEST(AdminPanelTest, RailRowsAndCardsBlendHoverAndSelectionOver120MsAndAtOnceWithoutMotion) {
    for (const bool wide : {true, false}) {
        SCOPED_TRACE(wide ? "rail" : "cards");
        AdminWorld w({false, "en"}, wide ? QSize(1400, 900) : QSize(800, 900));
        ASSERT_TRUE(w.openPanelAsAdmin());
        AdminSectionList* list = w.panel()->sectionList();
        QWidget* entry = list->entryOf(AdminSection::deviceNaming);
        ASSERT_NE(entry, nullptr);
        {
            // Motion is on only inside this block. When the guard goes out of scope, changes
            // happen without animation again, as the checks after the block expect.
            ReduceMotionGuard moving(false);
            expectBlend(entry, "hoverLevel", [&] { enter(entry); }, 1.0);
            // Starts from the 1.0 reached above and leaves the entry at 0.0, so the jump to 1.0
            // checked later is a real change.
            expectBlend(entry, "hoverLevel", [&] { leave(entry); }, 0.0);
            if (wide) {
                expectBlend(entry, "selectionLevel", [&] { list->setSelected(AdminSection::deviceNaming); }, 1.0);
                // The panel opens on this section, so selecting another one must bring its level
                // back down as well.
                QWidget* previous = list->entryOf(AdminSection::locationBinding);
                EXPECT_EQ(previous->property("selectionLevel").toDouble(), 0.0);
            }
        }
        // Without motion the level is there at once.
        enter(entry);
        EXPECT_EQ(entry->property("hoverLevel").toDouble(), 1.0);
        if (wide) {
            list->setSelected(AdminSection::locationBinding);
            EXPECT_EQ(entry->property("selectionLevel").toDouble(), 0.0);
        }
    }
}

TEST(AdminPanelTest, TheBreadcrumbLeadsWithAdminSettings) {
    // A plain host: a themed window closed this quickly would leave its settings write running.
    QWidget window;
    // Owned by the window on the stack, as the breadcrumbs are by this host, so all of them are
    // freed at the end of the test.
    auto* host = new QWidget(&window);
    auto* none = new AdminBreadcrumb({}, host);
    auto* one = new AdminBreadcrumb({QStringLiteral("Location binding")}, host);
    EXPECT_EQ(none->shownTexts(), QStringList{QStringLiteral("Admin settings")});
    EXPECT_EQ(one->shownTexts(), (QStringList{"Admin settings", "Location binding"}));
    auto* last = one->findChild<KitText*>(QStringLiteral("adminBreadcrumbItem0"));
    ASSERT_NE(last, nullptr);
    EXPECT_EQ(last->color(), ctx::colorScheme(one).onSurface);
}

// Screenshots of the modal and of the panel, wide with each section and narrow, in both
// languages and themes, each checked as a reader would.
TEST(AdminPanelTest, Gallery) {
    for (const GalleryCase& c : allGalleryCases()) {
        SCOPED_TRACE(std::string(c.language) + (c.dark ? " dark" : " light"));
        AdminWorld w(c);
        w.bindStore();
        // Saves a picture of the whole window but checks only the given root. Comparing the joined
        // problems with an empty text makes a failure print them all.
        auto shot = [&](const QString& stem, const QWidget& root) {
            w.window.window().grab().save(c.artifactPath(artifacts(), stem));
            EXPECT_EQ(galleryProblems(root, c.picture({QStringLiteral("Till 1")})).join('\n').toStdString(), "") << stem.toStdString();
        };
        w.openAdmin();
        ASSERT_TRUE(waitUntil([&] { return w.modal() != nullptr; }, 3s));
        // The modal exists before it has finished moving in; a picture taken now would catch it
        // halfway.
        ASSERT_TRUE(waitUntil([&] { return w.topRoute() && !w.topRoute()->isTransitioning(); }, 3s));
        shot(QStringLiteral("credentials_dialog"), *w.topRoute()->content());
        ModalHost::maybeOf(w.router)->pop();
        ASSERT_TRUE(w.modalsGone());

        // At this width the same modal comes as a sheet. It stays open after its picture and is
        // then used for the sign-in.
        w.window.window().resize(760, 1200);
        QCoreApplication::processEvents();
        w.openAdmin();
        ASSERT_TRUE(waitUntil([&] { return w.modal() != nullptr; }, 3s));
        ASSERT_TRUE(waitUntil([&] { return w.topRoute() && !w.topRoute()->isTransitioning(); }, 3s));
        shot(QStringLiteral("credentials_sheet"), *w.topRoute()->content());
        w.answerSignIn(AdminWorld::adminOfAcme());
        w.submit(QStringLiteral("boss@example.com"), QStringLiteral("pw"));
        // The panel can be there while the modal is still closing, so both are awaited to keep the
        // sheet out of the picture.
        ASSERT_TRUE(w.waitForPanel() && w.modalsGone());
        shot(QStringLiteral("panel_narrow"), *w.panel());
        w.panel()->showSectionSheet(AdminSection::accounting);
        ASSERT_TRUE(waitUntil([&] { return w.topRoute() != nullptr; }, 3s));
        ASSERT_TRUE(waitUntil([&] { return w.topRoute() && !w.topRoute()->isTransitioning(); }, 3s));
        shot(QStringLiteral("panel_narrow_sheet"), *w.topRoute()->content());
        ModalHost::maybeOf(w.router)->pop();
        ASSERT_TRUE(w.modalsGone());

        w.window.window().resize(1400, 900);
        // The sections are pictured only once the wide layout stands, since their names are those
        // of the wide panel.
        ASSERT_TRUE(waitUntil([&] { return w.panel()->isWideLayout(); }, 2s));
        for (AdminSection section : admin_sections::all()) {
            w.panel()->selectSection(section);
            QCoreApplication::processEvents();
            // Takes what follows the first dot, so "a.b" gives "panel_wide_b". A text without a
            // dot would give an empty part, and such sections would share one name.
            shot(QStringLiteral("panel_wide_") + describe(section).section('.', 1), *w.panel());
        }
    }
}

}  // namespace
