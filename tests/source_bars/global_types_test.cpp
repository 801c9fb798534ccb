#include <gtest/gtest.h>

#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>
#include <map>

namespace {

// Where each type defined outside any namespace is defined: "path:line" per definition.
std::map<QString, QStringList> globalTypes(const QString& root) {
    static const QRegularExpression opens(QStringLiteral(R"(^namespace\s*[\w:]*\s*\{)"));
    static const QRegularExpression closes(QStringLiteral(R"(^\}\s*//\s*namespace)"));
    static const QRegularExpression type(
        QStringLiteral(R"(^(?:struct|class|enum class|enum)\s+([A-Z]\w*)(?:\s+final)?\s*(?::(?!:)|\{|$))"));
    std::map<QString, QStringList> where;
    QDirIterator files(root, {QStringLiteral("*.h"), QStringLiteral("*.cpp")}, QDir::Files, QDirIterator::Subdirectories);
    while (files.hasNext()) {
        const QString path = files.next();
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) continue;
        int depth = 0;
        int number = 0;
        while (!file.atEnd()) {
            // Top-level code starts at the first column; members and nested types are indented.
            const QString line = QString::fromUtf8(file.readLine());
            ++number;
            if (opens.match(line).hasMatch()) ++depth;
            else if (closes.match(line).hasMatch() && depth > 0) --depth;
            else if (depth == 0)
                if (const QRegularExpressionMatch m = type.match(line); m.hasMatch())
                    where[m.captured(1)] << QDir(root).relativeFilePath(path) + u':' + QString::number(number);
        }
    }
    return where;
}

// Two types of one name outside any namespace, in two files, break the one-definition rule: the
// program links, and one type's inline code runs on the other's objects.
TEST(SourceBars, NoTwoFilesDefineOneGlobalTypeName) {
    QStringList clashes;
    for (const auto& [name, places] : globalTypes(QStringLiteral(VANTO_SOURCE_DIR "/src/app"))) {
        QStringList files;
        for (const QString& place : places) files << place.section(u':', 0, 0);
        files.removeDuplicates();
        if (files.size() > 1) clashes << name + QStringLiteral(": ") + places.join(QStringLiteral(", "));
    }
    EXPECT_TRUE(clashes.isEmpty()) << clashes.join(u'\n').toStdString();
}

}  // namespace
