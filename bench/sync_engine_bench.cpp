// The sync engine's speed targets: the bootstrap of a full catalog (answering at once, and through the
// engine's reload, the REST client and HTTP on the loopback tenant with the catalog's live list open),
// one pulled page of 1,000 changes, and draining 1,000 queued sales (answering at once, and over
// loopback). Each prints its targets beside its figures. VANTO_BENCH_SMALL=1 runs a tenth of the sizes.
// The bootstrap over loopback runs the tenant in this process: its records count in rss_mb
// (client_rss_mb leaves them out) and its request handling in the CPU figures. The drain over loopback
// runs it in a child process (this program again), so its CPU figures are the client's own, as the
// instant remote's are. database_thread_cpu_ms is the database thread's CPU time in the run.
//
// Bootstrap, answering at once, a tenth time (2026-12-29, `uptime` load 8-11; the library before and
//   after alternating, six pairs; wall, process CPU, database thread): why 300,000 items cost 3.7 times
//   100,000. Not the commits as such (ten pages a commit, 0.5 ms each at 100,000 items), but what the
//   process wrote: 201 MB at 100,000 items, 1,144 MB at 300,000. SQLite's 2 MB page cache held only part
//   of the links' index, whose key (category, item) puts every page's links all over its leaves, so the
//   held transaction spilled leaves into the log and read them back, again at every commit; a 64 MB cache
//   alone took the database thread at 300,000 from 3.15 to 2.7 s, a commit of 1,000 pages alone from 3.27
//   to 3.03 s. And the search build on its lane, 0.8 s at 100,000 and 3.0-3.2 s at 300,000 (FTS5 writing a
//   segment per 1 MB of new entries and merging them again and again as they grew), ended 0.8 s after
//   the last page at 300,000.
//   -> while the items download, an 8 MB page cache and commits of about as many pages as were stored
//   before (10, 10, 20, 40 ... at most 200); the build's indexes keep 4 MB of new entries each. Written:
//   110 MB at 100,000, 379 MB at 300,000. 10,000 items 233-240 -> 235-246 ms; 100,000 1.24-1.54 s ->
//   1.20-1.35 s (CPU 2.67-2.97 -> 2.57-2.71 s, database thread 0.70-0.79 -> 0.64-0.69 s); 300,000
//   4.47-5.34 s -> 3.25-3.97 s (CPU 9.5-9.9 -> 7.9-8.3 s, database thread 2.92-3.20 -> 2.06-2.37 s):
//   300,000 now costs 2.6-3.0 times 100,000. RSS at 100,000 266-275 -> 282-292 MB.
//   Tried and not kept: the paced commits with SQLite's cache (no change); the cache with ten pages a
//   commit (database thread at 300,000 2.50-2.55 s against 2.19-2.35 s paced); a 16 or 32 MB cache (no
//   faster, RSS 297-306 MB at 100,000); 2 MB of new entries (300,000 in 3.54-3.90 s, RSS 276 MB).
//   Over loopback, with the tenant's pages joined from record texts made once (it wrote each page's
//   JSON per request): 2.22-2.28 s -> 1.63-1.66 s, CPU 4.53-4.70 -> 3.66-3.73 s, client RSS 154 ->
//   158 MB (rss_mb with the tenant's texts 272-277 -> 306-309 MB), load 3.
//
// Bootstrap, answering at once, a ninth time (2026-12-29, load 27-32; two runs each; wall, database
//   thread): the links' primary key (category_id, item_id) written in key order, tried and not kept.
//   Before: 10,000 items 0.45-0.49 s; 100,000 2.48-2.52 s (0.81-0.86 s); 300,000 6.96-8.89 s
//   (3.44-3.58 s). Each page's links sorted before they are inserted: 0.42-0.56 / 2.39-2.65 s
//   (0.80-0.81 s) / 8.26-8.36 s (3.37-3.49 s), no gain: with 1,000 categories every link of a commit
//   lands in a leaf page of its own, sorted or not, so a commit of ten pages dirties the same pages
//   (a model in SQLite alone, sorted per commit of 1,000 items: 2.74-2.91 s at 300,000 against
//   2.64-2.90 s unsorted). With no links written at all, the ceiling of a move in one ordered pass:
//   0.27-0.37 / 1.65-1.96 s (0.59 s) / 4.73-5.35 s (1.62-1.66 s), and the pass itself about 0.5 s at
//   300,000 in the model. Not built: each commit's items stand with their links, for what joins them
//   during the fill (the catalog's category queries, an order's category names; the point of sale's
//   lists wait for the end) and because a staging table in memory is gone after a crash while its
//   items stay committed; keeping the links on disk apart needs a table the schema does not have.
//
// Draining 1,000 sales, a fifth time (perf and strace on the client; the builds before and after run
//   back to back, four pairs; target 1 ms): at load 20-22 over loopback 0.87-0.93 ms of CPU a sale
//   (median 0.92) before, 0.79-0.90 (0.85) after, the database thread 0.36-0.38 -> 0.28-0.32 ms;
//   answering at once 0.35-0.39 -> 0.27-0.29 ms; at load 8 over loopback 0.92-0.96 -> 0.86-0.89.
//   1. Each commit wrote every WAL frame in two calls (its 24-byte header, then its page), 20 frames
//      a sale: 9 % of the client's samples were the kernel's file writes -> a VFS over the platform's
//      holds the frames a transaction appends and writes them in one call at its last frame (or
//      before any other call on the log or any change of its locks): the drain's writes to the log
//      44,756 -> 1,132 (one a commit), the checkpoints' 1,229 to the file as before. The bootstrap
//      of 100,000 items 2.99-3.30 -> 2.33-2.78 s in the same minute (load 24), a pulled page the
//      same (16-19 ms).
//   Tried and not kept: SQLite's statement journal kept in memory up to 256 KB, 1 MB or 4 MB instead
//   of 64 KB, for the 38,274 writes of the run to a temporary statement journal: they are the set-up's
//   (the 1,000 queued sales in one transaction), not the drain's, whose CPU stayed the same (with
//   4 MB, slower: a chunk of that size is allocated for each statement).
//   Left: Qt 6.4 reading plain-HTTP status lines and headers a byte a call (about 95 reads a sale,
//   most of the network thread's 0.26-0.29 ms), Qt's per-request signal wiring by name (about
//   290,000 instructions a sale on the UI and network threads), the reconciliation's 20 pages a sale
//   (the order's move to its server id through its six indexes, lines and tenders with their
//   indexes, the id pair with its two indexes and id_map's AUTOINCREMENT counter, the outbox entry
//   and its key) and the checkpoints' waits for the disk (5 % of the database thread).
//
// Draining 1,000 sales, a fourth time (each thread's CPU a sale beside the process's; the builds
//   before and after run back to back, four pairs each time; target 1 ms): at load 12-16 over
//   loopback 0.92-1.06 ms (median 0.94) before, 0.87-0.91 ms (0.90) after, answering at once
//   0.37-0.39 -> 0.35-0.40 ms; with the final build at load 6-7, 0.93-1.03 (1.00) before,
//   0.92-0.98 (0.97) after, answering at once 0.385-0.415 -> 0.383-0.397 (the gain is near the
//   noise of a shared machine; the figure rises with the load). Where it goes, over loopback
//   after: the database thread 0.37-0.40 ms, Qt's network thread 0.26-0.29, the UI thread about
//   0.25 (callgrind, perf and strace on the client):
//   1. Every transaction parsed its BEGIN and COMMIT (and a savepoint's statements) again, with the
//      two sync-level pragmas about ten statements a sale, 65,000 instructions -> the transaction
//      statements prepared once per connection (a pragma that sets a value is set as it is
//      prepared, so those are still run as text).
//   2. The answer's reconciliation and the next entry's "sending" mark committed apart, each with
//      its own pragmas and WAL commit -> one commit (the reconciliation in the caller's
//      transaction, no savepoint, which journals every page it changes): 3,783 -> 3,621 WAL write
//      calls for 100 sales.
//   Left, outside the client's code: the reconciliation's commit writes 16 to 19 WAL frames a sale
//   (the order moved to its server id with its four indexes, lines, tenders, id pair, outbox),
//   two write calls each; over plain HTTP, Qt 6.4 reads each answer's status line and headers from
//   an unbuffered socket one byte a call (about 90 reads a sale, a third of the network thread;
//   over TLS its socket buffers them); for each request Qt's reply connects some 25 signals by
//   name on the UI and network threads and hands the request and each answer event across threads
//   (about ten wake-ups a sale). The client's own request work (the body's text, the address, the
//   headers, the timers) is about 90,000 instructions a sale, a tenth of the UI thread's share; the
//   test transport's host mapping (in this process) about 0.02 ms.
//
// Bootstrap, answering at once, an eighth time (2026-12-28, strace and perf on each thread, the phases
//   timed; back to back, alternating, three pairs at load 11-15; wall, process CPU, database thread):
//   1. Each page is a savepoint of the held transaction, and its journal went to a temporary file in
//      /var/tmp: 257 MB written there at 100,000 items against 98 MB to the log -> journals kept in
//      memory (the connection's temp_store).
//   2. The next page was asked for once this page's records were decoded (its cursor read from the
//      decoded page), so decodes ran one after another with two thread hops each, and the database
//      thread waited on them (items 1.22-1.25 s for 0.99 s of stores) -> the paging is read from the
//      text as the page arrives, the next request goes out then and each page decodes from its
//      arrival (two at most): the items are now paced by their stores.
//   10,000 items 0.30-0.36 s -> 0.25-0.28 s; 100,000 1.94-2.42 s -> 1.59-1.86 s (CPU 3.34-3.64 ->
//   3.12-3.22 s, database thread 1.14-1.23 -> 0.90-0.94 s); 300,000 7.7-9.8 s -> 6.0-7.0 s (database
//   thread 5.4-5.8 -> 3.9-4.1 s). At load 0.7, before: 0.30 / 1.76 / 6.96 s. At load 21-28 (paging
//   read on the UI thread): 100,000 items CPU 3.50-3.75 -> 3.12-3.22 s, database thread 1.19-1.28 ->
//   0.95-0.98 s; wall 2.3-3.9 -> 2.8-3.4 s (too busy a machine to compare).
//   Still not linear at 300,000: the links' primary key (category_id, item_id) takes the items in a
//   random order of its keys, so each commit of ten pages rewrites most of its leaf pages into the log
//   and its working set outgrows the page cache (a model of the same inserts in SQLite alone: 0.85 /
//   4.2 s at 100,000 / 300,000 with the key, 0.48 / 1.32 s without it; a 64 MB page cache gives
//   nothing, 100 pages to a commit 2.9 s). A linear fill needs the links stored in key order, that is
//   a staging table moved into the links after the items, a change of the schema.
// Bootstrap, answering at once, a seventh time: large pages (from 16 KB: every page of 100 items) come
//   as their text and are read with simdjson straight into rows on one worker (the field values made
//   into Qt's values one by one, for the same conversions and errors), instead of Qt's document of the
//   page, then its records decoded from the objects in four slices. Before, the whole run at 100,000
//   items: 1.84 s wall, 4.95 s CPU (load 2.3), 2.04 s (load 3, under perf), 2.8-4.9 s (load 11-19, the
//   turn before). Back to back with every page parsed as before (BM_BootstrapInstantRemoteParsedPages),
//   load 27-32: 3.94-4.09 s -> 3.75-4.47 s with the first text reader (no gain: it read each item's
//   keys through a hash map and made every value again on each read), then 4.09-4.51 s parsed against
//   3.13-3.28 s from the text (process CPU 4.09-4.17 -> 3.35-3.44 s; database thread 1.20-1.27 s either
//   way). A page of 100 items (BM_DecodeItemsPageText) 795 -> 635 us from its text, against Qt's parse
//   (about 250 us) and 381-387 us decoding from the objects. Back to back at load 6: 1.95-2.06 s
//   parsed, 2.08-2.12 s from the text (process CPU 4.78-4.87 -> 3.34-3.51 s): the same wall time once
//   the machine has cores to spare, the database thread's 1.18-1.26 s setting the pace. By size (load
//   6): 10,000 items 0.34-0.38 s, 100,000 2.08-2.12 s, 300,000 10.9-11.4 s (database thread 0.16-0.19,
//   1.18-1.25 and 6.4-6.5 s: not linear; by perf most of the database thread at 300,000 is in the
//   kernel writing and reading pages, pwrite and pread; a 64 MB page cache during the items changed it
//   little: 6.0 s, not kept). At load 15-26: 0.55, 3.4 and 23.0 s. Then the log copied into the file
//   every 20,000 pages while the items download instead of every 1,000 (load 7-8, three runs): 300,000
//   items 7.8-11.0 s, database thread 6.4-6.5 -> 5.4-5.8 s; 100,000 1.88-2.22 s, database thread
//   1.18-1.25 -> 1.13-1.21 s; 10,000 0.29-0.31 s. Still not linear. Target 2 s at 100,000: met at load
//   6-8 in two runs of three, not at a load of 15 and more.
//
// Figures of one run at load 8-12 on 15 cores (this turn): bootstrap answering at once 1.50 s wall
//   (1.48-1.50 s over three), 3.5 s CPU, 0.83-0.90 s of it on the database thread (target 2 s), UI stall
//   2-3 ms (16 ms), RSS 274 MB (300 MB); over loopback (plain HTTP) 2.47 s (6 s), UI stall 5 ms, client
//   RSS 124 MB; a pulled page 12.3 ms (50 ms); draining 1,000 sales answering at once 0.35 s with
//   0.23 ms CPU a sale, over loopback 0.68 s with 0.51 ms CPU a sale (1 ms).
// Figures of two runs back to back at load 10 on 15 cores (the turn before):
//   bootstrap answering at once 2.18-2.19 s wall, 3.6 s CPU, 1.67-1.68 s of it on the database thread
//   (target 2 s: not met), UI stall 3 ms; over loopback (plain HTTP) 3.41-3.44 s (6 s), UI stall 4 ms
//   (16 ms), client RSS 122-123 MB (300 MB; 312-314 MB with the tenant's records); a pulled page 14 ms
//   (50 ms); draining 1,000 sales answering at once 0.38-0.40 s with 0.24-0.26 ms CPU a sale (1 ms), over
//   loopback 0.66-0.67 s (2 s) with 0.51-0.52 ms CPU a sale, the client's own (1 ms; at load 16).
//   At load 27: 3.63-3.64 s answering at once, 5.06-5.22 s over loopback. The turn before (load
//   33-35): 3.75-3.83 s and 5.59-5.67 s.
// Bootstrap, answering at once, with the index of characters and pairs beside the trigrams (load
//   11-19 on 15 cores): 2.77-4.85 s wall, 4.1-4.9 s CPU, 1.22-1.40 s of it on the database thread,
//   1.1 s on the index build's thread; the items' pages took 4.1 s and the index's adoption 0.39 s in
//   a run of 4.8 s at load 17 (target 2 s: not met). Tried and not kept: up to four (and eight) pages
//   decoding at once instead of one, the next request still sent when a page arrives: 2.96-3.11 s
//   with four against 2.85-3.19 s with one, back to back at load 19 (no change: on a machine this
//   busy the CPU time, not the hand-offs between threads, sets the pace).
// Tried and not kept: the index filled page by page in each page's unit from the stored rows (9.5 s
// against 3.9-4.2 s back to back: small segments merged again and again); a larger SQLite page cache
// (32 MB: no change); the WAL checkpoints left to one at the end of the items (no change beyond the
// noise of a busy machine).
//
// Bootstrap, answering at once, a sixth time (perf with DWARF call graphs, the phases timed on the
//   database thread; back to back, best of three at load 8-12: 2.10 s -> 1.48 s wall, database thread
//   1.68-1.72 s -> 0.83-0.84 s of CPU):
//   1. The index's one fill after the last items page, half the database thread's time (0.78 s:
//      trigrams 0.36-0.45 s, words 0.20-0.26 s, its commit 0.09 s) -> the texts made ahead go, as each
//      page is stored, to an index built on a thread of its own in a scratch file beside the database;
//      at the end one commit of a second connection copies its tables into the database's
//      (0.17-0.19 s) and only the rows those texts do not match are indexed again by SQL (0.03-0.05 s).
//   2. Each item's category links dropped and written by statements of their own (about 0.35 s, two
//      statements an item) -> a page's links dropped 25 ids a statement and written 25 pairs a statement.
//   3. Each item upserted by a statement of its own (0.42 s, a quarter of it binding and the typed
//      write's bookkeeping) -> 20 rows a statement. With 2., the items' stores took 0.86-0.89 s of
//      their 1.2 s instead of 1.05-1.09 s, and the pages' way in set the pace: decoded in four slices
//      again (1.46-1.49 s against 1.52-1.67 s with three).
//   Tried and not kept: FTS5 automerge off during the fill (a fifth faster, but it left 10 to 14
//   segments and the next small write paid a 0.2 s merge; an 'optimize' after it cost more than it
//   saved); a larger FTS5 hashsize; 50 catalog pages a commit (no change); the index's commit without
//   waiting for the disk (no change); the copy's connection without WAL checkpoints (0.08 s less for
//   the copy, paid by the next commit).
//   Left: the pages' way in (parsed on the UI thread 0.3 ms, decoded 0.5 ms with its thread hops) sets
//   the items' pace; the copy's WAL checkpoint could run off the database thread (about 0.08 s).
//
// Bootstrap, answering at once, a fourth time (perf, and each thread's CPU time beside the wall time;
//   2.77 s wall at load 1 before, 2.15-2.22 s at load 18-22 after):
//   1. The index's one fill made every item's searched text in SQL (json_each over each name: about
//      0.4 s of its 1.1 s) -> the texts are made on the worker threads as each page decodes and the
//      fill takes them for each row that still holds what they were made from (0.75 s fill).
//   2. The database thread waiting for pages, not storing: 1,000 pages of 100 items, each decoded in
//      four slices on four woken worker threads (1.1 ms a page at load 25, for 1 ms of storing) ->
//      three slices: back to back at load 18-22, 2.15-2.22 s with three, 2.25-2.32 s with four,
//      2.25-2.57 s with two, 3.1 s with one (the items took 2.5 s of wall time for 1.0 s of stores).
//   3. Per item, the category-link statements bound through a value list (2 % of the thread) -> bound
//      directly; the typed write's column and slot lists reserved once instead of grown.
//   Left: on a busy machine a page's way in (parsed on the UI thread 0.3 ms, decoded 0.7 ms, four
//   thread wakes) still takes longer than its store (1 ms), and the next request waits for the page
//   before to be stored; decoding costs about 10 us an item, most of it some 36 key lookups in each
//   record (the record mapper asks for every field it knows).
// Bootstrap, answering at once, a fifth time (BM_DecodeItemsPage: a page of 100 items decoded on one thread):
//   1. Each item record copied and rewritten (categories, image, names as text) and read again through
//      an intermediate record, every field by its own lookup: 586 us a page, 5.9 us an item -> each field
//      looked up once in the record as it came and read straight into the row to bind: 488 us a page,
//      4.9 us an item. Wall, back to back best of three: 2.15 -> 2.12 s at load 8-12, 2.95 -> 2.88 s at
//      load 25-29, 2.04 s both at load 10-12 (within the noise; target 2 s: not met).
//   Tried and not kept: a page's slices started straight from the page's arrival (no worker waiting on
//   the others): no gain beyond the noise at load 25-31; the pool's first thread still starts the rest.
//   Left: the database thread's own work (1.7 s of CPU, most of it inside SQLite: the item upserts, the
//   index fill) and the page parse on the UI thread in the REST client.
// Draining over loopback: the tenant's request handling ran in this process and counted in the
//   client's CPU figure (1.1 ms a sale) -> the tenant in a child process: 0.95 ms a sale (load 23).
// Draining 1,000 sales over loopback, a third time (perf on the client's threads; CPU a sale, runs of
//   the builds before and after back to back): 0.85-0.92 ms and 1.00-1.09 s at load 5, 0.91-1.16 ms and
//   1.10-1.58 s at load 16-22 before; 0.51-0.52 ms and 0.66-0.67 s at load 16 after (answering at once
//   0.56-0.60 -> 0.24-0.26 ms a sale, 0.69-0.77 -> 0.38-0.40 s):
//   1. The reconciliation's check that no other local order holds the server id scanned the whole id map
//      (no index on the server ids; each sale read every earlier sale's pair): 27 % of the client's
//      samples -> an index on id_map (entity_type, backend_id): 0.85-0.92 -> 0.67-0.70 ms (load 5).
//   2. The reconciliation read the order, its lines and tenders whole (every column found by name) and
//      deleted and inserted each row again, some 25 statements with their SQL text built per call ->
//      the order moves to the server id and takes the answer's values in one UPDATE, lines and tenders
//      follow with one UPDATE each, the id pair in one upsert: 9 prepared statements, the whole rows
//      read only for a copy the change feed stored first: 0.67-0.70 -> 0.55-0.58 ms (load 5); with 1,
//      0.91 -> 0.68 ms at load 22.
//   3. The payload: typed selects of whole rows (43 order columns found by name: 17 % of its time) and a
//      JSON value and list entry per field (Qt's writer for every number: 20 %) -> three selects of the
//      columns sent, read by position, written straight into the text (byte for byte the same):
//      0.68 -> 0.59 ms (load 22). Then the call that records a sale's answer also makes the round's next
//      entry ready (mark, payload, token), one call on the connection a sale instead of two: 0.59 ->
//      0.53 ms (load 22).
//   Tried and not kept: the settlement and the next entry's mark in one transaction (the reconciliation
//   in a savepoint then journals every page it changes: 0.51 -> 0.60 ms).
//   Left: the reconciliation's commit (WAL pages of the order's moved row and its four indexes, the
//   lines, tenders, id map and outbox: about 40 % of the database thread) and the HTTP client's own work
//   (Qt's network thread 0.13 ms a sale, mostly socket calls; the request's set-up on the UI thread).
// Where the time went, profiled with callgrind (instructions; the machine is shared, so wall times of a
// single run move with the other work on it) and perf; before -> after:
// Bootstrap, answering at once (18.0 s -> 9.4 s wall, 13.2 s -> 7.3 s CPU, in one busy run):
//   1. SQL text built for every row of a typed write (quoted column names joined per row): 55 % of the
//      instructions -> none; a write's statement is known by its shape and prepared once.
//   2. Records decoded on the UI thread (a copy of every item, its names as JSON text, 27 key lookups):
//      23 % and UI stalls -> decoded in slices on the worker threads, the UI thread only parses pages.
//   3. One fsync per page and the search index's triggers on every row (wall 18.0 s against 13.2 s of
//      CPU) -> catalog pages commit without waiting for the disk; the index is filled once at the end,
//      which is now the largest cost (23 %), before the item upserts (16 %) and the decoding (15 %).
// Bootstrap, answering at once, again (5.0-5.4 s -> 3.7-4.1 s wall, load about 30): of the database
//   thread's 4.1 s, the items took 0.8 s decoding, 1.07 s upserts, 0.77 s commits and 1.1 s the index fill.
//   1. The page decoded on the database thread, after the previous page was stored -> decoded on the
//      worker threads as it arrives, so the next page decodes while this one is stored.
//   2. The next request started before this page was handed to the database thread (a remote that
//      answers at once ran it first) -> the page is handed over first.
//   3. A process-wide lock taken on every SQLite allocation for its memory counters (2.7 % of the samples,
//      on the database thread) -> the counters are off (2.77-2.79 s -> 2.57-2.61 s in a quieter run; over
//      loopback 3.86-3.89 s -> 3.71-3.78 s).
// Bootstrap, answering at once, a third time (4.2-4.6 s -> 2.96 s wall, load about 25): the items took
//   3.12 s of wall time for 2.03 s of stores, 1.1 s of index fill after them.
//   1. The database thread idle between pages: a page's store was sent only after the page before was
//      stored and the UI thread had run again -> queued behind the page being stored as soon as it is
//      decoded (the next request still starts once the page before is stored); a store that fails
//      makes the pages queued behind it write nothing.
//   2. One commit per page of 100 items (WAL writes of the same index pages again and again; 1,000 commits)
//      -> ten catalog pages to a commit, each page with its progress row in its own savepoint: the
//      transaction stays open for the next page and any other call commits it before it runs
//      (3.76-4.20 s -> 2.76-3.72 s wall, 3.6-3.7 s -> 3.2-3.5 s CPU, back to back at load 22).
// Bootstrap over loopback (36.7 s -> 10.9 s): the three above, and the live catalog list read again
//   after every page (now at most once a second: 9 deliveries).
// Bootstrap over loopback, UI stall and memory (stall 16-30 ms -> 3-10 ms, RSS 309-324 MB -> 283-284 MB):
//   the live list's last result (up to 100,000 rows) freed on the UI thread at each announcement -> let
//   go to a worker thread, which frees it.
// A pulled page of 1,000 changes (368 ms -> 53 ms; 1.52 G -> 0.25 G instructions a page):
//   1. The category links of each item deleted by a scan of the whole link table (the secondary indexes
//      were only made by other paths) -> the indexes are made when the file opens.
//   2. SQL text built per row (44 % of the page) -> prepared once per shape.
//   3. Each customer's stored uuid read with SQL text built per row -> one prepared statement.
// Draining 1,000 sales (11.0 s -> 7.1 s wall answering at once; 2.5 -> 1.8 ms CPU a sale):
//   1. Two or three commits waiting for the disk per sale ("sending" mark, reconciliation) -> one (the
//      mark is a hint a restart resets, so it does not wait); the reconciliation keeps waiting for it.
//   2. Typed selects building their column lists per call (18 % of the instructions) -> made once.
//   3. The payload parsed back into a sorted object and written again -> sent as the ordered text.
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimer>
#include <cstdio>
#include <ctime>
#include <unistd.h>
#include <functional>
#include <map>
#include <benchmark/benchmark.h>

#include "core/cache/secure_storage.h"
#include "core/components/database/app_database.h"
#include "core/helpers/clock.h"
#include "core/components/database/daos/catalog_dao.h"
#include "core/components/database/daos/orders_dao.h"
#include "core/components/database/daos/session_dao.h"
#include "core/components/database/daos/sync_dao.h"
#include "core/networking/http_types.h"
#include "core/sync/data_sources/sync_remote_data_source.h"
#include "core/sync/engine/bootstrap_engine.h"
#include "core/sync/engine/bootstrap_page.h"
#include "core/sync/engine/pull_engine.h"
#include "core/sync/engine/push_engine.h"
#include "core/sync/engine/record_store.h"
#include "core/sync/engine/sync_engine.h"
#include "support/sync_tenant.h"
#include "support/ui_stall_meter.h"

namespace {

int scale() { return qEnvironmentVariableIntValue("VANTO_BENCH_SMALL") == 1 ? 10 : 1; }

template <class T>
T wait(QCoro::Task<T> task) {
    return QCoro::waitFor(std::move(task));
}

using StallMeter = UiStallMeter;

struct Store {
    QTemporaryDir dir;
    InMemorySecureStorage storage;
    AppDatabase database{AppDatabase::Options{[path = dir.path()] { return path; }, &storage, {}, {}}, Clock::system()};
    std::shared_ptr<AppDatabase> shared{&database, [](AppDatabase*) {}};
    std::shared_ptr<SyncDao> syncDao = std::make_shared<SyncDao>(database, database.clock());
    std::shared_ptr<CatalogDao> catalogDao = std::make_shared<CatalogDao>(database, database.clock());
    std::shared_ptr<OrdersDao> ordersDao = std::make_shared<OrdersDao>(database);
    std::shared_ptr<SessionDao> sessionDao = std::make_shared<SessionDao>(database);

    SyncEngine engine(std::shared_ptr<SyncRemoteDataSource> remote) {
        return SyncEngine(catalogDao, shared, ordersDao, std::move(remote), sessionDao, syncDao, nullptr, Clock::system());
    }

    void queueSales(int count) {
        wait(database.transaction([count](db::DbConnection& c) {
            for (int n = 1; n <= count; ++n) {
                const QString uuid = QStringLiteral("R-%1").arg(n);
                auto order = db::OrdersCompanion::insert(uuid, QStringLiteral("completed"));
                order.id = -n;
                order.referenceNumber = uuid;
                order.totalPrice = 57.5;
                std::vector<db::OrderItemsCompanion> lines;
                for (int i = 0; i < 5; ++i) {
                    auto line = db::OrderItemsCompanion::insert(1);
                    line.itemId = i + 1;
                    line.price = 11.5;
                    lines.push_back(line);
                }
                std::vector<db::OrderTendersCompanion> tenders{
                    db::OrderTendersCompanion::insert(0, QStringLiteral("Cash"), 57.5, QStringLiteral("idle"))};
                auto outbox = db::OutboxOpsCompanion::insert(QStringLiteral("order"), QString::number(-n),
                                                             QStringLiteral("create"), QStringLiteral("{}"), uuid);
                outbox.priority = 20;
                OrdersDao::createOrderWithStockUpdate(c, order, lines, tenders, outbox);
            }
        }));
    }
};

// A remote that answers at once: pushes with the next server id, one scripted change page.
class InstantRemote final : public SyncRemoteDataSource {
public:
    InstantRemote() : SyncRemoteDataSource(nullptr) {}
    QJsonObject changes;
    qint64 nextId = 1000;

    QCoro::Task<QJsonObject> fetchChanges(std::optional<QString>) override {
        QJsonObject page = changes;
        changes = emptyChangesPage();
        co_return page;
    }
    QCoro::Task<QJsonObject> pushOperation(std::optional<QString>, QString, QByteArray, QString) override {
        co_return QJsonObject{{QStringLiteral("id"), nextId++}};
    }
};

struct Catalog {
    std::map<QString, std::vector<QJsonObject>> datasets;
};

Catalog fullCatalog(int items, int categories, int customers) {
    Catalog out;
    std::vector<QJsonObject> records;
    for (int i = 1; i <= categories; ++i)
        records.push_back({{"id", i}, {"name", QJsonObject{{"en", QStringLiteral("Category %1").arg(i)}, {"ar", "فئة"}}}});
    out.datasets["categories"] = records;
    records.clear();
    for (int i = 1; i <= items; ++i)
        records.push_back({{"id", i}, {"name", QJsonObject{{"en", QStringLiteral("Item %1").arg(i)}, {"ar", "صنف"}}},
                           {"sku", QStringLiteral("SKU-%1").arg(i)}, {"barcode", 6281000000000LL + i}, {"price", 10.5},
                           {"tax_percent", 15}, {"quantity", 12}, {"categories", QJsonArray{QJsonObject{{"id", 1 + i % categories}}}},
                           {"image_view_url", ""}});
    out.datasets["items"] = records;
    records.clear();
    for (int i = 1; i <= customers; ++i)
        records.push_back({{"id", i}, {"uuid", QStringLiteral("cu-%1").arg(i)}, {"global_id", QStringLiteral("g%1").arg(i)},
                           {"full_name", "Customer"}, {"phone_number", QStringLiteral("05%1").arg(i)}});
    out.datasets["customers"] = records;
    return out;
}

// The bootstrap's pages as the tunnel gives them, answered at once: the client's own time. The pages'
// JSON texts are the server's work, made before the run; each answer is decoded from its text.
class CatalogRemote final : public SyncRemoteDataSource {
public:
    // With `parsed`, every page is given as its object, parsed by Qt as it is handed over (as the REST
    // client gave every page before large ones came as their text).
    explicit CatalogRemote(const Catalog& catalog, bool parsed = false) : SyncRemoteDataSource(nullptr), parsed_(parsed) {
        for (const auto& [name, records] : catalog.datasets) {
            const int perPage = name == QLatin1String("items") ? 100 : 1000;
            const int size = static_cast<int>(records.size());
            for (int offset = 0; offset == 0 || offset < size; offset += perPage) {
                QJsonArray slice;
                for (int i = offset; i < std::min(offset + perPage, size); ++i) slice.append(records[std::size_t(i)]);
                const bool more = offset + perPage < size;
                QJsonObject pagination{{"has_more_pages", more}};
                pagination.insert("next_cursor", more ? QJsonValue(QString::number(offset + perPage)) : QJsonValue(QJsonValue::Null));
                pages_[{QLatin1Char('/') + name, offset}] =
                    QJsonDocument(QJsonObject{{"latest_sync_id", 4711}, {"data", QJsonObject{{name, slice}, {"pagination", pagination}}}})
                        .toJson(QJsonDocument::Compact);
            }
        }
    }
    QCoro::Task<QJsonObject> fetchBootstrapBatch(std::optional<QString> cursor, int, QString path,
                                                 std::optional<QStringList>) override {
        const QByteArray& text = pages_.at({path, cursor ? cursor->toInt() : 0});
        co_return QJsonDocument::fromJson(text).object();
    }
    // As the REST client gives them: a large page as its text, a small one parsed.
    QCoro::Task<BootstrapPageBody> fetchBootstrapPage(std::optional<QString> cursor, int, QString path,
                                                      std::optional<QStringList>) override {
        const QByteArray& text = pages_.at({path, cursor ? cursor->toInt() : 0});
        if (!parsed_ && text.size() >= kWorkerDecodeBytes) co_return BootstrapPageBody{text, {}};
        co_return BootstrapPageBody{{}, QJsonDocument::fromJson(text).object()};
    }

private:
    bool parsed_;
    std::map<std::pair<QString, int>, QByteArray> pages_;
};

// The process's resident memory, in MB.
double residentMb() {
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly)) return 0;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith("VmRSS:")) return line.mid(6).trimmed().split(' ').front().toDouble() / 1024;
    return 0;
}

// The CPU time so far of this process's threads named `name`, in ms (from each thread's schedstat).
double threadsCpuMs(const QString& name) {
    double total = 0;
    for (const QString& task : QDir(QStringLiteral("/proc/self/task")).entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        QFile comm(QStringLiteral("/proc/self/task/%1/comm").arg(task));
        if (!comm.open(QIODevice::ReadOnly) || QString::fromUtf8(comm.readAll()).trimmed() != name) continue;
        QFile stat(QStringLiteral("/proc/self/task/%1/schedstat").arg(task));
        if (stat.open(QIODevice::ReadOnly)) total += stat.readAll().split(' ').front().toDouble() / 1e6;
    }
    return total;
}

// Before any fixture is made: the part of the process a client has without its tenant in it.
const double kResidentAtStartMb = residentMb();

// The catalog pane's all-items list, live while the catalog downloads (as in the running program).
struct LiveCatalog {
    explicit LiveCatalog(CatalogDao& dao)
        : watch(dao.watchItemsByCategory(std::nullopt, nullptr, [this](const std::vector<db::Item>& items) {
              ++deliveries;
              last = items.size();
          })) {}
    int deliveries = 0;
    std::size_t last = 0;
    db::WatchSubscription watch;
};

void bootstrapInstantRemote(benchmark::State& state, bool parsedPages) {
    const int items = static_cast<int>(state.range(0)) / scale();
    auto remote = std::make_shared<CatalogRemote>(fullCatalog(items, 1'000 / scale(), 20'000 / scale()), parsedPages);
    double stall = 0;
    double databaseMs = 0;
    for (auto _ : state) {
        state.PauseTiming();
        Store store;
        BootstrapEngine engine(*store.syncDao, *store.catalogDao, remote);
        state.ResumeTiming();
        StallMeter meter;
        const double databaseBefore = threadsCpuMs(QStringLiteral("database"));
        benchmark::DoNotOptimize(wait(engine.run([] { return false; })));
        databaseMs = threadsCpuMs(QStringLiteral("database")) - databaseBefore;
        stall = std::max(stall, meter.longestMs());
    }
    state.counters["items"] = items;
    state.counters["database_thread_cpu_ms"] = databaseMs;
    state.counters["max_ui_stall_ms"] = stall;
    state.counters["rss_mb"] = residentMb();
}

// The items given as the argument, with 1,000 categories and 20,000 customers.
void BM_BootstrapInstantRemote(benchmark::State& state) {
    bootstrapInstantRemote(state, false);
    state.SetLabel("targets: < 2000 ms at 100,000 items, UI stall < 16 ms, RSS < 300 MB at 100,000");
}
BENCHMARK(BM_BootstrapInstantRemote)->Arg(10'000)->Arg(100'000)->Arg(300'000)->Iterations(1)->UseRealTime()
    ->MeasureProcessCPUTime()->Unit(benchmark::kMillisecond);

// For comparison: every page parsed by Qt and decoded from its objects.
void BM_BootstrapInstantRemoteParsedPages(benchmark::State& state) { bootstrapInstantRemote(state, true); }
BENCHMARK(BM_BootstrapInstantRemoteParsedPages)->Arg(100'000)->Iterations(1)->UseRealTime()->MeasureProcessCPUTime()
    ->Unit(benchmark::kMillisecond);

// One page of 100 items decoded into rows ready to bind, on one thread (the bootstrap spreads it over three).
void BM_DecodeItemsPage(benchmark::State& state) {
    const std::vector<QJsonObject> records = fullCatalog(100, 10, 0).datasets["items"];
    for (auto _ : state) {
        for (const QJsonObject& record : records) {
            std::optional<CatalogDao::SearchIndex::Body> body;
            benchmark::DoNotOptimize(record_store::item(record, false, &body));
        }
    }
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(records.size()));
}
BENCHMARK(BM_DecodeItemsPage)->Unit(benchmark::kMicrosecond);

// The same page from its text, as a large page comes: read with simdjson into the same rows.
void BM_DecodeItemsPageText(benchmark::State& state) {
    const Catalog catalog = fullCatalog(100, 10, 0);
    QJsonArray records;
    for (const QJsonObject& record : catalog.datasets.at("items")) records.append(record);
    const QByteArray text =
        QJsonDocument(QJsonObject{{"data", QJsonObject{{"items", records}}}}).toJson(QJsonDocument::Compact);
    for (auto _ : state) benchmark::DoNotOptimize(BootstrapPage::decodeText(BootstrapPage::Dataset::items, "items", text));
    state.SetItemsProcessed(state.iterations() * records.size());
}
BENCHMARK(BM_DecodeItemsPageText)->Unit(benchmark::kMicrosecond);

// Through the engine's reload, the REST client and HTTP on the loopback tenant, with the catalog's
// live list open.
void BM_BootstrapOverLoopback(benchmark::State& state) {
    const int items = 100'000 / scale();
    ScriptedSyncTenant tenant;
    for (auto& [name, records] : fullCatalog(items, 1'000 / scale(), 20'000 / scale()).datasets) tenant.setDataset(name, records);
    tenant.setLatestSyncId(4711);
    double stall = 0;
    int deliveries = 0;
    double clientGrowth = 0;
    for (auto _ : state) {
        state.PauseTiming();
        Store store;
        SyncEngine engine = store.engine(std::make_shared<SyncRemoteDataSource>(tenant.client()));
        LiveCatalog live(*store.catalogDao);
        const double residentBefore = residentMb();
        state.ResumeTiming();
        StallMeter meter;
        wait(engine.reloadAll());
        clientGrowth = residentMb() - residentBefore;
        stall = std::max(stall, meter.longestMs());
        deliveries = live.deliveries;
        engine.stop();
    }
    state.counters["items"] = items;
    state.counters["max_ui_stall_ms"] = stall;
    state.counters["list_deliveries"] = deliveries;
    // The tenant's records live in this process too: the client's figure is its memory before the
    // fixtures plus what the run added.
    state.counters["rss_mb"] = residentMb();
    state.counters["client_rss_mb"] = kResidentAtStartMb + clientGrowth;
    state.SetLabel("targets: < 6000 ms (TLS), UI stall < 16 ms, RSS < 300 MB");
}
BENCHMARK(BM_BootstrapOverLoopback)->Iterations(1)->UseRealTime()->MeasureProcessCPUTime()->Unit(benchmark::kMillisecond);

void BM_PullPageOfThousandChanges(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        Store store;
        auto remote = std::make_shared<InstantRemote>();
        QJsonArray items, customers;
        for (int i = 1; i <= 800; ++i)
            items.append(QJsonObject{{"id", i}, {"name", QStringLiteral("Item %1").arg(i)}, {"price", 3.5}, {"quantity", 4},
                                     {"category_ids", QJsonArray{1, 2}}});
        for (int i = 1; i <= 200; ++i)
            customers.append(QJsonObject{{"id", i}, {"full_name", "C"}, {"phone_number", "05"}});
        remote->changes = {{"data", QJsonObject{{"items", items}, {"customers", customers}}}, {"last_sync_id", 5000}};
        wait(store.syncDao->updateCursor(QStringLiteral("4999")));
        PullEngine pull(store.database, *store.syncDao, *store.catalogDao, *store.ordersDao, *store.sessionDao, remote, {}, Clock::system());
        state.ResumeTiming();
        wait(pull.pull());
    }
    state.SetLabel("target: < 50 ms");
}
BENCHMARK(BM_PullPageOfThousandChanges)->Iterations(3)->UseRealTime()->MeasureProcessCPUTime()->Unit(benchmark::kMillisecond);

// The process's CPU time so far, in ms (every thread).
double processCpuMs() { return 1000.0 * static_cast<double>(std::clock()) / CLOCKS_PER_SEC; }

void drainSales(benchmark::State& state, const std::function<std::shared_ptr<SyncRemoteDataSource>()>& remote) {
    const int sales = 1'000 / scale();
    double cpuMs = 0;
    double databaseMs = 0;
    double networkMs = 0;
    for (auto _ : state) {
        state.PauseTiming();
        Store store;
        store.queueSales(sales);
        SyncEngine engine = store.engine(remote());
        state.ResumeTiming();
        const double before = processCpuMs();
        const double databaseBefore = threadsCpuMs(QStringLiteral("database"));
        const double networkBefore = threadsCpuMs(QStringLiteral("QNetworkAccessM"));
        wait(engine.triggerPush());
        cpuMs = processCpuMs() - before;
        databaseMs = threadsCpuMs(QStringLiteral("database")) - databaseBefore;
        networkMs = threadsCpuMs(QStringLiteral("QNetworkAccessM")) - networkBefore;
    }
    state.counters["sales"] = sales;
    state.counters["cpu_ms_per_sale"] = cpuMs / sales;
    state.counters["database_ms_per_sale"] = databaseMs / sales;
    state.counters["network_thread_ms_per_sale"] = networkMs / sales;
}

void BM_DrainThousandSalesInstantRemote(benchmark::State& state) {
    drainSales(state, [] { return std::make_shared<InstantRemote>(); });
    state.SetLabel("target: < 1 ms CPU a sale");
}
BENCHMARK(BM_DrainThousandSalesInstantRemote)->Iterations(1)->UseRealTime()->MeasureProcessCPUTime()->Unit(benchmark::kMillisecond);

// The loopback tenant in a child process (this program again, running only the entry below), so the
// process time measured is the client's own.
const char* const kTenantChildVariable = "VANTO_BENCH_TENANT_CHILD";

// In the child: serves the tenant until the parent closes this process's input.
void TenantChild(benchmark::State& state) {
    for (auto _ : state) {
        ScriptedSyncTenant tenant;
        std::printf("tenant port %d\n", tenant.server().port());
        std::fflush(stdout);
        char buffer[64];
        while (::read(STDIN_FILENO, buffer, sizeof buffer) > 0) {
        }
    }
}
[[maybe_unused]] const bool kTenantChildRegistered =
    qEnvironmentVariableIsSet(kTenantChildVariable) &&
    benchmark::RegisterBenchmark("TenantChild", TenantChild)->Iterations(1) != nullptr;

// The child's port, once it serves; 0 when it did not start.
int startTenantChild(QProcess& child) {
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QString::fromLatin1(kTenantChildVariable), QStringLiteral("1"));
    child.setProcessEnvironment(environment);
    child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    child.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--benchmark_filter=^TenantChild/")});
    if (!child.waitForStarted(10'000)) return 0;
    while (child.waitForReadyRead(30'000)) {
        while (child.canReadLine()) {
            const QByteArray line = child.readLine().trimmed();
            if (line.startsWith("tenant port ")) return line.mid(12).toInt();
        }
    }
    return 0;
}

void BM_DrainThousandSalesOverLoopback(benchmark::State& state) {
    QProcess child;
    const int port = startTenantChild(child);
    if (port == 0) {
        state.SkipWithError("the tenant process did not start");
        return;
    }
    {
        SyncTenantClient tenant(port);
        drainSales(state, [&tenant] { return std::make_shared<SyncRemoteDataSource>(tenant.client); });
    }
    child.closeWriteChannel();
    if (!child.waitForFinished(30'000)) child.kill();
    state.SetLabel("targets: < 2000 ms for 1,000, < 1 ms CPU a sale (the tenant in another process)");
}
BENCHMARK(BM_DrainThousandSalesOverLoopback)->Iterations(1)->UseRealTime()->MeasureProcessCPUTime()->Unit(benchmark::kMillisecond);

}  // namespace
