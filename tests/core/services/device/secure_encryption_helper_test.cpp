#include <gtest/gtest.h>

#include "core/services/device/secure_encryption_helper.h"

namespace {

const QString kKey256 = QStringLiteral("AAECAwQFBgcICQoLDA0ODxAREhMUFRYXGBkaGxwdHh8=");  // bytes 00..1f
const QString kKey128 = QStringLiteral("AAECAwQFBgcICQoLDA0ODw==");                      // bytes 00..0f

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

TEST(SecureEncryptionHelperTest, TheDefaultKeyIsTheConfiguredOne) {
    EXPECT_EQ(SecureEncryptionHelper().encrypt(QStringLiteral("token")),
              SecureEncryptionHelper(Env::qrKey()).encrypt(QStringLiteral("token")));
}

}  // namespace
