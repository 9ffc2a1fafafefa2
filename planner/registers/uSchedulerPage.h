#pragma once

#include <QWidget>

class QTableView;
class TAdminCommands;
class TTermsModel;

// Deadlines page of the main window: the list of deadlines (the register
// commands on it are those of the register page) and the deadline check.
class TSchedulerPage : public QWidget
{
    Q_OBJECT
public:
    TSchedulerPage(const TAdminCommands &admin, QWidget *parent);

    void Activate();
    void AttachGrid();

    QTableView *terminarzGrid = nullptr;
    // The list the grid shows, owned by the page.
    TTermsModel *Terms = nullptr;

public slots:
    // "Sprawdź terminy": the deadlines due.
    void SprawdzterminyClick();

private:
    const TAdminCommands &FAdmin;
};
