// Faults of the shell's windows: dialog placement, the read-only switch of
// edit forms.
#include "foundation/KXDialogLook.h"
#include "planner/data/uErrors.h"
#include "foundation/uFormTools.h"
#include "planner/access/uLogin.h"
#include "planner/access/uOpcjeProgramu.h"
#include "planner/shell/uNotatki.h"
#include "planner/shell/uPoradaDnia.h"
#include "planner/shell/uVelmoraApp.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QScreen>
#include <QTabBar>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QToolButton>
#include <QVBoxLayout>
#include <QtTest>

#include <functional>
#include <memory>

using DialogFactory = std::function<QDialog *()>;
Q_DECLARE_METATYPE(DialogFactory)

class TestShellFixes : public QObject
{
    Q_OBJECT

    QTemporaryDir m_root;

private slots:
    void initTestCase()
    {
        QVERIFY(m_root.isValid());
        qputenv("XDG_RUNTIME_DIR", QFile::encodeName(m_root.path()));
        qputenv("XDG_DATA_HOME", QFile::encodeName(m_root.path()));
    }

    // The login, tip and options windows open in the middle of the screen,
    // measured with the size they show with.
    void dialogsOpenCentred_data()
    {
        QTest::addColumn<DialogFactory>("make");
        // The options window reads the database when shown: it is measured
        // unshown, against the size its layout gives.
        QTest::addColumn<bool>("show");
        QTest::newRow("login") << DialogFactory([] { return new TfLogin; }) << true;
        QTest::newRow("tip") << DialogFactory([] { return new TfPoradaDnia; }) << true;
        QTest::newRow("options") << DialogFactory([] { return new TfOpcjeProgramu; }) << false;
        QTest::newRow("laid-out dialog") << DialogFactory([] {
            auto *d = new QDialog;
            auto *lay = new QVBoxLayout(d);
            lay->addWidget(new QLineEdit(d));
            return d;
        }) << true;
    }

    void dialogsOpenCentred()
    {
        QFETCH(DialogFactory, make);
        QFETCH(bool, show);
        std::unique_ptr<QDialog> dlg(make());
        kxlook::Centre(dlg.get());
        if (show) {
            dlg->show();
            QVERIFY(QTest::qWaitForWindowExposed(dlg.get()));
        } else {
            QVERIFY(dlg->layout());
            QCOMPARE(dlg->size(), dlg->sizeHint().expandedTo(dlg->minimumSize()).boundedTo(dlg->maximumSize()));
        }
        const QRect screen = dlg->screen()->availableGeometry();
        const QPoint offset = dlg->geometry().center() - screen.center();
        QVERIFY2(qAbs(offset.x()) <= 2 && qAbs(offset.y()) <= 2,
                 qPrintable(QStringLiteral("offset %1,%2, size %3x%4")
                                .arg(offset.x())
                                .arg(offset.y())
                                .arg(dlg->width())
                                .arg(dlg->height())));
        dlg->hide();
    }

    // The read-only switch hides and shows the form's own tool buttons only,
    // never those Qt puts inside other controls (tab-bar scroll arrows, the
    // clear button of a line edit).
    void formEditableLeavesInnerButtonsAlone()
    {
        QWidget form;
        form.resize(300, 200);
        auto *lay = new QVBoxLayout(&form);
        auto *save = new QToolButton(&form);
        save->setText(QStringLiteral("&Zapisz"));
        lay->addWidget(save);
        auto *tabs = new QTabWidget(&form);
        tabs->setUsesScrollButtons(true);
        tabs->addTab(new QWidget, QStringLiteral("Jedna"));
        lay->addWidget(tabs);
        auto *edit = new QLineEdit(&form);
        edit->setClearButtonEnabled(true);
        lay->addWidget(edit);
        // The same line edit switched by hand: Qt's own handling of its clear
        // button is what the form's one must show.
        auto *twin = new QLineEdit(&form);
        twin->setClearButtonEnabled(true);
        lay->addWidget(twin);
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));

        QList<QToolButton *> inner;
        for (QToolButton *b : tabs->findChildren<QToolButton *>())
            inner << b;
        QCOMPARE(inner.size(), 2);
        const QList<QToolButton *> clear = edit->findChildren<QToolButton *>();
        const QList<QToolButton *> twinClear = twin->findChildren<QToolButton *>();
        QCOMPARE(clear.size(), 1);
        QCOMPARE(twinClear.size(), 1);
        QVERIFY(!inner.isEmpty());
        QList<bool> before;
        for (QToolButton *b : inner)
            before << b->isVisible();
        QVERIFY(before.contains(false));

        SetFormEditable(&form, false);
        QVERIFY(!save->isVisible());
        SetFormEditable(&form, true);
        QVERIFY(save->isVisible());
        twin->setReadOnly(true);
        twin->setReadOnly(false);
        QCOMPARE(clear.first()->isVisible(), twinClear.first()->isVisible());
        for (int i = 0; i < inner.size(); ++i)
            QVERIFY2(inner.at(i)->isVisible() == before.at(i),
                     qPrintable(inner.at(i)->objectName() + QLatin1Char('/')
                                + QString::fromLatin1(inner.at(i)->metaObject()->className())));
    }

    // The notes editor opens ready for typing the note, not in its read-only
    // number.
    void notesEditorFocusesTheText()
    {
        NoteSlot(1).Text = QStringLiteral("pierwsza");
        TfNotatki notes;
        notes.show();
        QVERIFY(QTest::qWaitForWindowExposed(&notes));
        notes.activateWindow();
        QTRY_VERIFY(notes.isActiveWindow());
        QCOMPARE(notes.focusWidget(), static_cast<QWidget *>(notes.notatka));
        QCOMPARE(notes.notatka->toPlainText(), QStringLiteral("pierwsza"));
        QCOMPARE(notes.ilosc_n->focusPolicy(), Qt::NoFocus);
        notes.reject();
    }
};

int main(int argc, char **argv)
{
    TVelmoraApplication app(argc, argv);
    TestShellFixes t;
    return QTest::qExec(&t, argc, argv);
}

#include "tst_shellfixes.moc"
