#pragma once

#include <QByteArray>
#include <QString>
#include <expected>
#include <optional>

#include "core/env/env.h"

enum class EncryptionError {
    invalidKey,     // the key is not Base64 or not 16, 24 or 32 bytes
    invalidInput,   // a cipher text that is not Base64 or does not decrypt
    cipherFailure,  // the cipher library failed
};

// AES in ECB mode with PKCS7 padding, texts as standard Base64 (the attendance QR token).
// The key is a Base64 text: a secret, never logged or shown. The configured one (Env::qrKey) is
// unmasked for each call and overwritten after it, so the helper keeps no plain copy.
class SecureEncryptionHelper {
public:
    // The configured key.
    SecureEncryptionHelper();
    // A key the caller holds; the helper's copy is overwritten when it goes.
    explicit SecureEncryptionHelper(QString base64Key);
    SecureEncryptionHelper(const SecureEncryptionHelper&) = default;
    SecureEncryptionHelper& operator=(const SecureEncryptionHelper&) = default;
    ~SecureEncryptionHelper();

    // The UTF-8 bytes of the text, encrypted, in Base64 with padding.
    std::expected<QString, EncryptionError> encrypt(const QString& text) const;
    std::expected<QString, EncryptionError> decrypt(const QString& base64CipherText) const;

    // The same on bytes, with the raw key (16, 24 or 32 bytes).
    static std::expected<QByteArray, EncryptionError> encryptBytes(const QByteArray& key, const QByteArray& plain);
    static std::expected<QByteArray, EncryptionError> decryptBytes(const QByteArray& key, const QByteArray& cipher);

private:
    std::expected<QByteArray, EncryptionError> key() const;

    std::optional<QByteArray> givenKey_;  // none: the configured key
};
