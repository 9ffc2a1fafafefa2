#pragma once

#include <QDialog>

struct TDeadlineRecord;

class QCheckBox;
class QComboBox;
class QDateEdit;
class QLineEdit;
class QPlainTextEdit;
class QToolButton;

// The deadline dialog: collects one deadline's fields; the caller writes.
class TfScheduler : public QDialog
{
    Q_OBJECT
public:
    explicit TfScheduler(QWidget *parent = nullptr);

    QComboBox *fIDDICCLASS = nullptr;
    QToolButton *goToSlownik1 = nullptr;
    QToolButton *SpeedButton2 = nullptr;     // no kind
    QCheckBox *fACT = nullptr;
    QLineEdit *fDATESINCE = nullptr;
    QDateEdit *DTPDATESINCE = nullptr;
    QComboBox *fIDEMPLOYEE = nullptr;
    QToolButton *SpeedButton1 = nullptr;     // no employee
    QPlainTextEdit *fDESCRIPTION = nullptr;
    QLineEdit *fOTHER = nullptr;
    QToolButton *SpeedButton4 = nullptr;     // "&Zapisz"
    QToolButton *SpeedButton6 = nullptr;     // "&Anuluj"

    bool Saved = false;

    // Shows the deadline (or, by ShowBlank, a new one: active, no date),
    // its kinds and employees read anew.
    void ShowRecord(const TDeadlineRecord &r);
    void ShowBlank();

    // Kind: 0 none, -1 when the choice cannot be read as a number.
    int KindKey() const;
    void SetKindKey(int key);
    // Employee's register number; empty for none.
    QString EmployeeKey() const;
    void SetEmployeeKey(const QString &key);

public slots:
    void SpeedButton4Click();
    void SpeedButton6Click();
    void goToSlownik1Click();
    void DTPDATESINCEChange();

protected:
    void showEvent(QShowEvent *e) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void loadKinds();
    void loadEmployees();
};

// The due-deadline list.
class TfSprawdzenieDat : public QDialog
{
    Q_OBJECT
public:
    explicit TfSprawdzenieDat(QWidget *parent = nullptr);

    QPlainTextEdit *output = nullptr;
    QToolButton *SpeedButton1 = nullptr;   // "&Ok"
    QToolButton *SBDoPliku = nullptr;      // "Zapisz wynik"

    // The memo's lines joined by CR LF, as the file holds them.
    QByteArray FileBytes() const;

public slots:
    void SBDoPlikuClick();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
};

extern TfScheduler *fScheduler;
extern TfSprawdzenieDat *fSprawdzenieDat;
