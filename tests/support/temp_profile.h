/*
 * Points four XDG variables at fresh directories and puts the old values back on destruction. The
 * change covers the whole process, so two profiles that overlap must end in the reverse order of
 * their creation.
 */
#pragma once

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>
#include <QTemporaryDir>
#include <map>

// An empty user profile for one test: the config, data, cache and documents locations
// point into a temporary directory until the profile is destroyed.
class TempProfile {
public:
    TempProfile() {
        for (const char* name : {"XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME", "XDG_STATE_HOME"}) {
            saved_[name] = qgetenv(name);
            const QString path = dir_.filePath(QString::fromLatin1(name).toLower());
            QDir().mkpath(path);
            qputenv(name, path.toUtf8());
        }
        QDir().mkpath(documentsPath());
        // The documents location is read from this file in the config directory, whose lower-case
        // name comes from the loop above.
        QFile dirs(dir_.filePath(QStringLiteral("xdg_config_home/user-dirs.dirs")));
        if (dirs.open(QIODevice::WriteOnly))
            dirs.write("XDG_DOCUMENTS_DIR=\"" + documentsPath().toUtf8() + "\"\n");
    }
    ~TempProfile() {
        for (const auto& [name, value] : saved_) {
            // A null value means the variable was not set before, so it is removed, not left
            // behind as an empty one.
            if (value.isNull()) qunsetenv(name.c_str());
            else qputenv(name.c_str(), value);
        }
    }
    TempProfile(const TempProfile&) = delete;
    TempProfile& operator=(const TempProfile&) = delete;

    QString path() const { return dir_.path(); }
    QString documentsPath() const { return dir_.filePath(QStringLiteral("documents")); }

private:
    QTemporaryDir dir_;
    std::map<std::string, QByteArray> saved_;
};
