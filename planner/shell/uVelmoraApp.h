#pragma once

#include <QApplication>

// The planner's application object: no exception ever crosses the event
// loop; what no operation caught goes to the main window's handler.
class TVelmoraApplication : public QApplication
{
    Q_OBJECT
public:
    TVelmoraApplication(int &argc, char **argv);

    bool notify(QObject *receiver, QEvent *event) override;

    // Whether a database error means that the connection is gone.
    static bool IsConnectionLost(long gdsCode, const QString &message);
};

// Routes an exception caught around an event to the main window's handler
// (or the error box before the main window exists).
void HandleApplicationException(QObject *sender, const QString &message, bool connectionLost);
