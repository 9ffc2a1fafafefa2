#pragma once

// The dictionaries window and the list each of its grids shows.

#include "planner/data/uRecords.h"
#include "planner/ui/uRowsModel.h"

#include <QDialog>
#include <QList>
#include <QString>

class QAction;
class QComboBox;
class QMenu;
class QStackedWidget;
class QTableView;
class QToolButton;

// The entries of one dictionary that its grid shows, by DESCRIPTION.
class TDictionaryModel : public TRowsModel
{
    Q_OBJECT
public:
    explicit TDictionaryModel(QObject *parent = nullptr);

    // Reads the entries of the kind anew and chooses the first. False after
    // a failed read (reported), the list then empty.
    bool Reload(const QString &idType);
    // No entries (the window closed).
    void Clear();
    // The chosen entry; nullptr for none.
    const TDictionaryEntry *CurrentEntry() const;

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant keyOfRow(int row) const override;
    QString fieldText(int row, const QString &field, bool Stored) const override;

private:
    QList<TDictionaryEntry> FRows;
};

// One dictionary of the window: its page, grid and texts.
struct TDicDetails
{
    QWidget *Page = nullptr;
    QTableView *Grid = nullptr;
    TDictionaryModel *Source = nullptr;
    QString IdType;
    QString ListCaption;
    QString FieldCaption;
    QString DeleteWarning;
};

// The dictionaries window: browses one dictionary at a time and adds,
// copies, edits and deletes its entries.
class TfBiblioteka : public QDialog
{
    Q_OBJECT
public:
    explicit TfBiblioteka(QWidget *parent = nullptr);

    // Shows the window modally on the dictionary at chooser position index.
    void Execute(int index);

    // Dictionary N (1-based): its page, the list read again, its grid focused.
    void ShowDictionary(int n);
    // Sets up the entry dialog for the chosen dictionary; its kind.
    QString PrepareEditForm();
    // The dictionary the grid shows now (1-based).
    int ShownDictionary() const { return FShown; }
    // The entry chosen in the shown dictionary; nullptr for none.
    const TDictionaryEntry *CurrentEntry() const;
    // Chooses the shown dictionary's entry of the key; false when none.
    bool SelectEntry(int key);

    static constexpr int MaxDictionaries = 100;
    int DicCount = 0;
    TDicDetails Dictionaries[MaxDictionaries + 1];   // 1..DicCount used
    bool CopyMode = false;

    QComboBox *CBSlownik = nullptr;
    QStackedWidget *BlZakladki = nullptr;
    QWidget *apZESPO = nullptr;
    QWidget *apTERMT = nullptr;
    QTableView *GridZESPO = nullptr;
    QTableView *gridTERMT = nullptr;
    QToolButton *DodajButton = nullptr;
    QToolButton *EdytujButton = nullptr;
    QToolButton *UsunButton = nullptr;
    QToolButton *KopiujButton = nullptr;
    QToolButton *SpeedButton3 = nullptr;
    QMenu *PopupMenu1 = nullptr;
    QAction *Dodajpozycje1 = nullptr;
    QAction *EdytujPozycje1 = nullptr;
    QAction *UsunPozycje1 = nullptr;
    QAction *KopiujPozycje1 = nullptr;

public slots:
    void DodajButtonClick();
    void KopiujButtonClick();
    void EdytujButtonClick();
    void UsunButtonClick();

protected:
    void showEvent(QShowEvent *e) override;
    void done(int r) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void addDictionary(int n, const char *page, const char *grid, const QString &idType,
                       const QString &listCaption, const QString &fieldCaption);
    // Shows the chooser's dictionary when the grid shows another one, so a
    // command always acts on the dictionary that is chosen.
    void followChooser();
    bool dictionaryEmpty() const;
    // The shown dictionary's list; nullptr while none is shown.
    TDictionaryModel *shownList() const;
    // The kind's list read anew after a write, on the written entry.
    void showWritten(const QString &idType, int key);
    int FShown = 0;
};

extern TfBiblioteka *fBiblioteka;
