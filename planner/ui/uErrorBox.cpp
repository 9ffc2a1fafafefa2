
/*
 * Turns an error into one dialog and one log line, and hooks the same path up to the database
 * layer's failure reports.
 */
#include "foundation/uInfoForm.h"
#include "planner/data/uDbResult.h"
#include "planner/data/uErrorLog.h"
#include "planner/ui/uErrorBox.h"

void ShowError(const QString &message, bool unexpected, int placeCode)
{
    const QString text = unexpected
        ? QStringLiteral("Wystąpił nieoczekiwany błąd. Orginalny komunikat: ") + message
        : message;
    // A dialog that throws must not stop the log entry below, which is written even when there is
    // no dialog.
    try {
        if (infoForm)
            infoForm->ShowInfo(QStringLiteral("Błąd"), text);
    } catch (...) {
    }
    WriteErrorLog(PlaceCodeText(placeCode) + QStringLiteral("  ") + message);
}

void ShowError(const TDbResult &failure)
{
    ShowError(failure.Message(), failure.Unexpected(), failure.PlaceCode());
}

void InstallErrorBox()
{
    SetFailureReporter([](const TDbResult &failure) { ShowError(failure); });
}
