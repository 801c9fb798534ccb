#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <QFile>
#include <algorithm>
#include <functional>
#include <vector>

#include "core/helpers/secret_mask.h"
#include "core/services/device/secure_encryption_helper.h"
#include "support/sanitizer.h"

namespace {

const QString kKey256 = QStringLiteral("AAECAwQFBgcICQoLDA0ODxAREhMUFRYXGBkaGxwdHh8=");  // bytes 00..1f
const QString kKey128 = QStringLiteral("AAECAwQFBgcICQoLDA0ODw==");                      // bytes 00..0f
// The development configuration's key and a token made with it before keys were unmasked per call.
const QString kDevelopmentKey = QStringLiteral("ZGV2ZWxvcG1lbnQtb25seS1rZXktMzItYnl0ZXMhISE=");
const QString kDevelopmentToken = QStringLiteral("JHiyjKBcwbUU7Adyu1sqyMKyRdHf0mEqEOlh2RZNk9s=");

TEST(SecureEncryptionHelperTest, MatchesTheStandardAesVectors) {
    // The example vectors of the AES standard: the first block is the cipher of the plain
    // block, the second the PKCS7 padding block.
    const QByteArray plain = QByteArray::fromHex("00112233445566778899aabbccddeeff");
    struct Case {
        QString key;
        QByteArray firstBlock;
    };
    for (const Case& c : {Case{kKey128, QByteArray::fromHex("69c4e0d86a7b0430d8cdb78070b4c55a")},
                          Case{kKey256, QByteArray::fromHex("8ea2b7ca516745bfeafc49904b496089")}}) {
        const auto cipher = SecureEncryptionHelper::encryptBytes(QByteArray::fromBase64(c.key.toLatin1()), plain);
        ASSERT_TRUE(cipher.has_value());
        EXPECT_EQ(cipher->size(), 32);
        EXPECT_EQ(cipher->left(16).toHex(), c.firstBlock.toHex());
    }
}

TEST(SecureEncryptionHelperTest, EncryptsTextToFixedBase64AndBack) {
    struct Case {
        QString key;
        QString plain;
        QString cipher;
    };
    for (const Case& c : {Case{kKey256, QStringLiteral("attendance:42:1767254400"),
                               QStringLiteral("GYatQi47vOWBJ9jPiVGsWEG7lT+/Op0HVdKKaHADTE8=")},
                          Case{kKey128, QStringLiteral("مرحبا"), QStringLiteral("PMvRw+8wAEYRxuMHsxpdZQ==")},
                          Case{kKey128, QString(), QStringLiteral("lU9k8uTobp7ugtICFmhImQ==")}}) {
        const SecureEncryptionHelper helper(c.key);
        EXPECT_EQ(helper.encrypt(c.plain), c.cipher);
        EXPECT_EQ(helper.encrypt(c.plain), helper.encrypt(c.plain));  // ECB: the same text, the same cipher
        EXPECT_EQ(helper.decrypt(c.cipher), c.plain);
    }
}

TEST(SecureEncryptionHelperTest, RefusesBadKeysAndCipherTexts) {
    for (const QString& key : {QStringLiteral("not base64!"), QStringLiteral("AAECAwQFBgcICQoLDA0O"),  // 15 bytes
                               QString(), QStringLiteral("AAECAwQFBgcICQoLDA0ODxAREhMUFRYXGBkaGxwdHh8gIQ==")})
        EXPECT_EQ(SecureEncryptionHelper(key).encrypt(QStringLiteral("x")), std::unexpected(EncryptionError::invalidKey))
            << key.toStdString();

    const SecureEncryptionHelper helper(kKey128);
    for (const QString& cipher : {QStringLiteral("***"), QStringLiteral("AAAA"), QString(),
                                  QStringLiteral("AAECAwQFBgcICQoLDA0ODw==")})  // a block with bad padding
        EXPECT_EQ(helper.decrypt(cipher), std::unexpected(EncryptionError::invalidInput)) << cipher.toStdString();
}

// Each byte of a needle XOR this: the search holds no plain copy of what it looks for.
constexpr char kMask = 0x5A;

QByteArray masked(const QByteArray& plain) {
    QByteArray out(plain.size(), Qt::Uninitialized);
    for (qsizetype i = 0; i < plain.size(); ++i) out[i] = char(plain[i] ^ kMask);
    return out;
}

constexpr const char* kScanReason = "the memory scan would read the sanitizer's shadow memory, terabytes of it";

// Whether a masked needle occurs, unmasked, anywhere in the process's writable memory, freed
// blocks included. The memory is read through /proc/self/mem, which a sanitizer does not watch;
// each piece read is unmasked in place, searched for the masked needle, then zeroed.
bool inWritableMemory(const QByteArray& needle) {
    QFile maps(QStringLiteral("/proc/self/maps"));
    if (!maps.open(QIODevice::ReadOnly)) return false;
    const int mem = ::open("/proc/self/mem", O_RDONLY | O_CLOEXEC);
    if (mem < 0) return false;
    std::vector<char> piece(1 << 20);
    const std::boyer_moore_horspool_searcher search(needle.begin(), needle.end());
    bool found = false;
    for (const QByteArray& line : maps.readAll().split('\n')) {
        const QList<QByteArray> fields = line.split(' ');
        if (fields.size() < 2 || !fields[1].startsWith("rw")) continue;
        const QList<QByteArray> range = fields[0].split('-');
        quint64 from = range.value(0).toULongLong(nullptr, 16);
        const quint64 to = range.value(1).toULongLong(nullptr, 16);
        while (!found && from < to) {
            const auto size = static_cast<size_t>(std::min<quint64>(piece.size(), to - from));
            const ssize_t read = ::pread(mem, piece.data(), size, static_cast<off_t>(from));
            if (read <= 0) break;
            for (ssize_t i = 0; i < read; ++i) piece[i] = char(piece[i] ^ kMask);
            found = std::search(piece.begin(), piece.begin() + read, search) != piece.begin() + read;
            std::fill(piece.begin(), piece.end(), 0);
            // The next piece starts early enough to catch a needle across the edge.
            from += std::max<quint64>(1, quint64(read) - std::min<quint64>(quint64(read), needle.size() - 1));
        }
    }
    ::close(mem);
    return found;
}

TEST(SecureEncryptionHelperTest, TheDefaultKeyIsTheConfiguredOne) {
    QByteArray key = Env::qrKey();
    const SecureEncryptionHelper given(QString::fromLatin1(key));
    wipeSecret(key);
    EXPECT_EQ(SecureEncryptionHelper().encrypt(QStringLiteral("token")), given.encrypt(QStringLiteral("token")));
    // The token of the configured development key, as the scanning side makes it.
    if (given.encrypt(QStringLiteral("probe")) == SecureEncryptionHelper(kDevelopmentKey).encrypt(QStringLiteral("probe"))) {
        EXPECT_EQ(SecureEncryptionHelper().encrypt(QStringLiteral("attendance:42:1767254400")), kDevelopmentToken);
    }
}

// The configured key is unmasked for each token and overwritten after it: once a token is made,
// neither its Base64 text (as bytes or as UTF-16) nor the key bytes are left in memory.
TEST(SecureEncryptionHelperTest, MakingATokenLeavesNoPlainKeyInMemory) {
    SKIP_UNDER_ADDRESS_SANITIZER(kScanReason);
    QByteArray text = Env::qrKey();
    QByteArray raw = QByteArray::fromBase64(text);
    QByteArray wide;
    for (const char c : text) wide.append(c).append('\0');
    const QList<QByteArray> needles{masked(text), masked(wide), masked(raw)};
    wipeSecret(text);
    wipeSecret(raw);
    wipeSecret(wide);
    ASSERT_EQ(needles[2].size(), 32);

    const SecureEncryptionHelper helper;
    for (int i = 0; i < 3; ++i) {
        const auto token = helper.encrypt(QStringLiteral("{\"date\":\"2026-01-01 08:00:00\",\"location_id\":%1}").arg(i));
        ASSERT_TRUE(token.has_value());
        EXPECT_TRUE(helper.decrypt(*token).has_value());
    }
    EXPECT_FALSE(inWritableMemory(needles[0])) << "the key's Base64 text";
    EXPECT_FALSE(inWritableMemory(needles[1])) << "the key's Base64 text as UTF-16";
    EXPECT_FALSE(inWritableMemory(needles[2])) << "the key bytes";
}

// The search finds what it is given, so its silence above means something.
TEST(SecureEncryptionHelperTest, TheMemorySearchFindsAKeptCopy) {
    SKIP_UNDER_ADDRESS_SANITIZER(kScanReason);
    QByteArray kept = QByteArray::fromBase64(kKey256.toLatin1());
    EXPECT_TRUE(inWritableMemory(masked(kept)));
    wipeSecret(kept);
}

}  // namespace
