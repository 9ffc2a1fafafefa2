#pragma once

#include <QString>

class TDbResult;

// The planner's error box. Shows the message in the information dialog
// (caption "Błąd"; an unexpected error gets the prefix "Wystąpił
// nieoczekiwany błąd. Orginalny komunikat: ") and logs "[<place code, ten
// digits>]  <message>" (the bare message). Nothing here throws.
void ShowError(const QString &message, bool unexpected, int placeCode);
// The same for a failed database operation.
void ShowError(const TDbResult &failure);

// Makes the error box the reporter of every failed database operation.
void InstallErrorBox();
