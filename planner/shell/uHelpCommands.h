#pragma once

#include <QString>
#include <QUrl>

#include <functional>

class TMapiSendMail;
class QWidget;

// The help commands that leave the planner: the user manual, the
// technical-support mail and the error-log viewer. A failure to hand over is
// said, never passed over.
namespace helpcmd {

// The shell's "open" of a document: QDesktopServices, else xdg-open started
// with the path as its one argument.
extern std::function<bool(const QUrl &)> OpenUrl;

// <program folder>/dokumentacja/Instrukcja obslugi.pdf
QString ManualPath();
// Opens the manual; false (after a message) when it is missing or no
// program took it.
bool OpenManual();

// Fills the message of the support mail: subject, the support address of
// the settings, error.log attached when it exists.
void FillSupportMail(TMapiSendMail &mail);
// Hands the mail to the mail program; false (after a message) on failure.
bool SendSupportMail(TMapiSendMail &mail);

// Adds the three location lines to the error log and opens it; says so when
// the log is empty (missing). False when it could not be opened.
bool OpenErrorLog();

} // namespace helpcmd
