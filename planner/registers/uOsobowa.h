#pragma once

#include "planner/data/uEmployeeRules.h"

#include <QDialog>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QToolButton;

// The employee dialog: collects and checks one employee's fields; the
// caller fills it, shows it and writes what it holds when Saved.
class TfOsobowa : public QDialog
{
    Q_OBJECT
public:
    explicit TfOsobowa(QWidget *parent = nullptr);

    QLineEdit *fIDEMPLOYEE = nullptr;
    QLineEdit *fSURNAME = nullptr;
    QLineEdit *fNAME = nullptr;
    QLineEdit *fPWD = nullptr;
    QLineEdit *fEMAIL = nullptr;
    QComboBox *fIDDICUNIT = nullptr;
    QToolButton *SpeedButton2 = nullptr;     // no team
    QToolButton *OpenSlowniki1 = nullptr;    // "[...]"
    QLineEdit *fFILENAME = nullptr;
    QCheckBox *fACT = nullptr;
    QToolButton *SpeedButton4 = nullptr;     // "&Zapisz"
    QToolButton *SpeedButton6 = nullptr;     // "&Anuluj"

    bool Saved = false;
    // A password is stored for the row being edited or copied: an empty
    // password field keeps it.
    bool HasStoredPassword = false;

    // The team chosen in the look-up, -1 for none.
    int UnitKey() const;
    // Offers the teams as they are now, the given one chosen (none when the
    // list lacks it).
    void SetUnitKey(int key);

    // The texts as typed, the team and the dismissed mark; the password is
    // the caller's to hash.
    TEmployeeRecord TypedRecord() const;

    // A character typed into the file name, as it is inserted.
    static QChar FileNameChar(QChar c);

public slots:
    void SpeedButton4Click();
    void SpeedButton6Click();
    void SpeedButton2Click();
    void OpenSlowniki1Click();
    void fFILENAMEEnter();

protected:
    void showEvent(QShowEvent *e) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    class TTeamsModel *FTeams = nullptr;
    bool refuse(const QString &text, QWidget *field);
    QLineEdit *fieldOf(TEmployeeProblem problem) const;
    QString messageOf(TEmployeeProblem problem) const;
};

extern TfOsobowa *fOsobowa;
