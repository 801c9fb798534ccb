// The real program (its own registry and composition root) against the development tenant over
// HTTPS on loopback, bound as a store device: Reload Data to a usable catalog of 100,000 items (100
// a page), 1,000 categories and 20,000 customers (1,000 a page), about 1,021 requests, every item
// with a picture that the program pre-warms (as many as its picture cache keeps, once the download
// has ended). Targets: under 6 s, no UI stall over 16 ms, the client's resident memory after it
// under 300 MB. A second case fetches the 1,000 item pages alone (the floor: what the requests take
// without storing).
// The tenant runs in this process: its records count in rss_mb (client_rss_mb leaves them out),
// its TLS and request handling in cpu_ms. VANTO_BENCH_SMALL=1 runs a tenth of the sizes.
//
// Next round (2026-12-29, `uptime` load 3-4; builds before and after alternating, three runs each):
// the tenant wrote each page's JSON for every request (its records copied into a new list, the whole
// page written out: 0.6 s of the tenant's thread in the run) -> each record's text is made once when
// the dataset is set and a page joins the texts of its records (the same bytes). With the bootstrap's
// cache and paced commits (sync_engine_bench): Reload Data to a usable catalog 2,507-2,693 ms ->
// 1,883-2,028 ms (2,249-2,596 ms with the tenant's change alone), process CPU 5.98-6.26 s -> 4.51-4.89 s,
// largest UI stall 6.7-8.3 -> 7.2-8.0 ms, client RSS 166-171 -> 178-179 MB; the item pages alone
// 1.42-1.46 -> 0.83-1.00 ms a request. In the run (before): the items 1.35-1.45 s, the search index's
// adoption 0.25-0.39 s, the customers 0.38-0.41 s (their 20 stores 0.23 s, each page's commit waiting
// for the disk; the customers' live lists read again after each page).
//
// Two page requests in flight: not possible, as each page's cursor comes only in the page before
// it ("next_cursor"; the first page gives the total, not the pages' cursors), and the download asks
// for its pages strictly one after another. The next request already goes out as soon as a page's
// paging is read from its text, before its records decode.
//
// Large pages as their text (every item page, about 28 KB): the REST client keeps a large success as
// its bytes and the bootstrap reads it with simdjson straight into rows on one worker, instead of
// Qt's document of it made in slices, handed back, then decoded from its objects in slices: two hops
// a page fewer. Reload Data to a usable catalog 7.1-7.7 s the turn before (load 10-25) -> 6.16 s at
// load 28 (target 5 s: not met at this load; the item pages alone 1.77 s, 1.77 ms a request).
//
// Where the time went (perf on the UI thread and on the whole process; load 20-28 on 15 cores, so
// single runs move by a second), before -> after:
//   1. Every TLS answer waited 40 ms per record after its first: the loopback server wrote an answer
//      record by record (16 KB, below the loopback's segment size) without TCP_NODELAY, so each waited
//      for the client's delayed acknowledgement. 50-62 ms a request, 5.2 s for a tenth of the catalog
//      -> the server sends at once, as servers do on kept-alive links: 7-8 ms a request in the program,
//      1.4 ms alone (10,000 items: 5.2 s -> 0.8 s; 100,000: 8.4-10.2 s). One connection for all the
//      requests and one for the pictures: no handshake per request.
//   2. Picture pre-warming wrote each file on the UI thread (a temporary file, its inode found by
//      ext4 among the just-evicted ones, then renamed): 31 % of the UI thread's time, 37 % with the
//      downloads -> written in order on the cache's own file thread, indexed when complete
//      (UI thread 5.5 s -> 2.3 s of CPU, 10.2 s -> 8.1 s wall).
//   3. Each update of the stored customers was logged with all 20,000 customers written out, three
//      times a transition (event, old and new state): stalls of 84-157 ms -> the first three and the
//      count. Answers from 16 KB (a page of 100 items is about 20 KB) are parsed off the UI thread
//      (was 64 KB: 5.5 % of the UI thread). UI thread 2.3 s -> 1.7 s of CPU.
//   4. The category strip gave each of its 1,000 chips a style sheet of its own (parsed and
//      polished one by one): 169 ms of the UI thread at each rebuild -> the chips' two looks are one
//      sheet on the strip (82 ms under perf; still the largest UI stall).
// Figures then (load 11-25): 6.5-8.3 s with pictures (1,700-2,900 picture requests during the run),
// 6.5-7.6 s without; client RSS 157-180 MB; the largest UI stall 104-123 ms; the item pages alone
// 1.2-1.5 s (1.2-1.5 ms a request, one connection).
//
// Next round (the stall meter's VANTO_BENCH_STALLS=<ms> prints each long gap with its monotonic
// bounds, matched with `perf record -k CLOCK_MONOTONIC` samples of the UI thread), before -> after:
//   5. The category strip built one push button a category: 1,000 widgets made, styled and laid out
//      at each rebuild (80-100 ms, the largest stall) -> one painted strip that measures its chips
//      with font metrics and draws only those in view, each as the buttons drew themselves (same
//      boxes and pixels); it measures once it is placed (it measured 1,000 chips twice).
//   6. Each logged catalog transition wrote out all 1,000 categories (a third of the strip's stall
//      that remained) -> the first three and the count, as for the customers.
//   7. Each stored page of customers lower-cased all customers so far (20,000 at the end) for the
//      local search: 10-17 ms stalls at the end of the run -> made at the first search after an update.
//   8. Picture pre-warming downloaded every item's picture (100,000, into a cache that keeps 10,000)
//      on the UI thread's transport, one index update and file step per picture on the UI thread
//      (0.5-0.6 s of its CPU) -> the cache's own idle-priority thread downloads a batch with a
//      transport of its own (the UI thread resumes once a batch); at most the cache's 10,000 a
//      catalog download, held until the download ends (downloaded during it they cost the pages
//      0.3-0.7 s: the same tenant, network thread and disk). pictures_after counts them after the
//      load (10,000 in 4.7-7.2 s, none beyond them).
//   9. The catalog's loading placeholders, under the reload overlay, were drawn again beneath each
//      animated frame of the overlay -> drawn once into a picture for their size, direction and theme.
// Back to back, best of 3 (load 6-12), without these -> with them: 6,163 ms (6,163-6,929) -> 6,214 ms
// (6,214-6,303); largest UI stall 92.6-109 ms -> 6.8-11.4 ms; UI thread CPU 1.46-1.77 s -> 0.82-0.89 s;
// process CPU 7.4-9.1 s -> 5.7-5.8 s; client RSS 173-178 MB -> 148 MB.
// Left: the wall time is set by the hand-offs of each page, not by any one thread (in the run the
// database thread is about 16 % busy, the UI thread 17 %, the tenant's TLS thread 8 %; a page takes
// 6.1-6.4 ms against 1.2-1.5 ms for the request alone): the reply comes to the UI thread, is parsed on
// a worker, comes back, is decoded on workers (three slices), comes back, is stored on the database
// thread and comes back, ten thread hops a page; parsing and decoding in one worker task would save
// two. The UI thread also frees each stored page (its JSON and rows, 9 % of its time in the run).
//  10. The next request started only once a page was decoded (its reply parsed, its records decoded
//      on the workers, back on the UI thread), so the network waited for the decode of every page ->
//      it starts as soon as a page has arrived, its cursor read from the page as it came, while the
//      page decodes and the one before it is stored (one request in flight, pages stored in order);
//      the page's faults are still reported in order after its decode. Back to back, alternating
//      (load 1-8): 6,681-8,955 ms -> 5,722-6,717 ms, 6.5-8.8 -> 5.6-6.6 ms a request. Waiting for the
//      page before to be stored before the request made the instant-remote case slower (its answers
//      are parsed on the UI thread): not kept. Freeing each page on the database thread instead of
//      the UI thread: no gain beyond the noise.
// Next round, the largest UI stall (7-14 ms at full speed, 19.6-21.7 ms in 2 of 8 runs on a slowed
// machine; perf samples of the UI thread matched with the stall meter's bounds), before -> after:
//  11. The reload overlay's 400 ms entry animation (a translucent scrim over the whole window, the
//      bench taps "reloadStart" while it runs): each of its 25 frames repainted every widget beneath
//      it (6.5-9 ms a frame at full speed, 9-10 ms on a slowed machine; KitText, rounded rects, the
//      keypad, the order pane): a cluster of 22-28 stalls over 6 ms, and the largest whenever other
//      work shared a frame -> while the card grows in, the overlay is opaque and draws a picture of
//      the window beneath, rendered once when it is shown, under its scrim; each frame repaints the
//      overlay alone, and the window beneath is painted again once, when the card has grown in
//      (that one whole-window repaint, 5-8 ms, is now the largest stall of the run).
//  12. The category row at the categories' first show (one event, 12-13 ms with a frame of the
//      entry): each of the 1,000 chips measured with a full text layout and shaping (5.2 ms of the
//      row's 6.6 under perf), each stored name parsed as JSON (0.6-1 ms), a new scroll area with its
//      sheet -> the chips in view measured at once and the rest 100 a turn in later turns, widths
//      kept per look and label (a tap measures nothing again), names decoded once per stored name
//      and language, the scroll area and strip made once and given new chips. One rebuild of 1,000
//      categories (pos_catalog_bench, longest turn, back to back): new names 6.5-7.3 -> 1.7-1.8 ms,
//      a tap 6.1-6.8 -> 0.6-0.7 ms.
//  13. After "All data loaded successfully" (past this bench's window; seen by keeping the meter
//      1.5 s longer): the 100,000 items reaching the catalog stalled 68-73 ms in one turn (88-110 ms
//      under perf) and 20-25 ms in two more: the items copied on the UI thread by the items'
//      watch, by the state holder (the event into the next state), twice by the catalog pane (its
//      copy of the last state) and by the list model, and the grid laid out in full twice -> the
//      pane keeps only the selection of the last state and the grid is laid out 2,000 items a turn:
//      46-59 ms (pos_catalog_bench, 100,000 items reaching the pane: 41.9-50.9 -> 32.7-35.2 ms).
//  14. What was left of 13: the items copied from the watch into the event, the current state into
//      the next, the event's items into it and the state's into the list model (page faults of
//      fresh copies most of the turn) -> one list shared by the watch, the event, each state and the
//      model (SharedList: copied by sharing, equal without a look when made from one list). The
//      meter now runs until the grid holds the 100,000 items (items_shown_ms): the largest stall to
//      then 16.8-18.5 ms -> 7.6-9.0 ms (load 1-3); pos_catalog_bench, 100,000 items reaching the
//      pane, 10.3-11.2 -> 5.0 ms (its list made once, as the watch shares it).
// Back to back, alternating (a Python loop of 10^7 additions 0.92-0.99 s, load 2-5), 15 runs each:
// the largest UI stall 7.8-21.1 ms (median 10.5; 12.6 ms or more in 7) -> 6.5-12.5 ms (median 8.1);
// stalls of 8 ms or more in a run (the last 5 pairs) 1-21 -> 0-1; wall time unchanged (4.6-6.4 s
// either way, with the machine).
// Next round, the wall time (2026-12-28; each step's time per page measured in the run, then back to
// back, alternating, two pairs at load 16-27), before -> after:
//  15. An item page's cursor was read from the page once its records were decoded on the work pool,
//      so each request waited for the page before it to go to a worker and come back (1.0 ms a page
//      from its arrival to the next request, with the UI thread's own turns in between) -> the
//      paging is read from the text on the UI thread as the page arrives (simdjson, tens of
//      microseconds) and the next request goes out at once, while the page decodes. Savepoint
//      journals in memory (the database thread's writes to temporary files). Reload Data to a usable
//      catalog 6,540-6,586 ms -> 5,239-5,301 ms, 6.4 -> 5.2 ms a request; process CPU 6.3-7.0 ->
//      5.6-6.8 s; largest UI stall 10.9-11.5 -> 8.9-11.1 ms.
//      Left: a request still takes 2.6 ms from its start to its page's arrival in the program
//      against 1.2-1.5 ms alone (the UI thread, the network thread and the tenant's TLS thread hand
//      each answer on; none of them is busy more than a quarter of the run).
#include <benchmark/benchmark.h>

#include <QElapsedTimer>
#include <QApplication>
#include <QListView>
#include <ctime>

#include "support/rss_sampler.h"
#include "core/sync/data_sources/sync_remote_data_source.h"
#include "support/store_day.h"
#include "support/temp_profile.h"
#include "support/ui_stall_meter.h"
#include "core/cache/image_cache/item_image_cache_manager.h"

namespace {

int scale() { return qEnvironmentVariableIntValue("VANTO_BENCH_SMALL") == 1 ? 10 : 1; }

double residentMb() { return static_cast<double>(RssSampler::residentBytes()) / (1024.0 * 1024.0); }

double processCpuMs() { return 1000.0 * static_cast<double>(std::clock()) / CLOCKS_PER_SEC; }

// The floor under it: the same 1,000 item pages (100 a page) fetched one after another through the
// program's REST client over HTTPS and decoded, nothing stored.
void BM_ItemPagesOverTlsAlone(benchmark::State& state) {
    const int items = 100'000 / scale();
    ScriptedSyncTenant tenant(Clock::system(), 0, TestCertificate::make({TestTransport::tenantHost(QStringLiteral("acme"))}));
    std::vector<QJsonObject> records;
    for (int id = 1; id <= items; ++id)
        records.push_back({{"id", id},
                           {"name", QJsonObject{{"en", QStringLiteral("Item %1").arg(id)}, {"ar", QStringLiteral("صنف %1").arg(id)}}},
                           {"sku", QStringLiteral("SKU-%1").arg(id, 6, 10, QLatin1Char('0'))},
                           {"barcode", QStringLiteral("629%1").arg(id, 10, 10, QLatin1Char('0'))},
                           {"price", 10.5}, {"tax_percent", 15}, {"quantity", 50}, {"type", "product"}, {"is_active", 1},
                           {"category_ids", QJsonArray{1}},
                           {"image_view_url", TestTransport::tenantBaseUrl(QStringLiteral("demo")) + DevelopmentTenant::picturePath(id)}});
    tenant.setDataset(QStringLiteral("items"), std::move(records));
    tenant.server().setRecording(false);
    SyncRemoteDataSource remote(tenant.client());
    int pages = 0;
    QElapsedTimer timer;
    timer.start();
    for (auto _ : state) {
        std::optional<QString> cursor;
        do {
            const QJsonObject page = test_support::await(remote.fetchBootstrapBatch(cursor, 100, QStringLiteral("/items"), std::nullopt));
            ++pages;
            const QJsonValue next = page.value("data").toObject().value("pagination").toObject().value("next_cursor");
            cursor = next.isString() ? std::optional(next.toString()) : std::nullopt;
        } while (cursor);
    }
    const LoopbackHttpServer::Traffic traffic = tenant.server().traffic();
    state.counters["requests"] = pages;
    state.counters["connections"] = traffic.connections;
    state.counters["ms_per_request"] = pages > 0 ? double(timer.elapsed()) / pages : 0;
    state.counters["answer_mb"] = double(traffic.bytesSent) / (1024.0 * 1024.0);
    state.SetLabel("no target: what the requests alone take");
}

void BM_ReloadDataOverTls(benchmark::State& state) {
    const int items = 100'000 / scale();
    const double residentAtStart = residentMb();
    TempProfile profile;
    // The program's registry is process-wide: one run a process. VANTO_BENCH_NO_PICTURES=1 leaves
    // the items without pictures, for comparison.
    const bool pictures = qEnvironmentVariableIntValue("VANTO_BENCH_NO_PICTURES") != 1;
    DevelopmentTenant tenant(DevelopmentTenant::Options{0, items, 1'000 / scale(), 20'000 / scale(), false, true, pictures});
    const double tenantMb = residentMb() - residentAtStart;
    StoreDay day(tenant);
    day.start();
    if (!day.fillSignIn(DevelopmentTenant::administrator()) || !day.click(QStringLiteral("signIn")) ||
        !day.waitFor(QStringLiteral("ModeChoicePage")) || !day.bindStoreDevice(QStringLiteral("Counter 2")) ||
        !day.click(QStringLiteral("landingHub_pos-landing")) || !day.click(QStringLiteral("catalogReload")) ||
        !day.waitFor(QStringLiteral("reloadStart"))) {
        state.SkipWithError(("the till did not reach Reload Data: " + day.describe().toStdString()).c_str());
        return;
    }
    const LoopbackHttpServer::Traffic before = tenant.server().traffic();
    const int picturesBefore = tenant.picturesServed();
    double stall = 0;
    double cpuMs = 0;
    double wallMs = 0;
    double shownMs = 0;
    for (auto _ : state) {
        // A cheap check of one label: a look through the whole window's texts at every turn would
        // stall the UI thread itself.
        KitText* subtitle = nullptr;
        if (QWidget* overlay = day.find(QStringLiteral("reloadDataOverlay")))
            subtitle = overlay->findChild<KitText*>(QStringLiteral("reloadSubtitle"));
        const auto loaded = [subtitle] { return subtitle && subtitle->text() == u"All data loaded successfully"; };
        const double cpuBefore = processCpuMs();
        QElapsedTimer timer;
        timer.start();
        UiStallMeter meter;
        day.tap(QStringLiteral("reloadStart"));
        const bool done = test_support::waitUntil(loaded, std::chrono::seconds(120));
        wallMs = double(timer.nsecsElapsed()) / 1e6;
        state.SetIterationTime(wallMs / 1e3);
        // The catalog is usable once its grid holds the items: the stalls count until then.
        QListView* grid = nullptr;
        for (QWidget* top : QApplication::topLevelWidgets())
            if (auto* found = top->findChild<QListView*>(QStringLiteral("catalogItems"))) grid = found;
        const auto shown = [grid, items] {
            return grid && grid->isVisible() && grid->model() && grid->model()->rowCount() >= items;
        };
        if (done && !test_support::waitUntil(shown, std::chrono::seconds(20)))
            state.SkipWithError(("the catalog's grid did not show the items: " + std::to_string(grid ? grid->model()->rowCount() : -1)).c_str());
        shownMs = double(timer.nsecsElapsed()) / 1e6;
        stall = meter.longestMs();
        cpuMs = processCpuMs() - cpuBefore;
        if (!done) state.SkipWithError(("the catalog did not load: " + day.describe().toStdString()).c_str());
    }
    const LoopbackHttpServer::Traffic after = tenant.server().traffic();
    const int pictureRequests = tenant.picturesServed() - picturesBefore;
    const int requests = after.requests - before.requests - pictureRequests;
    const double residentAtLoad = residentMb();
    // The pictures follow the catalog: as many as the picture cache keeps, and no more.
    const int cacheKeeps = ItemImageCacheManager::config().maxEntries;
    const int expectedPictures = pictures ? std::min(items, cacheKeeps) : 0;
    QElapsedTimer picturesTimer;
    picturesTimer.start();
    test_support::waitUntil([&] { return tenant.picturesServed() - picturesBefore >= expectedPictures; },
                            std::chrono::seconds(120));
    test_support::waitUntil([] { return false; }, std::chrono::milliseconds(300));  // none beyond them
    const double picturesMs = double(picturesTimer.elapsed());
    state.counters["items"] = items;
    state.counters["pictures"] = pictures;
    state.counters["requests"] = requests;
    state.counters["picture_requests"] = pictureRequests;
    state.counters["pictures_after"] = tenant.picturesServed() - picturesBefore - pictureRequests;
    state.counters["pictures_after_ms"] = picturesMs;
    state.counters["ms_per_request"] = requests > 0 ? wallMs / requests : 0;
    state.counters["kb_per_request"] = requests > 0 ? double(after.bytesSent - before.bytesSent) / 1024.0 / (requests + pictureRequests) : 0;
    state.counters["connections"] = after.connections - before.connections;
    state.counters["answer_mb"] = double(after.bytesSent - before.bytesSent) / (1024.0 * 1024.0);
    state.counters["cpu_ms"] = cpuMs;
    state.counters["max_ui_stall_ms"] = stall;
    state.counters["items_shown_ms"] = shownMs;
    state.counters["rss_mb"] = residentAtLoad;
    state.counters["client_rss_mb"] = residentAtLoad - tenantMb;
    state.counters["client_rss_after_pictures_mb"] = residentMb() - tenantMb;
    state.SetLabel("targets: < 6000 ms, UI stall < 16 ms, client RSS < 300 MB");
}
BENCHMARK(BM_ReloadDataOverTls)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);
// After the program's run, whose resident memory it would otherwise swell.
BENCHMARK(BM_ItemPagesOverTlsAlone)->Iterations(1)->UseRealTime()->Unit(benchmark::kMillisecond);

}  // namespace
