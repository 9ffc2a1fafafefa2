#pragma once

#include "planner/data/uDataBase.h"
#include "planner/ui/uRowsModel.h"

#include <QList>

class QComboBox;

// The team look-up list of one window: the teams' names (field DESCRIPTION),
// each item carrying its team's key in Qt::UserRole. The window reads the
// teams again whenever it is about to offer them.
class TTeamsModel : public TRowsModel
{
    Q_OBJECT
public:
    explicit TTeamsModel(QObject *parent = nullptr);

    // Reads the teams of the database module; a failure has been reported
    // and leaves the list empty.
    bool Reload();
    const QList<TmyDataBase::TTeamRow> &Teams() const { return m_teams; }

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant keyOfRow(int row) const override;
    QString fieldText(int row, const QString &field, bool Stored) const override;

    // The key of a row; None when there is no such row.
    int KeyOfRow(int row, int None) const;

    // The combo box shows this list.
    void Attach(QComboBox *combo);
    // The team the combo's chosen item carries; None when no item is chosen.
    static int ChosenKey(const QComboBox *combo, int None);
    // Chooses the team's item; no item (-1) when the list has none.
    static void SelectKey(QComboBox *combo, int key);

private:
    QList<TmyDataBase::TTeamRow> m_teams;
};
