#include <gtest/gtest.h>

#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>

namespace {

// A feature's api/ holds what other features call: a guard, a modal's show(), a shared value type,
// a narrow interface or factory. A source there is a value type's few functions at most.
constexpr int kApiSourceLines = 80;

// A line that opens a state holder or a widget class.
bool declaresHolderOrWidget(const QString& code) {
    static const QRegularExpression base(
        QStringLiteral(R"(^\s*(class|struct)\s+\w+(\s+final)?\s*:[^{;]*\bpublic\s+(Bloc\s*<|BlocBase\b|Q\w*Widget\b|QFrame\b|QLabel\b|QDialog\b|QScrollArea\b|Q\w*Button\b))"));
    return base.match(code).hasMatch();
}

// "path: reason" for each api/ file under features/ that holds an implementation.
QStringList offences(const QString& root) {
    QStringList found;
    QDirIterator files(root + QStringLiteral("/features"), {QStringLiteral("*.h"), QStringLiteral("*.cpp")}, QDir::Files,
                       QDirIterator::Subdirectories);
    while (files.hasNext()) {
        const QString path = QDir(root).relativeFilePath(files.next());
        if (!path.contains(QLatin1String("/api/"))) continue;
        QFile file(QDir(root).filePath(path));
        if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) continue;
        int lines = 0;
        while (!file.atEnd()) {
            ++lines;
            const QString code = QString::fromUtf8(file.readLine()).section(QStringLiteral("//"), 0, 0);
            if (declaresHolderOrWidget(code)) found << path + QStringLiteral(": a state holder or widget: ") + code.trimmed();
        }
        if (path.endsWith(QLatin1String(".cpp")) && lines > kApiSourceLines)
            found << path + QStringLiteral(": %1 lines, an implementation").arg(lines);
    }
    return found;
}

TEST(SourceBars, TheApiScanFlagsStateHoldersAndWidgets) {
    struct Case {
        const char* code;
        bool flagged;
    };
    const Case cases[] = {
        {"class AuthBloc : public Bloc<AuthEvent, AuthFeatureState> {", true},
        {"class LocationBindingBloc final : public Bloc<LocationBindingEvent, LocationBindingState>, public DeviceReactivation {", true},
        {"class Gate : public QObject, public BlocBase {", true},
        {"class TenantPickStep : public QWidget {", true},
        {"class PrinterConfigModal final : public QWidget, public Themed {", true},
        {"class Sheet : public QDialog {", true},
        {"class Pane : public QScrollArea {", true},
        {"class Chip : public QObject, public QLabel {", true},
        {"struct UserResponse : BaseToJsonModel {", false},
        {"using LocationBindingFlow = Bloc<LocationBindingEvent, LocationBindingState>;", false},
        {"class SetupStepViews {", false},
        {"struct SetupLocationResults {", false},
        {"class SignInCheck;", false},
        {"    virtual QWidget* tenantPick(QList<SetupTenant> tenants) const = 0;", false},
    };
    for (const Case& c : cases) EXPECT_EQ(declaresHolderOrWidget(QString::fromLatin1(c.code)), c.flagged) << c.code;
}

// No api/ folder holds a state holder, a widget or another implementation of its feature.
TEST(SourceBars, ApiFoldersHoldOnlyWhatOtherFeaturesCall) {
    const QStringList found = offences(QStringLiteral(VANTO_SOURCE_DIR "/src/app"));
    EXPECT_TRUE(found.isEmpty()) << found.join(u'\n').toStdString();
}

}  // namespace
