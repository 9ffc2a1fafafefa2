#include "foundation/KXTranslations.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QPushButton>
#include <QtTest>

// Qt's own dialogs speak Polish once the programs have loaded Qt's texts.
class TestTranslations : public QObject
{
    Q_OBJECT
private slots:
    void standardButtonsInPolish_data();
    void standardButtonsInPolish();
};

void TestTranslations::standardButtonsInPolish_data()
{
    QTest::addColumn<int>("button");
    QTest::addColumn<QString>("english");
    QTest::addColumn<QString>("polish");
    QTest::newRow("Cancel") << int(QDialogButtonBox::Cancel) << "Cancel" << "Anuluj";
    QTest::newRow("Yes") << int(QDialogButtonBox::Yes) << "Yes" << "Tak";
    QTest::newRow("No") << int(QDialogButtonBox::No) << "No" << "Nie";
    QTest::newRow("Close") << int(QDialogButtonBox::Close) << "Close" << "Zamknij";
}

void TestTranslations::standardButtonsInPolish()
{
    QFETCH(int, button);
    QFETCH(QString, english);
    QFETCH(QString, polish);
    const auto which = QDialogButtonBox::StandardButton(button);
    const auto text = [which] {
        QDialogButtonBox box(which);
        return box.button(which)->text().remove('&');
    };
    static bool installed = false;
    if (!installed) {
        QCOMPARE(text(), english);  // Qt's own texts before
        QVERIFY(kx::InstallPolishTranslations(*qApp));
        installed = true;
    }
    QCOMPARE(text(), polish);
}

QTEST_MAIN(TestTranslations)
#include "tst_translations.moc"
