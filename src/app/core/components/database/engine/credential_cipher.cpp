/*
 * Encrypts and decrypts single credential texts with OpenSSL's AES-256-GCM. seal packs a fresh
 * nonce, the ciphertext and the tag into one prefixed Base64 text, and open takes the same layout
 * apart again. The two differ on failure: seal throws, so a value is never stored unsealed by
 * accident, while open returns nothing. The key is the one shared state, guarded by a mutex, and
 * has to be set before either can work on a sealed text.
 */
#include "core/components/database/engine/credential_cipher.h"

#include <openssl/evp.h>
#include <openssl/rand.h>

#include <memory>
#include <stdexcept>

namespace db {

namespace {
constexpr int kNonceSize = 12;
constexpr int kTagSize = 16;
const QString kPrefix = QStringLiteral("enc:v1:");

using CipherContext = std::unique_ptr<EVP_CIPHER_CTX, decltype(&EVP_CIPHER_CTX_free)>;
CipherContext newContext() { return CipherContext(EVP_CIPHER_CTX_new(), &EVP_CIPHER_CTX_free); }
}  // namespace

void CredentialCipher::setKey(QByteArray key) {
    std::lock_guard lock(mutex_);
    // Any length is accepted here, but a key that isn't 32 bytes long counts as no key: hasKey is
    // false, seal throws and open returns nothing.
    key_ = std::move(key);
}

bool CredentialCipher::hasKey() const {
    std::lock_guard lock(mutex_);
    return key_.size() == kKeySize;
}

// Looks at the prefix only; whether the rest can be decrypted is found out in open.
bool CredentialCipher::isSealed(const QString& stored) { return stored.startsWith(kPrefix); }

QByteArray CredentialCipher::randomKey() {
    QByteArray key(kKeySize, '\0');
    if (RAND_bytes(reinterpret_cast<unsigned char*>(key.data()), kKeySize) != 1) {
        throw std::runtime_error("no random bytes for the credential key");
    }
    return key;
}

QString CredentialCipher::seal(const QString& plain, const QString& column) const {
    QByteArray key;
    {
        std::lock_guard lock(mutex_);
        // The key is copied under the lock and used outside it, so a setKey during the encryption
        // neither waits for it nor changes the key halfway.
        key = key_;
    }
    if (key.size() != kKeySize) throw std::runtime_error("no credential key");
    const QByteArray input = plain.toUtf8();
    const QByteArray aad = column.toUtf8();
    // One buffer holds all three parts: a text of 5 bytes needs 12 + 5 + 16 = 33 bytes, which
    // Base64 turns into 44 characters.
    QByteArray out(kNonceSize + input.size() + kTagSize, '\0');
    auto* nonce = reinterpret_cast<unsigned char*>(out.data());
    // GCM must never see the same nonce twice under one key, so each call draws a new one and the
    // same text seals differently every time.
    if (RAND_bytes(nonce, kNonceSize) != 1) throw std::runtime_error("no random bytes for a nonce");
    auto ctx = newContext();
    int len = 0;
    const auto* keyBytes = reinterpret_cast<const unsigned char*>(key.constData());
    // The order matters: cipher, nonce length, then key and nonce. The update with a null output
    // feeds in the column name without encrypting it, and the tag can be read only after the final
    // call.
    bool ok = ctx && EVP_EncryptInit_ex(ctx.get(), EVP_aes_256_gcm(), nullptr, nullptr, nullptr) == 1 &&
              EVP_CIPHER_CTX_ctrl(ctx.get(), EVP_CTRL_GCM_SET_IVLEN, kNonceSize, nullptr) == 1 &&
              EVP_EncryptInit_ex(ctx.get(), nullptr, nullptr, keyBytes, nonce) == 1 &&
              EVP_EncryptUpdate(ctx.get(), nullptr, &len, reinterpret_cast<const unsigned char*>(aad.constData()),
                                static_cast<int>(aad.size())) == 1 &&
              EVP_EncryptUpdate(ctx.get(), nonce + kNonceSize, &len,
                                reinterpret_cast<const unsigned char*>(input.constData()),
                                static_cast<int>(input.size())) == 1 &&
              EVP_EncryptFinal_ex(ctx.get(), nonce + kNonceSize + len, &len) == 1 &&
              EVP_CIPHER_CTX_ctrl(ctx.get(), EVP_CTRL_GCM_GET_TAG, kTagSize, nonce + kNonceSize + input.size()) == 1;
    if (!ok) throw std::runtime_error("credential encryption failed");
    return kPrefix + QString::fromLatin1(out.toBase64());
}

std::optional<QString> CredentialCipher::open(const QString& stored, const QString& column) const {
    if (!isSealed(stored)) return stored;
    QByteArray key;
    {
        std::lock_guard lock(mutex_);
        key = key_;
    }
    if (key.size() != kKeySize) return std::nullopt;
    const QByteArray sealed = QByteArray::fromBase64(stored.mid(kPrefix.size()).toLatin1());
    // Nonce and tag alone take 28 bytes, which is what a sealed empty text has; anything shorter
    // can't be split.
    if (sealed.size() < kNonceSize + kTagSize) return std::nullopt;
    const auto* bytes = reinterpret_cast<const unsigned char*>(sealed.constData());
    const int textSize = static_cast<int>(sealed.size()) - kNonceSize - kTagSize;
    const QByteArray aad = column.toUtf8();
    QByteArray plain(textSize, '\0');
    QByteArray tag = sealed.right(kTagSize);
    auto ctx = newContext();
    int len = 0;
    bool ok = ctx && EVP_DecryptInit_ex(ctx.get(), EVP_aes_256_gcm(), nullptr, nullptr, nullptr) == 1 &&
              EVP_CIPHER_CTX_ctrl(ctx.get(), EVP_CTRL_GCM_SET_IVLEN, kNonceSize, nullptr) == 1 &&
              EVP_DecryptInit_ex(ctx.get(), nullptr, nullptr, reinterpret_cast<const unsigned char*>(key.constData()),
                                 bytes) == 1 &&
              EVP_DecryptUpdate(ctx.get(), nullptr, &len, reinterpret_cast<const unsigned char*>(aad.constData()),
                                static_cast<int>(aad.size())) == 1 &&
              EVP_DecryptUpdate(ctx.get(), reinterpret_cast<unsigned char*>(plain.data()), &len, bytes + kNonceSize,
                                textSize) == 1 &&
              EVP_CIPHER_CTX_ctrl(ctx.get(), EVP_CTRL_GCM_SET_TAG, kTagSize, tag.data()) == 1;
    int finalLen = 0;
    // The final call checks the tag. Until it succeeds the decrypted bytes prove nothing, so a
    // wrong key, a changed byte or a text moved to another column ends in nullopt.
    ok = ok && EVP_DecryptFinal_ex(ctx.get(), reinterpret_cast<unsigned char*>(plain.data()) + len, &finalLen) == 1;
    if (!ok) return std::nullopt;
    return QString::fromUtf8(plain.constData(), len + finalLen);
}

}  // namespace db
