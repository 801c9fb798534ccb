/*
 * Checks a typed path and writes a print job to it as a PDF. resolve() does the checking and
 * returns the open folder together with the file name, and the later steps work relative to that
 * descriptor, so a folder swapped in at the same path afterwards is not used. A job is painted
 * into a temporary file in that folder, synced, and only then renamed to its final name. A failure
 * before the rename leaves the previous PDF as it was.
 */
#include "core/services/printing/pdf_file_printer.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPdfWriter>
#include <QRandomGenerator>
#include <QScopeGuard>
#include <QUrl>
#include <algorithm>
#include <cerrno>
#include <utility>

namespace {

Failure unusablePath() {
    return Failure::of(QStringLiteral("Enter the full path of a PDF file in an existing folder"),
                       QStringLiteral("أدخل المسار الكامل لملف PDF في مجلد موجود"));
}

Failure linkedPath() {
    return Failure::of(QStringLiteral("The path goes through a symbolic link; choose a folder and file without links"),
                       QStringLiteral("يمر المسار عبر رابط رمزي؛ اختر مجلدًا وملفًا بلا روابط"));
}

Failure bidiPath() {
    return Failure::of(QStringLiteral("The path holds hidden text-direction characters; type it again without them"),
                       QStringLiteral("يحتوي المسار على أحرف اتجاه مخفية؛ اكتبه من جديد بدونها"));
}

// The embedding, override and isolate controls, which can make a name read other than it is.
bool isBidiControl(QChar c) {
    const char16_t u = c.unicode();
    return (u >= 0x202A && u <= 0x202E) || (u >= 0x2066 && u <= 0x2069);
}

// A file descriptor closed with its owner.
class Fd {
public:
    explicit Fd(int fd = -1) : fd_(fd) {}
    // The source is left at -1, so the descriptor is closed by one owner only.
    Fd(Fd&& other) noexcept : fd_(std::exchange(other.fd_, -1)) {}
    Fd& operator=(Fd&& other) noexcept {
        if (this != &other) {
            reset();
            fd_ = std::exchange(other.fd_, -1);
        }
        return *this;
    }
    Fd(const Fd&) = delete;
    Fd& operator=(const Fd&) = delete;
    ~Fd() { reset(); }
    int get() const { return fd_; }
    bool valid() const { return fd_ >= 0; }
    void reset() {
        if (fd_ >= 0) ::close(fd_);
        // Marks the descriptor as gone, so the destructor cannot close a number the system has
        // since reused.
        fd_ = -1;
    }

private:
    int fd_;
};

bool isLinkAt(int folder, const char* name) {
    struct stat st {};
    // Without AT_SYMLINK_NOFOLLOW the call would describe the link's target and S_ISLNK would
    // never hold.
    return ::fstatat(folder, name, &st, AT_SYMLINK_NOFOLLOW) == 0 && S_ISLNK(st.st_mode);
}

// The folder opened from the root one part at a time, none of them followed if it is a link.
std::expected<Fd, Failure> openFolder(const QString& folder) {
    Fd current(::open("/", O_PATH | O_DIRECTORY | O_CLOEXEC));
    if (!current.valid()) return std::unexpected(unusablePath());
    for (const QByteArray& part : QFile::encodeName(folder).split('/')) {
        // The leading slash gives an empty first part: "/home/till" splits into "", "home" and
        // "till".
        if (part.isEmpty()) continue;
        Fd next(::openat(current.get(), part.constData(), O_PATH | O_NOFOLLOW | O_DIRECTORY | O_CLOEXEC));
        struct stat st {};
        // A link fails to open here just as a missing folder does, so isLinkAt() looks at the
        // entry again to choose the message.
        if (!next.valid() || ::fstat(next.get(), &st) != 0 || !S_ISDIR(st.st_mode))
            return std::unexpected(isLinkAt(current.get(), part.constData()) ? linkedPath() : unusablePath());
        // Closes the parent folder and makes this one the start of the next lookup.
        current = std::move(next);
    }
    // A real descriptor (not a path one) so the folder can be synced after the rename.
    Fd opened(::openat(current.get(), ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!opened.valid()) return std::unexpected(unusablePath());
    return opened;
}

struct Target {
    QString path;
    Fd folder;
    QByteArray name;
};

// The text checks come first, so the file system is touched only for a path that is well formed.
std::expected<Target, Failure> resolve(const QString& typed) {
    const QString path = typed.trimmed();
    if (std::any_of(path.begin(), path.end(), isBidiControl)) return std::unexpected(bidiPath());
    // cleanPath() turns "/a/../b.pdf" into "/b.pdf"; the two differ, so the typed path is refused
    // rather than silently corrected.
    if (path.isEmpty() || !QDir::isAbsolutePath(path) || QDir::cleanPath(path) != path) return std::unexpected(unusablePath());
    if (std::any_of(path.begin(), path.end(), [](QChar c) { return c.category() == QChar::Other_Control; }))
        return std::unexpected(unusablePath());
    if (!path.endsWith(QStringLiteral(".pdf"), Qt::CaseInsensitive)) return std::unexpected(unusablePath());
    const QFileInfo file(path);
    // ".pdf" alone is 4 characters and is refused; "a.pdf" is 5 and passes.
    if (file.fileName().size() <= 4) return std::unexpected(unusablePath());
    std::expected<Fd, Failure> folder = openFolder(file.absolutePath());
    if (!folder) return std::unexpected(folder.error());
    const QByteArray name = QFile::encodeName(file.fileName());
    struct stat st {};
    // The target may be absent (ENOENT) or an ordinary file to be replaced; anything else at the
    // name ends the check.
    if (::fstatat(folder->get(), name.constData(), &st, AT_SYMLINK_NOFOLLOW) == 0) {
        if (S_ISLNK(st.st_mode)) return std::unexpected(linkedPath());
        if (!S_ISREG(st.st_mode)) return std::unexpected(unusablePath());
    } else if (errno != ENOENT) {
        return std::unexpected(unusablePath());
    }
    // Making and renaming entries needs write and search permission on the folder; AT_EACCESS
    // tests it with the effective user, the one the later calls run as.
    if (::faccessat(folder->get(), ".", W_OK | X_OK, AT_EACCESS) != 0) return std::unexpected(unusablePath());
    return Target{path, std::move(*folder), name};
}

// A new file under a fresh name in the folder, made there and never through a link.
std::optional<std::pair<Fd, QByteArray>> createTemporary(int folder, const QByteArray& name) {
    for (int attempt = 0; attempt < 8; ++attempt) {
        const QByteArray temporary =
            '.' + name + '.' + QByteArray::number(QRandomGenerator::system()->generate64(), 16) + ".tmp";
        // O_EXCL makes the call fail if the name exists, so a file already there is not
        // overwritten. The mode 0666 is narrowed by the process's umask.
        Fd fd(::openat(folder, temporary.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666));
        if (fd.valid()) return std::pair{std::move(fd), temporary};
        // Only a name collision is worth another random name; other errors end the attempts at
        // once.
        if (errno != EEXIST) return std::nullopt;
    }
    return std::nullopt;
}

}  // namespace

// The folder descriptor is closed on return, so the result holds only for this moment and write()
// resolves the path again.
std::expected<QString, Failure> PdfFilePrinter::checkedPath(const QString& typed) {
    std::expected<Target, Failure> target = resolve(typed);
    if (!target) return std::unexpected(target.error());
    return target->path;
}

QString PdfFilePrinter::urlFor(const QString& path) { return QUrl::fromLocalFile(path).toString(QUrl::FullyEncoded); }

std::optional<QString> PdfFilePrinter::pathOf(const QString& url) {
    if (!url.startsWith(QStringLiteral("file://"))) return std::nullopt;
    const QUrl parsed(url, QUrl::StrictMode);
    if (!parsed.isValid() || !parsed.isLocalFile() || !parsed.host().isEmpty()) return std::nullopt;
    return parsed.toLocalFile();
}

DirectPrintOutcome PdfFilePrinter::write(const QString& path, const PagePainter& paint, const QString& jobName) {
    return write(path, paint, jobName, {});
}

DirectPrintOutcome PdfFilePrinter::write(const QString& path, const PagePainter& paint, const QString& jobName,
                                         const std::function<void()>& afterCheck) {
    const std::expected<Target, Failure> target = resolve(path);
    // A path that fails the check is reported as a missing printer; trouble from here on is
    // reported as failed.
    if (!target) return DirectPrintOutcome::noSuchPrinter;
    if (afterCheck) afterCheck();
    const int folder = target->folder.get();
    std::optional<std::pair<Fd, QByteArray>> created = createTemporary(folder, target->name);
    if (!created) return DirectPrintOutcome::failed;
    const QByteArray temporary = created->second;
    bool renamed = false;
    // Removes the temporary file on every early return, and also if painting throws. The target is
    // declared earlier and so destroyed later, which keeps the folder descriptor open for this
    // call.
    const auto cleanUp = qScopeGuard([&] {
        if (!renamed) ::unlinkat(folder, temporary.constData(), 0);
    });
    {
        QFile file;
        // QFile only borrows the descriptor: it must stay open for the fsync below, and Fd closes
        // it.
        if (!file.open(created->first.get(), QIODevice::WriteOnly, QFileDevice::DontCloseHandle))
            return DirectPrintOutcome::failed;
        {
            // The writer's scope ends before the flush, so whatever it still writes is covered by
            // the error check.
            QPdfWriter writer(&file);
            writer.setTitle(jobName);
            writer.setResolution(720);  // as the documents' own PDFs
            paint(writer);
        }
        if (!file.flush() || file.error() != QFileDevice::NoError) return DirectPrintOutcome::failed;
    }
    // Synced before the rename, so that after a crash the final name does not lead to a file whose
    // contents never reached the disk.
    if (::fsync(created->first.get()) != 0) return DirectPrintOutcome::failed;
    created->first.reset();
    // renameat replaces whatever is at the name, a link included, and never follows it.
    if (::renameat(folder, temporary.constData(), folder, target->name.constData()) != 0) return DirectPrintOutcome::failed;
    // The temporary name no longer exists, so the guard has nothing to remove.
    renamed = true;
    ::fsync(folder);
    return DirectPrintOutcome::printed;
}
