#pragma once

// Names with every Polish letter in both cases, for the tests of the lists'
// alphabetical order, and the order a Polish reader expects of them: the
// alphabet a ą b c ć d e ę f g h i j k l ł m n ń o ó p q r s ś t u v w x y z
// ź ż, letter case aside.

#include "tests/support/DbFixture.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace TestSupport {

struct TPolishEmployee {
    const char *id;
    const char *surname;
    const char *name;   // nullptr: NULL in the database
    int team;           // -1: none
};

// The teams (ZESPO) and deadline kinds (TERMT) by key.
struct TPolishEntry {
    int id;
    const char *type;
    const char *description;
};

inline const QList<TPolishEntry> &polishEntries()
{
    static const QList<TPolishEntry> entries = {
        {11, "ZESPO", "Żegluga"},   {12, "ZESPO", "Zarząd"},    {13, "ZESPO", "Źródła"},
        {14, "ZESPO", "Łączność"},  {15, "ZESPO", "Logistyka"}, {16, "ZESPO", "Administracja"},
        {17, "ZESPO", "ślusarnia"}, {18, "ZESPO", "Sprzedaż"},  {19, "ZESPO", "Ąkwen"},
        {20, "ZESPO", "ćwiczenia"}, {21, "ZESPO", "Cennik"},
        {31, "TERMT", "Szkolenie"}, {32, "TERMT", "Ślub"},      {33, "TERMT", "Badania"},
        {34, "TERMT", "Ćwiczenia"}, {35, "TERMT", "Cesja"},     {36, "TERMT", "żniwa"},
        {37, "TERMT", "Zaświadczenie"}, {38, "TERMT", "Łowy"},  {39, "TERMT", "Ósemka"},
    };
    return entries;
}

inline const QList<TPolishEmployee> &polishEmployees()
{
    static const QList<TPolishEmployee> employees = {
        {"ZIE01", "Zieliński", "Piotr", 11},   {"ŻAK02", "Żak", "Ewa", 12},
        {"ŹRE03", "Źrebiec", "Olga", 13},      {"ŚWI04", "Świątek", "Iga", 14},
        {"ŚCI05", "Ścibor", "Jan", 15},        {"ŁĘC06", "Łęcka", "Anna", 16},
        {"ĄBE07", "Ąbel", "Adam", 17},         {"ąbe08", "ąbel", "Beata", 18},
        {"ĆWI09", "Ćwik", "Cezary", 19},       {"ÓBE10", "Óbel", "Ola", 20},
        {"ŃX11", "Ńx", "Ela", 21},             {"ABE12", "Abel", "Zenon", -1},
        {"CAP13", "Cap", "Marek", 11},         {"EWE14", "Ewert", "Łucja", 12},
        {"ĘGI15", "Ęgiel", "Kamil", 13},       {"ęba16", "ęba", "łucja", 14},
        {"LIS17", "Lis", "Żaneta", 15},        {"łoś18", "łoś", "Bożena", 16},
        {"NOW19", "Nowak", "Ąda", 17},         {"OLS20", "Olszewska", "Maria", 18},
        {"SOW21", "Sowa", "Tomasz", 19},       {"śli22", "śliwa", "żaneta", 20},
        {"zaj23", "zając", "Ludwik", 21},      {"żuk24", "żuk", "Ziemowit", -1},
        {"KOS25", "Kos", "Świętosław", 11},    {"MAZ26", "Mazur", "Ćwirek", 12},
        {"BEZ27", "Bez", nullptr, -1},
    };
    return employees;
}

// The surnames in the order of surname, then name, as a Polish reader
// sorts them (written out by hand; "Ąbel" and "ąbel" are one surname to
// the alphabet).
inline QStringList polishSurnameOrder()
{
    return QString::fromUtf8("Abel Ąbel ąbel Bez Cap Ćwik Ewert ęba Ęgiel Kos Lis Łęcka łoś Mazur Nowak Ńx "
                             "Olszewska Óbel Sowa Ścibor śliwa Świątek zając Zieliński Źrebiec Żak żuk")
        .split(u' ');
}

// The dictionaries and the employees (every one active), each team the
// dictionary key given.
inline void insertPolishNames(Sql &sql)
{
    for (const TPolishEntry &e : polishEntries())
        sql.exec(QStringLiteral("INSERT INTO DICTIONARY (IDDICTIONARY, IDTYPE, DESCRIPTION, ADDITIONAL1, ADDITIONAL2) "
                                "VALUES (?, ?, ?, '', '')"),
                 {e.id, QString::fromLatin1(e.type), QString::fromUtf8(e.description)});
    for (const TPolishEmployee &e : polishEmployees()) {
        const QString surname = QString::fromUtf8(e.surname);
        const QString id = QString::fromUtf8(e.id);
        const QVariantList values{id, surname, e.team, surname.toLower() + QStringLiteral("@firma.pl"),
                                  id.toLower()};
        if (e.name)
            sql.exec(QStringLiteral("INSERT INTO EMPLOYEES (IDEMPLOYEE, SURNAME, NAME, IDDICUNIT, EMAIL, FILENAME, "
                                    "PWD, ACT) VALUES (?, ?, ?, ?, ?, ?, '', 'T')"),
                     {id, surname, QString::fromUtf8(e.name), e.team, values[3], values[4]});
        else
            sql.exec(QStringLiteral("INSERT INTO EMPLOYEES (IDEMPLOYEE, SURNAME, NAME, IDDICUNIT, EMAIL, FILENAME, "
                                    "PWD, ACT) VALUES (?, ?, NULL, ?, ?, ?, '', 'T')"),
                     values);
    }
}

// A text's place in the Polish alphabet, character by character, letter
// case aside; blanks, digits and signs come before the letters.
inline QList<int> polishKey(const QString &text)
{
    static const QString alphabet = QString::fromUtf8("aąbcćdeęfghijklłmnńoópqrsśtuvwxyzźż");
    QList<int> key;
    for (const QChar c : text.toLower()) {
        const qsizetype letter = alphabet.indexOf(c);
        key << (letter >= 0 ? 1000 + int(letter) : c.unicode() < 0x80 ? int(c.unicode()) : 5000 + int(c.unicode()));
    }
    return key;
}

// Empty when the rows (each a list of sort texts, the first deciding) stand
// in Polish order, else the first two that do not. Two texts of the same
// letters in other cases are in order either way round, and decide the
// rows' order between them (the collation tells them apart by case).
inline QString polishOrderFault(const QList<QStringList> &rows, bool ascending = true)
{
    for (qsizetype i = 1; i < rows.size(); ++i) {
        const QStringList &a = rows[i - 1];
        const QStringList &b = rows[i];
        for (qsizetype c = 0; c < a.size() && c < b.size(); ++c) {
            const QList<int> ka = polishKey(a[c]);
            const QList<int> kb = polishKey(b[c]);
            if (ascending ? kb < ka : ka < kb)
                return a.join(u'|') + QStringLiteral(" before ") + b.join(u'|');
            if (ka != kb || a[c] != b[c])
                break;
        }
    }
    return QString();
}

inline QString polishOrderFault(const QStringList &texts, bool ascending = true)
{
    QList<QStringList> rows;
    for (const QString &t : texts)
        rows << QStringList{t};
    return polishOrderFault(rows, ascending);
}

} // namespace TestSupport
