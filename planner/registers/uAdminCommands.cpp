/*
 * Bars a fixed set of commands in a window, driven by one static table: Apply switches off the
 * controls that start them, and two lookups tell whether a command or a control is barred. Apply
 * has to run first, as it sets the flag without which both lookups answer false. Nothing here
 * clears that flag, so a restricted object stays restricted. Controls match by object name and
 * commands by routine name, so renaming either needs the same change in the table.
 */
#include "planner/registers/uAdminCommands.h"

#include <QAction>
#include <QMenu>
#include <QWidget>

#include <cstring>
#include <initializer_list>

namespace {

// Each list refers to an array that lives only as long as the object initialised with it, so rows
// belong in the static table below, not in temporaries.
struct AdminCommand {
    const char *command;
    // Menu items that disappear (they are disabled too).
    std::initializer_list<const char *> hidden;
    // Buttons and items that stay in sight, disabled.
    std::initializer_list<const char *> disabled;
};

const AdminCommand kAdminCommands[] = {
    // Program and sections.
    {"Opcje1Click", {"Opcje1"}, {}},
    {"SBSlownikiClick", {"menuSlowniki"}, {"SBSlowniki"}},
    {"SBTerminarzClick", {"menuTerminarz"}, {"SBTerminarz"}},
    {"SBOsobowaClick", {"menuOsobowa"}, {"SBOsobowa"}},
    {"SBNotatnikClick", {"menuNotatnik"}, {"SBNotatnik"}},
    // Tools and add-ons.
    {"SprawdzterminyClick", {}, {"Sprawdzterminy"}},
    {"ImportujpracownikowClick", {}, {"Importujpracownikow"}},
    {"instalujDodatki1Click", {}, {"instalujDodatki1"}},
    {"toolClick", {}, {"tool0", "tool1", "tool2", "tool3", "tool4", "tool5", "tool6", "tool7", "tool8", "tool9",
                       "tool10", "tool11", "tool12", "tool13", "tool14", "tool15"}},
    // Plans page.
    {"SBStworzClick", {}, {"SBStworz"}},
    {"SBSkopiujClick", {}, {"SBSkopiuj"}},
    {"SBKonfigurujClick", {"MenuItem2"}, {"SBKonfiguruj"}},
    {"SBEdytujKalendarzClick", {"MenuItem3"}, {"SBEdytujKalendarz"}},
    {"SBEksportujClick", {}, {"SBEksportuj"}},
    {"SBImportujClick", {}, {"SBImportuj"}},
    {"SBSkasujPlanClick", {"MenuItem4"}, {"SBSkasujPlan"}},
    // Register commands (employees and deadlines pages).
    {"SBPodgladClick", {}, {"SBPodglad", "Podgld2"}},
    {"SBDodajClick", {}, {"SBDodaj", "Dodaj2"}},
    {"SBEdytujClick", {}, {"SBEdytuj", "edytuj2"}},
    {"SBUsunClick", {}, {"SBUsun", "Usun2"}},
    {"SBKopiujClick", {}, {"SBKopiuj", "kopiuj2"}},
    {"SBSzukajClick", {}, {"SBSzukaj", "Szukaj1"}},
    {"SBCsvClick", {}, {"SBCsv"}},
};

// Looks for actions and widgets alike, as one name may belong to either or to several; a name that
// matches nothing is passed over.
void setControl(QWidget *window, const char *name, bool hide)
{
    const QString n = QLatin1String(name);
    for (QAction *a : window->findChildren<QAction *>(n)) {
        if (hide)
            a->setVisible(false);
        a->setEnabled(false);
    }
    for (QWidget *w : window->findChildren<QWidget *>(n)) {
        if (hide)
            w->setVisible(false);
        w->setEnabled(false);
    }
}

} // namespace

void TAdminCommands::Apply(QWidget *window)
{
    FRestricted = true;
    for (const AdminCommand &c : kAdminCommands) {
        for (const char *name : c.hidden)
            setControl(window, name, true);
        for (const char *name : c.disabled)
            setControl(window, name, false);
    }
    // Runs after the table has been applied, because it judges menus by the state their items were
    // left in.
    for (QMenu *m : window->findChildren<QMenu *>()) {
        // Without this an empty menu would count as unusable and be disabled.
        if (m->actions().isEmpty())
            continue;
        bool usable = false;
        // A menu of one separator and two hidden items ends with usable false; a single enabled,
        // visible item keeps it open.
        for (QAction *a : m->actions())
            usable = usable || (!a->isSeparator() && a->isEnabled() && a->isVisible());
        if (!usable) {
            m->setEnabled(false);
            m->menuAction()->setEnabled(false);
        }
    }
}

bool TAdminCommands::Denied(const char *command) const
{
    if (!FRestricted)
        return false;
    // Compares the text, not the pointers, since __func__ and the table's literal are different
    // arrays. Case counts.
    for (const AdminCommand &c : kAdminCommands)
        if (std::strcmp(c.command, command) == 0)
            return true;
    return false;
}

bool TAdminCommands::Blocks(const QObject *control) const
{
    if (!FRestricted || !control)
        return false;
    // A control without an object name matches no row, as the table has no empty names.
    const QByteArray name = control->objectName().toLatin1();
    for (const AdminCommand &c : kAdminCommands) {
        for (const char *n : c.hidden)
            if (name == n)
                return true;
        for (const char *n : c.disabled)
            if (name == n)
                return true;
    }
    return false;
}

int TAdminCommands::Count()
{
    return int(std::size(kAdminCommands));
}

// i has to lie in 0..Count() - 1, as it indexes the table directly; the same holds for Controls.
const char *TAdminCommands::Command(int i)
{
    return kAdminCommands[i].command;
}

// Hidden names come first: row 1 gives menuSlowniki, then SBSlowniki.
QStringList TAdminCommands::Controls(int i)
{
    QStringList names;
    for (const char *n : kAdminCommands[i].hidden)
        names << QLatin1String(n);
    for (const char *n : kAdminCommands[i].disabled)
        names << QLatin1String(n);
    return names;
}
