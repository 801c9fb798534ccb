#pragma once

namespace db {

// A VFS over the platform's that hands the frames a commit appends to its WAL file to the kernel in
// one write instead of two a frame (SQLite writes each frame's header and its page apart). The
// appended frames are held only until the commit's last frame, or any other call on the log, or
// any change of the log's locks, whichever comes first, so every frame is in the file before the log
// index announces it and before its lock is given up; the stored file is the same byte for byte.
// Registered for the process on the first call (later calls only return its name).
const char* walBatchVfs();

}  // namespace db
