/*
 * Builds a short-lived self-signed TLS server identity with OpenSSL and returns it as two PEM
 * texts. The key comes first, then the certificate's fields and extensions, then the signature,
 * and pemOf serialises both. Owning pointers free what was already made when require throws.
 */
#include "support/test_certificate.h"

#include <openssl/bio.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/rand.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>

#include <functional>
#include <memory>
#include <stdexcept>
#include <string>

namespace {

// Free must return void to match here, as BIO_free_all does; BIO_free returns int.
template <class T, void (*Free)(T*)>
using Owned = std::unique_ptr<T, decltype([](T* p) { Free(p); })>;

void require(bool ok, const char* what) {
    if (!ok) throw std::runtime_error(std::string("test certificate: ") + what);
}

QByteArray pemOf(const std::function<int(BIO*)>& write) {
    Owned<BIO, BIO_free_all> bio(BIO_new(BIO_s_mem()));
    require(bio && write(bio.get()) == 1, "PEM writing failed");
    char* data = nullptr;
    // The pointer refers to the BIO's own buffer, so the bytes are copied before the BIO is freed.
    const long size = BIO_get_mem_data(bio.get(), &data);
    return QByteArray(data, static_cast<qsizetype>(size));
}

void addExtension(X509* certificate, int nid, const QByteArray& value) {
    X509V3_CTX context;
    X509V3_set_ctx_nodb(&context);
    X509V3_set_ctx(&context, certificate, certificate, nullptr, nullptr, 0);
    Owned<X509_EXTENSION, X509_EXTENSION_free> extension(X509V3_EXT_conf_nid(nullptr, &context, nid, value.constData()));
    // X509_add_ext stores a copy, so the local extension is still freed here; -1 appends it.
    require(extension && X509_add_ext(certificate, extension.get(), -1) == 1, "extension refused");
}

}  // namespace

TestCertificate TestCertificate::make(const QStringList& hostNames) {
    Owned<EVP_PKEY, EVP_PKEY_free> key(EVP_PKEY_Q_keygen(nullptr, nullptr, "EC", "P-256"));
    require(key != nullptr, "key generation failed");

    Owned<X509, X509_free> certificate(X509_new());
    require(certificate != nullptr, "no certificate");
    // Versions count from zero: 2 means X.509 v3, which extensions require.
    X509_set_version(certificate.get(), 2);
    unsigned char serial[16];
    require(RAND_bytes(serial, sizeof serial) == 1, "no random serial");
    // Clearing the top bit keeps the serial within 16 DER bytes: a first byte of 0xff becomes
    // 0x7f, so no leading zero is added.
    serial[0] &= 0x7f;
    Owned<BIGNUM, BN_free> number(BN_bin2bn(serial, sizeof serial, nullptr));
    BN_to_ASN1_INTEGER(number.get(), X509_get_serialNumber(certificate.get()));
    X509_gmtime_adj(X509_getm_notBefore(certificate.get()), -3600);
    X509_gmtime_adj(X509_getm_notAfter(certificate.get()), 24 * 3600);
    require(X509_set_pubkey(certificate.get(), key.get()) == 1, "public key refused");

    X509_NAME* name = X509_get_subject_name(certificate.get());
    const QByteArray common = hostNames.isEmpty() ? QByteArray("127.0.0.1") : hostNames.front().toUtf8();
    X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_UTF8, reinterpret_cast<const unsigned char*>(common.constData()), -1, -1, 0);
    X509_set_issuer_name(certificate.get(), name);

    // An empty list leaves the IP entry alone; hosts a and b append ",DNS:a,DNS:b".
    QByteArray alternatives = "IP:127.0.0.1";
    for (const QString& host : hostNames) alternatives += ",DNS:" + host.toUtf8();
    addExtension(certificate.get(), NID_subject_alt_name, alternatives);
    addExtension(certificate.get(), NID_basic_constraints, "critical,CA:FALSE");
    addExtension(certificate.get(), NID_key_usage, "critical,digitalSignature");
    addExtension(certificate.get(), NID_ext_key_usage, "serverAuth");
    // The signature covers the fields and extensions set above, so they must not change after it.
    // Success returns the signature's length, hence the test for above zero.
    require(X509_sign(certificate.get(), key.get(), EVP_sha256()) > 0, "signing failed");

    TestCertificate made;
    made.certificatePem = pemOf([&](BIO* bio) { return PEM_write_bio_X509(bio, certificate.get()); });
    made.privateKeyPem = pemOf([&](BIO* bio) {
        return PEM_write_bio_PrivateKey(bio, key.get(), nullptr, nullptr, 0, nullptr, nullptr);
    });
    return made;
}
