#pragma once

#include "planner/data/uRecords.h"

#include <QDialog>
#include <QList>
#include <QStringList>

#include <functional>

class QCheckBox;
class QComboBox;
class QProgressDialog;
class QTableWidget;
class QToolButton;
struct TImportSettings;

// "Import pracowników": reads a character-separated sheet into the grid, maps
// its columns to the employee fields, verifies every row and inserts the good
// ones in one transaction. Created once; the sheet, the choices and the last
// verification stay between showings.
class TfImportPracownik : public QDialog
{
    Q_OBJECT
public:
    explicit TfImportPracownik(QWidget *parent = nullptr);
    ~TfImportPracownik() override;

    QComboBox *separator = nullptr;
    QCheckBox *nieCzysc = nullptr;
    QToolButton *SpeedButton1 = nullptr;
    QComboBox *symbolZW = nullptr;
    QTableWidget *CSV = nullptr;
    QComboBox *cb[8] = {};
    QCheckBox *pominPierwszy = nullptr;
    QToolButton *zweryfikuj = nullptr;
    QToolButton *rozpocznij = nullptr;
    QToolButton *zapisz = nullptr;
    QToolButton *SpeedButton6 = nullptr;

    // One row per grid row, nine values: number, first name, surname, team
    // key ("-1" none), e-mail, password, plan file name, "T"/"N", status
    // ("ERR" while the row is not good).
    QList<QStringList> ImportBuffer;
    bool SheetLoaded = false;
    bool HasErrors = false;

    // The load of a chosen file (the steps after the open dialog).
    void LoadSheet(const QString &fileName);
    // Status and remark texts of grid row r.
    QString RowStatus(int r) const;
    QString RowRemark(int r) const;

    // PBKDF2 rounds of the stored passwords; 0 = the program's default
    // (tests lower it to keep large sheets quick).
    static int PasswordIterations;
    // Rows handled between two looks at the event queue.
    static constexpr int BatchRows = 200;

public slots:
    void SpeedButton1Click();
    void cb1Change();
    void zweryfikujClick();
    void rozpocznijClick();
    void zapiszClick();
    void SpeedButton6Click();

protected:
    void showEvent(QShowEvent *e) override;
    // Every closing (the button, Esc, the frame) asks to keep the settings.
    void reject() override;

private:
    void FormShow();
    void resetGrid();
    void setCell(int r, int c, const QString &text);
    QString cellText(int r, int c) const;
    int sheetColumns() const;
    void setRowResult(int r, const QString &status, const QString &remark);
    void restoreSettings();
    void storeSettings();
    // The mapping, skip and mark as the controls show them.
    TImportSettings shownSettings() const;
    // Progress of a long step; the window's controls are off meanwhile.
    QProgressDialog *beginWork(const QString &label, int total);
    bool stepWork(QProgressDialog *p, int done);
    void endWork(QProgressDialog *p);
    bool hashPasswords(QList<TEmployeeRecord> &rows, QProgressDialog *p);

    bool FBusy = false;
    QWidget *FBody = nullptr;   // every control; off while a long step runs
};

extern TfImportPracownik *fImportPracownik;
