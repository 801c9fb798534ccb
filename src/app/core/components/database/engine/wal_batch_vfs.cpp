/*
 * Puts a layer over SQLite's default VFS that gathers consecutive appends to a write-ahead log in
 * memory and writes them in a few large pieces. Opening a file builds a wrapper in front of the
 * real one and pairs a log with its already open database file. Log writes then either join the
 * buffer or go through it, and a flush empties it. Calls that read, size, sync, lock or truncate
 * the log flush first, as do shared-memory lock and barrier calls on its database file, because
 * those let other connections see new frames.
 */
#include "core/components/database/engine/wal_batch_vfs.h"

#include <sqlite3.h>

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <mutex>
#include <new>
#include <string>
#include <unordered_map>
#include <utility>

namespace db {

namespace {

constexpr char kVfsName[] = "vanto-wal-batch";
// A log write of exactly this size is taken for a frame header. Pages are at least 512 bytes and
// the log's own header is 32, so neither is mistaken for one.
constexpr int kFrameHeaderBytes = 24;
// Checked after an append, so the buffer can pass it by one write. With 4096-byte pages a frame
// takes 4120 bytes, and the 64th frame's page brings the buffer to 263680, over the limit of
// 262144.
constexpr std::size_t kMostHeldBytes = std::size_t(256) << 10;
// The platform's write takes at most this much in one call (its size is cut to 17 bits).
constexpr std::size_t kMostWrittenBytes = (std::size_t(1) << 17) - 1;

struct BatchFile;

// The wrapped VFS and the open database files, by the name SQLite gave them (the pager's own
// text, which is also what sqlite3_filename_database gives for their logs).
struct Registry {
    // Set before the VFS is registered and not changed afterwards, so file calls read it without
    // the mutex.
    sqlite3_vfs* base = nullptr;
    std::mutex mutex;
    // Keys are hashed and compared by address, not by text: a lookup needs the very pointer that
    // was registered, and two connections to one path have separate entries.
    std::unordered_map<const char*, BatchFile*> databases;
};

Registry& registry();

// Lives in the block SQLite allocates for a file, with the wrapped file behind it. It is built by
// placement new in vfsOpen and destroyed by an explicit destructor call, so it must not be moved
// or deleted.
struct BatchFile {
    sqlite3_file base;  // first: SQLite sees this
    // A copy for each file, because the version in it depends on what the wrapped file supports.
    sqlite3_io_methods methods{};
    sqlite3_file* real = nullptr;
    const char* name = nullptr;     // a database file: its registered name
    // This link and the one below are set together, and closing either file clears the other's
    // side, so neither is left pointing at a closed file.
    BatchFile* log = nullptr;       // a database file: its open log
    BatchFile* database = nullptr;  // a log: the database file whose locks guard it
    bool isLog = false;
    // A log's appended bytes not yet written, from `heldAt`; `end` is where its appends have reached
    // since its header was last written (a write before it rewrites a frame).
    std::string held;
    // Has a meaning only while `held` is not empty.
    sqlite3_int64 heldAt = 0;
    sqlite3_int64 end = 0;
    // True between the header of a commit's last frame and the page that follows it.
    bool afterCommitHeader = false;
    int failure = SQLITE_OK;  // a held write that failed where its caller could not be told
};

BatchFile* of(sqlite3_file* file) { return reinterpret_cast<BatchFile*>(file); }
sqlite3_file* real(sqlite3_file* file) { return of(file)->real; }
const sqlite3_io_methods& io(sqlite3_file* file) { return *real(file)->pMethods; }

int flush(BatchFile& file) {
    // A kept failure is reported once, to the first call that can return it. Nothing is held at
    // that point: the flush that failed emptied the buffer, and logWrite adds nothing before
    // reporting.
    if (file.failure != SQLITE_OK) return std::exchange(file.failure, SQLITE_OK);
    if (file.held.empty()) return SQLITE_OK;
    int rc = SQLITE_OK;
    // For 263680 held bytes this makes three writes: 131071, 131071 and 1538. The first failure
    // ends the loop.
    for (std::size_t done = 0; done < file.held.size() && rc == SQLITE_OK; done += kMostWrittenBytes) {
        const std::size_t piece = std::min(kMostWrittenBytes, file.held.size() - done);
        rc = file.real->pMethods->xWrite(file.real, file.held.data() + done, static_cast<int>(piece),
                                         file.heldAt + static_cast<sqlite3_int64>(done));
    }
    // Emptied after a failure too: the bytes are not tried again here, and the error tells the
    // caller that they may be missing.
    file.held.clear();
    file.afterCommitHeader = false;
    return rc;
}

// Where the caller cannot be told, the log's next call is.
void flushOrKeep(BatchFile& file) {
    // If an earlier failure is still waiting, flush hands it back and it is stored again, so
    // several calls in a row that cannot report do not lose it.
    const int rc = flush(file);
    if (rc != SQLITE_OK) file.failure = rc;
}

int flushed(sqlite3_file* file) { return of(file)->isLog ? flush(*of(file)) : SQLITE_OK; }

// A frame's header names the database's size after the commit in its second word; only a
// transaction's last frame has one.
bool commitHeader(const void* data, int amount) {
    if (amount != kFrameHeaderBytes) return false;
    const auto* bytes = static_cast<const unsigned char*>(data);
    // Only zero or not matters, so the byte order does not: 00 00 00 2A (42 pages) marks a commit,
    // four zero bytes an earlier frame.
    return (bytes[4] | bytes[5] | bytes[6] | bytes[7]) != 0;
}

int logWrite(BatchFile& file, const void* data, int amount, sqlite3_int64 offset) {
    // The new write is not made in this case; its caller gets the earlier error instead.
    if (file.failure != SQLITE_OK) return std::exchange(file.failure, SQLITE_OK);
    if (offset == 0) {
        // The log's header: it starts over from its first frame.
        if (const int rc = flush(file); rc != SQLITE_OK) return rc;
        // With `end` at 0 the header itself counts as an append, and so do the frames after it,
        // even where the file still holds older frames at those offsets.
        file.end = 0;
    }
    // An append must lie at or past `end` and join the held bytes without a gap: with 4120 bytes
    // held from offset 32, only a write at 4152 fits. An empty buffer may start at any offset from
    // `end` on.
    const bool appends = file.database && offset >= file.end &&
                         (file.held.empty() || offset == file.heldAt + static_cast<sqlite3_int64>(file.held.size()));
    if (!appends) {
        // The held bytes go first; written later, they could overwrite what this write puts in the
        // same place.
        if (const int rc = flush(file); rc != SQLITE_OK) return rc;
        const int rc = file.real->pMethods->xWrite(file.real, data, amount, offset);
        // Rewriting an earlier frame must not move `end` back, hence the maximum.
        if (rc == SQLITE_OK) file.end = std::max(file.end, offset + amount);
        return rc;
    }
    if (file.held.empty()) file.heldAt = offset;
    file.held.append(static_cast<const char*>(data), static_cast<std::size_t>(amount));
    file.end = offset + amount;
    // Read before the flag is set for this write, so the commit's header only arms it and the page
    // after it flushes. Two 4096-byte pages arrive as four writes, header, page, commit header,
    // page, and leave as one of 8240 bytes.
    const bool lastFrame = file.afterCommitHeader;
    file.afterCommitHeader = commitHeader(data, amount);
    if (lastFrame || file.held.size() >= kMostHeldBytes) return flush(file);
    return SQLITE_OK;
}

int fileClose(sqlite3_file* file) {
    BatchFile& self = *of(file);
    // A failed flush does not stop the close: the real file is still closed and the links undone,
    // and the flush's error is returned ahead of the close's.
    int rc = self.isLog ? flush(self) : SQLITE_OK;
    {
        std::lock_guard lock(registry().mutex);
        if (self.isLog && self.database) self.database->log = nullptr;
        if (!self.isLog) {
            // A log that outlives its database file holds nothing more: without this link logWrite
            // passes each write through.
            if (self.log) self.log->database = nullptr;
            if (self.name) registry().databases.erase(self.name);
        }
    }
    const int closed = io(file).xClose(self.real);
    // Ends the object only; the memory belongs to SQLite.
    self.~BatchFile();
    return rc != SQLITE_OK ? rc : closed;
}

int fileRead(sqlite3_file* file, void* data, int amount, sqlite3_int64 offset) {
    // Held bytes are not in the file yet, so a read without this would miss them.
    if (const int rc = flushed(file); rc != SQLITE_OK) return rc;
    return io(file).xRead(real(file), data, amount, offset);
}

int fileWrite(sqlite3_file* file, const void* data, int amount, sqlite3_int64 offset) {
    if (of(file)->isLog) return logWrite(*of(file), data, amount, offset);
    return io(file).xWrite(real(file), data, amount, offset);
}

int fileTruncate(sqlite3_file* file, sqlite3_int64 size) {
    if (const int rc = flushed(file); rc != SQLITE_OK) return rc;
    const int rc = io(file).xTruncate(real(file), size);
    // Lets writes from the new end count as appends again. For files other than logs `end` stays
    // 0.
    if (rc == SQLITE_OK) of(file)->end = std::min(of(file)->end, size);
    return rc;
}

int fileSync(sqlite3_file* file, int flags) {
    // Bytes still held would not be covered by the sync, and the commit would not be durable.
    if (const int rc = flushed(file); rc != SQLITE_OK) return rc;
    return io(file).xSync(real(file), flags);
}

int fileSize(sqlite3_file* file, sqlite3_int64* size) {
    if (const int rc = flushed(file); rc != SQLITE_OK) return rc;
    return io(file).xFileSize(real(file), size);
}

int fileLock(sqlite3_file* file, int level) {
    if (const int rc = flushed(file); rc != SQLITE_OK) return rc;
    return io(file).xLock(real(file), level);
}

int fileUnlock(sqlite3_file* file, int level) {
    if (of(file)->isLog) flushOrKeep(*of(file));
    return io(file).xUnlock(real(file), level);
}

int fileCheckReservedLock(sqlite3_file* file, int* out) { return io(file).xCheckReservedLock(real(file), out); }

int fileControl(sqlite3_file* file, int op, void* arg) {
    if (const int rc = flushed(file); rc != SQLITE_OK) return rc;
    return io(file).xFileControl(real(file), op, arg);
}

int fileSectorSize(sqlite3_file* file) { return io(file).xSectorSize(real(file)); }
int fileDeviceCharacteristics(sqlite3_file* file) { return io(file).xDeviceCharacteristics(real(file)); }

int fileShmMap(sqlite3_file* file, int region, int size, int extend, void volatile** out) {
    return io(file).xShmMap(real(file), region, size, extend, out);
}

// The log index changes under these: the log's frames go to the file first. A lock is not taken
// when they could not be written; one given up is given up all the same.
int fileShmLock(sqlite3_file* file, int offset, int count, int flags) {
    // Shared-memory calls arrive on the database file, so the log is reached through the link.
    // Without a linked log nothing is held and there is nothing to flush.
    BatchFile* log = of(file)->log;
    if (log && (flags & SQLITE_SHM_LOCK)) {
        if (const int rc = flush(*log); rc != SQLITE_OK) return rc;
    } else if (log) {
        flushOrKeep(*log);
    }
    return io(file).xShmLock(real(file), offset, count, flags);
}

void fileShmBarrier(sqlite3_file* file) {
    // SQLite writes the two copies of the index header on either side of this barrier, and readers
    // accept them only when they match, so the frames must be in the file by now.
    if (BatchFile* log = of(file)->log) flushOrKeep(*log);
    io(file).xShmBarrier(real(file));
}

int fileShmUnmap(sqlite3_file* file, int deleteFlag) { return io(file).xShmUnmap(real(file), deleteFlag); }

int fileFetch(sqlite3_file* file, sqlite3_int64 offset, int amount, void** out) {
    if (const int rc = flushed(file); rc != SQLITE_OK) return rc;
    return io(file).xFetch(real(file), offset, amount, out);
}

int fileUnfetch(sqlite3_file* file, sqlite3_int64 offset, void* page) {
    return io(file).xUnfetch(real(file), offset, page);
}

constexpr sqlite3_io_methods kMethods{3,
                                      fileClose,
                                      fileRead,
                                      fileWrite,
                                      fileTruncate,
                                      fileSync,
                                      fileSize,
                                      fileLock,
                                      fileUnlock,
                                      fileCheckReservedLock,
                                      fileControl,
                                      fileSectorSize,
                                      fileDeviceCharacteristics,
                                      fileShmMap,
                                      fileShmLock,
                                      fileShmBarrier,
                                      fileShmUnmap,
                                      fileFetch,
                                      fileUnfetch};

// Rounds the wrapper's size up to the strictest alignment, so the wrapped file can follow it: with
// an alignment of 16, a size of 200 gives 208. vfsOpen and szOsFile must both use this value.
constexpr int realOffset() {
    return static_cast<int>((sizeof(BatchFile) + alignof(std::max_align_t) - 1) / alignof(std::max_align_t) *
                            alignof(std::max_align_t));
}

int vfsOpen(sqlite3_vfs* vfs, sqlite3_filename name, sqlite3_file* file, int flags, int* outFlags) {
    sqlite3_vfs* base = static_cast<Registry*>(vfs->pAppData)->base;
    auto* self = new (file) BatchFile;
    self->real = reinterpret_cast<sqlite3_file*>(reinterpret_cast<char*>(file) + realOffset());
    // Cleared so that a value found after xOpen shows that the wrapped VFS set it; SQLite's rule
    // is that such a file must be closed even when opening failed.
    self->real->pMethods = nullptr;
    const int rc = base->xOpen(base, name, self->real, flags, outFlags);
    if (rc != SQLITE_OK || !self->real->pMethods) {
        if (self->real->pMethods) self->real->pMethods->xClose(self->real);
        self->~BatchFile();
        // Tells SQLite that there is no file to close.
        file->pMethods = nullptr;
        return rc != SQLITE_OK ? rc : SQLITE_CANTOPEN;
    }
    // The same calls the wrapped file offers, none it lacks.
    self->methods = kMethods;
    self->methods.iVersion = std::min(kMethods.iVersion, self->real->pMethods->iVersion);
    self->base.pMethods = &self->methods;
    self->isLog = (flags & SQLITE_OPEN_WAL) != 0;
    std::lock_guard lock(registry().mutex);
    if ((flags & SQLITE_OPEN_MAIN_DB) && name) {
        self->name = name;
        registry().databases[name] = self;
    } else if (self->isLog && name) {
        // A log held without the database's locks in view would not know when to let go: it
        // writes through.
        const auto owner = registry().databases.find(sqlite3_filename_database(name));
        // A database file is paired with one log at a time; a further log stays unlinked.
        if (owner != registry().databases.end() && !owner->second->log) {
            self->database = owner->second;
            owner->second->log = self;
        }
    }
    return SQLITE_OK;
}

// The wrapped VFS must be passed itself as the first argument, not this one, whose pAppData means
// something else.
sqlite3_vfs* baseOf(sqlite3_vfs* vfs) { return static_cast<Registry*>(vfs->pAppData)->base; }

int vfsDelete(sqlite3_vfs* vfs, const char* name, int syncDir) { return baseOf(vfs)->xDelete(baseOf(vfs), name, syncDir); }
int vfsAccess(sqlite3_vfs* vfs, const char* name, int flags, int* out) {
    return baseOf(vfs)->xAccess(baseOf(vfs), name, flags, out);
}
int vfsFullPathname(sqlite3_vfs* vfs, const char* name, int size, char* out) {
    return baseOf(vfs)->xFullPathname(baseOf(vfs), name, size, out);
}
void* vfsDlOpen(sqlite3_vfs* vfs, const char* name) { return baseOf(vfs)->xDlOpen(baseOf(vfs), name); }
void vfsDlError(sqlite3_vfs* vfs, int size, char* out) { baseOf(vfs)->xDlError(baseOf(vfs), size, out); }
void (*vfsDlSym(sqlite3_vfs* vfs, void* handle, const char* symbol))(void) {
    return baseOf(vfs)->xDlSym(baseOf(vfs), handle, symbol);
}
void vfsDlClose(sqlite3_vfs* vfs, void* handle) { baseOf(vfs)->xDlClose(baseOf(vfs), handle); }
int vfsRandomness(sqlite3_vfs* vfs, int size, char* out) { return baseOf(vfs)->xRandomness(baseOf(vfs), size, out); }
int vfsSleep(sqlite3_vfs* vfs, int micros) { return baseOf(vfs)->xSleep(baseOf(vfs), micros); }
int vfsCurrentTime(sqlite3_vfs* vfs, double* out) { return baseOf(vfs)->xCurrentTime(baseOf(vfs), out); }
int vfsGetLastError(sqlite3_vfs* vfs, int size, char* out) { return baseOf(vfs)->xGetLastError(baseOf(vfs), size, out); }
int vfsCurrentTimeInt64(sqlite3_vfs* vfs, sqlite3_int64* out) {
    return baseOf(vfs)->xCurrentTimeInt64(baseOf(vfs), out);
}

Registry& registry() {
    static Registry instance;
    return instance;
}

sqlite3_vfs* makeVfs() {
    static sqlite3_vfs vfs{};
    Registry& shared = registry();
    shared.base = sqlite3_vfs_find(nullptr);
    // xCurrentTimeInt64 exists only from version 2 on, and it is forwarded without a check.
    if (!shared.base || shared.base->iVersion < 2) return nullptr;
    vfs.iVersion = 2;
    // SQLite allocates this many bytes for a file: room for the wrapper, then for the wrapped
    // VFS's own file.
    vfs.szOsFile = realOffset() + shared.base->szOsFile;
    vfs.mxPathname = shared.base->mxPathname;
    vfs.zName = kVfsName;
    vfs.pAppData = &shared;
    vfs.xOpen = vfsOpen;
    vfs.xDelete = vfsDelete;
    vfs.xAccess = vfsAccess;
    vfs.xFullPathname = vfsFullPathname;
    vfs.xDlOpen = vfsDlOpen;
    vfs.xDlError = vfsDlError;
    vfs.xDlSym = vfsDlSym;
    vfs.xDlClose = vfsDlClose;
    vfs.xRandomness = vfsRandomness;
    vfs.xSleep = vfsSleep;
    vfs.xCurrentTime = vfsCurrentTime;
    vfs.xGetLastError = vfsGetLastError;
    vfs.xCurrentTimeInt64 = vfsCurrentTimeInt64;
    // The 0 keeps the platform's VFS as the default, so only connections that ask for this one by
    // name use it.
    if (sqlite3_vfs_register(&vfs, 0) != SQLITE_OK) return nullptr;
    return &vfs;
}

}  // namespace

const char* walBatchVfs() {
    // SQLite keeps a registered VFS for the process; without one the platform's is used as it is.
    static const sqlite3_vfs* registered = makeVfs();
    return registered ? kVfsName : nullptr;
}

}  // namespace db
