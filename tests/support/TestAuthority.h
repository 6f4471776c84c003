#pragma once

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace tesmi::fakes {

// A throw-away certificate authority in a temporary folder, made with the
// openssl command line, and the server certificates it signs. Nothing of it
// outlives the object.
class TestAuthority {
public:
    TestAuthority()
    {
        write(QStringLiteral("ca.cnf"), "[ca]\ndefault_ca = authority\n"
                                        "[authority]\ndatabase = index.txt\nnew_certs_dir = .\nserial = serial\n"
                                        "default_md = sha256\npolicy = anything\ncopy_extensions = copy\n"
                                        "unique_subject = no\n"
                                        "[anything]\ncommonName = supplied\n");
        write(QStringLiteral("index.txt"), "");
        write(QStringLiteral("serial"), "01\n");
        openssl({"req", "-x509", "-newkey", "ec", "-pkeyopt", "ec_paramgen_curve:prime256v1", "-nodes", "-keyout",
                 "ca.key", "-out", "ca.pem", "-days", "2", "-subj", "/CN=Throw-away test authority", "-addext",
                 "basicConstraints=critical,CA:TRUE", "-addext", "keyUsage=critical,keyCertSign,cRLSign"});
    }

    // The authority's certificate, as cafile= names it.
    QString certificate() const { return dir_.filePath(QStringLiteral("ca.pem")); }

    // When a certificate is valid: from now, or long ago, or only in the future.
    enum class Validity { Current, Expired, NotYetValid };

    // A certificate for the names (subjectAltName: "DNS:localhost,IP:127.0.0.1")
    // and its key: the files `name`.pem and `name`.key, the first returned.
    QString issue(const QString &name, const QString &altNames, Validity validity = Validity::Current)
    {
        openssl({"req", "-newkey", "ec", "-pkeyopt", "ec_paramgen_curve:prime256v1", "-nodes", "-keyout", name + ".key",
                 "-out", name + ".csr", "-subj", "/CN=" + name, "-addext", "subjectAltName=" + altNames});
        QStringList dates{"-days", "2"};
        if (validity == Validity::Expired)
            dates = {"-startdate", "20200101000000Z", "-enddate", "20200102000000Z"};
        if (validity == Validity::NotYetValid)
            dates = {"-startdate", "20990101000000Z", "-enddate", "20990102000000Z"};
        openssl(QStringList{"ca", "-batch", "-config", "ca.cnf", "-cert", "ca.pem", "-keyfile", "ca.key", "-notext",
                            "-in", name + ".csr", "-out", name + ".pem"}
                + dates);
        return dir_.filePath(name + ".pem");
    }
    QString key(const QString &name) const { return dir_.filePath(name + ".key"); }

    // tesmi-server's options that serve HTTPS with the certificate `name`.
    QStringList serverOptions(const QString &name) const
    {
        return {"--tls-cert", dir_.filePath(name + ".pem"), "--tls-key", key(name)};
    }

private:
    void write(const QString &name, const QByteArray &text)
    {
        QFile file(dir_.filePath(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(text);
    }

    void openssl(const QStringList &arguments)
    {
        QProcess run;
        run.setWorkingDirectory(dir_.path());
        run.start(QStringLiteral("openssl"), arguments);
        ASSERT_TRUE(run.waitForFinished(30000));
        ASSERT_EQ(run.exitCode(), 0) << run.readAllStandardError().constData();
    }

    QTemporaryDir dir_;
};

} // namespace tesmi::fakes
