/*
 * Judges the texts of an employee record and words each problem for the user. Each field has its
 * own check that returns its first problem, and the order of the tests inside it decides which
 * remark is shown. EmployeeRecordProblems runs all the checks and keeps what they found;
 * CheckEmployeeRecord takes just the first. Nothing here keeps state or asks the database, so
 * duplicates are not judged, but the text helpers at the end give forms in which two values can be
 * compared.
 */
#include "planner/data/uEmployeeRules.h"

#include "planner/data/uCommonRoutines.h"
#include "planner/data/uPasswordRules.h"

TEmployeeTextFault CheckEmployeeText(const QString &text)
{
    if (HasControlCharacter(text))
        return TEmployeeTextFault::Control;
    if (!EncodesInCp1250(text))
        return TEmployeeTextFault::CodePage;
    return TEmployeeTextFault::None;
}

namespace {

// A control character first, then a formula start (where the field has that
// problem), then the code page.
TEmployeeProblem textProblem(const QString &text, TEmployeeProblem control, TEmployeeProblem codePage,
                             TEmployeeProblem formula = TEmployeeProblem::None)
{
    const TEmployeeTextFault fault = CheckEmployeeText(text);
    if (fault == TEmployeeTextFault::Control)
        return control;
    // The formula test sits between the two faults of CheckEmployeeText, so a text that starts
    // with "=" and also holds a letter outside the code page is reported as a formula. Fields
    // without a formula problem leave the parameter at None and skip the test.
    if (formula != TEmployeeProblem::None && LooksLikeFormula(text))
        return formula;
    return fault == TEmployeeTextFault::CodePage ? codePage : TEmployeeProblem::None;
}

using P = TEmployeeProblem;
namespace L = employeelimits;

// Trimming serves only the blank test; the length counts the number as given, so " 42 " has 4 of
// the 20 characters. The length comes last, and a number that is both too long and quoted is
// reported for the quote.
P numberProblem(const QString &number)
{
    if (number.trimmed().isEmpty())
        return P::NumberBlank;
    if (number.contains(u'"'))
        return P::NumberQuote;
    if (const P p = textProblem(number, P::NumberControl, P::NumberCodePage); p != P::None)
        return p;
    return number.size() > L::Number ? P::NumberTooLong : P::None;
}

P surnameProblem(const QString &surname)
{
    if (surname.trimmed().isEmpty())
        return P::SurnameBlank;
    if (const P p = textProblem(surname, P::SurnameControl, P::SurnameCodePage, P::SurnameFormula); p != P::None)
        return p;
    return surname.size() > L::Surname ? P::SurnameTooLong : P::None;
}

// There is no blank test, so the first name may be left out; surnameProblem does insist on its
// field.
P nameProblem(const QString &name)
{
    if (const P p = textProblem(name, P::NameControl, P::NameCodePage, P::NameFormula); p != P::None)
        return p;
    return name.size() > L::Name ? P::NameTooLong : P::None;
}

// Also optional, and only the characters and the length are judged, not whether the text has the
// form of an address.
P emailProblem(const QString &email)
{
    if (const P p = textProblem(email, P::EmailControl, P::EmailCodePage, P::EmailFormula); p != P::None)
        return p;
    return email.size() > L::Email ? P::EmailTooLong : P::None;
}

P passwordProblem(const QString &typed, bool required)
{
    // A password of blanks alone counts as missing, but only when one is required; otherwise an
    // empty text means that the stored password stays. The limit of 13 is for the typed text, so
    // 14 characters are too many.
    if (required && typed.trimmed().isEmpty())
        return P::PasswordBlank;
    if (const P p = textProblem(typed, P::PasswordControl, P::PasswordCodePage); p != P::None)
        return p;
    return typed.size() > L::Password ? P::PasswordTooLong : P::None;
}

// Does not go through textProblem: here the length is tested before the code page, and there is no
// remark of its own for control characters. IsUsableFileName has the last word, so the more exact
// remarks come first.
P fileNameProblem(const QString &fileName)
{
    if (fileName.trimmed().isEmpty())
        return P::FileNameBlank;
    if (fileName.size() > L::FileName)
        return P::FileNameTooLong;
    if (!EncodesInCp1250(fileName))
        return P::FileNameCodePage;
    return IsUsableFileName(fileName) ? P::None : P::FileNameUnusable;
}

} // namespace

QList<TEmployeeProblem> EmployeeRecordProblems(const TEmployeeRecord &r, const QString &typedPassword,
                                               bool passwordRequired)
{
    QList<P> found;
    // A braced list is evaluated from left to right, and this fixes the order of the problems. A
    // blank number together with a password of 14 characters gives NumberBlank, then
    // PasswordTooLong.
    for (const P p : {numberProblem(r.IdEmployee), surnameProblem(r.Surname), nameProblem(r.Name),
                      emailProblem(r.Email), passwordProblem(typedPassword, passwordRequired),
                      fileNameProblem(r.FileName)})
        if (p != P::None)
            found.append(p);
    return found;
}

TEmployeeProblem CheckEmployeeRecord(const TEmployeeRecord &r, const QString &typedPassword, bool passwordRequired)
{
    // value() returns its second argument when the list is empty, so a record without problems
    // gives None.
    return EmployeeRecordProblems(r, typedPassword, passwordRequired).value(0, P::None);
}

QString EmployeeProblemText(TEmployeeProblem problem)
{
    // With no default label a compiler can warn when a new problem has no text here; the return
    // after the switch covers values outside the enum.
    switch (problem) {
    case TEmployeeProblem::None:
        return QString();
    case TEmployeeProblem::NumberBlank:
        return QStringLiteral("Brak numeru ewidencyjnego");
    case TEmployeeProblem::NumberQuote:
        return QStringLiteral("Numer ewidencyjny nie może zawierać znaku cudzysłowia: \"");
    case TEmployeeProblem::NumberControl:
        return QStringLiteral("Numer ewidencyjny zawiera znak sterujący");
    case TEmployeeProblem::NumberCodePage:
        return QStringLiteral("Numer ewidencyjny zawiera znaki spoza polskiego alfabetu");
    case TEmployeeProblem::NumberTooLong:
        return QStringLiteral("Niepoprawny nr ewid.");
    case TEmployeeProblem::SurnameBlank:
        return QStringLiteral("Brak nazwiska");
    case TEmployeeProblem::SurnameControl:
        return QStringLiteral("Nazwisko zawiera znak sterujący");
    case TEmployeeProblem::SurnameFormula:
        return QStringLiteral("Nazwisko nie może zaczynać się znakiem =, +, - ani @");
    case TEmployeeProblem::SurnameCodePage:
        return QStringLiteral("Nazwisko zawiera znaki spoza polskiego alfabetu");
    case TEmployeeProblem::SurnameTooLong:
        // The limit is filled in from the same constant the check uses, so the remark follows when
        // it changes.
        return QStringLiteral("Nazwisko dłuższe niż %1 znaków").arg(employeelimits::Surname);
    case TEmployeeProblem::NameControl:
        return QStringLiteral("Imię zawiera znak sterujący");
    case TEmployeeProblem::NameFormula:
        return QStringLiteral("Imię nie może zaczynać się znakiem =, +, - ani @");
    case TEmployeeProblem::NameCodePage:
        return QStringLiteral("Imię zawiera znaki spoza polskiego alfabetu");
    case TEmployeeProblem::NameTooLong:
        return QStringLiteral("Imię dłuższe niż %1 znaków").arg(employeelimits::Name);
    case TEmployeeProblem::EmailControl:
        return QStringLiteral("Email zawiera znak sterujący");
    case TEmployeeProblem::EmailFormula:
        return QStringLiteral("Email nie może zaczynać się znakiem =, +, - ani @");
    case TEmployeeProblem::EmailCodePage:
        return QStringLiteral("Email zawiera znaki spoza polskiego alfabetu");
    case TEmployeeProblem::EmailTooLong:
        return QStringLiteral("Email dłuższy niż %1 znaków").arg(employeelimits::Email);
    case TEmployeeProblem::PasswordBlank:
        return QStringLiteral("Brak hasła");
    case TEmployeeProblem::PasswordControl:
        return QStringLiteral("Hasło zawiera znak sterujący");
    case TEmployeeProblem::PasswordCodePage:
        return QStringLiteral("Hasło może zawierać tylko litery polskiego alfabetu, cyfry i znaki przestankowe");
    case TEmployeeProblem::PasswordTooLong:
        return QStringLiteral("Hasło dłuższe niż %1 znaków").arg(employeelimits::Password);
    case TEmployeeProblem::FileNameBlank:
        return QStringLiteral("Brak nazwy pliku planu");
    case TEmployeeProblem::FileNameTooLong:
        return QStringLiteral("Nazwa pliku planu dłuższa niż %1 znaków").arg(employeelimits::FileName);
    case TEmployeeProblem::FileNameCodePage:
        return QStringLiteral("Nazwa pliku planu zawiera znaki spoza polskiego alfabetu");
    case TEmployeeProblem::FileNameUnusable:
        return QStringLiteral("Niepoprawna nazwa pliku planu");
    }
    return QString();
}

bool HasControlCharacter(const QString &text)
{
    // The category test is what catches 0x80..0x9F, for example U+0085, which the two comparisons
    // let through.
    for (QChar c : text)
        if (c.unicode() < 0x20 || c.unicode() == 0x7F || c.category() == QChar::Other_Control)
            return true;
    return false;
}

bool LooksLikeFormula(const QString &text)
{
    for (const QChar c : text) {
        // Only the plain blank is skipped, and the first other character decides: "  -5" is a
        // formula, "5-3" is not, and a text of blanks alone is not either.
        if (c == u' ')
            continue;
        return c == u'=' || c == u'+' || c == u'-' || c == u'@' || c == u'\t' || c == u'\r';
    }
    return false;
}

QString TextAsCompared(const QString &text)
{
    qsizetype n = text.size();
    // Removes plain blanks at the end only: "42 " becomes "42", while " 42" stays as it is.
    while (n > 0 && text.at(n - 1) == u' ')
        --n;
    return text.left(n);
}

QString EmployeeNumberKey(const QString &number)
{
    // Unlike TextAsCompared this strips both ends and every kind of white space, tabs included.
    // Letter case is kept, so "a1" and "A1" are different keys.
    return number.trimmed();
}
