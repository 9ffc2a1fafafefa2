/*
 * Opens, creates and closes one Firebird attachment and tracks the statements and transactions
 * that depend on it. Attaching and creating both drop the previous attachment, settle the locale,
 * build a parameter block and store the handle once the status check has passed. Detaching
 * unprepares the registered statements, rolls back the registered transactions and then gives up
 * the handle, in that order. The destructor also cuts the back pointers of objects that live
 * longer.
 */
#include "platform/fb/FbDatabase.h"
#include "platform/fb/FbInternal.h"
#include "platform/fb/FbStatement.h"
#include "platform/fb/FbTransaction.h"

#include "foundation/KXCodec.h"

#include <clocale>
#include <cstring>
#include <langinfo.h>

// Not in every ibase.h: the file name in the parameter block is UTF-8,
// whatever the process locale.
#ifndef isc_dpb_utf8_filename
#define isc_dpb_utf8_filename 77
#endif

namespace fb {

using namespace detail;

namespace {

// An entry is the item code, one length byte and the bytes themselves. The single length byte is
// why 255 is the limit, counted after encoding.
void addString(QByteArray &dpb, char item, const QByteArray &value)
{
    if (value.size() > 255)
        throw Error(QStringLiteral("Parameter value too long"));
    dpb.append(item);
    dpb.append(static_cast<char>(value.size()));
    dpb.append(value);
}

// Writes the length 4 and then the value, lowest byte first: a page size of 8192 (0x2000) becomes
// 00 20 00 00.
void addInt(QByteArray &dpb, char item, quint32 value)
{
    dpb.append(item);
    dpb.append(char(4));
    for (int i = 0; i < 4; ++i)
        dpb.append(static_cast<char>((value >> (8 * i)) & 0xff));
}

// The client converts file names through the process locale's character
// set; under a plain "C" locale a folder with Polish letters would fail. Qt
// already treats file names as UTF-8, so the client is told the same.
void useUtf8FileNames()
{
    // The static initialiser runs once per process, so later attachments leave the locale alone.
    static const bool done = [] {
        const char *cs = nl_langinfo(CODESET);
        if (!cs || std::strcmp(cs, "UTF-8") != 0)
            setlocale(LC_CTYPE, "C.UTF-8");
        return true;
    }();
    Q_UNUSED(done);
}

QByteArray accountBlock(const QString &user, const QString &password)
{
    QByteArray dpb;
    dpb.append(char(isc_dpb_version1));
    dpb.append(char(isc_dpb_utf8_filename));
    // Length zero: this item is a bare flag without a value.
    dpb.append(char(0));
    addString(dpb, isc_dpb_user_name, cp1250::encode(user));
    addString(dpb, isc_dpb_password, cp1250::encode(password));
    return dpb;
}

} // namespace

Database::Database() = default;

Database::~Database()
{
    // Must come before the pointers are cleared, because unprepare() drops the server handle
    // through m_db.
    detach();
    // Statements and transactions that outlive us must not reach back.
    for (Statement *s : std::as_const(m_statements))
        s->m_db = nullptr;
    for (Transaction *t : std::as_const(m_transactions))
        t->m_db = nullptr;
}

void Database::attach(const QString &name, const QString &user, const QString &password)
{
    detach();
    useUtf8FileNames();
    m_name = name;
    const QByteArray dpb = accountBlock(user, password);
    const QByteArray file = nameBytes(name);
    ISC_STATUS_ARRAY st;
    // A local handle keeps m_handle at 0 when check() throws, so connected() stays false; m_name
    // is already the new name by then.
    isc_db_handle h = 0;
    isc_attach_database(st, static_cast<short>(file.size()), file.constData(), &h,
                        static_cast<short>(dpb.size()), dpb.constData());
    check(st);
    m_handle = h;
}

void Database::create(const QString &name, const QString &user, const QString &password,
                      int pageSize)
{
    detach();
    useUtf8FileNames();
    m_name = name;
    QByteArray dpb = accountBlock(user, password);
    addInt(dpb, isc_dpb_sql_dialect, 1);
    addString(dpb, isc_dpb_set_db_charset, QByteArrayLiteral("WIN1250"));
    addInt(dpb, isc_dpb_page_size, static_cast<quint32>(pageSize));
    const QByteArray file = nameBytes(name);
    ISC_STATUS_ARRAY st;
    isc_db_handle h = 0;
    isc_create_database(st, static_cast<short>(file.size()), file.constData(), &h,
                        static_cast<short>(dpb.size()), dpb.constData(), 0);
    check(st);
    m_handle = h;
}

void Database::detach() noexcept
{
    if (!m_handle)
        return;
    const QList<Statement *> statements = m_statements;
    for (Statement *s : statements)
        s->unprepare();
    // The statements have closed their cursors by now, and the attachment is still open for the
    // rollback.
    for (Transaction *t : std::as_const(m_transactions))
        t->rollbackQuietly();
    ISC_STATUS_ARRAY st;
    isc_db_handle h = m_handle;
    isc_detach_database(st, &h);
    m_handle = 0;
}

int Database::sqlDialect() const
{
    if (!m_handle)
        throw Error(QStringLiteral("Database is not connected"));
    const char items[] = {isc_info_db_sql_dialect, isc_info_end};
    char buf[32] = {};
    ISC_STATUS_ARRAY st;
    isc_db_handle h = m_handle;
    isc_database_info(st, &h, sizeof items, items, sizeof buf, buf);
    check(st);
    if (buf[0] != isc_info_db_sql_dialect)
        return 0;
    // The reply is the item code, a two-byte length and the value, so the length sits at offset 1
    // and the number at offset 3.
    const short len = static_cast<short>(isc_vax_integer(buf + 1, 2));
    return static_cast<int>(isc_vax_integer(buf + 3, len));
}

void Database::registerTransaction(Transaction *t) { m_transactions.append(t); }
void Database::unregisterTransaction(Transaction *t) { m_transactions.removeAll(t); }
void Database::registerStatement(Statement *s) { m_statements.append(s); }
void Database::unregisterStatement(Statement *s) { m_statements.removeAll(s); }

} // namespace fb
