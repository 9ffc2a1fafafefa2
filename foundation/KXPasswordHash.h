#pragma once

#include <QByteArray>
#include <QString>

// Stored passwords: "pbkdf2_sha256$<iterations>$<salt base64>$<hash base64>",
// PBKDF2-SHA256 over the password's Windows-1250 bytes.
namespace pwdhash {

inline constexpr int kDefaultIterations = 600'000;
// Stored hashes claiming a count outside this range are refused: a hostile
// value must neither hang the check nor pass a trivial one.
inline constexpr int kMinIterations = 1'000;
inline constexpr int kMaxIterations = 2'000'000;

QString Make(const QString &password, int iterations = kDefaultIterations);
// Deterministic form for build tools and tests that need a fixed salt. An
// iteration count outside the accepted range gives an empty string.
QString MakeWithSalt(const QString &password, const QByteArray &salt, int iterations);
// Raw PBKDF2-HMAC-SHA256 of the given bytes; empty on failure.
QByteArray Pbkdf2Sha256(const QByteArray &password, const QByteArray &salt, int iterations, int length);
// True when the typed password matches the stored hash; a stored value that
// is not a well-formed hash never matches.
bool Check(const QString &password, const QString &stored);
bool IsHash(const QString &stored);
// True when the value is in our hash form, well-formed or not: such a value
// is never taken for a clear password.
bool ClaimsHash(const QString &stored);
// A stored password as the programs meet it: a value in our hash form is
// checked as a hash; any other value was stored in clear by the older
// programs and must match exactly.
bool Matches(const QString &password, const QString &stored);

} // namespace pwdhash
