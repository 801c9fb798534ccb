#pragma once

#include <QByteArray>
#include <QString>
#include <mutex>
#include <optional>

namespace db {

// Seals credential columns with AES-256-GCM under one key of kKeySize bytes. A sealed text reads
// "enc:v1:" + Base64(nonce | ciphertext | tag); the column name is bound as associated data.
class CredentialCipher {
public:
    static constexpr int kKeySize = 32;

    void setKey(QByteArray key);
    bool hasKey() const;

    static bool isSealed(const QString& stored);
    // The sealed form of a plain value; throws when no key is set.
    QString seal(const QString& plain, const QString& column) const;
    // The plain value of a stored text: a sealed text is opened, a plain one (older files) is returned as is.
    // A sealed text that does not open under this key gives nothing.
    std::optional<QString> open(const QString& stored, const QString& column) const;

    static QByteArray randomKey();

private:
    mutable std::mutex mutex_;
    QByteArray key_;
};

}  // namespace db
