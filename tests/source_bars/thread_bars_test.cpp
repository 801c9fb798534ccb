#include <gtest/gtest.h>

#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>
#include <map>

namespace {

// The places that may start a thread or keep state for the whole process, each with its reason.
// Anything else found below fails: pure work goes to core/helpers/work_pool.h, and state belongs to
// the object that uses it.
const std::map<QString, const char*>& allowed() {
    static const std::map<QString, const char*> places = {
        {QStringLiteral("app/core/components/database/executor/db_executor_native.h"), "the database's own thread"},
        {QStringLiteral("app/core/services/logging/error_plumbing.cpp"),
         "the message handler's guard against its own messages, on whichever thread logs"},
        {QStringLiteral("app/core/services/logging/logger_logging.cpp"), "the root logger"},
        {QStringLiteral("app/core/state/bloc_observer.cpp"), "the global observer of every state holder"},
        {QStringLiteral("app/core/components/database/engine/gram_tokenizer.cpp"), "the tokenizer's address, never written"},
        {QStringLiteral("app/core/components/database/engine/wal_batch_vfs.cpp"),
         "the log-batching file layer registered once with SQLite, whose file layers are process-wide"},
        {QStringLiteral("app/ui_kit/layout/app_motion.cpp"), "the reduce-motion setting, read once at start"},
        {QStringLiteral("app/ui_kit/layout/platform_appearance.cpp"), "the system's dark-mode setting, read once at start"},
    };
    return places;
}

// A line that starts a thread, makes a pool of its own, or keeps per-thread or static mutable state.
bool startsThreadsOrKeepsState(const QString& code) {
    static const QRegularExpression threads(QStringLiteral(
        R"(\bthread_local\b|\bstd::j?thread\b|\bQtConcurrent::|\bQ_GLOBAL_STATIC\b|\bnew\s+Q(Thread|ThreadPool)\b|)"
        R"(\bpublic\s+QThread\b|\bQ(Thread|ThreadPool)\s+\w+\s*[;({=])"));
    // A static variable that is not const: "static QHash<..> cache;", "static int count = 0;".
    static const QRegularExpression mutableStatic(QStringLiteral(
        R"(^\s*(inline\s+)?static\s+(?!const\b|constexpr\b|inline\b)[\w:<>,\s\*&]+?\s+\**\w+\s*(;|=|\{))"));
    return threads.match(code).hasMatch() || mutableStatic.match(code).hasMatch();
}

// "path:line: code" for each such line under src/, outside core/helpers and the places allowed.
QStringList offences(const QString& root) {
    QStringList found;
    QDirIterator files(root, {QStringLiteral("*.h"), QStringLiteral("*.cpp")}, QDir::Files, QDirIterator::Subdirectories);
    while (files.hasNext()) {
        const QString path = QDir(root).relativeFilePath(files.next());
        if (path.startsWith(QLatin1String("app/core/helpers/")) || allowed().contains(path)) continue;
        QFile file(QDir(root).filePath(path));
        if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) continue;
        int number = 0;
        while (!file.atEnd()) {
            ++number;
            const QString line = QString::fromUtf8(file.readLine());
            const QString code = line.section(QStringLiteral("//"), 0, 0);
            if (startsThreadsOrKeepsState(code)) found << path + u':' + QString::number(number) + u' ' + line.trimmed();
        }
    }
    return found;
}

TEST(SourceBars, TheScanFlagsThreadsPoolsAndMutableStatics) {
    struct Case {
        const char* code;
        bool flagged;
    };
    const Case cases[] = {
        {"    QThread* thread = new QThread;", true},
        {"    QThread worker_;", true},
        {"class Fetcher : public QThread {", true},
        {"    std::thread([] {}).detach();", true},
        {"    std::jthread runner(job);", true},
        {"    QThreadPool own_;", true},
        {"    QtConcurrent::run(job);", true},
        {"    thread_local QHash<QString, int> memo;", true},
        {"    static QHash<QString, QImage> cache;", true},
        {"static int count = 0;", true},
        {"    static std::shared_ptr<Service> instance;", true},
        {"    static const QRegularExpression pattern(QStringLiteral(\"x\"));", false},
        {"    static constexpr int kSlots = 2;", false},
        {"    static QString fileNameFor(const QString& key);", false},
        {"    static bool isFetchable(const QUrl& url) {", false},
        {"    if (QThread::currentThread() == home) return;", false},
        {"    QThreadPool* pool = &work_pool::pool();", false},
    };
    for (const Case& c : cases) EXPECT_EQ(startsThreadsOrKeepsState(QString::fromLatin1(c.code)), c.flagged) << c.code;
}

// The program's threads are the UI thread, the database's and the work pool's; no other unit keeps
// per-thread or process-wide mutable state.
TEST(SourceBars, NoThreadOrMutableStaticOutsideTheWorkPool) {
    const QStringList found = offences(QStringLiteral(VANTO_SOURCE_DIR "/src"));
    EXPECT_TRUE(found.isEmpty()) << found.join(u'\n').toStdString();
}

}  // namespace
