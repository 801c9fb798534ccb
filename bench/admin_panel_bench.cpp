// The admin panel's costs: showing the wide panel and switching its sections.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QVBoxLayout>

#include "core/state/root_holders.h"
#include "features/admin/application/admin_use_case.h"
#include "features/admin/view/admin_panel_page.h"
#include "features/admin/view/admin_session_bloc.h"
#include "core/helpers/service_locator.h"
#include "ui_kit/theme/kit_theme_holder.h"
#include "ui_kit/widgets/kit_caches.h"

namespace {

// Every sign-in succeeds at once.
class OpenDoor final : public AdminAccessRepository {
public:
    // The login parameters are left unread, so any credentials end in an admin entity, and no
    // failure path exists that could leave Window::signIn() waiting.
    QCoro::Task<Result<UserEntity>> adminLogin(LoginParams) override {
        UserEntity admin;
        admin.token = QStringLiteral("admin");
        co_return admin;
    }
};

// A window whose admin session is active.
struct Window {
    // The session is signed in before it is registered in the locator and before the holders are
    // built on it, so a page made from services() meets a session that is already active.
    Window() {
        holder.provideOn(&window);
        caches.provideOn(&window);
        admin = std::make_shared<AdminSessionBloc>(std::make_shared<AdminUseCase>(std::make_shared<OpenDoor>()), nullptr);
        signIn();
        locator.registerSingleton<AdminSessionBloc>(admin);
        holders = std::make_unique<RootHolders>(locator);
        Scope::provide<RootHolders>(&window, holders.get());
        new QVBoxLayout(&window);
        window.layout()->setContentsMargins(0, 0, 0, 0);
        window.resize(1400, 950);
        window.show();
        QCoreApplication::processEvents();
    }
    ~Window() { admin->close(); }
    // Only the session reader is filled in; the other three services stay empty.
    AdminPanelServices services() const { return {holders->reader<AdminSessionBloc>(), {}, {}, {}}; }
    // Events left by a deleted page are handled first, so that an old session still ending is not
    // taken for the new one by the isActive() test. The loop has no time limit and relies on a
    // login that succeeds.
    void signIn() {
        QCoreApplication::processEvents();
        admin->add(AdminSessionLoginRequested{LoginParams{QStringLiteral("a@b.c"), IdentifierType::email, {}}});
        while (!admin->isActive()) QCoreApplication::processEvents();
    }
    QWidget window;
    KitThemeHolder holder;
    KitCaches caches;  // the window root's, as the program has
    std::shared_ptr<AdminSessionBloc> admin;
    ServiceLocator locator;
    std::unique_ptr<RootHolders> holders;
};

void BM_WidePanelShown(benchmark::State& state) {
    Window w;

    for (auto _ : state) {
        auto* page = new AdminPanelPage(w.services());
        w.window.layout()->addWidget(page);
        page->show();
        // The page must have settled its access decision before it is grabbed, or the picture
        // would be of an undecided page.
        page->ensureDecided();
        page->grab();
        // An undecided page counts as not authorised through value_or(false). Either failure stops
        // the run, since the time of a narrow or locked page would say nothing about the wide
        // panel.
        if (!page->authorised().value_or(false) || !page->isWideLayout()) {
            state.SkipWithError(page->authorised().value_or(false) ? "narrow" : "not authorised");
            break;
        }
        state.PauseTiming();
        delete page;  // which ends the admin session: sign in again
        w.signIn();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_WidePanelShown)->Unit(benchmark::kMillisecond);

void BM_SwitchingSections(benchmark::State& state) {
    Window w;
    auto* page = new AdminPanelPage(w.services());
    w.window.layout()->addWidget(page);
    page->show();
    page->ensureDecided();
    QCoreApplication::processEvents();
    int i = 0;
    for (auto _ : state) {
        // The sections alternate, starting with deviceNaming at i = 0 and accounting at i = 1, so
        // no pass selects the section the pass before it chose.
        const AdminSection section = i++ % 2 ? AdminSection::accounting : AdminSection::deviceNaming;
        page->selectSection(section);
        page->grab();
    }
    // The page goes while the holders and caches of Window still exist. Left to its parent it
    // would go later, because the window member is declared first and destroyed last.
    delete page;
}
BENCHMARK(BM_SwitchingSections)->Unit(benchmark::kMillisecond);

}  // namespace
