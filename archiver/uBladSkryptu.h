#pragma once

#include <QDialog>

class QLabel;
class QPlainTextEdit;
class QPushButton;

// A failed backup or restore: what failed and what to check, above the
// whole message of the script and gbak, which may run to many lines.
class TfBladSkryptu : public QDialog
{
    Q_OBJECT
public:
    explicit TfBladSkryptu(QWidget *parent = nullptr);

    // Shows the dialog modally; shows nothing once the program is ending.
    void ShowError(const QString &what, const QString &output);

    QLabel *napis1 = nullptr;
    QPlainTextEdit *memoKomunikat = nullptr;
    QPushButton *SpeedButton1 = nullptr;   // "&OK"
};
