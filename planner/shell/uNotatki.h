#pragma once

#include "planner/data/uSessionState.h"

#include <QDialog>

class QDateEdit;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QToolButton;

// Slot n (1..30) of the note table.
TGlobalNote &NoteSlot(int n);

// Editor of the thirty dated notes; it changes only the note table, the main
// window writes the table to the database after it closes.
class TfNotatki : public QDialog
{
    Q_OBJECT
public:
    static constexpr int kSlots = 30;
    static constexpr int kMemoLength = 250;

    explicit TfNotatki(QWidget *parent = nullptr);

    void ShowSlot(int n);
    // Stores the shown slot into the note table.
    void StoreSlot();
    int CurrentSlot() const { return FSlot; }

    QLineEdit *ilosc_n = nullptr;
    QPlainTextEdit *notatka = nullptr;
    QLineEdit *termin = nullptr;
    QDateEdit *DateTimePicker1 = nullptr;
    QToolButton *prev = nullptr;
    QToolButton *next = nullptr;
    QToolButton *usun = nullptr;
    QToolButton *SpeedButton1 = nullptr;   // OK

public slots:
    void prevClick();
    void nextClick();
    void usunClick();
    void DateTimePicker1Change();
    void done(int r) override;

protected:
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    int FSlot = 1;
    bool FLoading = false;
};

extern TfNotatki *fNotatki;
