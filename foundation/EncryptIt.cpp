#include "foundation/EncryptIt.h"

#include "velmora_config.h"

namespace {

// Both directions feed the scrambled byte back into the running key. All
// arithmetic is unsigned and reduced to 16 bits at every step.
inline std::uint16_t nextKey(std::uint16_t k, unsigned char scrambled)
{
    const std::uint32_t sum = (std::uint32_t(k) + scrambled) & 0xFFFFu;
    return std::uint16_t((sum * velmora::config::streamMult + velmora::config::streamAdd) & 0xFFFFu);
}

} // namespace

QByteArray EncryptString(const QByteArray &s, std::uint16_t key)
{
    QByteArray r(s);
    std::uint16_t k = key;
    for (qsizetype i = 0; i < s.size(); ++i) {
        const auto out = static_cast<unsigned char>(static_cast<unsigned char>(s[i]) ^ (k >> 8));
        r[i] = static_cast<char>(out);
        k = nextKey(k, out);
    }
    return r;
}

QByteArray DecryptString(const QByteArray &s, std::uint16_t key)
{
    QByteArray r(s);
    std::uint16_t k = key;
    for (qsizetype i = 0; i < s.size(); ++i) {
        const auto in = static_cast<unsigned char>(s[i]);
        r[i] = static_cast<char>(in ^ (k >> 8));
        k = nextKey(k, in);
    }
    return r;
}
