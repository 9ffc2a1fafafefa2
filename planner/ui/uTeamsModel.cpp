/*
 * Offers the teams to combo boxes as a one-column list. Reload replaces the rows, Attach connects
 * a combo to the model, and the static helpers get back to the model through the combo, so callers
 * need only the combo to read or set the chosen team.
 */
#include "planner/ui/uTeamsModel.h"

#include <QComboBox>

TTeamsModel::TTeamsModel(QObject *parent)
    : TRowsModel(parent)
{
    // With an empty title the header falls back to the field name.
    setColumns({{QStringLiteral("DESCRIPTION"), QString()}});
}

bool TTeamsModel::Reload()
{
    QList<TmyDataBase::TTeamRow> teams;
    const bool read = myDataBase && myDataBase->ReadTeams(teams);
    replaceRows([&] { m_teams.swap(teams); });
    return read;
}

int TTeamsModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_teams.size());
}

QVariant TTeamsModel::keyOfRow(int row) const
{
    return row >= 0 && row < m_teams.size() ? QVariant(m_teams.at(row).Id) : QVariant();
}

QString TTeamsModel::fieldText(int row, const QString &field, bool) const
{
    return row >= 0 && row < m_teams.size() && field == QLatin1String("DESCRIPTION") ? m_teams.at(row).Name
                                                                                      : QString();
}

int TTeamsModel::KeyOfRow(int row, int None) const
{
    const QVariant key = keyOfRow(row);
    return key.isValid() ? key.toInt() : None;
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
    // A null combo, or one showing another kind of model, yields None just as an unchosen item
    // does.
    const auto *m = combo ? qobject_cast<const TTeamsModel *>(combo->model()) : nullptr;
    return m ? m->KeyOfRow(combo->currentIndex(), None) : None;
}

void TTeamsModel::SelectKey(QComboBox *combo, int key)
{
    if (!combo)
        return;
    const auto *m = qobject_cast<const TTeamsModel *>(combo->model());
    // Keys are compared as text, so 7 finds the row whose key reads "7".
    combo->setCurrentIndex(m ? m->rowOfKey(key) : -1);
}
