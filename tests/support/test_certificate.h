#pragma once

#include <QByteArray>
#include <QSslCertificate>
#include <QStringList>

// A self-signed server certificate with a fresh P-256 key, made in this process for one test run:
// valid from an hour ago for a day, for the given host names and 127.0.0.1. Nothing of it is stored.
struct TestCertificate {
    QByteArray certificatePem;
    QByteArray privateKeyPem;

    static TestCertificate make(const QStringList& hostNames);
    QSslCertificate certificate() const { return QSslCertificate(certificatePem, QSsl::Pem); }
};
