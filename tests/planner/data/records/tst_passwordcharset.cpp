// Passwords with letters outside Windows-1250: refused where they are set,
// and never admitted at login in place of their '?' form.

#include "tests/support/DataModuleFixture.h"
#include "tests/support/WindowBoxes.h"
#include "foundation/KXPasswordHash.h"
#include "planner/data/uDataBase.h"
#include "planner/access/uOpcjeProgramu.h"
#include "planner/data/uPasswordRules.h"
#include "planner/data/uSettings.h"
#include "velmora_config.h"

#include <QLineEdit>
#include <QToolButton>
#include <QtTest>

// Checks which texts EncodesInCp1250 accepts, that the options window refuses to store a password
// it does not accept, and that CheckLogin does not admit such a password in place of one with
// question marks. All parts work on one fixture database and one dialog driver: the windows'
// messages are collected by the driver, emptied before each test function, and the stored hashes
// are read back past the data module. The login test changes the stored password of an account
// that the window tests use, and runs after them.
class TestPasswordCharset : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();

    void encodes_data();
    void encodes();
    void optionsWindowRefuses_data();
    void optionsWindowRefuses();
    void loginRefusesWhatDoesNotEncode();

private:
    QString storedPwd(const QString &login);

    TestSupport::DataModuleFixture m_fx;
    std::unique_ptr<TestSupport::WindowBoxes> m_boxes;
    // Points into m_boxes and owns nothing; it is valid from initTestCase until m_boxes is reset,
    // which is why cleanup nulls it first.
    TestSupport::ModalDriver *m_dialogs = nullptr;
};

void TestPasswordCharset::initTestCase()
{
    QString error;
    QVERIFY2(m_fx.open(QStringLiteral("charset"), &error), qPrintable(error));
    m_boxes = std::make_unique<TestSupport::WindowBoxes>();
    m_dialogs = &m_boxes->driver();
    QVERIFY(m_fx.connect());
    LoadSettings();
}

void TestPasswordCharset::cleanupTestCase()
{
    m_fx.close();
    m_dialogs = nullptr;
    m_boxes.reset();
}

void TestPasswordCharset::init()
{
    m_dialogs->clear();
}

QString TestPasswordCharset::storedPwd(const QString &login)
{
    // Each row comes back as one text with its columns joined by a bar. The part before the first
    // bar is the login and everything after it the password, so a bar inside the hash would not
    // cut it short. An unknown login gives a null string.
    TestSupport::Sql s(m_fx.path());
    const QStringList r = s.rows(QStringLiteral("SELECT LOGIN, PWD FROM USERS"));
    for (const QString &row : r)
        if (row.section(QLatin1Char('|'), 0, 0) == login)
            return row.section(QLatin1Char('|'), 1);
    return QString();
}

void TestPasswordCharset::encodes_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("encodes");
    QTest::newRow("ascii") << QStringLiteral("abc123") << true;
    QTest::newRow("polish letters") << QStringLiteral("zażółć gęślą jaźń") << true;
    // The question mark is a character of the code page itself, so a check that merely looked for
    // one in the encoded result would refuse this password wrongly.
    QTest::newRow("question mark itself") << QStringLiteral("a?b") << true;
    QTest::newRow("greek") << QStringLiteral("abcΩ") << false;
    QTest::newRow("cyrillic") << QStringLiteral("пароль") << false;
    // Outside the 16-bit range, so QString holds it as two surrogate units.
    QTest::newRow("emoji") << QStringLiteral("x\U0001F600") << false;
}

void TestPasswordCharset::encodes()
{
    QFETCH(QString, text);
    QFETCH(bool, encodes);
    QCOMPARE(EncodesInCp1250(text), encodes);
}

void TestPasswordCharset::optionsWindowRefuses_data()
{
    QTest::addColumn<QString>("account");
    QTest::newRow("administrator") << QStringLiteral("admin");
    QTest::newRow("pracownik") << QStringLiteral("pracownik");
}

void TestPasswordCharset::optionsWindowRefuses()
{
    QFETCH(QString, account);
    const bool admin = account == QLatin1String("admin");
    const QString login = admin ? QString::fromUtf8(velmora::config::adminLogin) : QStringLiteral("pracownik");
    const QString before = storedPwd(login);
    TfOpcjeProgramu w;
    w.setModal(false);
    w.show();
    // The first five letters all encode, only the two last do not, so one bad letter is enough for
    // the refusal. For the administrator the current password typed below is the right one, which
    // leaves the new password as the only reason for a message.
    const QString typed = QStringLiteral("hasłoΩΩ");
    if (admin) {
        w.fPWDCURRENT->setText(QString::fromUtf8(velmora::config::adminPassword));
        w.fPWDNEW->setText(typed);
        w.fPWDRENEW->setText(typed);
        w.SpeedButton3->click();
    } else {
        w.fPRACPWDNEW->setText(typed);
        w.fPRACPWDRENEW->setText(typed);
        w.SpeedButton4->click();
    }
    QCOMPARE(m_dialogs->texts(), QStringList{PasswordCharsetMessage()});
    QCOMPARE(m_dialogs->seen.first().caption, QStringLiteral("Informacja"));
    // The hash text must be the very same as before the click: even storing the same password anew
    // could change it.
    QCOMPARE(storedPwd(login), before);
}

void TestPasswordCharset::loginRefusesWhatDoesNotEncode()
{
    // A password stored with '?' (as the letter-collapsing hash would hold
    // it) is not opened by a typed letter that collapses to '?'.
    const QString admin = QString::fromUtf8(velmora::config::adminLogin);
    TestSupport::Sql s(m_fx.path());
    s.exec("UPDATE USERS SET PWD = ? WHERE LOGIN = 'pracownik'", {pwdhash::Make(QStringLiteral("ab?"))});
    // Shows that the stored hash is in force; without this line the two refusals below would also
    // pass with a hash that opens to nothing.
    QVERIFY(myDataBase->CheckLogin(QStringLiteral("pracownik"), QStringLiteral("ab?")));
    QVERIFY(!myDataBase->CheckLogin(QStringLiteral("pracownik"), QStringLiteral("abΩ")));
    QVERIFY(!myDataBase->CheckLogin(QStringLiteral("pracownik"), QStringLiteral("ab\u4E2D")));
    QVERIFY(myDataBase->CheckLogin(admin, QString::fromUtf8(velmora::config::adminPassword)));
    QVERIFY(m_dialogs->seen.isEmpty());
}

QTEST_MAIN(TestPasswordCharset)
#include "tst_passwordcharset.moc"
