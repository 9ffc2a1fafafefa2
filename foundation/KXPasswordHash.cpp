/*
 * Makes and checks stored password strings that carry their own iteration count and salt. Make
 * draws a salt and MakeWithSalt builds the string; Check takes it apart with parse, derives a key
 * from the typed password with the same salt and count, and compares the two. Matches is the entry
 * for values that may be either a hash or clear text.
 */
#include "foundation/KXPasswordHash.h"

#include "foundation/KXCodec.h"

#include <QRandomGenerator>
#include <QStringList>

#include <openssl/crypto.h>
#include <openssl/evp.h>

namespace pwdhash {

namespace {
// Length of the derived key in bytes; parse accepts only a stored hash of exactly this size.
constexpr int kKeyLength = 32;

QByteArray derive(const QString &password, const QByteArray &salt, int iterations)
{
    return Pbkdf2Sha256(cp1250::encode(password), salt, iterations, kKeyLength);
}

// Salt and hash are set only on success, but iterations may already be overwritten when false is
// returned.
bool parse(const QString &stored, int &iterations, QByteArray &salt, QByteArray &hash)
{
    const QStringList parts = stored.split(u'$');
    if (parts.size() != 4 || parts[0] != QLatin1String("pbkdf2_sha256"))
        return false;
    bool ok = false;
    iterations = parts[1].toInt(&ok);
    if (!ok || iterations < kMinIterations || iterations > kMaxIterations)
        return false;
    // Strict decoding: a stray character makes the value malformed instead of being skipped.
    auto s = QByteArray::fromBase64Encoding(parts[2].toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
    auto h = QByteArray::fromBase64Encoding(parts[3].toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
    if (!s || !h || (*s).isEmpty() || (*h).size() != kKeyLength)
        return false;
    salt = *s;
    hash = *h;
    return true;
}
} // namespace

QByteArray Pbkdf2Sha256(const QByteArray &password, const QByteArray &salt, int iterations, int length)
{
    if (iterations < 1 || length < 1)
        return QByteArray();
    QByteArray out(length, '\0');
    if (PKCS5_PBKDF2_HMAC(password.constData(), int(password.size()),
                          reinterpret_cast<const unsigned char *>(salt.constData()), int(salt.size()), iterations,
                          EVP_sha256(), length, reinterpret_cast<unsigned char *>(out.data()))
        != 1)
        return QByteArray();
    return out;
}

QString MakeWithSalt(const QString &password, const QByteArray &salt, int iterations)
{
    if (iterations < kMinIterations || iterations > kMaxIterations || salt.isEmpty())
        return QString();
    // Base64 text holds no '%', so a filled-in part cannot be taken for a later placeholder.
    return QStringLiteral("pbkdf2_sha256$%1$%2$%3")
        .arg(iterations)
        .arg(QString::fromLatin1(salt.toBase64()))
        .arg(QString::fromLatin1(derive(password, salt, iterations).toBase64()));
}

QString Make(const QString &password, int iterations)
{
    QByteArray salt(16, '\0');
    // Fills the 16 bytes as four 32-bit words from the system's generator; the salt size must stay
    // a multiple of 4 or its tail would remain zero.
    QRandomGenerator::system()->fillRange(reinterpret_cast<quint32 *>(salt.data()), salt.size() / 4);
    return MakeWithSalt(password, salt, iterations);
}

bool IsHash(const QString &stored)
{
    int it;
    QByteArray s, h;
    return parse(stored, it, s, h);
}

bool ClaimsHash(const QString &stored)
{
    return stored.startsWith(QLatin1String("pbkdf2_sha256$"));
}

bool Matches(const QString &password, const QString &stored)
{
    // The prefix alone decides the path, so a damaged hash goes to Check and fails there, and is
    // never compared as clear text.
    return ClaimsHash(stored) ? Check(password, stored) : password == stored;
}

bool Check(const QString &password, const QString &stored)
{
    int iterations;
    QByteArray salt, hash;
    if (!parse(stored, iterations, salt, hash))
        return false;
    const QByteArray got = derive(password, salt, iterations);
    // The size comes first because a failed derivation is empty and the comparison reads
    // kKeyLength bytes. CRYPTO_memcmp takes the same time wherever the bytes differ.
    return got.size() == kKeyLength && CRYPTO_memcmp(got.constData(), hash.constData(), kKeyLength) == 0;
}

} // namespace pwdhash
