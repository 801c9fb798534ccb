/*
 * Encrypts and decrypts texts and bytes with OpenSSL's EVP ciphers, the key length choosing the
 * AES variant. The text methods fetch the key through key(), hand bytes to the static methods and
 * wipe the key before they look at the outcome; both static methods share run(). Failures come
 * back as EncryptionError values.
 */
#include "core/services/device/secure_encryption_helper.h"

#include <openssl/evp.h>

#include <memory>

#include "core/helpers/secret_mask.h"

namespace {

// The null for other lengths is also the validity check that run() and key() rely on.
const EVP_CIPHER* cipherFor(const QByteArray& key) {
    switch (key.size()) {
        case 16: return EVP_aes_128_ecb();
        case 24: return EVP_aes_192_ecb();
        case 32: return EVP_aes_256_ecb();
        default: return nullptr;
    }
}

struct ContextFree {
    void operator()(EVP_CIPHER_CTX* context) const { EVP_CIPHER_CTX_free(context); }
};

std::expected<QByteArray, EncryptionError> run(const QByteArray& key, const QByteArray& input, bool encrypt) {
    const EVP_CIPHER* cipher = cipherFor(key);
    if (!cipher) return std::unexpected(EncryptionError::invalidKey);
    std::unique_ptr<EVP_CIPHER_CTX, ContextFree> context(EVP_CIPHER_CTX_new());
    if (!context) return std::unexpected(EncryptionError::cipherFailure);
    const auto* keyBytes = reinterpret_cast<const unsigned char*>(key.constData());
    // No IV is given, as ECB mode uses none.
    if (EVP_CipherInit_ex(context.get(), cipher, nullptr, keyBytes, nullptr, encrypt ? 1 : 0) != 1)
        return std::unexpected(EncryptionError::cipherFailure);
    // PKCS7 padding is the default of EVP.
    QByteArray output(input.size() + EVP_CIPHER_block_size(cipher), Qt::Uninitialized);
    // The extra block leaves room for the padding: 5 bytes of input give 16 in a buffer of 21, and
    // 16 give 32 in a buffer of 32.
    auto* out = reinterpret_cast<unsigned char*>(output.data());
    int written = 0;
    int tail = 0;
    // The final call writes the last block and, when decrypting, checks the padding, where a wrong
    // key usually shows; a failure in that direction therefore counts as bad input.
    if (EVP_CipherUpdate(context.get(), out, &written, reinterpret_cast<const unsigned char*>(input.constData()),
                         static_cast<int>(input.size())) != 1 ||
        EVP_CipherFinal_ex(context.get(), out + written, &tail) != 1)
        return std::unexpected(encrypt ? EncryptionError::cipherFailure : EncryptionError::invalidInput);
    output.resize(written + tail);
    return output;
}

}  // namespace

SecureEncryptionHelper::SecureEncryptionHelper() = default;

SecureEncryptionHelper::SecureEncryptionHelper(QString base64Key) : givenKey_(base64Key.toLatin1()) {
    wipeSecret(base64Key);
}

SecureEncryptionHelper::~SecureEncryptionHelper() {
    if (givenKey_) wipeSecret(*givenKey_);
}

// The key bytes in a buffer of their own; the caller wipes them after use.
std::expected<QByteArray, EncryptionError> SecureEncryptionHelper::key() const {
    QByteArray base64 = givenKey_ ? *givenKey_ : Env::qrKey();
    // A character outside Base64 makes the decoding fail instead of being skipped.
    auto decoded = QByteArray::fromBase64Encoding(base64, QByteArray::AbortOnBase64DecodingErrors);
    wipeSecret(base64);
    if (!decoded || !cipherFor(decoded.decoded)) {
        // A key of the wrong length is wiped before it is refused.
        wipeSecret(decoded.decoded);
        return std::unexpected(EncryptionError::invalidKey);
    }
    return std::move(decoded.decoded);
}

std::expected<QByteArray, EncryptionError> SecureEncryptionHelper::encryptBytes(const QByteArray& key,
                                                                                const QByteArray& plain) {
    return run(key, plain, true);
}

std::expected<QByteArray, EncryptionError> SecureEncryptionHelper::decryptBytes(const QByteArray& key,
                                                                                const QByteArray& cipher) {
    // Padding fills whole 16-byte blocks, and an empty text still makes one, so 0 or 24 bytes
    // cannot be a cipher text while 32 can.
    if (cipher.isEmpty() || cipher.size() % 16 != 0) return std::unexpected(EncryptionError::invalidInput);
    return run(key, cipher, false);
}

std::expected<QString, EncryptionError> SecureEncryptionHelper::encrypt(const QString& text) const {
    auto key = this->key();
    if (!key) return std::unexpected(key.error());
    const auto cipher = encryptBytes(*key, text.toUtf8());
    wipeSecret(*key);  // the key bytes live no longer than the call
    if (!cipher) return std::unexpected(cipher.error());
    // A text of 5 ASCII letters makes one 16-byte block and so 24 Base64 characters.
    return QString::fromLatin1(cipher->toBase64());
}

std::expected<QString, EncryptionError> SecureEncryptionHelper::decrypt(const QString& base64CipherText) const {
    auto key = this->key();
    if (!key) return std::unexpected(key.error());
    const auto cipher =
        QByteArray::fromBase64Encoding(base64CipherText.toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
    if (!cipher) {
        // This return comes before the wipe below, so it needs its own.
        wipeSecret(*key);
        return std::unexpected(EncryptionError::invalidInput);
    }
    const auto plain = decryptBytes(*key, cipher.decoded);
    wipeSecret(*key);
    if (!plain) return std::unexpected(plain.error());
    return QString::fromUtf8(*plain);
}
