/*
 * Checks that the standard buttons and the file dialog of Qt show Polish words after
 * kx::InstallPolishTranslations has run on the application object. The installation lasts for the
 * whole process, so the button test has to come first: it compares with the English text before
 * installing. Each dialog is built after the installation, as its texts are looked up on creation.
 */
#include "foundation/KXTranslations.h"
#include "foundation/KXWidgets.h"

#include <QFileDialog>
#include <QLabel>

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
    void fileDialogInPolish();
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
        // The '&' marks the shortcut letter and is not part of the visible word, so it is removed
        // before comparing.
        return box.button(which)->text().remove('&');
    };
    // Kept across the data rows: just the first row run can still see the English text, and later
    // rows go straight to the Polish one.
    static bool installed = false;
    if (!installed) {
        QCOMPARE(text(), english);  // Qt's own texts before
        QVERIFY(kx::InstallPolishTranslations(*qApp));
        installed = true;
    }
    QCOMPARE(text(), polish);
}

// A save dialog as the programs make it: Qt's own, its words Polish.
void TestTranslations::fileDialogInPolish()
{
    QVERIFY(kx::InstallPolishTranslations(*qApp));
    QFileDialog d(nullptr, QStringLiteral("Zapisz jako PDF"));
    kxw::PrepareFileDialog(&d, QStringLiteral("pdf"));
    d.setAcceptMode(QFileDialog::AcceptSave);
    QVERIFY(d.testOption(QFileDialog::DontUseNativeDialog));
    // These object names come from the widget dialog of Qt itself. They are found because the
    // native dialog is turned off, which the check above confirms.
    auto *buttons = d.findChild<QDialogButtonBox *>(QStringLiteral("buttonBox"));
    QVERIFY(buttons);
    // Qt's own Polish word for its save button.
    QCOMPARE(buttons->buttons().constFirst()->text().remove('&'), QStringLiteral("Zachowaj"));
    QCOMPARE(buttons->button(QDialogButtonBox::Cancel)->text().remove('&'), QStringLiteral("Anuluj"));
    QCOMPARE(d.findChild<QLabel *>(QStringLiteral("fileNameLabel"))->text().remove('&'), QStringLiteral("Nazwa pliku:"));
}

QTEST_MAIN(TestTranslations)
#include "tst_translations.moc"
