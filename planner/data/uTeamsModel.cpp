/*
 * Feeds a combo box with the teams from the database and translates between its rows and team ids.
 * Reload fills the list that the other methods read, and Attach connects the model to a combo.
 * ChosenKey and SelectKey then work on whatever model the combo holds, so a combo with a different
 * model gives None or loses its selection.
 */
#include "planner/data/uTeamsModel.h"

#include <QComboBox>

TTeamsModel::TTeamsModel(QObject *parent) : QAbstractListModel(parent) {}

bool TTeamsModel::Reload()
{
    QList<TmyDataBase::TTeamRow> teams;
    // Read before the reset starts; a failed read still replaces the old list with whatever
    // arrived.
    const bool read = myDataBase && myDataBase->ReadTeams(teams);
    beginResetModel();
    m_teams = teams;
    endResetModel();
    return read;
}

int TTeamsModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_teams.size());
}

QVariant TTeamsModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= m_teams.size())
        return {};
    const TmyDataBase::TTeamRow &t = m_teams.at(index.row());
    switch (role) {
    case Qt::DisplayRole:
    case Qt::EditRole:
        return t.Name;
    case Qt::UserRole:
        return t.Id;
    default:
        return {};
    }
}

int TTeamsModel::KeyOfRow(int row, int None) const
{
    return row >= 0 && row < m_teams.size() ? m_teams.at(row).Id : None;
}

int TTeamsModel::RowOfKey(int key) const
{
    for (int r = 0; r < m_teams.size(); ++r)
        if (m_teams.at(r).Id == key)
            return r;
    return -1;
}

void TTeamsModel::Attach(QComboBox *combo)
{
    if (!combo)
        return;
    combo->setModel(this);
    combo->setModelColumn(0);
}

int TTeamsModel::ChosenKey(const QComboBox *combo, int None)
{
    const auto *m = combo ? qobject_cast<const TTeamsModel *>(combo->model()) : nullptr;
    return m ? m->KeyOfRow(combo->currentIndex(), None) : None;
}

void TTeamsModel::SelectKey(QComboBox *combo, int key)
{
    if (!combo)
        return;
    const auto *m = qobject_cast<const TTeamsModel *>(combo->model());
    // An unknown key gives row -1, which leaves the combo with nothing selected.
    combo->setCurrentIndex(m ? m->RowOfKey(key) : -1);
}
