/*
 * Checks the three message dialogs, how the program ends, the folder a file dialog opens in and
 * the signals a child process starts with. ShowInfo, Ask and Prompt block in a modal loop, so a
 * test first gives a ModalDriver a lambda that acts on the open dialog, then makes the call and
 * checks what the lambda recorded. The dialogs are global objects created once and shared by the
 * tests, and so is the ending state; cleanup resets that state and the password flag after each
 * test. The order of the tests matters for the button pictures.
 */
#include "foundation/KXApplication.h"
#include "foundation/KXDialogs.h"
#include "foundation/KXWidgets.h"
#include "foundation/uInfoForm.h"
#include "foundation/uPromptForm.h"
#include "foundation/uQuestionForm.h"
#include "tests/support/ModalDriver.h"

#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QTemporaryDir>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QIcon>
#include <QImage>
#include <QStyle>
#include <QStyleOption>
#include <QTimer>
#include <QToolButton>
#include <QtTest>

#include <csignal>
#include <functional>
#include <pthread.h>

namespace {

// One fixed pixel format lets QCOMPARE compare the pictures themselves, whatever format their
// pixmaps had.
QImage imageOf(const QIcon &icon, QSize size = QSize(32, 32))
{
    return icon.pixmap(size).toImage().convertToFormat(QImage::Format_ARGB32);
}

// The picture of a message kind: the desktop theme's, else the style's own.
QImage kindPicture(const QWidget *w, const char *themeName, QStyle::StandardPixmap standard)
{
    return imageOf(QIcon::fromTheme(QString::fromLatin1(themeName), w->style()->standardIcon(standard, nullptr, w)));
}

} // namespace

// Counts the Show events of the object it is installed on. A window that appeared only for a
// moment is caught too, which isVisible() after the call would miss.
class ShowCounter : public QObject
{
public:
    int shows = 0;
    bool eventFilter(QObject *, QEvent *e) override
    {
        if (e->type() == QEvent::Show)
            ++shows;
        // Returning false passes the event on, so the watched dialog behaves as usual.
        return false;
    }
};

class TestDialogs : public QObject
{
    Q_OBJECT
private slots:
    // Qt Test calls initTestCase once before the tests and cleanup after each one, data rows
    // included. The tests run in the order declared here.
    void initTestCase();
    void cleanup();
    void fileDialogsOpenInLastFolderOfTheirKind();
    // Keep this ahead of the tests that show the message dialogs: painting a button changes what
    // its icon returns. The test before it opens file dialogs only.
    void buttonsCarryTheirPictures_data();
    void buttonsCarryTheirPictures();
    void namesCaptionsAndLook();
    void stripShowsTheMessageKind_data();
    void stripShowsTheMessageKind();
    void infoClosesOnKeys_data();
    void infoClosesOnKeys();
    void infoRunsPendingEventsThenShowsNothingWhenEnding();
    void infoShowsNothingOnceEnding();
    void questionAnswers_data();
    void questionAnswers();
    void questionEnterDoesNothing();
    void questionClosesAsNoWhenProgramEnds();
    void promptConfirmsAndCancels_data();
    void promptConfirmsAndCancels();
    void promptDefaultTextIsReplacedByTyping();
    void promptEmptyDefaultAndEnter();
    void promptPasswordModeHoldsForOneCall();
    void promptReturnsAtOnceWhenEnding();
    void endingBeforeTheLoopEndsTheLoop();
    void endingInsideTheLoopEndsIt();
    void childStartsWithDefaultSignals();
};

void TestDialogs::initTestCase()
{
    CreateMessageDialogs();
    QVERIFY(infoForm && questionForm && promptForm);
    TinfoForm *before = infoForm;
    // A second call must keep the dialogs already made, or pointers taken before it would no
    // longer match the globals.
    CreateMessageDialogs();
    QCOMPARE(infoForm, before);
}

void TestDialogs::cleanup()
{
    // Several tests call Terminate, and while the program is ending dialogs close at once or do
    // not show. Without this reset the next test would fail for that reason.
    kxapp::ResetForTests();
    promptForm->PasswordMode = false;
}

void TestDialogs::namesCaptionsAndLook()
{
    QCOMPARE(infoForm->windowTitle(), QStringLiteral("Informacja"));
    QCOMPARE(questionForm->windowTitle(), QStringLiteral("Zdecyduj"));
    QCOMPARE(promptForm->windowTitle(), QStringLiteral("Wprowadź"));
    QCOMPARE(infoForm->findChild<QLabel *>("napis1")->size(), QSize(328, 87));
    QCOMPARE(questionForm->findChild<QLabel *>("napis1")->size(), QSize(328, 89));
    QCOMPARE(promptForm->findChild<QLabel *>("napis1")->size(), QSize(321, 41));
    QCOMPARE(infoForm->findChild<QToolButton *>("SpeedButton1")->text(), QStringLiteral("&OK"));
    QCOMPARE(questionForm->findChild<QToolButton *>("SpeedButton1")->text(), QStringLiteral("&Tak"));
    QCOMPARE(questionForm->findChild<QToolButton *>("SpeedButton2")->text(), QStringLiteral("&Nie"));
    QCOMPARE(promptForm->findChild<QToolButton *>("SpeedButton1")->text(), QStringLiteral("&Ok"));
    QCOMPARE(promptForm->findChild<QToolButton *>("SpeedButton2")->text(), QStringLiteral("&Anuluj"));
    for (QDialog *d : {static_cast<QDialog *>(infoForm), static_cast<QDialog *>(questionForm),
                       static_cast<QDialog *>(promptForm)}) {
        const auto buttons = d->findChildren<QToolButton *>();
        QVERIFY(!buttons.isEmpty());
        // The buttons take no focus, so in the prompt the keyboard stays with the entry field.
        // Each is 89 by 30, in all three dialogs.
        for (QToolButton *b : buttons) {
            QCOMPARE(b->focusPolicy(), Qt::NoFocus);
            QCOMPARE(b->size(), QSize(89, 30));
        }
        QVERIFY(d->windowFlags().testFlag(Qt::WindowCloseButtonHint));
        QVERIFY(!d->windowFlags().testFlag(Qt::WindowMinimizeButtonHint));
        QVERIFY(!d->windowFlags().testFlag(Qt::WindowMaximizeButtonHint));
        QCOMPARE(d->font().pointSize(), 8);
    }
    // The entry field is the only control that takes the focus.
    QVERIFY(promptForm->findChild<QLineEdit *>("wynik")->focusPolicy() != Qt::NoFocus);
}


void TestDialogs::stripShowsTheMessageKind_data()
{
    // The picture follows from the caption passed in, not from the dialog alone: infoForm shows an
    // error, a warning or an information picture. A caption without a picture of its own, such as
    // the installation one, falls back to information.
    QTest::addColumn<QString>("dialog");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("themeName");
    QTest::addColumn<int>("standard");
    QTest::newRow("information") << "infoForm" << "Informacja" << "dialog-information" << int(QStyle::SP_MessageBoxInformation);
    QTest::newRow("error") << "infoForm" << "Błąd" << "dialog-error" << int(QStyle::SP_MessageBoxCritical);
    QTest::newRow("notice") << "infoForm" << "Uwaga" << "dialog-warning" << int(QStyle::SP_MessageBoxWarning);
    QTest::newRow("other notice") << "infoForm" << "Instalacja powiodła się" << "dialog-information"
                                  << int(QStyle::SP_MessageBoxInformation);
    QTest::newRow("question") << "questionForm" << "Pytanie" << "dialog-question" << int(QStyle::SP_MessageBoxQuestion);
    QTest::newRow("warning question") << "questionForm" << "Ostrzeżenie" << "dialog-warning" << int(QStyle::SP_MessageBoxWarning);
    QTest::newRow("careful question") << "questionForm" << "Uwaga" << "dialog-warning" << int(QStyle::SP_MessageBoxWarning);
    QTest::newRow("prompt") << "promptForm" << "Hasło" << "dialog-question" << int(QStyle::SP_MessageBoxQuestion);
}

void TestDialogs::stripShowsTheMessageKind()
{
    QFETCH(QString, dialog);
    QFETCH(QString, caption);
    QFETCH(QString, themeName);
    QFETCH(int, standard);
    QImage shown;
    QRect where;
    QString text;
    TestSupport::ModalDriver drv;
    // Runs while the dialog is open. The picture, its place and the text are copied out here,
    // since the comparisons come after the call has returned.
    drv.add([&](QWidget *w) {
        auto *picture = w->findChild<QLabel *>(QStringLiteral("picture"));
        QVERIFY(picture);
        shown = picture->pixmap().toImage().convertToFormat(QImage::Format_ARGB32);
        where = QRect(picture->mapTo(w, QPoint(0, 0)), picture->size());
        text = w->findChild<QLabel *>(QStringLiteral("napis1"))->text();
        // Esc closes all three dialogs, so one lambda serves each row.
        QTest::keyClick(w, Qt::Key_Escape);
    });
    if (dialog == QLatin1String("infoForm"))
        infoForm->ShowInfo(caption, QStringLiteral("Treść"));
    else if (dialog == QLatin1String("questionForm"))
        questionForm->Ask(caption, QStringLiteral("Treść"));
    else
        promptForm->Prompt(caption, QStringLiteral("Treść"), QString());
    QVERIFY(drv.acted());
    QCOMPARE(text, QStringLiteral("Treść"));
    QVERIFY(!shown.isNull());
    // Built by the same theme lookup with the style's icon as fallback, so the test holds whether
    // or not the desktop has an icon theme.
    const QImage expected = kindPicture(infoForm, themeName.toLatin1().constData(), QStyle::StandardPixmap(standard));
    QVERIFY(!expected.isNull());
    QCOMPARE(shown, expected);
    // On the grey strip down the left side.
    QVERIFY(where.right() < 49);
}

void TestDialogs::buttonsCarryTheirPictures_data()
{
    QTest::addColumn<QString>("dialog");
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("picture");
    QTest::newRow("info OK") << "infoForm" << "SpeedButton1" << "&OK" << int(QStyle::SP_DialogOkButton);
    QTest::newRow("question yes") << "questionForm" << "SpeedButton1" << "&Tak" << int(QStyle::SP_DialogYesButton);
    QTest::newRow("question no") << "questionForm" << "SpeedButton2" << "&Nie" << int(QStyle::SP_DialogNoButton);
    QTest::newRow("prompt OK") << "promptForm" << "SpeedButton1" << "&Ok" << int(QStyle::SP_DialogOkButton);
    QTest::newRow("prompt cancel") << "promptForm" << "SpeedButton2" << "&Anuluj" << int(QStyle::SP_DialogCancelButton);
}

// The last check adds icon width, a gap of 4, the text without its & and 8 of margin. With a 16
// pixel icon on an 89 pixel button, that leaves 89 - 16 - 4 - 8 = 61 pixels for the text.
void TestDialogs::buttonsCarryTheirPictures()
{
    QFETCH(QString, dialog);
    QFETCH(QString, button);
    QFETCH(QString, text);
    QFETCH(int, picture);
    // The casts give the branches one common type; the three dialogs are of different classes.
    QWidget *d = dialog == QLatin1String("infoForm")       ? static_cast<QWidget *>(infoForm)
                 : dialog == QLatin1String("questionForm") ? static_cast<QWidget *>(questionForm)
                                                           : static_cast<QWidget *>(promptForm);
    auto *b = d->findChild<QToolButton *>(button);
    QVERIFY(b);
    QCOMPARE(b->text(), text);
    QCOMPARE(b->toolButtonStyle(), Qt::ToolButtonTextBesideIcon);
    QVERIFY(!b->icon().isNull());
    // Compared before the dialogs are first shown (runs first): painting
    // leaves other scaled renderings of the picture in its cache.
    QCOMPARE(imageOf(b->icon(), b->iconSize()),
             imageOf(b->style()->standardIcon(QStyle::StandardPixmap(picture), nullptr, b), b->iconSize()));
    // Picture and text both fit the button.
    QVERIFY(b->iconSize().width() + 4 + b->fontMetrics().horizontalAdvance(QString(text).remove(u'&')) + 8 <= b->width());
}

void TestDialogs::infoClosesOnKeys_data()
{
    QTest::addColumn<int>("key");
    QTest::newRow("Enter") << int(Qt::Key_Return);
    QTest::newRow("keypad Enter") << int(Qt::Key_Enter);
    QTest::newRow("Esc") << int(Qt::Key_Escape);
    // 0 stands for a mouse click on the button instead of a key.
    QTest::newRow("OK button") << 0;
}

void TestDialogs::infoClosesOnKeys()
{
    QFETCH(int, key);
    QString seenCaption, seenText;
    TestSupport::ModalDriver drv;
    drv.add([&](QWidget *w) {
        seenCaption = w->windowTitle();
        seenText = w->findChild<QLabel *>("napis1")->text();
        if (key)
            QTest::keyClick(w, Qt::Key(key));
        else
            QTest::mouseClick(w->findChild<QToolButton *>("SpeedButton1"), Qt::LeftButton);
    });
    // Blocks until the lambda has closed the dialog. The Polish letters check that caption and
    // text arrive unchanged.
    infoForm->ShowInfo(QStringLiteral("Błąd"), QStringLiteral("Zażółć gęślą jaźń"));
    QVERIFY(drv.acted());
    QVERIFY(drv.forced.isEmpty());
    QCOMPARE(seenCaption, QStringLiteral("Błąd"));
    QCOMPARE(seenText, QStringLiteral("Zażółć gęślą jaźń"));
    QVERIFY(!infoForm->isVisible());
}

void TestDialogs::infoRunsPendingEventsThenShowsNothingWhenEnding()
{
    // A queued request to end runs inside ShowInfo, before it would show.
    ShowCounter counter;
    infoForm->installEventFilter(&counter);
    // Queued, so the program is not yet ending when ShowInfo is entered. That Terminated() is true
    // afterwards shows ShowInfo ran the pending events itself, and the count of 0 shows it checked
    // again before showing.
    QMetaObject::invokeMethod(qApp, [] { kxapp::Terminate(); }, Qt::QueuedConnection);
    infoForm->ShowInfo(QStringLiteral("Informacja"), QStringLiteral("x"));
    infoForm->removeEventFilter(&counter);
    QVERIFY(kxapp::Terminated());
    QCOMPARE(counter.shows, 0);
}

void TestDialogs::infoShowsNothingOnceEnding()
{
    ShowCounter counter;
    infoForm->installEventFilter(&counter);
    // Here the ending state is set before the call, and no driver is there to close a dialog.
    // ShowInfo has to return by itself, well within half a second.
    kxapp::Terminate();
    QElapsedTimer t;
    t.start();
    infoForm->ShowInfo(QStringLiteral("Informacja"), QStringLiteral("koniec"));
    infoForm->removeEventFilter(&counter);
    QCOMPARE(counter.shows, 0);
    QVERIFY(t.elapsed() < 500);
}

void TestDialogs::questionAnswers_data()
{
    QTest::addColumn<QString>("how");
    QTest::addColumn<bool>("answer");
    // Values that name a button are looked up as object names and clicked; "esc", "close" and
    // "alt-t" are handled one by one in the lambda.
    QTest::newRow("Tak") << "SpeedButton1" << true;
    QTest::newRow("Nie") << "SpeedButton2" << false;
    QTest::newRow("Esc") << "esc" << false;
    QTest::newRow("close box") << "close" << false;
    // The shortcut comes from the & in the caption "&Tak".
    QTest::newRow("Alt+T") << "alt-t" << true;
}

void TestDialogs::questionAnswers()
{
    QFETCH(QString, how);
    QFETCH(bool, answer);
    TestSupport::ModalDriver drv;
    drv.add([&](QWidget *w) {
        if (how == "esc")
            QTest::keyClick(w, Qt::Key_Escape);
        else if (how == "close")
            w->close();
        else if (how == "alt-t")
            QTest::keyClick(w, Qt::Key_T, Qt::AltModifier);
        else
            QTest::mouseClick(w->findChild<QToolButton *>(how), Qt::LeftButton);
    });
    // Only the yes button and its shortcut give true. Any other way of closing the dialog, the
    // close box included, counts as no.
    QCOMPARE(questionForm->Ask(QStringLiteral("Pytanie"), QStringLiteral("Usunąć?")), answer);
    QVERIFY(drv.acted());
    QVERIFY(drv.forced.isEmpty());
    // The flag is cleared on each showing: a second call closed by Esc says no.
    if (answer) {
        drv.add([](QWidget *w) { QTest::keyClick(w, Qt::Key_Escape); });
        QVERIFY(!questionForm->Ask(QStringLiteral("Pytanie"), QStringLiteral("Jeszcze raz?")));
    }
}

void TestDialogs::questionEnterDoesNothing()
{
    bool stillOpen = false;
    TestSupport::ModalDriver drv;
    drv.add([&](QWidget *w) {
        QTest::keyClick(w, Qt::Key_Return);
        QTest::keyClick(w, Qt::Key_Enter);
        // Noted before the click below closes the dialog. Both conditions are needed: still
        // visible, and still the window holding the modal loop.
        stillOpen = w->isVisible() && QApplication::activeModalWidget() == w;
        QTest::mouseClick(w->findChild<QToolButton *>("SpeedButton1"), Qt::LeftButton);
    });
    // The answer is yes because of the click on the first button, not because of Enter, which must
    // neither confirm nor close.
    QVERIFY(questionForm->Ask(QStringLiteral("Uwaga"), QStringLiteral("?")));
    QVERIFY(stillOpen);
    QVERIFY(drv.forced.isEmpty());
}

void TestDialogs::questionClosesAsNoWhenProgramEnds()
{
    TestSupport::ModalDriver drv;
    // Nothing closes the dialog here; ending the program must make the blocked Ask return, and as
    // no, so that nothing is done on a question the user never answered.
    drv.add([](QWidget *) { kxapp::Terminate(); });
    QVERIFY(!questionForm->Ask(QStringLiteral("Pytanie"), QStringLiteral("?")));
    QVERIFY(drv.acted());
    QVERIFY(drv.forced.isEmpty());
    // Asked again while ending: answers no at once.
    QElapsedTimer t;
    t.start();
    QVERIFY(!questionForm->Ask(QStringLiteral("Pytanie"), QStringLiteral("?")));
    QVERIFY(t.elapsed() < 500);
}

void TestDialogs::promptConfirmsAndCancels_data()
{
    QTest::addColumn<QString>("how");
    QTest::addColumn<bool>("result");
    QTest::newRow("Enter in wynik") << "enter" << true;
    QTest::newRow("Ok button") << "SpeedButton1" << true;
    QTest::newRow("Anuluj button") << "SpeedButton2" << false;
    QTest::newRow("Esc in wynik") << "esc" << false;
    QTest::newRow("close box") << "close" << false;
}

void TestDialogs::promptConfirmsAndCancels()
{
    QFETCH(QString, how);
    QFETCH(bool, result);
    QWidget *focused = nullptr;
    TestSupport::ModalDriver drv;
    drv.add([&](QWidget *w) {
        auto *edit = w->findChild<QLineEdit *>("wynik");
        // The window gets the focus once it is activated, which may come a
        // little after it shows on a slow machine.
        (void)QTest::qWaitFor([] { return QApplication::focusWidget() != nullptr; }, 2000);
        focused = QApplication::focusWidget();
        // Emptied first so that the typed word is the whole text, whether or not the default
        // "stary" was selected.
        edit->setText(QString());
        QTest::keyClicks(edit, QStringLiteral("nowy"));
        if (how == "enter")
            QTest::keyClick(edit, Qt::Key_Return);
        else if (how == "esc")
            QTest::keyClick(edit, Qt::Key_Escape);
        else if (how == "close")
            w->close();
        else
            QTest::mouseClick(w->findChild<QToolButton *>(how), Qt::LeftButton);
    });
    // Enter confirms here, unlike in the question dialog. Esc is sent to the entry field, not to
    // the window, and must still cancel.
    QCOMPARE(promptForm->Prompt(QStringLiteral("Katalog"), QStringLiteral("Nazwa:"), QStringLiteral("stary")),
             result);
    QVERIFY(drv.forced.isEmpty());
    QCOMPARE(focused, promptForm->wynik);
    // The field holds the typed text even after a cancel, so a caller must go by the returned
    // value and not by the text.
    QCOMPARE(promptForm->wynik->text(), QStringLiteral("nowy"));
}

void TestDialogs::promptDefaultTextIsReplacedByTyping()
{
    bool allSelected = false;
    TestSupport::ModalDriver drv;
    drv.add([&](QWidget *w) {
        auto *edit = w->findChild<QLineEdit *>("wynik");
        // The default has to be fully selected when the dialog opens; that is why the single
        // letter typed next replaces all of it.
        allSelected = edit->selectedText() == QStringLiteral("domyślny");
        // The letter has no plain key code, so it is sent as the text of an unknown key.
        QTest::sendKeyEvent(QTest::Click, edit, Qt::Key_unknown, QStringLiteral("Ą"), Qt::NoModifier);
        QTest::keyClick(edit, Qt::Key_Enter);
    });
    QVERIFY(promptForm->Prompt(QStringLiteral("Wprowadź"), QStringLiteral("Tekst"), QStringLiteral("domyślny")));
    QVERIFY(allSelected);
    QCOMPARE(promptForm->wynik->text(), QStringLiteral("Ą"));
}

void TestDialogs::promptEmptyDefaultAndEnter()
{
    TestSupport::ModalDriver drv;
    drv.add([](QWidget *w) { QTest::keyClick(w->findChild<QLineEdit *>("wynik"), Qt::Key_Return); });
    // An empty entry confirmed with Enter is a valid answer: the result is true, which tells it
    // apart from a cancel.
    QVERIFY(promptForm->Prompt(QStringLiteral("Wprowadź"), QStringLiteral("Tekst"), QString()));
    QVERIFY(promptForm->wynik->text().isEmpty());
}

void TestDialogs::promptPasswordModeHoldsForOneCall()
{
    QLineEdit::EchoMode echo = QLineEdit::Normal;
    int passwordChar = 0;
    // Set before the call. Prompt uses the flag for this one showing and clears it, so a caller
    // must set it again for each password.
    promptForm->PasswordMode = true;
    TestSupport::ModalDriver drv;
    drv.add([&](QWidget *w) {
        auto *edit = w->findChild<QLineEdit *>("wynik");
        echo = edit->echoMode();
        QStyleOptionFrame opt;
        opt.initFrom(edit);
        // The masking character is decided by the style, so the field's own style is asked for it.
        passwordChar = edit->style()->styleHint(QStyle::SH_LineEdit_PasswordCharacter, &opt, edit);
        QTest::keyClick(edit, Qt::Key_Escape);  // cancelled: the mode still ends
    });
    QVERIFY(!promptForm->Prompt(QStringLiteral("Hasło"), QStringLiteral("Podaj hasło"), QString()));
    QCOMPARE(echo, QLineEdit::Password);
    QCOMPARE(passwordChar, int('*'));
    QVERIFY(!promptForm->PasswordMode);

    // echo still holds Password from the first prompt, so finding Normal proves that the second
    // one reset the field.
    drv.add([&](QWidget *w) {
        echo = w->findChild<QLineEdit *>("wynik")->echoMode();
        QTest::keyClick(w->findChild<QLineEdit *>("wynik"), Qt::Key_Return);
    });
    QVERIFY(promptForm->Prompt(QStringLiteral("Wprowadź"), QStringLiteral("Tekst"), QStringLiteral("a")));
    QCOMPARE(echo, QLineEdit::Normal);
}

void TestDialogs::promptReturnsAtOnceWhenEnding()
{
    // The prompt is never used here, yet the flag must still be cleared; otherwise it would carry
    // over to a later, ordinary prompt.
    promptForm->PasswordMode = true;
    kxapp::Terminate();
    QVERIFY(!promptForm->Prompt(QStringLiteral("Hasło"), QStringLiteral("?"), QStringLiteral("x")));
    QVERIFY(!promptForm->PasswordMode);
    // Any other modal dialog shown while ending closes at once as cancelled.
    QDialog other;
    QElapsedTimer t;
    t.start();
    QCOMPARE(other.exec(), int(QDialog::Rejected));
    QVERIFY(t.elapsed() < 500);
}

void TestDialogs::endingBeforeTheLoopEndsTheLoop()
{
    // As when the main window's creation finds a running copy.
    kxapp::Terminate();
    QTimer::singleShot(3000, [] { QCoreApplication::exit(5); });  // safety
    QElapsedTimer t;
    t.start();
    // A plain quit before the loop starts has no effect in Qt, so an earlier Terminate has to be
    // carried into exec. The result 0 shows a normal end, where the timer above would give 5.
    QCOMPARE(QCoreApplication::exec(), 0);
    QVERIFY(t.elapsed() < 2000);
}

void TestDialogs::endingInsideTheLoopEndsIt()
{
    // Fires from inside the running loop, the ordinary case; the later timer ends the loop with 5
    // if Terminate does not.
    QTimer::singleShot(10, [] { kxapp::Terminate(); });
    QTimer::singleShot(3000, [] { QCoreApplication::exit(5); });
    QCOMPARE(QCoreApplication::exec(), 0);
    QVERIFY(kxapp::Terminated());
}

// Wherever the program was started, a file dialog opens in the home folder
// until a file of its kind is chosen, then in that file's folder, in any
// dialog of the kind, one made once and shown again included; another kind
// keeps its own folder, and a folder the caller proposes stands.
void TestDialogs::fileDialogsOpenInLastFolderOfTheirKind()
{
    // Remembered folders outlive a single dialog, so they are cleared to start from the home
    // folder.
    kxw::ForgetFileFolders();
    QTemporaryDir root;
    const QString start = root.filePath(QStringLiteral("start"));
    const QString sheets = root.filePath(QStringLiteral("arkusze"));
    const QString proposed = root.filePath(QStringLiteral("propozycja"));
    for (const QString &d : {start, sheets, proposed})
        QVERIFY(QDir().mkpath(d));
    const QString before = QDir::currentPath();
    // Makes the working folder differ from home, so a dialog that simply opened there would be
    // noticed. It is set back further down, before the temporary folder is removed.
    QDir::setCurrent(start);

    QStringList opened;
    QString choose;
    TestSupport::ModalDriver driver(TestSupport::ModalDriver::AnswerMessages);
    // Called for each file dialog that opens. It records the folder, then cancels if choose is
    // empty or else accepts that file.
    driver.file = [&](QFileDialog *fd) {
        opened << fd->directory().absolutePath();
        if (choose.isEmpty()) {
            fd->reject();
            return;
        }
        // This is the object name of the name field inside Qt's own file dialog, so the code
        // relies on that dialog and not on a native one.
        fd->findChild<QLineEdit *>(QStringLiteral("fileNameEdit"))->setText(choose);
        // accept() is protected in QFileDialog but public in QDialog. Being virtual, the call
        // still runs the file dialog's own version.
        static_cast<QDialog *>(fd)->accept();
    };
    const auto open = [](const QString &kind) {
        QFileDialog d;
        d.setAcceptMode(QFileDialog::AcceptSave);
        kxw::PrepareFileDialog(&d, kind);
        d.exec();
    };
    QFileDialog kept;              // made once, shown many times
    kept.setAcceptMode(QFileDialog::AcceptSave);
    // Prepared before any file is chosen, yet it must later open in the chosen folder: the folder
    // is looked up at each showing, not just here.
    kxw::PrepareFileDialog(&kept, QStringLiteral("csv"));

    open(QStringLiteral("csv"));
    choose = sheets + QStringLiteral("/pracownicy.csv");
    open(QStringLiteral("csv"));
    choose.clear();
    open(QStringLiteral("csv"));
    open(QStringLiteral("txt"));
    kept.exec();
    // Set after PrepareFileDialog, so this is the caller's own proposal and must win over the
    // remembered folder.
    kept.setDirectory(proposed);
    kept.exec();
    QDir::setCurrent(before);

    const QString home = QDir::homePath();
    // In order: csv opens at home; csv opens at home and a file in arkusze is chosen; csv opens in
    // arkusze; txt, another kind, opens at home; the kept csv dialog opens in arkusze; the same
    // dialog opens in the proposed folder. Cancelled dialogs change nothing.
    QCOMPARE(opened, (QStringList{home, home, QDir(sheets).absolutePath(), home, QDir(sheets).absolutePath(),
                                  QDir(proposed).absolutePath()}));
    QVERIFY(!opened.contains(QDir(start).absolutePath()));
}

QTEST_MAIN(TestDialogs)
// A program started through the child modifier (the archiver's scripts, the
// mail program) inherits neither the blocked termination signals nor an
// ignored one (a program started in the background of a script has INT
// ignored; what it starts must not keep that).
void TestDialogs::childStartsWithDefaultSignals()
{
    sigset_t set;
    sigemptyset(&set);
    sigaddset(&set, SIGTERM);
    sigaddset(&set, SIGHUP);
    sigset_t oldMask;
    // A child inherits the signal mask of the thread that starts it, so blocking here would reach
    // the child unless the modifier undoes it.
    QCOMPARE(pthread_sigmask(SIG_BLOCK, &set, &oldMask), 0);
    // An ignored signal stays ignored in the program started by exec, whereas a handler would be
    // reset. Ignoring is therefore the state that has to be undone in the child.
    const auto oldInt = std::signal(SIGINT, SIG_IGN);
    const auto oldPipe = std::signal(SIGPIPE, SIG_IGN);
    // The checks below return from the test when they fail; the guard puts the mask and both
    // handlers back on that path as well.
    auto restore = qScopeGuard([&] {
        std::signal(SIGPIPE, oldPipe);
        std::signal(SIGINT, oldInt);
        pthread_sigmask(SIG_SETMASK, &oldMask, nullptr);
    });
    QProcess p;
    // Runs in the child process after the fork and before the new program starts, so the test's
    // own signal state is left alone.
    p.setChildProcessModifier(&kxapp::UnblockSignalsInChild);
    // cat reads its own entry under /proc, so the output shows the child's signal state and not
    // the test's. This needs Linux.
    p.start(QStringLiteral("/bin/cat"), {QStringLiteral("/proc/self/status")});
    QVERIFY(p.waitForFinished(5000));
    const QByteArray text = p.readAllStandardOutput();
    // Sixteen zeros mean that no signal at all is blocked.
    QVERIFY2(text.contains("SigBlk:\t0000000000000000"), text.constData());
    bool ok = false;
    const int at = text.indexOf("SigIgn:\t");
    QVERIFY(at >= 0);
    // The label with its tab is 8 characters long; the mask follows as 16 hexadecimal digits.
    const qulonglong ignored = text.mid(at + 8, 16).toULongLong(&ok, 16);
    QVERIFY(ok);
    // Signal n is bit n - 1 of the mask: SIGINT is 2, so its bit is 0x2, and SIGPIPE is 13, so its
    // bit is 0x1000. Only these four are checked, so another signal ignored since the test was
    // started does no harm.
    for (int sig : {SIGTERM, SIGINT, SIGHUP, SIGPIPE})
        QVERIFY2(!(ignored & (1ULL << (sig - 1))), qPrintable(QString::number(sig)));
}

#include "tst_dialogs.moc"
