/*
 * Checks how binary and 32-bit values are read by name from a registry kept as a text file. One
 * file is written at the start, and the tests open it with fresh stores, so no open key carries
 * over from one to the next. A key has to be opened before its values can be read. A value that is
 * missing or malformed comes back as no value rather than as an error, so the tables hold the
 * expected presence beside the expected content.
 */
#include "platform/os/KXKeyStore.h"

#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

namespace {
const QString kKey = QStringLiteral("SOFTWARE\\Tarnwick\\Velmora\\DataBaseDemo");
}

class TestKeyStore : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void readBinary_data();
    void readBinary();
    void readDword_data();
    void readDword();
    void keyNamesAreCaseBlind();
    void missingKeyOrFile();
    void nothingReadBeforeOpen();
    void defaultFileFollowsEnvironment();

private:
    QTemporaryDir m_dir;
    QString m_file;
};

void TestKeyStore::initTestCase()
{
    m_file = m_dir.filePath("registry.ini");
    QFile f(m_file);
    QVERIFY(f.open(QIODevice::WriteOnly));
    // Written as raw bytes with CRLF line ends. The malformed entries each back one row of the
    // tables below, so changing a value here means changing its row too.
    f.write("[SOFTWARE\\Tarnwick\\Velmora\\DataBaseDemo]\r\n"
            "param1s=0b000000\r\n"
            "param1=e214d81b78f2b27a\r\n"
            "spaced=E2 14, d8\r\n"
            "odd=abc\r\n"
            "nothex=zz00\r\n"
            "otherletters=\xd9\xa3\xd9\xa3\r\n"  // Polish letters, not hex
            "empty=\r\n"
            "short=0b00\r\n"
            "big=ffffffff\r\n"
            "[SOFTWARE\\Tarnwick\\Velmora\\DataBase]\r\n"
            "param1s=02000000\r\n");
}

void TestKeyStore::readBinary_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("present");
    QTest::addColumn<QByteArray>("bytes");
    QTest::newRow("lower-case hex") << "param1" << true << QByteArray::fromHex("e214d81b78f2b27a");
    QTest::newRow("upper case, blanks and commas") << "spaced" << true << QByteArray("\xe2\x14\xd8", 3);
    // The length is given because the value holds zero bytes; without it the array would end at
    // the first one.
    QTest::newRow("name case-blind") << "PARAM1S" << true << QByteArray("\x0b\0\0\0", 4);
    // An entry with nothing after "=" is present with no bytes, unlike a missing one.
    QTest::newRow("empty value") << "empty" << true << QByteArray();
    // Three digits do not make whole bytes, so the value is refused as a whole and not cut to its
    // first byte.
    QTest::newRow("odd digit count") << "odd" << false << QByteArray();
    QTest::newRow("not hex") << "nothex" << false << QByteArray();
    QTest::newRow("non-ASCII letters") << "otherletters" << false << QByteArray();
    QTest::newRow("missing value") << "param9" << false << QByteArray();
}

void TestKeyStore::readBinary()
{
    QFETCH(QString, name);
    QFETCH(bool, present);
    QFETCH(QByteArray, bytes);
    TKXKeyStore ks(m_file);
    QVERIFY(ks.OpenKeyReadOnly(kKey));
    const auto v = ks.ReadBinary(name);
    QCOMPARE(v.has_value(), present);
    if (present)
        QCOMPARE(*v, bytes);
}

void TestKeyStore::readDword_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("present");
    QTest::addColumn<quint32>("value");
    // The bytes 0b 00 00 00 are read with the lowest first, which gives 11.
    QTest::newRow("little-endian 11") << "param1s" << true << quint32(11);
    QTest::newRow("all ones") << "big" << true << quint32(0xFFFFFFFFu);
    // A number needs exactly four bytes: two are not padded and eight are not cut.
    QTest::newRow("two bytes") << "short" << false << quint32(0);
    QTest::newRow("eight bytes") << "param1" << false << quint32(0);
    QTest::newRow("missing") << "none" << false << quint32(0);
}

void TestKeyStore::readDword()
{
    QFETCH(QString, name);
    QFETCH(bool, present);
    QFETCH(quint32, value);
    TKXKeyStore ks(m_file);
    QVERIFY(ks.OpenKeyReadOnly(kKey));
    const auto v = ks.ReadDword(name);
    QCOMPARE(v.has_value(), present);
    if (present)
        QCOMPARE(*v, value);
}

void TestKeyStore::keyNamesAreCaseBlind()
{
    TKXKeyStore ks(m_file);
    QVERIFY(ks.KeyExists("software\\tarnwick\\velmora\\database"));
    QVERIFY(ks.OpenKeyReadOnly("SOFTWARE\\TARNWICK\\VELMORA\\DATABASE"));
    // This key's name is the beginning of the other one's. Getting 2 and not 11 shows that whole
    // names are compared.
    QCOMPARE(ks.ReadDword("param1s").value_or(0), quint32(2));
}

void TestKeyStore::missingKeyOrFile()
{
    TKXKeyStore ks(m_file);
    QVERIFY(!ks.KeyExists("SOFTWARE\\Tarnwick\\Inny"));
    QVERIFY(!ks.OpenKeyReadOnly("SOFTWARE\\Tarnwick\\Inny"));
    TKXKeyStore none(m_dir.filePath("missing.ini"));
    QVERIFY(!none.KeyExists(kKey));
    QVERIFY(!none.OpenKeyReadOnly(kKey));
    // After a failed open, reading gives no value.
    QVERIFY(!none.ReadBinary("param1").has_value());
    QVERIFY(!QFile::exists(m_dir.filePath("missing.ini")));  // reading makes no file
}

void TestKeyStore::nothingReadBeforeOpen()
{
    TKXKeyStore ks(m_file);
    QVERIFY(!ks.ReadBinary("param1").has_value());
    QVERIFY(!ks.ReadDword("param1s").has_value());
}

void TestKeyStore::defaultFileFollowsEnvironment()
{
    // Cleared first, so that the built-in path shows whatever the caller's environment holds.
    qunsetenv("VELMORA_REGISTRY");
    QCOMPARE(TKXKeyStore::DefaultFileName(), QStringLiteral("/etc/Tarnwick/registry.ini"));
    qputenv("VELMORA_REGISTRY", m_file.toLocal8Bit());
    QCOMPARE(TKXKeyStore::DefaultFileName(), m_file);
    // Made without a file name, the store reads the file named by the variable: 11 is the value
    // under the opened key.
    TKXKeyStore ks;
    QVERIFY(ks.OpenKeyReadOnly(kKey));
    QCOMPARE(ks.ReadDword("param1s").value_or(0), quint32(11));
    qunsetenv("VELMORA_REGISTRY");
}

QTEST_GUILESS_MAIN(TestKeyStore)
#include "tst_keystore.moc"
