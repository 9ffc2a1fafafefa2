#pragma once

#include <QString>
#include <QStringList>

// Hands one message to the user's mail program for the user to change and
// send: xdg-email with subject, body, attachments and recipients, started
// with an argument list (never through a shell).
class TMapiSendMail
{
public:
    QStringList Attachments;   // full paths
    QStringList Too;           // recipient addresses
    QStringList Text;          // body lines
    QString Subject;

    // The program started (tests put a stand-in here).
    QString Program = QStringLiteral("xdg-email");

    // 0 when the mail program ran and ended with 0; -1 on any failure
    // (missing program, failed start, crash, non-zero exit).
    int Send();
    // The argument list Send passes.
    QStringList Arguments() const;
};
