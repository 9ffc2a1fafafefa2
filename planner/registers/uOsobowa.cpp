/*
 * Builds the modal employee dialog and checks what is typed into it before the caller stores it.
 * The caller fills the public fields and HasStoredPassword, shows the dialog, then reads Saved and
 * the record. A save gathers the typed record, asks the shared record check for its problems and
 * either reports one of them at its field or sets Saved and closes. Each showing clears Saved, as
 * the dialog is reused. An event filter leads Enter and Escape to the two button handlers and
 * replaces characters typed into the file name.
 */
#include "planner/registers/uOsobowa.h"

#include "foundation/KXWidgets.h"
#include "foundation/uInfoForm.h"
#include "foundation/uShellTools.h"
#include "planner/data/uDataBase.h"
#include "planner/data/uEmployeeRules.h"
#include "planner/data/uPasswordRules.h"
#include "planner/data/uSettings.h"
#include "planner/ui/uTeamsModel.h"
#include "planner/registers/uBiblioteka.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>
#include <QVBoxLayout>

TfOsobowa *fOsobowa = nullptr;

namespace {

// The length limit holds for text set by the program as well as for typing: QLineEdit cuts either
// at maxLength.
QLineEdit *field(QWidget *parent, const char *name, int maxLength)
{
    auto *e = new QLineEdit(parent);
    e->setObjectName(QLatin1String(name));
    e->setMaxLength(maxLength);
    return e;
}

} // namespace

TfOsobowa::TfOsobowa(QWidget *parent)
    : QDialog(parent, Qt::Tool)
{
    setObjectName(QStringLiteral("fOsobowa"));
    setWindowTitle(QStringLiteral("Kartoteka osobowa"));
    setModal(true);
    auto *lay = new QVBoxLayout(this);
    lay->addWidget(kxw::Heading(this, "Label1", QStringLiteral("Katroteka osobowa")));

    fIDEMPLOYEE = field(this, "fIDEMPLOYEE", employeelimits::Number);
    fSURNAME = field(this, "fSURNAME", employeelimits::Surname);
    fNAME = field(this, "fNAME", employeelimits::Name);
    fPWD = field(this, "fPWD", employeelimits::Password);
    fPWD->setEchoMode(QLineEdit::Password);
    shelltools::SetHint(fPWD, QStringLiteral("Hasło używane do logowania się do planu urlopowego"));
    fEMAIL = field(this, "fEMAIL", employeelimits::Email);
    fIDDICUNIT = new QComboBox(this);
    fIDDICUNIT->setObjectName(QStringLiteral("fIDDICUNIT"));
    FTeams = new TTeamsModel(this);
    FTeams->Attach(fIDDICUNIT);
    SpeedButton2 = shelltools::SpeedButton(this, "SpeedButton2", QStringLiteral("X"),
                                           QStringLiteral("Nie wskazuj żadnego zespołu"));
    OpenSlowniki1 = shelltools::SpeedButton(this, "OpenSlowniki1", QStringLiteral("[...]"),
                                            QStringLiteral("Edytuj słowniki"));
    fFILENAME = field(this, "fFILENAME", employeelimits::FileName);
    shelltools::SetHint(fFILENAME, QStringLiteral("Nazwa pliku pod jaką zapisywany będzie plan urlopów pracownika"));
    fACT = new QCheckBox(QStringLiteral("Pracownik zwolniony"), this);
    fACT->setObjectName(QStringLiteral("fACT"));
    shelltools::SetHint(fACT, QStringLiteral("Zaznacz to pole, jeśli pracownik już nie pracuje i nie powinien być "
                                             "uwzględniany w tworzeniu planu"));

    auto *grid = new QGridLayout;
    auto addRow = [&](int row, const char *name, const QString &text, QWidget *w) {
        auto *l = new QLabel(text, this);
        l->setObjectName(QLatin1String(name));
        l->setBuddy(w);
        grid->addWidget(l, row, 0);
        grid->addWidget(w, row, 1);
    };
    addRow(0, "Label2", QStringLiteral("Numer ewidencyjny"), fIDEMPLOYEE);
    addRow(1, "Label3", QStringLiteral("Nazwisko"), fSURNAME);
    addRow(2, "Label4", QStringLiteral("Imię"), fNAME);
    addRow(3, "Label5", QStringLiteral("Hasło"), fPWD);
    addRow(4, "Label6", QStringLiteral("Email"), fEMAIL);
    auto *team = new QHBoxLayout;
    team->addWidget(fIDDICUNIT, 1);
    team->addWidget(SpeedButton2);
    team->addWidget(OpenSlowniki1);
    auto *teamLabel = new QLabel(QStringLiteral("Zespół"), this);
    teamLabel->setObjectName(QStringLiteral("Label7"));
    teamLabel->setBuddy(fIDDICUNIT);
    grid->addWidget(teamLabel, 5, 0);
    grid->addLayout(team, 5, 1);
    addRow(6, "Label8", QStringLiteral("Nazwa pliku planu"), fFILENAME);
    auto *note = new QLabel(QStringLiteral("np. imię_nazwisko (bez rozszerzenia)"), this);
    note->setObjectName(QStringLiteral("Label9"));
    grid->addWidget(note, 7, 1);
    grid->addWidget(fACT, 8, 1);
    lay->addLayout(grid);

    auto *bottom = new QHBoxLayout;
    SpeedButton4 = shelltools::SpeedButton(this, "SpeedButton4", QStringLiteral("&Zapisz"), QStringLiteral("Zapisz zmiany"));
    SpeedButton6 = shelltools::SpeedButton(this, "SpeedButton6", QStringLiteral("&Anuluj"), QStringLiteral("Anuluj zmiany"));
    bottom->addStretch();
    bottom->addWidget(SpeedButton4);
    bottom->addWidget(SpeedButton6);
    lay->addLayout(bottom);
    resize(460, 340);

    // Only the line edits are watched, so eventFilter's handling of Enter and Escape does not
    // cover the team list or the check box.
    for (QLineEdit *e : {fIDEMPLOYEE, fSURNAME, fNAME, fPWD, fEMAIL, fFILENAME})
        e->installEventFilter(this);
    connect(SpeedButton4, &QToolButton::clicked, this, &TfOsobowa::SpeedButton4Click);
    connect(SpeedButton6, &QToolButton::clicked, this, &TfOsobowa::SpeedButton6Click);
    connect(SpeedButton2, &QToolButton::clicked, this, &TfOsobowa::SpeedButton2Click);
    connect(OpenSlowniki1, &QToolButton::clicked, this, &TfOsobowa::OpenSlowniki1Click);
}

int TfOsobowa::UnitKey() const
{
    return TTeamsModel::ChosenKey(fIDDICUNIT, TEmployeeRecord::NoTeam);
}

// The list is read again first, since the key can only be chosen among its entries; the other
// order would choose from the old ones.
void TfOsobowa::SetUnitKey(int key)
{
    FTeams->Reload();
    TTeamsModel::SelectKey(fIDDICUNIT, key);
}

// Maps one character at a time: a blank, a quote, a slash or another refused character becomes an
// underscore, the rest come back unchanged, so a/b typed key by key turns into a_b. Comparing
// result and argument tells whether it was replaced.
QChar TfOsobowa::FileNameChar(QChar c)
{
    static const QString refused = QStringLiteral(" \"*+,/:;<=>?[]\\^|");
    return refused.contains(c) ? QChar(u'_') : c;
}

bool TfOsobowa::refuse(const QString &text, QWidget *w)
{
    infoForm->ShowInfo(QStringLiteral("Uwaga"), text);
    w->setFocus();
    return false;
}

// Leaves Pwd unset; TRegisterCommands::employeeRecord fills it. The texts are taken untrimmed, and
// SpeedButton4Click checks this same record before it trims a typed number.
TEmployeeRecord TfOsobowa::TypedRecord() const
{
    TEmployeeRecord r;
    r.IdEmployee = fIDEMPLOYEE->text();
    r.Surname = fSURNAME->text();
    r.Name = fNAME->text();
    r.Email = fEMAIL->text();
    r.IdDicUnit = UnitKey();
    r.FileName = fFILENAME->text();
    // A checked box means dismissed and gives N, an unchecked one T: the reverse of the deadline
    // dialog's box.
    r.Act = fACT->isChecked() ? QStringLiteral("N") : QStringLiteral("T");
    return r;
}

void TfOsobowa::SpeedButton4Click()
{
    using P = TEmployeeProblem;
    const QString pwd = fPWD->text();
    // An empty field keeps a stored password; typed blanks are a password.
    const bool required = configPP.sprawdzHaslo && !(pwd.isEmpty() && HasStoredPassword);
    // With sprawdzHaslo on, an empty field is accepted only when HasStoredPassword is set, as in
    // an edit; for a new employee the password is then required. With it off, none is required.
    // The check gets the clear text, since a hash would hide its characters.
    const QList<P> problems = EmployeeRecordProblems(TypedRecord(), pwd, required);

    // The dialog names the missing password first, then what may not be
    // empty; the other problems follow in the order of the fields.
    static const std::pair<P, const char *> first[] = {
        {P::PasswordBlank, "Nie podano hasła dostępu do pliku planu urlopowego dla pracownika. Popraw pole"},
        {P::PasswordCodePage, nullptr},
        {P::NumberQuote, "Numer ewidencyjny nie może zawierać znaku cudzysłowia: \". Popraw pole"},
        {P::NumberBlank, "Nie wprowadzono numeru ewidencyjnego. Popraw pole"},
        {P::SurnameBlank, "Nie wprowadzono nazwiska. Popraw pole"},
        {P::FileNameBlank, "Brak nazwy pliku kalendarza. Popraw pole"},
    };
    // The table's order decides, not that of the problems: with a blank surname and a blank
    // password both found, the password is named. Only one problem is reported per click, and the
    // dialog stays open.
    for (const auto &[problem, text] : first) {
        if (!problems.contains(problem))
            continue;
        refuse(text ? QString::fromUtf8(text) : PasswordCharsetMessage(), fieldOf(problem));
        return;
    }
    // Reached only when none of the table's problems is present. A skipped FileNameUnusable does
    // not stop the save: with nothing else found the dialog is accepted, and employeeDodaj or
    // employeeEdytuj judges the name.
    for (const P problem : problems) {
        // Whether a file name can be used is judged by the caller, after the
        // check that no one else has it.
        if (problem == P::FileNameUnusable && !HasControlCharacter(fFILENAME->text()))
            continue;
        refuse(messageOf(problem), fieldOf(problem));
        return;
    }
    // Only a number typed here is trimmed: an edit shows the stored one
    // (disabled), which is the key of the row it writes.
    if (fIDEMPLOYEE->isEnabled())
        fIDEMPLOYEE->setText(fIDEMPLOYEE->text().trimmed());
    // Set before the dialog closes, because the caller tests Saved and not the dialog's result
    // code.
    Saved = true;
    accept();
}

// Gives the field to focus and, through messageOf, the label in the text, so the two agree. File
// name problems and None leave the switch by break and end at fFILENAME.
QLineEdit *TfOsobowa::fieldOf(TEmployeeProblem problem) const
{
    using P = TEmployeeProblem;
    switch (problem) {
    case P::NumberBlank: case P::NumberQuote: case P::NumberControl: case P::NumberCodePage: case P::NumberTooLong:
        return fIDEMPLOYEE;
    case P::SurnameBlank: case P::SurnameControl: case P::SurnameFormula: case P::SurnameCodePage:
    case P::SurnameTooLong:
        return fSURNAME;
    case P::NameControl: case P::NameFormula: case P::NameCodePage: case P::NameTooLong:
        return fNAME;
    case P::EmailControl: case P::EmailFormula: case P::EmailCodePage: case P::EmailTooLong:
        return fEMAIL;
    case P::PasswordBlank: case P::PasswordControl: case P::PasswordCodePage: case P::PasswordTooLong:
        return fPWD;
    case P::None: case P::FileNameBlank: case P::FileNameTooLong: case P::FileNameCodePage: case P::FileNameUnusable:
        break;
    }
    return fFILENAME;
}

// The dialog's message for a problem: the field's label with what is wrong,
// or the record check's own remark.
QString TfOsobowa::messageOf(TEmployeeProblem problem) const
{
    using P = TEmployeeProblem;
    const QLineEdit *edit = fieldOf(problem);
    const QString label = edit == fIDEMPLOYEE ? QStringLiteral("Numer ewidencyjny")
                          : edit == fSURNAME  ? QStringLiteral("Nazwisko")
                          : edit == fNAME     ? QStringLiteral("Imię")
                          : edit == fPWD      ? QStringLiteral("Hasło")
                          : edit == fEMAIL    ? QStringLiteral("Email")
                                              : QStringLiteral("Nazwa pliku planu");
    // The record check judges a file name as a name; the dialog names a
    // control character in it first, as in the other fields.
    const bool fileControl = edit == fFILENAME && HasControlCharacter(fFILENAME->text());
    // FileNameUnusable can name a control character outright, because SpeedButton4Click passes it
    // on only when the file name holds one. Problems without a case here, such as an overlong
    // text, take the remark of EmployeeProblemText.
    switch (problem) {
    case P::NumberControl: case P::SurnameControl: case P::NameControl: case P::EmailControl:
    case P::PasswordControl: case P::FileNameUnusable:
        return label + QStringLiteral(" zawiera znak sterujący. Popraw pole");
    case P::FileNameCodePage:
        // A file name with a tab in it is reported for the tab even when the problem found was the
        // code page.
        if (fileControl)
            return label + QStringLiteral(" zawiera znak sterujący. Popraw pole");
        [[fallthrough]];
    case P::NumberCodePage: case P::SurnameCodePage: case P::NameCodePage: case P::EmailCodePage:
    case P::PasswordCodePage:
        return label + QStringLiteral(" zawiera znaki spoza polskiego alfabetu. Popraw pole");
    default:
        return EmployeeProblemText(problem) + QStringLiteral(". Popraw pole");
    }
}

void TfOsobowa::SpeedButton6Click()
{
    reject();
}

void TfOsobowa::SpeedButton2Click()
{
    TTeamsModel::SelectKey(fIDDICUNIT, TEmployeeRecord::NoTeam);
}

void TfOsobowa::OpenSlowniki1Click()
{
    // Kept over the visit, because the reload in SetUnitKey rebuilds the choice; a team deleted
    // there ends as none.
    const int key = UnitKey();
    fBiblioteka->Execute(0);
    // A team added there can be chosen at once.
    SetUnitKey(key);
}

// Proposes a name when the field gets the focus: Jan and Kowalski give Jan_Kowalski. A name
// already there is left alone.
void TfOsobowa::fFILENAMEEnter()
{
    if (fFILENAME->text().isEmpty() && !fFILENAME->isReadOnly())
        fFILENAME->setText(fNAME->text() + u'_' + fSURNAME->text());
}

void TfOsobowa::showEvent(QShowEvent *e)
{
    QDialog::showEvent(e);
    Saved = false;
    // The stored password is never shown: the empty field says it is kept.
    fPWD->setPlaceholderText(HasStoredPassword ? QStringLiteral("Puste pole pozostawia zapisane hasło")
                                               : QString());
    // A disabled field cannot take the focus, so an edit, where the number is locked, starts at
    // the surname instead.
    if (fIDEMPLOYEE->isEnabled()) {
        fIDEMPLOYEE->setFocus();
        fIDEMPLOYEE->selectAll();
    } else {
        fSURNAME->setFocus();
    }
}

// Returning true swallows the event, so the line edit and the dialog do not handle it again. The
// focus event is passed on, as the field needs it itself.
bool TfOsobowa::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == fFILENAME && event->type() == QEvent::FocusIn)
        fFILENAMEEnter();
    if (event->type() == QEvent::KeyPress && qobject_cast<QLineEdit *>(watched)) {
        auto *k = static_cast<QKeyEvent *>(event);
        if (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) {
            SpeedButton4Click();
            return true;
        }
        if (k->key() == Qt::Key_Escape) {
            SpeedButton6Click();
            return true;
        }
        if (watched == fFILENAME && !k->text().isEmpty() && !fFILENAME->isReadOnly()) {
            QString typed = k->text();
            bool changed = false;
            for (QChar &c : typed) {
                const QChar f = FileNameChar(c);
                changed = changed || f != c;
                c = f;
            }
            // The original key must not reach the field after the insert, or both characters would
            // appear: a question mark leaves just an underscore. Unchanged text goes on to the
            // field's own handling.
            if (changed) {
                fFILENAME->insert(typed);
                return true;
            }
        }
    }
    return QDialog::eventFilter(watched, event);
}
