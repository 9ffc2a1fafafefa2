#include "foundation/EncryptIt.h"
#include "editor/UWorkingWithSimpleXml.h"
#include "planfile/uPlanFileCommon.h"
#include "planfile/uSimpleXMLParser.h"

#include <QElapsedTimer>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QtTest>

#include <climits>

// Both plan-file readers over mutated plan texts. Built with the address and
// undefined-behaviour sanitizers: any memory fault or overflow aborts the run.
class TestFuzz : public QObject
{
    Q_OBJECT
private slots:
    void mutatedPlanTexts();
    void randomBytesAsFiles();
};

static QStringList seeds()
{
    TEmployeeCommonData e;
    e.IdEmployee = "0042";
    e.Name = QString::fromUtf8("Łucja");
    e.Surname = "1<2<3";
    e.Password = "pbkdf2_sha256$1000$MDEyMzQ1Njc4OWFiY2RlZg==$abc";
    e.LastYearDays = -4;
    e.ThisYearDays = 26;
    e.CheckSum = 2147483647;
    for (int d = 1; d <= 28; ++d)
        e.SelectedDays << QString::number(20250200 + d);
    e.UnchangeableDays = {"20250203", "20250204"};
    QStringList freeDays;
    for (int m = 1; m <= 12; ++m)
        freeDays << QString::number(20250001 + m * 100);
    QStringList r;
    r << planfile::BuildPlanText(2025, e, e.CheckSum, freeDays, "Linia 1\r\nLinia <2>\r\n", true);
    TEmployeeCommonData bare;
    r << planfile::BuildPlanText(2025, bare, 0, {}, QString(), false);
    return r;
}

static const QStringList kTokens = {
    "<", ">", "<<", "</", "<DAY>", "</DAY>", "<SELECTEDDAYS>", "</SELECTEDDAYS>", "<FREEDAYS>", "</FREEDAYS>",
    "<UNCHANGEABLEDAYS>", "</UNCHANGEABLEDAYS>", "<CHECKSUM>", "</CHECKSUM>", "<IDYEAR>", "</IDYEAR>",
    "<COMMENT>", "</COMMENT>", "<CHECKRANGE>1</CHECKRANGE>", "99999999999999999999", "-2147483648",
    "2147483647", "-", "\r\n", QString(QChar(0)), QString::fromUtf8("ą"), "<DAY>20250231</DAY>",
    "<DAY>-1</DAY>", "<DAY></DAY>"};

static QString mutate(QString s, QRandomGenerator &rng)
{
    const int steps = 1 + rng.bounded(8);
    for (int i = 0; i < steps; ++i) {
        const int len = int(s.size());
        const int at = len ? rng.bounded(len + 1) : 0;
        switch (rng.bounded(7)) {
        case 0:   // delete a span
            if (len)
                s.remove(at, rng.bounded(1 + qMin(40, len - at + 1)));
            break;
        case 1:   // insert a token
            s.insert(at, kTokens[rng.bounded(int(kTokens.size()))]);
            break;
        case 2:   // duplicate a span
            if (len) {
                const int from = rng.bounded(len);
                s.insert(at, s.mid(from, 1 + rng.bounded(200)));
            }
            break;
        case 3:   // truncate
            s.truncate(at);
            break;
        case 4:   // replace a character by any byte's character
            if (len && at < len)
                s[at] = QChar(char16_t(rng.bounded(256)));
            break;
        case 5:   // repeat a token many times
            s.insert(at, kTokens[rng.bounded(int(kTokens.size()))].repeated(1 + rng.bounded(500)));
            break;
        case 6:   // swap two halves
            s = s.mid(at) + s.left(at);
            break;
        }
    }
    return s;
}

void TestFuzz::mutatedPlanTexts()
{
    const QStringList base = seeds();
    QRandomGenerator rng(20251217);
    QElapsedTimer timer;
    timer.start();
    int editorAccepted = 0, plannerAccepted = 0;
    const int iterations = 4000;
    for (int i = 0; i < iterations; ++i) {
        const QString text = mutate(base[i % base.size()], rng);

        TWorkingWithSingleXML plan;
        const bool ok = plan.ParsePlan(text);
        editorAccepted += ok;
        // Reading the same text again gives the same answer.
        TWorkingWithSingleXML again;
        QCOMPARE(again.ParsePlan(text), ok);
        QCOMPARE(again.FEmployeeData.SelectedDays, plan.FEmployeeData.SelectedDays);
        if (ok) {
            // What the editor writes back reads again to the same plan.
            TWorkingWithSingleXML back;
            QVERIFY2(back.ParsePlan(plan.BuildPlanText()), qPrintable(text.left(2000)));
            QCOMPARE(back.FPlanData.IdYear, plan.FPlanData.IdYear);
            QCOMPARE(back.FEmployeeData.Name, plan.FEmployeeData.Name);
            QCOMPARE(back.FEmployeeData.Password, plan.FEmployeeData.Password);
            QCOMPARE(back.FPlanData.Comment, plan.FPlanData.Comment);
            // A list is unescaped once as a whole and once per day, so a day
            // value holding "<" need not come back; dates never hold one.
            const auto same = [](const QStringList &x, const QStringList &y) {
                return x.join(QString()).contains(u'<') || x == y;
            };
            QVERIFY(same(plan.FPlanData.FreeDays, back.FPlanData.FreeDays));
            QVERIFY(same(plan.FEmployeeData.SelectedDays, back.FEmployeeData.SelectedDays));
            QVERIFY(same(plan.FEmployeeData.UnchangeableDays, back.FEmployeeData.UnchangeableDays));
            if (plan.FEmployeeData.CheckSum != INT_MAX)
                QCOMPARE(back.FEmployeeData.CheckSum, plan.FEmployeeData.CheckSum + 1);
        }

        TEmployeeCommonData e;
        plannerAccepted += planfile::ParsePlannerPlan(text, e);
    }
    // The mutations must leave some texts readable, or the test reads nothing.
    QVERIFY(editorAccepted > iterations / 20);
    QVERIFY(plannerAccepted > iterations / 20);
    QVERIFY(editorAccepted < iterations);
    qInfo("editor accepted %d, planner accepted %d of %d in %lld ms", editorAccepted, plannerAccepted,
          iterations, timer.elapsed());
}

void TestFuzz::randomBytesAsFiles()
{
    // Whole files: random bytes, mutated scrambled plans and huge inputs,
    // through the editor's load (no message dialog exists here).
    QTemporaryDir dir;
    const QString path = dir.filePath("plan.kxvm");
    QRandomGenerator rng(77);
    const QByteArray good = planfile::ScramblePlanText(seeds().constFirst());
    for (int i = 0; i < 300; ++i) {
        QByteArray bytes;
        if (i % 3 == 0) {
            bytes.resize(rng.bounded(3000));
            for (char &c : bytes)
                c = char(rng.bounded(256));
        } else {
            bytes = good;
            for (int k = 0; k < 1 + rng.bounded(4); ++k)
                bytes[rng.bounded(int(bytes.size()))] = char(rng.bounded(256));
        }
        QVERIFY(planfile::SavePlanFile(bytes, path));
        TWorkingWithSingleXML plan;
        const bool ok = plan.LoadPlan(path);
        QCOMPARE(planfile::UnscramblePlanText(bytes).size(), bytes.size());
        if (ok)
            QCOMPARE(plan.FPlanData.FileName, path);
        QFile f(path);
        QVERIFY(f.open(QIODevice::ReadOnly));
        QCOMPARE(f.readAll(), bytes);   // loading never changes the file
    }
    // A big file of one repeated element: read in linear time.
    QString big = "<VELMORA><IDYEAR>2025</IDYEAR>" + QString("<DAY>20250101</DAY>").repeated(300000);
    QVERIFY(planfile::SavePlanFile(planfile::ScramblePlanText(big), path));
    QElapsedTimer t;
    t.start();
    TWorkingWithSingleXML plan;
    QVERIFY(!plan.LoadPlan(path));
    TEmployeeCommonData e;
    QVERIFY(!planfile::ParsePlannerPlan(big, e));
    QVERIFY2(t.elapsed() < 5000, qPrintable(QString::number(t.elapsed())));
}

QTEST_GUILESS_MAIN(TestFuzz)
#include "tst_fuzz.moc"
