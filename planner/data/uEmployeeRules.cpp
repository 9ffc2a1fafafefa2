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

TEmployeeProblem textProblem(const QString &text, TEmployeeProblem control, TEmployeeProblem codePage)
{
    switch (CheckEmployeeText(text)) {
    case TEmployeeTextFault::Control:
        return control;
    case TEmployeeTextFault::CodePage:
        return codePage;
    case TEmployeeTextFault::None:
        break;
    }
    return TEmployeeProblem::None;
}

} // namespace

TEmployeeProblem CheckEmployeeRecord(const TEmployeeRecord &r, const QString &typedPassword, bool passwordRequired)
{
    namespace L = employeelimits;
    if (r.IdEmployee.trimmed().isEmpty())
        return TEmployeeProblem::NumberBlank;
    if (r.IdEmployee.contains(u'"'))
        return TEmployeeProblem::NumberQuote;
    if (const TEmployeeProblem p = textProblem(r.IdEmployee, TEmployeeProblem::NumberControl, TEmployeeProblem::NumberCodePage);
        p != TEmployeeProblem::None)
        return p;
    if (r.IdEmployee.size() > L::Number)
        return TEmployeeProblem::NumberTooLong;
    if (r.Surname.trimmed().isEmpty())
        return TEmployeeProblem::SurnameBlank;
    if (const TEmployeeProblem p = textProblem(r.Surname, TEmployeeProblem::SurnameControl, TEmployeeProblem::SurnameCodePage);
        p != TEmployeeProblem::None)
        return p;
    if (r.Surname.size() > L::Surname)
        return TEmployeeProblem::SurnameTooLong;
    if (const TEmployeeProblem p = textProblem(r.Name, TEmployeeProblem::NameControl, TEmployeeProblem::NameCodePage);
        p != TEmployeeProblem::None)
        return p;
    if (r.Name.size() > L::Name)
        return TEmployeeProblem::NameTooLong;
    if (const TEmployeeProblem p = textProblem(r.Email, TEmployeeProblem::EmailControl, TEmployeeProblem::EmailCodePage);
        p != TEmployeeProblem::None)
        return p;
    if (r.Email.size() > L::Email)
        return TEmployeeProblem::EmailTooLong;
    if (passwordRequired && typedPassword.trimmed().isEmpty())
        return TEmployeeProblem::PasswordBlank;
    if (const TEmployeeProblem p = textProblem(typedPassword, TEmployeeProblem::PasswordControl, TEmployeeProblem::PasswordCodePage);
        p != TEmployeeProblem::None)
        return p;
    if (typedPassword.size() > L::Password)
        return TEmployeeProblem::PasswordTooLong;
    if (r.FileName.trimmed().isEmpty())
        return TEmployeeProblem::FileNameBlank;
    if (r.FileName.size() > L::FileName)
        return TEmployeeProblem::FileNameTooLong;
    if (!EncodesInCp1250(r.FileName))
        return TEmployeeProblem::FileNameCodePage;
    if (!IsUsableFileName(r.FileName))
        return TEmployeeProblem::FileNameUnusable;
    return TEmployeeProblem::None;
}

QString EmployeeProblemText(TEmployeeProblem problem)
{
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
    case TEmployeeProblem::SurnameCodePage:
        return QStringLiteral("Nazwisko zawiera znaki spoza polskiego alfabetu");
    case TEmployeeProblem::SurnameTooLong:
        return QStringLiteral("Nazwisko dłuższe niż %1 znaków").arg(employeelimits::Surname);
    case TEmployeeProblem::NameControl:
        return QStringLiteral("Imię zawiera znak sterujący");
    case TEmployeeProblem::NameCodePage:
        return QStringLiteral("Imię zawiera znaki spoza polskiego alfabetu");
    case TEmployeeProblem::NameTooLong:
        return QStringLiteral("Imię dłuższe niż %1 znaków").arg(employeelimits::Name);
    case TEmployeeProblem::EmailControl:
        return QStringLiteral("Email zawiera znak sterujący");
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
    for (QChar c : text)
        if (c.unicode() < 0x20 || c.unicode() == 0x7F || c.category() == QChar::Other_Control)
            return true;
    return false;
}

QString TextAsCompared(const QString &text)
{
    qsizetype n = text.size();
    while (n > 0 && text.at(n - 1) == u' ')
        --n;
    return text.left(n);
}

QString EmployeeNumberKey(const QString &number)
{
    return TextAsCompared(number);
}
