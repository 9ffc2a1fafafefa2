/*
 * Runs a modal window that writes one day count, for one kind of leave, to several employees of a
 * plan year. ShowFor fixes the year, refills the grid from the database and then blocks in exec.
 * The apply button gathers the kind, the number and the marked rows and hands them to the database
 * in a single call. The window stays open after a stored change, so several can be made in one
 * showing.
 */
#include "planner/planning/uBatchEdit.h"

#include "foundation/UKXUtilities.h"
#include "foundation/KXWidgets.h"
#include "foundation/uInfoForm.h"
#include "planner/data/uDataBase.h"
#include "foundation/KXDialogLook.h"
#include "planner/planning/uNumberBox.h"

#include <QBoxLayout>
#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QShowEvent>
#include <QTableView>
#include <QToolButton>

#include <algorithm>

TfBatchEdit *fBatchEdit = nullptr;

TfBatchEdit::TfBatchEdit(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("fBatchEdit"));
    setWindowTitle(QStringLiteral("Edytuj wymiar urlopu"));
    resize(520, 520);
    auto *top = new QVBoxLayout(this);
    top->addWidget(kxw::Heading(this, "Label1", QStringLiteral("Edytuj wymiar dla wskazanych")));
    auto *line = new QHBoxLayout;
    fSERIA = new QComboBox(this);
    fSERIA->setObjectName(QStringLiteral("fSERIA"));
    fSERIA->setToolTip(QStringLiteral("Wybierz serię danych"));
    // DBZastosujClick passes the position in this list to BatchSetDays, so moving or inserting an
    // entry changes which count gets written.
    fSERIA->addItems({QStringLiteral("Wymiar urlopu"), QStringLiteral("Ilość urlopu zaległego"),
                      QStringLiteral("Opieka nad dzieckiem"), QStringLiteral("Macierzyńskie / ojcowski"),
                      QStringLiteral("Urlop bezpłatny"), QStringLiteral("Pobyt w szpitalu / choroba"),
                      QStringLiteral("Inne")});
    fSERIA->setCurrentIndex(-1);
    fDAYS = new TNumberBox(this, "fDAYS", 0, 365, -1);
    fDAYS->SetNumber(26);
    DBZastosuj = kxw::SpeedButton(this, "DBZastosuj", QStringLiteral("Zastosuj zmiany"), QString(), false);
    line->addWidget(fSERIA);
    line->addWidget(fDAYS);
    line->addWidget(new QLabel(QStringLiteral("dni"), this));
    line->addWidget(DBZastosuj);
    line->addStretch();
    top->addLayout(line);

    employeesGrid = new QTableView(this);
    employeesGrid->setObjectName(QStringLiteral("employeesGrid"));
    employeesGrid->setSelectionBehavior(QAbstractItemView::SelectRows);
    employeesGrid->setSelectionMode(QAbstractItemView::ExtendedSelection);
    employeesGrid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    employeesGrid->verticalHeader()->hide();
    employeesGrid->setWordWrap(false);   // one line a row: long texts end in "…"
    // The wheel moves the current record, as in the register grids: the
    // commands act on the current record, not on the rows in sight.
    TKXUtilities::GridMouseWheel(employeesGrid);
    // The database object must exist before this window is built: without it no model is made,
    // FEmployees stays null, and ShowFor and DBZastosujClick skip the grid work.
    if (myDataBase) {
        using Row = TEmployeeChoice;
        FEmployees = new TValueRowsModel<Row>({{QStringLiteral("Pracownik"), [](const Row &r) { return r.Employee; }}},
                                         [](const Row &r) { return r.IdEmployee; }, employeesGrid);
        employeesGrid->setModel(FEmployees);
        // Several rows are marked with Ctrl.
        employeesGrid->setSelectionMode(QAbstractItemView::ExtendedSelection);
        kxw::SetColumnWidth(employeesGrid, 0, 400);
    }
    top->addWidget(employeesGrid, 1);
    top->addWidget(new QLabel(QStringLiteral("WAŻNE: Przytrzymaj <ctrl> by zaznaczyć kilku pracowników"), this));
    auto *bottom = new QHBoxLayout;
    SpeedButton1 = kxw::SpeedButton(this, "SpeedButton1", QStringLiteral("Zamknij"), QString(), false);
    bottom->addStretch();
    bottom->addWidget(SpeedButton1);
    top->addLayout(bottom);
    connect(DBZastosuj, &QToolButton::clicked, this, &TfBatchEdit::DBZastosujClick);
    connect(SpeedButton1, &QToolButton::clicked, this, &QDialog::reject);
}

void TfBatchEdit::ShowFor(int year)
{
    FYear = year;
    // Cleared before exec, so that the flag speaks of this showing and not of an earlier one.
    Applied = false;
    if (FEmployees) {
        QList<TEmployeeChoice> rows;
        myDataBase->ReadPlanEmployees(year, rows);
        FEmployees->SetRows(rows);
        FEmployees->MakeCurrent(employeesGrid, 0);
    }
    kxlook::Centre(this);
    exec();
}

void TfBatchEdit::showEvent(QShowEvent *e)
{
    // Runs for a real opening, not when the window system restores a minimised window. The index
    // is negative just at the first opening; later ones keep the series used last.
    if (!e->spontaneous() && fSERIA->currentIndex() < 0)
        fSERIA->setCurrentIndex(0);
    QDialog::showEvent(e);
}

void TfBatchEdit::DBZastosujClick()
{
    if (!FEmployees || FEmployees->Rows().isEmpty())
        return;
    const int days = fDAYS->TypedValue();
    // A negative number marks unusable input. Zero passes and is written as a count like any
    // other.
    if (days < 0) {
        infoForm->ShowInfo(QStringLiteral("Błąd"), QStringLiteral("Niepoprawny format liczby dni."));
        return;
    }
    QStringList ids;
    QList<int> rows;
    for (const QModelIndex &i : employeesGrid->selectionModel()->selectedRows())
        rows << i.row();
    // Qt promises no order for selectedRows. Sorting puts the ids in grid order: rows marked as 5,
    // 2, 3 are sent as 2, 3, 5.
    std::sort(rows.begin(), rows.end());
    for (int r : rows)
        ids << FEmployees->Rows().at(r).IdEmployee;
    // Nothing marked: the row the grid stands on.
    if (ids.isEmpty())
        if (const TEmployeeChoice *current = FEmployees->CurrentOf(employeesGrid))
            ids << current->IdEmployee;
    // When nothing was stored, Applied keeps its value, so an earlier success in the same showing
    // still counts.
    if (!myDataBase->BatchSetDays(FYear, fSERIA->currentIndex(), days, ids))
        return;
    Applied = true;
    infoForm->ShowInfo(QStringLiteral("Informacja"), QStringLiteral("Gotowe!"));
}
