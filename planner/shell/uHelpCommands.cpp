/*
 * Opens the manual and the error log in outside programs and prepares and hands over the support
 * mail. Both documents go through the replaceable OpenUrl. Failures are told to the user here
 * through infoForm, which must therefore exist before a command runs, and the false returned lets
 * the caller stop without a message of its own. FillSupportMail has to come before
 * SendSupportMail, which sends the mail as it stands.
 */
#include "planner/shell/uHelpCommands.h"

#include "foundation/MapiSendMail.h"
#include "foundation/uInfoForm.h"
#include "planner/data/uDBLocation.h"
#include "planner/data/uErrors.h"
#include "planner/data/uSettings.h"
#include "platform/os/KXProcessStart.h"

#include <QDesktopServices>
#include <QFileInfo>

namespace helpcmd {

// A platform without the desktop services (a bare or headless session) still
// has xdg-open, which is what the services would use.
std::function<bool(const QUrl &)> OpenUrl = [](const QUrl &u) {
    return QDesktopServices::openUrl(u)
           || kxos::StartDetached(QStringLiteral("xdg-open"),
                                  {u.isLocalFile() ? u.toLocalFile() : u.toString()});
};

QString ManualPath()
{
    return TrimTrailingBackslash(ProgramFolder()) + QStringLiteral("/dokumentacja/Instrukcja obslugi.pdf");
}

bool OpenManual()
{
    const QString path = ManualPath();
    // A folder of that name counts as missing too.
    if (!QFileInfo(path).isFile()) {
        infoForm->ShowInfo(QStringLiteral("Informacja"),
                           QStringLiteral("Nie znaleziono instrukcji obsługi programu: ") + path);
        return false;
    }
    if (!OpenUrl(QUrl::fromLocalFile(path))) {
        infoForm->ShowInfo(QStringLiteral("Informacja"),
                           QStringLiteral("Nie udało się otworzyć instrukcji obsługi programu: ") + path);
        return false;
    }
    return true;
}

void FillSupportMail(TMapiSendMail &mail)
{
    // The lists are emptied first, so filling the same mail object twice does not double the
    // address or the attachment.
    mail.Too.clear();
    mail.Subject = QStringLiteral("Prośba o promoc techniczną");
    mail.Too << configPP.Email;
    mail.Attachments.clear();
    mail.Text.clear();
    const QString log = ErrorLogFileName();
    if (QFileInfo(log).isFile())
        mail.Attachments << log;
}

bool SendSupportMail(TMapiSendMail &mail)
{
    // Send reports success as 0; any other result leads to the message.
    if (mail.Send() == 0)
        return true;
    infoForm->ShowInfo(QStringLiteral("Informacja"),
                       QStringLiteral("Nie udało się przekazać wiadomości do programu pocztowego (") + mail.Program
                           + QStringLiteral("). Napisz na adres ") + configPP.Email + QStringLiteral("."));
    return false;
}

bool OpenErrorLog()
{
    // Written before the log is looked up, so the log that opens already holds the three
    // locations.
    const QString mark = QStringLiteral("[9999999999]  ");
    WriteErrorLog(mark + QStringLiteral("db location=") + DBLocation);
    WriteErrorLog(mark + QStringLiteral("user data location=") + UserDataPath());
    WriteErrorLog(mark + QStringLiteral("install dir=") + TrimTrailingBackslash(ProgramFolder()));
    const QString log = ErrorLogFileName();
    if (!QFileInfo(log).isFile()) {
        // Without the debug folder nothing is logged: there is nothing to open.
        infoForm->ShowInfo(QStringLiteral("Informacja"), QStringLiteral("Log błędów jest pusty."));
        return false;
    }
    if (!OpenUrl(QUrl::fromLocalFile(log))) {
        infoForm->ShowInfo(QStringLiteral("Informacja"),
                           QStringLiteral("Nie udało się otworzyć logu błędów: ") + log);
        return false;
    }
    return true;
}

} // namespace helpcmd
