#pragma once

#include <QString>
#include <QVariant>
#include <cstddef>
#include <type_traits>

namespace fb {

// One column value of a fetched row. NULL reads as 0 or "".
class Field
{
public:
    Field() = default;
    Field(const QString &name, const QVariant &value) : m_name(name), m_value(value) {}

    const QString &name() const { return m_name; }
    bool isNull() const { return m_value.isNull(); }
    QString asString() const;        // numbers in C locale; dates as ISO text
    int asInt() const;               // text is read as a number (0 when not one)
    qint64 asInt64() const;
    double asDouble() const;
    const QVariant &value() const { return m_value; }

private:
    QString m_name;
    QVariant m_value;   // invalid/null QVariant = SQL NULL
};

// One input parameter. Text is bound as VARCHAR of its Windows-1250 byte
// length (empty text is '' and never NULL); numbers as INTEGER, BIGINT or
// DOUBLE PRECISION; null (and a parameter never set) as NULL.
class Param
{
public:
    enum class Kind { Unset, Null, Text, Int, Int64, Double };

    Param() = default;
    explicit Param(const QString &name) : m_name(name) {}

    Param &operator=(const QString &v) { m_kind = Kind::Text; m_text = v; return *this; }
    Param &operator=(const char *v) { return *this = QString::fromUtf8(v); }
    // Any integer type: INTEGER when it always fits, else BIGINT.
    template <typename T, std::enable_if_t<std::is_integral_v<T> && !std::is_same_v<T, bool>, int> = 0>
    Param &operator=(T v)
    {
        constexpr bool fitsInt = std::is_signed_v<T> ? sizeof(T) <= sizeof(int) : sizeof(T) < sizeof(int);
        m_kind = fitsInt ? Kind::Int : Kind::Int64;
        m_int = static_cast<qint64>(v);
        return *this;
    }
    Param &operator=(bool) = delete;   // no boolean columns: say 'T'/'N' or 1/0
    Param &operator=(double v) { m_kind = Kind::Double; m_double = v; return *this; }
    Param &operator=(std::nullptr_t) { setNull(); return *this; }
    void setString(const QString &v) { *this = v; }
    void setInt(int v) { *this = v; }
    void setDouble(double v) { *this = v; }
    void setNull() { m_kind = Kind::Null; }
    void clear() { m_kind = Kind::Unset; }

    const QString &name() const { return m_name; }   // empty for a bare '?'
    Kind kind() const { return m_kind; }
    bool isSet() const { return m_kind != Kind::Unset; }
    const QString &text() const { return m_text; }
    qint64 intValue() const { return m_int; }
    double doubleValue() const { return m_double; }

private:
    QString m_name;
    Kind m_kind = Kind::Unset;
    QString m_text;
    qint64 m_int = 0;
    double m_double = 0;
};

} // namespace fb
