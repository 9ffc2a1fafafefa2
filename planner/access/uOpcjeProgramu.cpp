/*
 * Modal options dialog with one tab of program switches and reminder day counts and one tab of
 * password changes. Each time the program shows it, the widgets are refilled from the global
 * configPP, and the employee login switch is read through myDataBase; FLoaded records whether that
 * read succeeded. Saving needs FLoaded to be true, checks the day counts, stores the two login
 * switches through myDataBase, then copies the widgets into configPP and calls SaveSettings. The
 * password buttons work apart from saving: they call myDataBase directly, so cancelling the dialog
 * afterwards does not take a changed password back.
 */
#include "planner/access/uOpcjeProgramu.h"

#include "foundation/KXWidgets.h"
#include "planner/data/uDataBase.h"
#include "dates/uDefinicje.h"
#include "planner/data/uErrors.h"
#include "planner/data/uPasswordRules.h"
#include "foundation/uInfoForm.h"
#include "planner/data/uSettings.h"
#include "velmora_config.h"
#include "foundation/uFormTools.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QShowEvent>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

TfOpcjeProgramu *fOpcjeProgramu = nullptr;

namespace {

// The object name is read as Latin-1, so keep it to plain ASCII; the caption comes as a QString
// because it carries Polish letters.
QCheckBox *check(QWidget *parent, const char *name, const QString &text)
{
    auto *c = new QCheckBox(text, parent);
    c->setObjectName(QLatin1String(name));
    return c;
}

// The password flag only masks what is drawn: text() still returns the typed characters, which the
// password handlers depend on.
QLineEdit *edit(QWidget *parent, const char *name, bool password)
{
    auto *e = new QLineEdit(parent);
    e->setObjectName(QLatin1String(name));
    if (password)
        e->setEchoMode(QLineEdit::Password);
    return e;
}

// Display-only field: read-only stops typing, and Qt::NoFocus also takes it out of the Tab order,
// so the keyboard goes straight to the editable fields.
QLineEdit *greyField(QWidget *parent, const char *name, const QString &text)
{
    auto *e = new QLineEdit(text, parent);
    e->setObjectName(QLatin1String(name));
    e->setReadOnly(true);
    e->setFocusPolicy(Qt::NoFocus);
    // The palette is copied, changed and set back because palette() gives only const access; Base
    // is the role a line edit paints its background with.
    QPalette p = e->palette();
    p.setColor(QPalette::Base, QColor(0xd4, 0xd0, 0xc8));
    e->setPalette(p);
    return e;
}

QString adminLogin()
{
    return QString::fromUtf8(velmora::config::adminLogin);
}

// The text as a whole number, or false.
bool wholeNumber(const QString &text, int &value)
{
    // toInt clears ok for empty text, for stray characters and for numbers that do not fit an int.
    // So " 14 " gives 14, while "" and "14 dni" return false and leave value untouched, which
    // saving relies on.
    bool ok = false;
    const int v = text.trimmed().toInt(&ok);
    if (ok)
        value = v;
    return ok;
}


} // namespace

// Builds the widgets and connections only; no setting is read here, since showEvent fills the
// fields. The widgets are owned through their Qt parents and need no delete.
TfOpcjeProgramu::TfOpcjeProgramu(QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("fOpcjeProgramu"));
    setWindowTitle(QStringLiteral("Opcje programu"));
    setModal(true);
    auto *lay = new QVBoxLayout(this);
    opcjeTab = new QTabWidget(this);
    opcjeTab->setObjectName(QStringLiteral("opcjeTab"));
    lay->addWidget(opcjeTab, 1);

    ogolne = new QWidget(opcjeTab);
    ogolne->setObjectName(QStringLiteral("ogolne"));
    auto *ol = new QVBoxLayout(ogolne);
    PokazujPoradeDnia = check(ogolne, "PokazujPoradeDnia", QStringLiteral("Pokazuj poradę dnia podczas uruchomienia programu"));
    pytajPrzedKasowaniem = check(ogolne, "pytajPrzedKasowaniem", QStringLiteral("Pytaj przed kasowaniem danych w tabelach"));
    pytajPrzedZamknieciem = check(ogolne, "pytajPrzedZamknieciem", QStringLiteral("Pytaj przed zamknięciem programu"));
    sprawdzZakresUrlopu = check(ogolne, "sprawdzZakresUrlopu",
                                QStringLiteral("Sprawdzaj grafik pod kątem maksymalnej ilości dni przysługującego urlopy"));
    sprawdzHaslo = check(ogolne, "sprawdzHaslo", QStringLiteral("Sprawdź czy podano hasło dla pracownika"));
    cbDisallowEditApprovedPlans = check(ogolne, "cbDisallowEditApprovedPlans",
                                        QStringLiteral("Zablokuj możliwość edycji zatwierdzonego grafiku pracownikowi "
                                                       "logującemu się numerem ewidencyjnym"));
    sprawdzajTerminy = check(ogolne, "sprawdzajTerminy", QStringLiteral("Włącz funckję sprawdzania terminów"));
    sprawdzajNotatki = check(ogolne, "sprawdzajNotatki", QStringLiteral("Włącz funkcję sprawdzania notatek"));
    // The order of this list is the order on screen; a new check box has to be added here as well
    // to get a place in the layout.
    for (QCheckBox *c : {PokazujPoradeDnia, pytajPrzedKasowaniem, pytajPrzedZamknieciem, sprawdzZakresUrlopu, sprawdzHaslo,
                         cbDisallowEditApprovedPlans, sprawdzajTerminy, sprawdzajNotatki})
        ol->addWidget(c);
    auto *nums = new QGridLayout;
    dataPrzed = edit(ogolne, "dataPrzed", false);
    dataPo = edit(ogolne, "dataPo", false);
    auto *l1 = new QLabel(QStringLiteral("Ile dni przed terminem informować "), ogolne);
    l1->setObjectName(QStringLiteral("Label1"));
    auto *l2 = new QLabel(QStringLiteral("Ile dni po terminie informować "), ogolne);
    l2->setObjectName(QStringLiteral("Label2"));
    // Tells the user that 0 means no time limit, so the range check made on saving has to let 0
    // through.
    auto *l3 = new QLabel(QStringLiteral("Wartość 0 oznacza bezterminowo"), ogolne);
    l3->setObjectName(QStringLiteral("Label3"));
    l1->setBuddy(dataPrzed);
    l2->setBuddy(dataPo);
    nums->addWidget(l1, 0, 0);
    nums->addWidget(dataPrzed, 0, 1);
    nums->addWidget(l2, 1, 0);
    nums->addWidget(dataPo, 1, 1);
    nums->addWidget(l3, 1, 2);
    ol->addLayout(nums);
    ol->addStretch();
    opcjeTab->addTab(ogolne, QStringLiteral("Opcje Programu"));

    haslo = new QWidget(opcjeTab);
    haslo->setObjectName(QStringLiteral("haslo"));
    auto *hl = new QVBoxLayout(haslo);
    auto *ga = new QGroupBox(QStringLiteral("Administrator: Zmiana hasła dostępu do programu: "), haslo);
    ga->setObjectName(QStringLiteral("GroupBox1"));
    auto *gal = new QGridLayout(ga);
    adminUser = greyField(ga, "adminUser", adminLogin());
    fPWDCURRENT = edit(ga, "fPWDCURRENT", true);
    fPWDNEW = edit(ga, "fPWDNEW", true);
    fPWDRENEW = edit(ga, "fPWDRENEW", true);
    SpeedButton3 = kxw::SpeedButton(ga, "SpeedButton3", QStringLiteral("Z&mień hasło"));
    gal->addWidget(BuddyLabel(QStringLiteral("Użytkownik"), adminUser, ga), 0, 0);
    gal->addWidget(adminUser, 0, 1);
    gal->addWidget(BuddyLabel(QStringLiteral("Hasło bieżące"), fPWDCURRENT, ga), 1, 0);
    gal->addWidget(fPWDCURRENT, 1, 1);
    gal->addWidget(BuddyLabel(QStringLiteral("Nowe hasło"), fPWDNEW, ga), 2, 0);
    gal->addWidget(fPWDNEW, 2, 1);
    gal->addWidget(BuddyLabel(QStringLiteral("Powtórz hasło"), fPWDRENEW, ga), 3, 0);
    gal->addWidget(fPWDRENEW, 3, 1);
    gal->addWidget(SpeedButton3, 3, 2);
    auto *na = new QLabel(QStringLiteral("Administrator posiada pełne uprawnienia i może dokonywać zmian w programie"), ga);
    na->setWordWrap(true);
    gal->addWidget(na, 4, 0, 1, 3);
    hl->addWidget(ga);

    auto *gp = new QGroupBox(QStringLiteral("Pracownik: Zmiana hasła dostępu do programu: "), haslo);
    gp->setObjectName(QStringLiteral("GroupBox2"));
    auto *gpl = new QGridLayout(gp);
    // Fixed text for display; the staff password change passes only the new password, not this
    // name.
    pracUser = greyField(gp, "pracUser", QStringLiteral("pracownik"));
    // This group has no field for the current password, unlike the administrator's, so only the
    // new one and its repeat are checked.
    fPRACPWDNEW = edit(gp, "fPRACPWDNEW", true);
    fPRACPWDRENEW = edit(gp, "fPRACPWDRENEW", true);
    SpeedButton4 = kxw::SpeedButton(gp, "SpeedButton4", QStringLiteral("Z&mień hasło"));
    gpl->addWidget(BuddyLabel(QStringLiteral("Użytkownik"), pracUser, gp), 0, 0);
    gpl->addWidget(pracUser, 0, 1);
    gpl->addWidget(BuddyLabel(QStringLiteral("Nowe hasło"), fPRACPWDNEW, gp), 1, 0);
    gpl->addWidget(fPRACPWDNEW, 1, 1);
    gpl->addWidget(BuddyLabel(QStringLiteral("Powtórz hasło"), fPRACPWDRENEW, gp), 2, 0);
    gpl->addWidget(fPRACPWDRENEW, 2, 1);
    gpl->addWidget(SpeedButton4, 2, 2);
    auto *np = new QLabel(QStringLiteral("Pracownik posiada organiczone uprawnienia i może jedynie przeglądać dane bez ich "
                                         "modyfikacji"), gp);
    np->setWordWrap(true);
    gpl->addWidget(np, 3, 0, 1, 3);
    hl->addWidget(gp);
    // Although it sits on the password page, this switch is stored by the save button, not by
    // either password button.
    cbAllowEmployeeToLogin = check(haslo, "cbAllowEmployeeToLogin",
                                   QStringLiteral("Pozwól logować się do programu pracownikom na podstawie numeru "
                                                  "ewidencyjnego / hasła z kartoteki osobowej"));
    hl->addWidget(cbAllowEmployeeToLogin);
    hl->addStretch();
    opcjeTab->addTab(haslo, QStringLiteral("Zmiana hasła"));

    auto *bottom = new QHBoxLayout;
    bottom->addStretch();
    SpeedButton1 = kxw::SpeedButton(this, "SpeedButton1", QStringLiteral("&Zapisz"));
    SpeedButton2 = kxw::SpeedButton(this, "SpeedButton2", QStringLiteral("&Anuluj"));
    bottom->addWidget(SpeedButton1);
    bottom->addWidget(SpeedButton2);
    lay->addLayout(bottom);

    connect(SpeedButton1, &QToolButton::clicked, this, &TfOpcjeProgramu::SpeedButton1Click);
    // Cancel goes straight to reject: edits left in the widgets are dropped, because the next
    // showing overwrites them.
    connect(SpeedButton2, &QToolButton::clicked, this, &QDialog::reject);
    connect(SpeedButton3, &QToolButton::clicked, this, &TfOpcjeProgramu::SpeedButton3Click);
    connect(SpeedButton4, &QToolButton::clicked, this, &TfOpcjeProgramu::SpeedButton4Click);
}

void TfOpcjeProgramu::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Spontaneous show events come from the window system, for example when a minimised window is
    // restored. Reloading then would wipe out edits not yet saved.
    if (event->spontaneous())
        return;
    // Cleared first so that a success from an earlier showing cannot count for this one;
    // readAllowEmployeeLogin sets it again.
    FLoaded = false;
    cbAllowEmployeeToLogin->setChecked(false);
    cbDisallowEditApprovedPlans->setChecked(configPP.DisallowEditApproved);
    readAllowEmployeeLogin();
    opcjeTab->setCurrentWidget(ogolne);
    PokazujPoradeDnia->setChecked(configPP.pokazujPoradeDnia);
    pytajPrzedKasowaniem->setChecked(configPP.pytajPrzedKasowaniem);
    pytajPrzedZamknieciem->setChecked(configPP.pytajPrzedZamknieciem);
    sprawdzZakresUrlopu->setChecked(configPP.sprawdzZakresUrlopu);
    sprawdzHaslo->setChecked(configPP.sprawdzHaslo);
    sprawdzajTerminy->setChecked(configPP.sprawdzajTerminy);
    sprawdzajNotatki->setChecked(configPP.sprawdzajNotatki);
    // dataPrzed pairs with dataWsteczna and dataPo with dataWstecznaMin; SpeedButton1Click writes
    // them back in the same pairing, so change both places together.
    dataPrzed->setText(QString::number(configPP.dataWsteczna));
    dataPo->setText(QString::number(configPP.dataWstecznaMin));
    // The dialog object can be shown again, so passwords typed during an earlier showing are
    // removed here.
    for (QLineEdit *e : {fPWDCURRENT, fPWDNEW, fPWDRENEW, fPRACPWDNEW, fPRACPWDRENEW})
        e->clear();
}

// All checks come before the first write, so a refused value leaves both the database and configPP
// as they were and the dialog open.
void TfOpcjeProgramu::SpeedButton1Click()
{
    // After a failed read the employee login box may show just its default, and saving would
    // overwrite the stored switch with it.
    if (!FLoaded) {
        infoForm->ShowInfo(QStringLiteral("Informacja"),
                           QStringLiteral("Nie udało się odczytać ustawień z bazy danych, więc zmiany nie mogą "
                                          "zostać zapisane. Zamknij okno i otwórz je ponownie."));
        return;
    }
    // Day counts outside the range are refused (a text that is no number
    // leaves its option as it was).
    for (QLineEdit *e : {dataPrzed, dataPo}) {
        int days = 0;
        // Both ends are allowed: "0" and kMaxReminderDays pass, "-1" is refused. The first bad
        // field ends the save.
        if (wholeNumber(e->text(), days) && (days < 0 || days > kMaxReminderDays)) {
            infoForm->ShowInfo(QStringLiteral("Informacja"),
                               QStringLiteral("Niepoprawna ilość dni. Podaj liczbę od 0 do %1.").arg(kMaxReminderDays));
            // The save button can be pressed from the password page, so the page with the field is
            // brought forward before the focus is set.
            opcjeTab->setCurrentWidget(ogolne);
            e->selectAll();
            e->setFocus();
            return;
        }
    }
    myDataBase->StoreLoginSwitches(cbAllowEmployeeToLogin->isChecked(), cbDisallowEditApprovedPlans->isChecked());
    // This switch goes both to the database and to configPP; the employee login switch is not
    // copied here and is read again at each showing.
    configPP.DisallowEditApproved = cbDisallowEditApprovedPlans->isChecked();
    configPP.pokazujPoradeDnia = PokazujPoradeDnia->isChecked();
    configPP.pytajPrzedKasowaniem = pytajPrzedKasowaniem->isChecked();
    configPP.pytajPrzedZamknieciem = pytajPrzedZamknieciem->isChecked();
    configPP.sprawdzZakresUrlopu = sprawdzZakresUrlopu->isChecked();
    configPP.sprawdzHaslo = sprawdzHaslo->isChecked();
    configPP.sprawdzajTerminy = sprawdzajTerminy->isChecked();
    configPP.sprawdzajNotatki = sprawdzajNotatki->isChecked();
    // The result can be ignored: out-of-range numbers were refused above, and text that is no
    // number keeps the old value.
    wholeNumber(dataPrzed->text(), configPP.dataWsteczna);
    wholeNumber(dataPo->text(), configPP.dataWstecznaMin);
    SaveSettings(false);
    accept();
}

// Shared gate for both password buttons. It stops at the first failed check, shows one message and
// returns the focus to the new password field with its text selected; it changes no password
// itself.
bool TfOpcjeProgramu::checkNewPassword(QLineEdit *newPwd, QLineEdit *again)
{
    if (newPwd->text() != again->text()) {
        infoForm->ShowInfo(QStringLiteral("Informacja"),
                           QStringLiteral("Podane nowe hasło oraz jego powtórka są różne. Popraw pola."));
        newPwd->selectAll();
        newPwd->setFocus();
        return false;
    }
    // Checking one field is enough, as both texts are known to be equal by now.
    if (!EncodesInCp1250(newPwd->text())) {
        infoForm->ShowInfo(QStringLiteral("Informacja"), PasswordCharsetMessage());
        newPwd->selectAll();
        newPwd->setFocus();
        return false;
    }
    // Outer spaces do not count towards the length: "  ab " has 2 and is refused, "a b" has 3 and
    // passes. Two empty fields match each other but cannot get past this check. Only the count is
    // trimmed; the callers pass on the text as typed.
    if (newPwd->text().trimmed().size() < 3) {
        infoForm->ShowInfo(QStringLiteral("Informacja"), QStringLiteral("Hasło zbyt krótkie. Popraw pole."));
        newPwd->selectAll();
        newPwd->setFocus();
        return false;
    }
    return true;
}

// The current password is not checked here but handed over with the new one; a mismatch comes back
// as WrongCurrent. The dialog stays open whatever the result.
void TfOpcjeProgramu::SpeedButton3Click()
{
    if (!checkNewPassword(fPWDNEW, fPWDRENEW))
        return;
    switch (myDataBase->ChangeAdminPassword(fPWDCURRENT->text(), fPWDNEW->text())) {
    case TmyDataBase::TPasswordChange::Changed:
        infoForm->ShowInfo(QStringLiteral("Informacja"), QStringLiteral("Hasło dla administratora zostało zmienione"));
        break;
    case TmyDataBase::TPasswordChange::WrongCurrent:
        infoForm->ShowInfo(QStringLiteral("Informacja"), QStringLiteral("Niepoprawne bieżące hasło"));
        break;
    default:
        break;   // reported by the database module
    }
}

void TfOpcjeProgramu::SpeedButton4Click()
{
    if (!checkNewPassword(fPRACPWDNEW, fPRACPWDRENEW))
        return;
    switch (myDataBase->ChangeStaffPassword(fPRACPWDNEW->text())) {
    case TmyDataBase::TPasswordChange::Changed:
        infoForm->ShowInfo(QStringLiteral("Informacja"), QStringLiteral("Hasło dla pracownika zostało zmienione"));
        break;
    // The change needs an existing staff account; without one the user is told that nothing was
    // changed.
    case TmyDataBase::TPasswordChange::NoAccount:
        infoForm->ShowInfo(QStringLiteral("Błąd"),
                           QStringLiteral("Hasło nie zostało zmienione: w bazie danych nie ma konta \"pracownik\"."));
        break;
    default:
        break;
    }
}

// The local starts as false, so the box ends up unticked unless the read delivers true. FLoaded
// takes the outcome of the read itself, which lets saving tell a stored "off" from a failed read.
void TfOpcjeProgramu::readAllowEmployeeLogin()
{
    bool allowed = false;
    FLoaded = myDataBase->ReadAllowEmployeeLogin(allowed).IsDone();
    cbAllowEmployeeToLogin->setChecked(allowed);
}
