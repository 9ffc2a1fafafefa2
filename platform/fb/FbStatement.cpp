/*
 * Runs SQL text with named parameters through the Firebird DSQL calls and turns the resulting
 * columns into QVariants. Setting the text finds the parameters without the server; preparing
 * allocates the handle and ties output buffers to the columns; executing binds the values and
 * opens a cursor or reads a single row; each fetch refills the same buffers, which are then copied
 * into m_row. The handle, buffers and column names live from prepare() to unprepare(), while the
 * text and parameter values outlast both. The field conversions at the end work on the copied
 * values and need no server.
 */
#include "platform/fb/FbStatement.h"
#include "platform/fb/FbInternal.h"
#include "platform/fb/FbTransaction.h"

#include "foundation/KXCodec.h"

#include <QDate>
#include <QDateTime>
#include <QTime>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace fb {

using namespace detail;

// ---------------------------------------------------------------- parameters

QString RewriteParams(const QString &sql, QStringList *names)
{
    // One pass with a single state, the open quote character. For A=:id AND B=':x' the result is
    // A=? AND B=':x' and names receives ID, since the second colon lies inside a literal.
    QString out;
    out.reserve(sql.size());
    QChar quote;                       // current quote character, null outside
    const int n = sql.size();
    auto isNameChar = [](QChar c) {
        return c.isLetterOrNumber() || c == QLatin1Char('_') || c == QLatin1Char('$');
    };
    for (int i = 0; i < n; ++i) {
        const QChar c = sql.at(i);
        if (!quote.isNull()) {
            // In 'it''s' the second quote ends the literal and the third opens it again, so the
            // doubled quote is copied unchanged.
            if (c == quote)
                quote = QChar();       // a doubled quote re-enters at once
            out += c;
            continue;
        }
        if (c == QLatin1Char('\'') || c == QLatin1Char('"')) {
            quote = c;
            out += c;
        } else if (c == QLatin1Char('?')) {
            // The empty entry keeps names in step with the question marks.
            if (names)
                names->append(QString());
            out += c;
        } else if (c == QLatin1Char(':')) {
            int j = i + 1;
            while (j < n && isNameChar(sql.at(j)))
                ++j;
            if (j == i + 1)
                throw Error(QStringLiteral("Parameter name expected after ':' at position %1").arg(i + 1));
            if (names)
                names->append(sql.mid(i + 1, j - i - 1).toUpper());
            out += QLatin1Char('?');
            // The loop's own ++i then lands on the first character after the name.
            i = j - 1;
        } else {
            out += c;
        }
    }
    return out;
}

// ---------------------------------------------------------------- impl

namespace {

// Allocates a descriptor with room for n columns, at least one. It comes from calloc, so it must
// be released with std::free, and sqln tells the client how many slots it may fill.
XSQLDA *allocDa(int n)
{
    if (n < 1)
        n = 1;
    auto *da = static_cast<XSQLDA *>(std::calloc(1, XSQLDA_LENGTH(n)));
    da->version = SQLDA_VERSION1;
    da->sqln = static_cast<ISC_SHORT>(n);
    return da;
}

} // namespace

// Holds the memory the client library writes into. The descriptor out points into outBuf and
// outInd, so neither may be resized while out is in use.
struct Statement::Impl
{
    XSQLDA *out = nullptr;
    XSQLDA *in = nullptr;
    std::vector<QByteArray> outBuf;
    std::vector<short> outInd;

    ~Impl() { freeAll(); }
    void freeAll()
    {
        std::free(out);
        std::free(in);
        // Null pointers make a second call harmless; unprepare() and the destructor both come
        // here.
        out = in = nullptr;
        outBuf.clear();
        outInd.clear();
    }
};

Statement::Statement(Database &db, Transaction &tr) : m_db(&db), m_tr(&tr), d(new Impl)
{
    // Registered so that Database::detach() can drop this statement's handle while the attachment
    // is still open.
    m_db->registerStatement(this);
}

Statement::~Statement()
{
    unprepare();
    // m_db is null when the database was destroyed first.
    if (m_db)
        m_db->unregisterStatement(this);
}

void Statement::setTransaction(Transaction &tr)
{
    // An open cursor belongs to the old transaction, so it is closed before the switch; the
    // prepared handle is kept.
    close();
    m_tr = &tr;
}

void Statement::setSql(const QStringList &lines)
{
    unprepare();
    m_lines = lines;
    rebuildParams();
}

void Statement::addLine(const QString &line)
{
    QStringList l = m_lines;
    l << line;
    // Goes through setSql(), so parameter values set before this call are lost; add the lines
    // first, then set the values.
    setSql(l);
}

// Maps each question mark to a parameter. For A=:X OR B=:Y OR C=:X OR D=? the names are X, Y, X
// and an empty one; m_params holds three entries and m_positionToParam becomes 0, 1, 0, 2, so one
// value for X serves both places.
void Statement::rebuildParams()
{
    m_paramNames.clear();
    m_params.clear();
    m_positionToParam.clear();
    QStringList names;
    try {
        RewriteParams(m_lines.join(QLatin1Char('\n')), &names);
    } catch (const Error &) {
        // reported again by prepare()
        names.clear();
    }
    m_paramNames = names;
    for (const QString &name : std::as_const(names)) {
        int idx = -1;
        // A bare question mark has no name to match, so each gets its own entry.
        if (!name.isEmpty())
            for (int k = 0; k < m_params.size(); ++k)
                if (m_params[k].name() == name) {
                    idx = k;
                    break;
                }
        if (idx < 0) {
            m_params.append(Param(name));
            idx = m_params.size() - 1;
        }
        m_positionToParam.append(idx);
    }
}

Param &Statement::param(int index)
{
    if (index < 0 || index >= m_params.size())
        throw Error(QStringLiteral("Parameter index %1 out of range").arg(index));
    // The reference points into m_params, which the next change of text rebuilds; do not keep it
    // beyond that.
    return m_params[index];
}

Param &Statement::param(const QString &name)
{
    const QString up = name.toUpper();
    for (Param &p : m_params)
        if (p.name() == up)
            return p;
    throw Error(QStringLiteral("Parameter \"%1\" not found").arg(name));
}

bool Statement::hasParam(const QString &name) const
{
    const QString up = name.toUpper();
    for (const Param &p : m_params)
        if (p.name() == up)
            return true;
    return false;
}

void Statement::prepare()
{
    if (!m_db || !m_db->connected())
        throw Error(QStringLiteral("Database is not connected"));
    // Also resets the statement type to 0, which matters below when the type query fails.
    unprepare();
    QStringList names;
    const QString text = RewriteParams(m_lines.join(QLatin1Char('\n')), &names);
    const QByteArray sqlBytes = cp1250::encode(text);

    ISC_STATUS_ARRAY st;
    isc_stmt_handle h = 0;
    isc_dsql_allocate_statement(st, m_db->handlePtr(), &h);
    check(st);
    m_handle = h;

    // One slot is enough for a first try: the client reports the true column count in sqld even
    // when it exceeds sqln.
    d->out = allocDa(1);
    // Length 0 means that the text ends at its null byte; the 1 after it is the SQL dialect.
    isc_dsql_prepare(st, m_tr->handlePtr(), &m_handle, 0, sqlBytes.constData(), 1, d->out);
    if (failed(st)) {
        // The error is built first, then the half-made statement is dropped, so prepared() is
        // false and a later execute() starts afresh.
        const Error e = errorFrom(st);
        unprepare();
        throw e;
    }

    // statement type
    const char typeItem[] = {isc_info_sql_stmt_type};
    char info[32] = {};
    isc_dsql_sql_info(st, &m_handle, sizeof typeItem, typeItem, sizeof info, info);
    if (!failed(st) && info[0] == isc_info_sql_stmt_type) {
        // Same reply layout as for database information: item code, two-byte length, value.
        const short len = static_cast<short>(isc_vax_integer(info + 1, 2));
        m_stmtType = static_cast<int>(isc_vax_integer(info + 3, len));
    }

    // output columns
    if (d->out->sqld > d->out->sqln) {
        const int n = d->out->sqld;
        std::free(d->out);
        d->out = allocDa(n);
        isc_dsql_describe(st, &m_handle, 1, d->out);
        if (failed(st)) {
            const Error e = errorFrom(st);
            unprepare();
            throw e;
        }
    }
    const int nOut = d->out->sqld;
    d->outBuf.assign(nOut, QByteArray());
    d->outInd.assign(nOut, 0);
    m_fieldNames.clear();
    for (int i = 0; i < nOut; ++i) {
        XSQLVAR &v = d->out->sqlvar[i];
        int size = v.sqllen;
        // The low bit of sqltype is the nullable flag and is masked off to compare types. A
        // VARCHAR of 10 bytes needs 2 more for its length prefix, so with the spare byte its
        // buffer has 13.
        if ((v.sqltype & ~1) == SQL_VARYING)
            size += 2;
        d->outBuf[i] = QByteArray(size + 1, '\0');
        v.sqldata = d->outBuf[i].data();
        v.sqlind = &d->outInd[i];
        // Marks the column nullable, so that the client reports NULL through the indicator.
        v.sqltype |= 1;
        // The alias is stored in upper case, which lets fieldIndex() ignore the case of the name
        // it is given.
        m_fieldNames << cp1250::decode(QByteArray(v.aliasname, v.aliasname_length)).toUpper();
    }

    // input description (used for the type of NULL parameters)
    d->in = allocDa(names.size());
    if (!names.isEmpty()) {
        isc_dsql_describe_bind(st, &m_handle, 1, d->in);
        if (failed(st)) {
            const Error e = errorFrom(st);
            unprepare();
            throw e;
        }
        if (d->in->sqld > d->in->sqln) {
            const int n = d->in->sqld;
            std::free(d->in);
            d->in = allocDa(n);
            isc_dsql_describe_bind(st, &m_handle, 1, d->in);
            check(st);
        }
    }
    m_row = QVector<QVariant>(nOut);
    // There is no row before execute(), so eof() starts out true.
    m_eof = true;
    m_fetched = 0;
}

bool Statement::isSelect() const
{
    return m_stmtType == isc_info_sql_stmt_select || m_stmtType == isc_info_sql_stmt_select_for_upd;
}

namespace {

// Copies one column out of the fetch buffer, so the value survives the next fetch. NULL and types
// without a case give a null QVariant. Blobs need the live attachment and transaction, because the
// row holds just their id.
QVariant readVar(const XSQLVAR &v, isc_db_handle *db, isc_tr_handle *tr)
{
    if ((v.sqltype & 1) && v.sqlind && *v.sqlind < 0)
        return QVariant();
    const char *p = v.sqldata;
    const int type = v.sqltype & ~1;
    // Scaled numbers arrive as integers: a raw 12345 with sqlscale -2 becomes 12345 / 100 =
    // 123.45.
    auto scaled = [&](qint64 raw) -> QVariant {
        if (v.sqlscale < 0)
            return QVariant(static_cast<double>(raw) / std::pow(10.0, -v.sqlscale));
        return QVariant(raw);
    };
    switch (type) {
    case SQL_TEXT:
        // CHAR values keep their padding blanks.
        return cp1250::decode(QByteArray(p, v.sqllen));
    case SQL_VARYING: {
        short len;
        // The first two bytes are the length and the text follows; memcpy is used because the
        // buffer need not be aligned for the type.
        std::memcpy(&len, p, 2);
        return cp1250::decode(QByteArray(p + 2, len));
    }
    case SQL_SHORT: {
        ISC_SHORT x;
        std::memcpy(&x, p, sizeof x);
        return v.sqlscale < 0 ? scaled(x) : QVariant(static_cast<int>(x));
    }
    case SQL_LONG: {
        ISC_LONG x;
        std::memcpy(&x, p, sizeof x);
        return v.sqlscale < 0 ? scaled(x) : QVariant(static_cast<int>(x));
    }
    case SQL_INT64: {
        ISC_INT64 x;
        std::memcpy(&x, p, sizeof x);
        return scaled(x);
    }
    case SQL_FLOAT: {
        float x;
        std::memcpy(&x, p, sizeof x);
        return QVariant(static_cast<double>(x));
    }
    case SQL_DOUBLE:
    case SQL_D_FLOAT: {
        double x;
        std::memcpy(&x, p, sizeof x);
        return QVariant(x);
    }
    case SQL_BOOLEAN:
        return QVariant(*reinterpret_cast<const unsigned char *>(p) != 0);
    case SQL_TYPE_DATE: {
        ISC_DATE x;
        std::memcpy(&x, p, sizeof x);
        struct tm t {};
        isc_decode_sql_date(&x, &t);
        // tm counts years from 1900 and months from 0: 124, 2, 5 is 5 March 2024.
        return QDate(t.tm_year + 1900, t.tm_mon + 1, t.tm_mday);
    }
    case SQL_TYPE_TIME: {
        ISC_TIME x;
        std::memcpy(&x, p, sizeof x);
        struct tm t {};
        isc_decode_sql_time(&x, &t);
        // Fractions of a second are dropped.
        return QTime(t.tm_hour, t.tm_min, t.tm_sec);
    }
    case SQL_TIMESTAMP: {
        ISC_TIMESTAMP x;
        std::memcpy(&x, p, sizeof x);
        struct tm t {};
        isc_decode_timestamp(&x, &t);
        return QDateTime(QDate(t.tm_year + 1900, t.tm_mon + 1, t.tm_mday),
                         QTime(t.tm_hour, t.tm_min, t.tm_sec));
    }
    case SQL_BLOB: {
        ISC_QUAD id;
        std::memcpy(&id, p, sizeof id);
        ISC_STATUS_ARRAY st;
        isc_blob_handle bh = 0;
        isc_open_blob2(st, db, tr, &bh, &id, 0, nullptr);
        check(st);
        QByteArray data;
        char seg[8192];
        unsigned short got = 0;
        for (;;) {
            const ISC_STATUS r = isc_get_segment(st, &bh, &got, sizeof seg, seg);
            // isc_segment means that the segment did not fit in seg and more of it follows. A
            // segment of 20000 bytes arrives as 8192, 8192 and 3616.
            if (r == 0 || r == isc_segment)
                data.append(seg, got);
            else
                break;
        }
        ISC_STATUS_ARRAY st2;
        isc_close_blob(st2, &bh);
        return cp1250::decode(data);
    }
    default:
        return QVariant();
    }
}

// Binds a fixed-size input value in its own nullable SQL type.
template <typename T>
void bindFixed(XSQLVAR &v, QByteArray &buf, T x, short sqlType)
{
    // Copies the bytes of x, which ends with this call; the caller points sqldata at buf
    // afterwards.
    buf = QByteArray(reinterpret_cast<const char *>(&x), sizeof x);
    v.sqltype = sqlType | 1;
    v.sqllen = sizeof x;
    v.sqlsubtype = 0;
}

} // namespace

void Statement::execute(bool fetchFirst)
{
    // Checked before prepare(), which needs the active transaction as well.
    if (!m_tr->active())
        throw Error(QStringLiteral("Transaction is not active"));
    if (!prepared())
        prepare();
    // A cursor left open by an earlier run must be closed before the statement can run again.
    close();

    // Bind the inputs with our own types; the server converts them.
    const int nIn = m_positionToParam.size();
    XSQLDA *in = nullptr;
    // Both vectors get their full size at once, so the addresses put into the descriptor stay
    // valid. They live until this call returns, and every execution binds afresh.
    std::vector<QByteArray> inBuf(nIn);
    std::vector<short> inInd(nIn, 0);
    if (nIn > 0) {
        // The server's own count must match the question marks found in the text; the types it
        // described are overwritten below.
        if (d->in->sqld != nIn)
            throw Error(QStringLiteral("Parameter count mismatch"));
        in = d->in;
        for (int i = 0; i < nIn; ++i) {
            XSQLVAR &v = in->sqlvar[i];
            const Param &p = m_params[m_positionToParam[i]];
            v.sqlind = &inInd[i];
            v.sqlscale = 0;
            switch (p.kind()) {
            case Param::Kind::Text: {
                const QByteArray b = cp1250::encode(p.text());
                // With the two-byte length prefix, 32765 bytes make 32767, the largest value of a
                // short.
                if (b.size() > 32765)
                    throw Error(QStringLiteral("Text parameter too long"));
                const short len = static_cast<short>(b.size());
                inBuf[i] = QByteArray(2, '\0') + b;
                std::memcpy(inBuf[i].data(), &len, 2);
                v.sqltype = SQL_VARYING | 1;
                // sqllen counts the text without its length prefix.
                v.sqllen = len;
                v.sqlsubtype = 0;
                break;
            }
            case Param::Kind::Int:
                bindFixed(v, inBuf[i], static_cast<ISC_LONG>(p.intValue()), SQL_LONG);
                break;
            case Param::Kind::Int64:
                bindFixed(v, inBuf[i], static_cast<ISC_INT64>(p.intValue()), SQL_INT64);
                break;
            case Param::Kind::Double:
                bindFixed(v, inBuf[i], p.doubleValue(), SQL_DOUBLE);
                break;
            case Param::Kind::Null:
            case Param::Kind::Unset: {
                // NULL of a type every column takes.
                inBuf[i] = QByteArray(8, '\0');
                v.sqltype = SQL_LONG | 1;
                v.sqllen = 4;
                v.sqlsubtype = 0;
                // A negative indicator means NULL, so the zero bytes in the buffer are not read as
                // a value.
                inInd[i] = -1;
                break;
            }
            }
            // Set after the switch, because each case gives inBuf[i] new storage.
            v.sqldata = inBuf[i].data();
        }
    }

    ISC_STATUS_ARRAY st;
    m_fetched = 0;
    m_eof = true;
    // The old row is cleared before the run, so a failure cannot leave its values looking current.
    for (QVariant &x : m_row)
        x = QVariant();
    if (isSelect()) {
        isc_dsql_execute(st, m_tr->handlePtr(), &m_handle, 1, in);
        check(st);
        m_cursorOpen = true;
        // Without fetchFirst, eof() is false although no row has been read; the caller must call
        // next() before using the fields.
        m_eof = false;
        if (fetchFirst)
            next();
    } else if (m_stmtType == isc_info_sql_stmt_exec_procedure && d->out->sqld > 0) {
        // A procedure with output returns its single row directly into d->out. No cursor is
        // opened, so the following next() reports the end.
        isc_dsql_execute2(st, m_tr->handlePtr(), &m_handle, 1, in, d->out);
        check(st);
        for (int i = 0; i < d->out->sqld; ++i)
            m_row[i] = readVar(d->out->sqlvar[i], m_db->handlePtr(), m_tr->handlePtr());
        m_fetched = 1;
        m_eof = false;
    } else {
        // Other statements return no row: eof() stays true and recordCount() stays 0.
        isc_dsql_execute(st, m_tr->handlePtr(), &m_handle, 1, in);
        check(st);
    }
}

void Statement::next()
{
    if (!m_cursorOpen) {
        // a singleton result (procedure) or nothing: past the end
        m_eof = true;
        return;
    }
    ISC_STATUS_ARRAY st;
    const ISC_STATUS r = isc_dsql_fetch(st, &m_handle, 1, d->out);
    // The fetch call returns 100 when the rows are used up. Closing the cursor here makes further
    // calls to next() take the early return above. m_row still holds the last row.
    if (r == 100) {
        m_eof = true;
        close();
        m_eof = true;
        return;
    }
    // A failed fetch throws before m_row and the row count are touched.
    check(st);
    for (int i = 0; i < d->out->sqld; ++i)
        m_row[i] = readVar(d->out->sqlvar[i], m_db->handlePtr(), m_tr->handlePtr());
    ++m_fetched;
    m_eof = false;
}

int Statement::fieldIndex(const QString &name) const
{
    // When two columns share a name the first one wins; the other can be reached by its index.
    return m_fieldNames.indexOf(name.toUpper());
}

Field Statement::field(int index) const
{
    if (index < 0 || index >= m_fieldNames.size())
        throw Error(QStringLiteral("Field index %1 out of range").arg(index));
    return Field(m_fieldNames[index], m_row.value(index));
}

Field Statement::field(const QString &name) const
{
    const int i = fieldIndex(name);
    if (i < 0)
        throw Error(QStringLiteral("Field \"%1\" not found").arg(name));
    return field(i);
}

void Statement::close() noexcept
{
    // DSQL_close ends the cursor and keeps the statement prepared. If the transaction has already
    // ended the cursor, the flag is false and the server is not called.
    if (m_cursorOpen && m_handle) {
        ISC_STATUS_ARRAY st;
        isc_dsql_free_statement(st, &m_handle, DSQL_close);
    }
    m_cursorOpen = false;
    m_eof = true;
}

void Statement::unprepare() noexcept
{
    close();
    if (m_handle) {
        ISC_STATUS_ARRAY st;
        // Without an attachment there is nothing to free on the server, so the handle is simply
        // forgotten.
        if (m_db && m_db->connected())
            isc_dsql_free_statement(st, &m_handle, DSQL_drop);
        m_handle = 0;
    }
    // The descriptors go after the handle that used them; the text and the parameter values are
    // kept for the next prepare().
    d->freeAll();
    m_fieldNames.clear();
    m_row.clear();
    m_stmtType = 0;
    m_fetched = 0;
}

// ---------------------------------------------------------------- Field

QString Field::asString() const
{
    if (m_value.isNull())
        return QString();
    switch (m_value.typeId()) {
    case QMetaType::Double: {
        const double d = m_value.toDouble();
        // Fifteen significant digits hide binary rounding: 0.1 + 0.2 gives 0.3 and not
        // 0.30000000000000004.
        return QString::number(d, 'g', 15);
    }
    case QMetaType::QDate:
        return m_value.toDate().toString(QStringLiteral("yyyy-MM-dd"));
    case QMetaType::QDateTime:
        return m_value.toDateTime().toString(QStringLiteral("yyyy-MM-dd hh:mm:ss"));
    case QMetaType::Bool:
        return m_value.toBool() ? QStringLiteral("1") : QStringLiteral("0");
    default:
        return m_value.toString();
    }
}

qint64 Field::asInt64() const
{
    if (m_value.isNull())
        return 0;
    switch (m_value.typeId()) {
    case QMetaType::Double:
        return qRound64(m_value.toDouble());
    case QMetaType::QString: {
        bool ok = false;
        const QString s = m_value.toString().trimmed();
        // Whole numbers are tried first because a double is exact just up to 2^53. Text such as
        // 12.7 fails here, is read as a double and rounds to 13; text that is no number gives 0.
        const qint64 v = s.toLongLong(&ok);
        if (ok)
            return v;
        const double d = s.toDouble(&ok);
        return ok ? qRound64(d) : 0;
    }
    default:
        return m_value.toLongLong();
    }
}

int Field::asInt() const
{
    // Rounds as asInt64() does, so 2.7 gives 3; the value must fit in an int.
    return static_cast<int>(asInt64());
}

double Field::asDouble() const
{
    if (m_value.isNull())
        return 0;
    if (m_value.typeId() == QMetaType::QString) {
        bool ok = false;
        // Blanks around the number are removed, which CHAR columns need; NULL and unreadable text
        // both give 0.
        const double d = m_value.toString().trimmed().toDouble(&ok);
        return ok ? d : 0;
    }
    return m_value.toDouble();
}

} // namespace fb
