/*
 * Checks generated configuration getters against the JSON file the build was configured with, and
 * runs the generator itself on good and damaged input. One key list is included twice under
 * different macro definitions, which yields a table of plain getters and a table of secret ones.
 * The build folder found above the test program leads to the CMake cache, and from there to the
 * configuration, the library and the generator, so the tests need the build tree in place.
 */
#include "core/env/env.h"
#include "core/helpers/secret_mask.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <functional>
#include <gtest/gtest.h>

namespace {

struct Getter {
    QString section;
    QString name;
    // Returns a reference, not a copy, so a test can compare addresses between two calls.
    std::function<const QString&()> read;
};

// Secret keys expand to nothing here, and the other two kinds expand to nothing in secrets(), so a
// key lands in one table only. The section text names the JSON object in which the key is looked
// up. A new key is picked up without an edit here, but the fixed counts in the first test must
// follow it.
const std::vector<Getter>& getters() {
    static const std::vector<Getter> all = {
#define VANTO_ENV(key) {QStringLiteral("env"), QStringLiteral(#key), &Env::key},
#define VANTO_SECRET(key)
#define VANTO_ROUTE(key) {QStringLiteral("api_routes"), QStringLiteral(#key), &ApiRoutes::key},
#include "core/env/env_keys.def"
#undef VANTO_ENV
#undef VANTO_SECRET
#undef VANTO_ROUTE
    };
    return all;
}

// The secrets: unmasked on each call into a buffer of its own.
struct Secret {
    QString name;
    std::function<QByteArray()> read;
};

const std::vector<Secret>& secrets() {
    static const std::vector<Secret> all = {
#define VANTO_ENV(key)
#define VANTO_SECRET(key) {QStringLiteral(#key), &Env::key},
#define VANTO_ROUTE(key)
#include "core/env/env_keys.def"
#undef VANTO_ENV
#undef VANTO_SECRET
#undef VANTO_ROUTE
    };
    return all;
}

// The build folder: the nearest ancestor of the test program that holds CMakeCache.txt.
QString buildDir() {
    QDir dir(QCoreApplication::applicationDirPath());
    do {
        if (dir.exists(QStringLiteral("CMakeCache.txt"))) return dir.absolutePath();
    } while (dir.cdUp());
    // Reached when no ancestor holds the cache. Reads from paths built on this come back empty,
    // which the tests check for.
    return {};
}

// A file that cannot be opened looks the same as an empty one, so callers have to check for
// emptiness.
QByteArray readFile(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The configuration file this build compiled in (the VANTO_CONFIG cache entry).
QJsonObject compiledConfig() {
    for (const QByteArray& line : readFile(buildDir() + QStringLiteral("/CMakeCache.txt")).split('\n'))
        if (line.startsWith("VANTO_CONFIG:")) {
            // A cache line has the form NAME:TYPE=value. Cutting after the first '=' keeps later
            // ones: "VANTO_CONFIG:FILEPATH=/a=b.json" gives "/a=b.json".
            const QString path = QString::fromUtf8(line.mid(line.indexOf('=') + 1)).trimmed();
            return QJsonDocument::fromJson(readFile(path)).object();
        }
    return {};
}

TEST(EnvTest, TheTablesHoldTwentySixAndFortyFourValues) {
    int env = 0, routes = 0;
    // The conditional yields one of the two variables themselves, so the ++ raises the chosen
    // counter.
    for (const Getter& getter : getters()) (getter.section == QLatin1String("env") ? env : routes)++;
    // Secrets live in the env section too: 24 plain values and 2 secrets make the 26.
    env += int(secrets().size());
    EXPECT_EQ(secrets().size(), 2u);
    EXPECT_EQ(env, 26);
    EXPECT_EQ(routes, 44);
}

TEST(EnvTest, EveryValueReadsBackAsConfiguredAndStaysTheSame) {
    const QJsonObject config = compiledConfig();
    ASSERT_FALSE(config.isEmpty()) << "the configuration compiled into this build was not found";
    for (const Getter& getter : getters()) {
        SCOPED_TRACE(getter.name.toStdString());
        // A missing section or key gives an empty text here, so a getter with a value fails the
        // comparison instead of being skipped.
        const QString expected = config.value(getter.section).toObject().value(getter.name).toString();
        EXPECT_EQ(getter.read(), expected);
        EXPECT_EQ(&getter.read(), &getter.read());  // decoded once, then the same text
    }
    for (const Secret& secret : secrets()) {
        SCOPED_TRACE(secret.name.toStdString());
        QByteArray first = secret.read();
        QByteArray second = secret.read();
        EXPECT_EQ(first, config.value(QStringLiteral("env")).toObject().value(secret.name).toString().toUtf8());
        EXPECT_EQ(first, second);
        if (!first.isEmpty()) {  // an empty one holds nothing to overwrite
            EXPECT_TRUE(first.isDetached());  // each call its own buffer, which its caller can overwrite
            EXPECT_NE(first.constData(), second.constData());
        }
        // Comes last because the comparisons above still read both buffers.
        wipeSecret(first);
        wipeSecret(second);
    }
}

// Neither the library nor the generated source carries a configured value in plain text.
TEST(EnvTest, NoConfiguredValueAppearsInPlainTextInTheBuild) {
    const QByteArray library = readFile(buildDir() + QStringLiteral("/src/app/libApp.so"));
    const QByteArray generated = readFile(buildDir() + QStringLiteral("/generated/env_values.cpp"));
    // An empty file contains no value, so without these two checks a wrong path would let every
    // search below pass.
    ASSERT_FALSE(library.isEmpty());
    ASSERT_FALSE(generated.isEmpty());
    int checked = 0;
    std::vector<std::pair<QString, QString>> values;
    for (const Getter& getter : getters()) values.emplace_back(getter.name, getter.read());
    for (const Secret& secret : secrets()) values.emplace_back(secret.name, QString::fromUtf8(secret.read()));
    for (const auto& [name, value] : values) {
        if (value.size() < 6) continue;  // too short to tell apart from other bytes
        ++checked;
        const QByteArray utf8 = value.toUtf8();
        // QString holds UTF-16, two bytes for each unit, so text stored that way would escape the
        // UTF-8 search. A value of 6 units is searched for as 12 bytes.
        const QByteArray utf16(reinterpret_cast<const char*>(value.utf16()), value.size() * 2);
        // No value text is printed on failure: some of them are secrets.
        EXPECT_FALSE(library.contains(utf8)) << name.toStdString() << " is readable in libApp.so";
        EXPECT_FALSE(library.contains(utf16)) << name.toStdString() << " is readable in libApp.so";
        EXPECT_FALSE(generated.contains(utf8)) << name.toStdString() << " is readable in env_values.cpp";
    }
    // Keeps the test from passing because most values were skipped as too short: of the 70 values,
    // at least 61 must have been searched for.
    EXPECT_GT(checked, 60);
}

class EnvGeneratorTest : public ::testing::Test {
protected:
    // Runs the generator on a configuration; returns its exit code and fills `errors`.
    int generate(const QJsonObject& config, QString& errors) {
        const QString input = dir_.filePath(QStringLiteral("config.json"));
        QFile file(input);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(QJsonDocument(config).toJson());
        // Closing writes out buffered text before the generator process reads the file.
        file.close();
        return run(input, errors);
    }
    int run(const QString& input, QString& errors) {
        QProcess generator;
        generator.start(buildDir() + QStringLiteral("/tools/envgen/vanto_envgen"), {input, output()});
        // A generator that does not start or runs past ten seconds gives -1. The bad-input tests
        // accept that as non-zero, but errors is still empty then, so their message check fails.
        if (!generator.waitForFinished(10000)) return -1;
        errors = QString::fromUtf8(generator.readAllStandardError());
        return generator.exitStatus() == QProcess::NormalExit ? generator.exitCode() : -1;
    }
    QString output() const { return dir_.filePath(QStringLiteral("env_values.cpp")); }

    QTemporaryDir dir_;
    // Read anew for each test, as the fixture is built for each one.
    QJsonObject valid_ = compiledConfig();
};

TEST_F(EnvGeneratorTest, AValidConfigurationGenerates) {
    QString errors;
    EXPECT_EQ(generate(valid_, errors), 0) << errors.toStdString();
    EXPECT_TRUE(QFile::exists(output()));
}

TEST_F(EnvGeneratorTest, ABadConfigurationFailsWithAMessageNamingTheKey) {
    struct Case {
        const char* name;
        std::function<void(QJsonObject&)> damage;
        QString expected;
    };
    const std::vector<Case> cases = {
        {"missing env key",
         [](QJsonObject& c) {
             // value() returns a copy, so the changed section has to be inserted back to take
             // effect.
             QJsonObject env = c.value(QStringLiteral("env")).toObject();
             env.remove(QStringLiteral("qrKey"));
             c.insert(QStringLiteral("env"), env);
         },
         QStringLiteral("missing key \"env.qrKey\"")},
        {"missing route",
         [](QJsonObject& c) {
             QJsonObject routes = c.value(QStringLiteral("api_routes")).toObject();
             routes.remove(QStringLiteral("version_update"));
             c.insert(QStringLiteral("api_routes"), routes);
         },
         QStringLiteral("missing key \"api_routes.version_update\"")},
        {"value that is not a text",
         [](QJsonObject& c) {
             QJsonObject env = c.value(QStringLiteral("env")).toObject();
             env.insert(QStringLiteral("wsUrl"), 42);
             c.insert(QStringLiteral("env"), env);
         },
         QStringLiteral("\"env.wsUrl\"")},
        {"missing section", [](QJsonObject& c) { c.remove(QStringLiteral("api_routes")); },
         QStringLiteral("missing key \"api_routes\"")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Clears the output of an earlier run, so that the check at the end of the loop speaks for
        // this run alone.
        QFile::remove(output());
        // Each case damages its own copy; otherwise the faults would add up and a message could
        // come from an earlier case.
        QJsonObject config = valid_;
        c.damage(config);
        QString errors;
        EXPECT_NE(generate(config, errors), 0);
        EXPECT_TRUE(errors.contains(c.expected)) << errors.toStdString();
        EXPECT_FALSE(QFile::exists(output()));
    }
}

TEST_F(EnvGeneratorTest, AnUnparsableFileFails) {
    const QString input = dir_.filePath(QStringLiteral("broken.json"));
    QFile file(input);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // The text stops inside an object. It is written by hand because generate() can only produce
    // well-formed JSON.
    file.write("{\"env\": {");
    file.close();
    QString errors;
    EXPECT_NE(run(input, errors), 0);
    EXPECT_TRUE(errors.contains(QStringLiteral("is not a JSON object"))) << errors.toStdString();
}

}  // namespace
