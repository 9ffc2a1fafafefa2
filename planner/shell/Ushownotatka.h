#pragma once

#include <QDialog>

class QPlainTextEdit;
class QToolButton;

// Reminder of one due note at start-up; can delete the note.
class TfShowNotatka : public QDialog
{
    Q_OBJECT
public:
    explicit TfShowNotatka(QWidget *parent = nullptr);

    void SetNote(const QString &text);
    // Whether the note may be deleted from here (not under an employee login).
    void SetDeleteAllowed(bool allowed);

    int NoteIndex = 0;
    QPlainTextEdit *notatka = nullptr;
    QToolButton *SpeedButton1 = nullptr;   // OK
    QToolButton *Usun = nullptr;

public slots:
    void UsunClick();
};

extern TfShowNotatka *fShowNotatka;
