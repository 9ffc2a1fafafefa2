/*
 * Checks two byte scramblers: the stream functions EncryptString and DecryptString, driven by a
 * 16-bit key, and TKXCrypt, which adds a repeating text key to its Cryptogram in place. The stream
 * is held to fixed vectors and to a second implementation, reference(), so a change that still
 * round-trips but could no longer read existing data is caught. TKXCrypt needs Key and Cryptogram
 * set before Encrypt or Decrypt, and both calls overwrite Cryptogram. Neither scrambler changes
 * the length of the text or reports a wrong key.
 */
#include "foundation/EncryptIt.h"
#include "foundation/KXCodec.h"
#include "foundation/uKXCrypt.h"
#include "velmora_config.h"

#include <QtTest>

namespace {
// The scrambler must keep reading files written by earlier installations;
// the golden vectors below hold only for the shipped default settings.
constexpr bool kDefaultSettings = velmora::config::streamKey == 47251 && velmora::config::streamMult == 52845
                                  && velmora::config::streamAdd == 22719;

// Independent statement of the stream algorithm, for the table tests.
QByteArray reference(const QByteArray &s, quint16 key)
{
    QByteArray r;
    // Held in 32 bits so that the product below is computed unsigned; the mask then keeps the low
    // 16 bits as the next key.
    quint32 k = key;
    for (char ch : s) {
        const quint8 out = quint8(quint8(ch) ^ (k >> 8));
        r.append(char(out));
        // The scrambled byte feeds the next key. With key 0x1234 and the default settings, byte
        // 0x00 becomes 0x12; the next key is (0x1246 * 52845 + 22719) & 0xFFFF = 0x748D, so a
        // following 0x01 becomes 0x75.
        k = (((k + out) & 0xFFFF) * velmora::config::streamMult + velmora::config::streamAdd) & 0xFFFF;
    }
    return r;
}
} // namespace

class TestScramblers : public QObject
{
    Q_OBJECT
private slots:
    void goldenVector();
    void roundTrip_data();
    void roundTrip();
    void emptyText();
    void oneByteUsesHighByteOfKey();
    void inputNotChanged();
    void bothDirectionsFeedBackScrambledByte();
    void cryptEmptyKeyLeavesText();
    void cryptRoundTrip_data();
    void cryptRoundTrip();
    void cryptKeyWraps();
    void cryptLongKeyUsesFirstCharacters();
    void cryptSumWrapsAbove255();
};

void TestScramblers::goldenVector()
{
    // The expected hex depends on the multiplier, the addend and the key, so another configuration
    // skips this test instead of failing it.
    if constexpr (!kDefaultSettings)
        QSKIP("installation settings differ from the defaults");
    // Encoding to cp1250 first gives one byte for each character, 22 here. UTF-8 would take more
    // bytes and give another result.
    const QByteArray plain = cp1250::encode(QStringLiteral("Zażółć gęślą jaźń 2025"));
    QCOMPARE(plain.toHex(), QByteArray("5a61bff3b3e62067ea9c6cb9206a619ff12032303235"));
    const QByteArray scrambled = EncryptString(plain, velmora::config::streamKey);
    QCOMPARE(scrambled.toHex(), QByteArray("e214d81b78f2b27a8848b729deb40fc46223a680fc99"));
    QCOMPARE(DecryptString(QByteArray::fromHex("e214d81b78f2b27a8848b729deb40fc46223a680fc99"),
                           velmora::config::streamKey),
             plain);
    // Zero bytes and bytes above 127 under a second key.
    QCOMPARE(EncryptString(QByteArray("\x00\x01\xff\x80 abc", 8), 0x1234).toHex(), QByteArray("1275397c91c0d666"));
}

void TestScramblers::roundTrip_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<int>("key");
    // The explicit length keeps the zero bytes; without it the literal would end at the first one.
    QTest::newRow("zero bytes") << QByteArray("\0\0\0a\0", 5) << 47251;
    QTest::newRow("high bytes") << QByteArray("\x80\x9f\xa5\xb9\xff\xfe", 6) << 1;
    QTest::newRow("all byte values") << [] {
        QByteArray b;
        for (int i = 0; i < 256; ++i)
            b.append(char(i));
        return b;
    }() << 65535;
    QTest::newRow("key 0") << QByteArray("plan pracownika") << 0;
    QTest::newRow("archiver key") << QByteArray("<IDYEAR>2025</IDYEAR>") << int(velmora::config::archiverKey);
}

void TestScramblers::roundTrip()
{
    QFETCH(QByteArray, text);
    QFETCH(int, key);
    const QByteArray s = EncryptString(text, quint16(key));
    QCOMPARE(s.size(), text.size());
    QCOMPARE(s, reference(text, quint16(key)));
    const QByteArray back = DecryptString(s, quint16(key));
    QCOMPARE(back, text);
    // A wrong key yields nonsense of the same length, no error.
    const QByteArray wrong = DecryptString(s, quint16(key + 1));
    QCOMPARE(wrong.size(), text.size());
    if (!text.isEmpty())
        QVERIFY(wrong != text);
}

void TestScramblers::emptyText()
{
    QVERIFY(EncryptString(QByteArray(), 123).isEmpty());
    QVERIFY(DecryptString(QByteArray(), 123).isEmpty());
    TKXCrypt c;
    c.Key = "klucz";
    c.Encrypt();
    QVERIFY(c.Cryptogram.isEmpty());
    c.Decrypt();
    QVERIFY(c.Cryptogram.isEmpty());
}

void TestScramblers::oneByteUsesHighByteOfKey()
{
    // Just the high byte of the key touches the first character: 0x41 ^ 0xAB = 0xEA. The low byte
    // 0x12 first matters for a second character.
    QCOMPARE(EncryptString(QByteArray("A"), 0xAB12), QByteArray(1, char('A' ^ 0xAB)));
    QCOMPARE(DecryptString(QByteArray(1, char('A' ^ 0xAB)), 0xAB12), QByteArray("A"));
}

void TestScramblers::inputNotChanged()
{
    const QByteArray in("tekst");
    const QByteArray copy = in;
    EncryptString(in, 99);
    DecryptString(in, 99);
    QCOMPARE(in, copy);
}

void TestScramblers::bothDirectionsFeedBackScrambledByte()
{
    // Decrypting the plain text equals encrypting only if the feedback byte
    // differs; this pins which byte each direction feeds back.
    const QByteArray text("ab");
    const quint16 key = 0x0101;
    const QByteArray enc = EncryptString(text, key);
    // Encrypting feeds back its output: 'a' ^ 0x01 = 0x60 is added to the key before the next
    // step.
    const quint16 k2 = quint16((((key + quint8(enc[0])) & 0xFFFF) * velmora::config::streamMult
                                + velmora::config::streamAdd)
                               & 0xFFFF);
    QCOMPARE(quint8(enc[1]), quint8('b' ^ (k2 >> 8)));
    const QByteArray dec = DecryptString(text, key);
    // Decrypting feeds back its input, so here 0x61 is added. In both directions that is the
    // scrambled side, which keeps the two key sequences equal in a real round trip.
    const quint16 k3 = quint16((((key + quint8('a')) & 0xFFFF) * velmora::config::streamMult
                                + velmora::config::streamAdd)
                               & 0xFFFF);
    QCOMPARE(quint8(dec[1]), quint8('b' ^ (k3 >> 8)));
}

void TestScramblers::cryptEmptyKeyLeavesText()
{
    TKXCrypt c;
    c.Cryptogram = QByteArray("hasło\0x", 7);
    // Seven bytes: six of text, as ł takes two in UTF-8, then a zero byte that must not end the
    // text early.
    c.Encrypt();
    QCOMPARE(c.Cryptogram, QByteArray("hasło\0x", 7));
    c.Decrypt();
    QCOMPARE(c.Cryptogram, QByteArray("hasło\0x", 7));
}

void TestScramblers::cryptRoundTrip_data()
{
    QTest::addColumn<QByteArray>("key");
    QTest::addColumn<QByteArray>("text");
    QTest::newRow("password-file key") << QByteArray(velmora::config::pwdFileKey) << QByteArray("masterkey");
    QTest::newRow("zero and high bytes") << QByteArray("\xff\x01", 2) << QByteArray("\x00\xff\x80\x7f", 4);
    QTest::newRow("text longer than key") << QByteArray("ab") << QByteArray("0123456789");
}

void TestScramblers::cryptRoundTrip()
{
    QFETCH(QByteArray, key);
    QFETCH(QByteArray, text);
    TKXCrypt c;
    c.Key = key;
    c.Cryptogram = text;
    c.Encrypt();
    QCOMPARE(c.Cryptogram.size(), text.size());
    // Each byte is the sum of text and key byte modulo 256, with the key index wrapping. With key
    // "ab", the third character '2' meets 'a' again: 0x32 + 0x61 = 0x93.
    for (qsizetype i = 0; i < text.size(); ++i)
        QCOMPARE(quint8(c.Cryptogram[i]), quint8((quint8(text[i]) + quint8(key[i % key.size()])) & 0xFF));
    c.Decrypt();
    QCOMPARE(c.Cryptogram, text);
}

void TestScramblers::cryptKeyWraps()
{
    const QByteArray key(velmora::config::pwdFileKey);
    QCOMPARE(key.size(), 20);
    TKXCrypt c;
    c.Key = key;
    // Adding the key to zero bytes leaves the key bytes themselves, so the result shows directly
    // which key character was used where.
    c.Cryptogram = QByteArray(21, '\0');
    c.Encrypt();
    // Byte 21 uses the key's first character again.
    QCOMPARE(c.Cryptogram[20], key[0]);
    QCOMPARE(c.Cryptogram[19], key[19]);
}

void TestScramblers::cryptLongKeyUsesFirstCharacters()
{
    TKXCrypt a, b;
    a.Key = "ABCDEFGH";
    b.Key = "ABC";
    // Three text bytes reach just the first three key characters, which both keys share.
    a.Cryptogram = b.Cryptogram = "xyz";
    a.Encrypt();
    b.Encrypt();
    QCOMPARE(a.Cryptogram, b.Cryptogram);
}

void TestScramblers::cryptSumWrapsAbove255()
{
    TKXCrypt c;
    c.Key = QByteArray(1, char(0xF0));
    c.Cryptogram = QByteArray(1, char(0x20));
    c.Encrypt();
    // 0xF0 + 0x20 = 0x110, cut to 0x10. Decrypting computes 0x10 - 0xF0, which wraps back to 0x20.
    QCOMPARE(quint8(c.Cryptogram[0]), quint8(0x10));  // below the text byte
    c.Decrypt();
    QCOMPARE(quint8(c.Cryptogram[0]), quint8(0x20));
}

QTEST_GUILESS_MAIN(TestScramblers)
#include "tst_scramblers.moc"
