#pragma once

#include <QApplication>
#include <QVBoxLayout>
#include <memory>
#include <mutex>

#include "core/helpers/clock.h"
#include "core/state/bloc_observer.h"
#include "features/inventory/inventory_world.h"
#include "features/inventory/view/pages/inventory_page_services.h"
#include "features/inventory/view/state/inventory_bloc.h"
#include "features/inventory/view/widgets/desktop_barcode_scanner.h"
#include "support/await.h"
#include "ui_kit/widgets/scopes/app_session_scope.h"

namespace inventory_test {

// Records the inventory events as described ("InventoryEvent.clearSearch()").
class EventLog final : public BlocObserver {
public:
    void onEvent(const BlocBase& bloc, const QString& type, const QString& text) override {
        BlocObserver::onEvent(bloc, type, text);
        if (text.startsWith(QLatin1String("InventoryEvent."))) events.append(text.mid(15));
    }
    QStringList events;
};

// The pages over a real state holder, session and REST client: a window whose root is the
// session scope, the run's manual clock and keyboard-scanner slot.
class ScreensWorld {
public:
    explicit ScreensWorld(QStringList permissions = {}) {
        w.world.server.on("GET", kStockPath, answer(200, page(rows(1, 3))));
        w.world.server.on("GET", kFiltersPath, answer(200, json(QJsonObject{{"data", QJsonObject{}}})));
        w.signIn(std::move(permissions));
        InventoryBloc::UseCases useCases{w.fetch, w.source, w.add, w.filters};
        bloc = std::make_shared<InventoryBloc>(std::move(useCases), w.world.session);
        test_support::waitUntil([&] { return bloc->state().stock.isLoaded(); });
        settle();
        w.world.server.clearRequests();
        log = std::make_shared<EventLog>();
        BlocObserver::setGlobal(log);
        scope = new AppSessionScope(w.world.session.get(), nullptr, &window);
        auto* layout = new QVBoxLayout(&window);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->addWidget(scope);
    }
    ~ScreensWorld() {
        window.hide();
        delete scope;
        BlocObserver::setGlobal(nullptr);
        if (bloc) bloc->close();
    }

    InventoryPageServices services() {
        InventoryPageServices s;
        s.bloc = bloc;
        s.clock = &clock;
        s.scanner = scanner;
        return s;
    }
    // Shows the page in the window at the size.
    template <class Page>
    Page* show(Page* page, QSize size) {
        scope->setChild(page);
        window.resize(size);
        window.show();
        QApplication::setActiveWindow(&window);
        QCoreApplication::processEvents();
        return page;
    }
    QStringList events() const { return log->events; }
    void clearEvents() { log->events.clear(); }
    // Until the answers in flight and the posted work have all been handled (the manual clock
    // does not move).
    void settle() { EXPECT_TRUE(w.world.settleRequests()); }

    InventoryWorld w;
    ManualClock clock;
    std::shared_ptr<DesktopBarcodeScanner> scanner = std::make_shared<DesktopBarcodeScanner>(clock);
    std::shared_ptr<InventoryBloc> bloc;
    std::shared_ptr<EventLog> log;
    QWidget window;
    AppSessionScope* scope = nullptr;

};

}  // namespace inventory_test
