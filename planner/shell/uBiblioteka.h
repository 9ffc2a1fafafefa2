#pragma once

#include <QDialog>
#include <QString>

class QAction;
class QComboBox;
class QMenu;
class QStackedWidget;
class QTableView;
class QToolButton;
class TDataSetModel;

// One dictionary of the window: its page, grid and texts.
struct TDicDetails
{
    QWidget *Page = nullptr;
    QTableView *Grid = nullptr;
    TDataSetModel *Source = nullptr;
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

    // Dictionary N (1-based): its page, the list reopened, its grid focused.
    void ShowDictionary(int n);
    // Sets up the entry dialog for the chosen dictionary; its kind.
    QString PrepareEditForm();
    // The dictionary the grid shows now (1-based).
    int ShownDictionary() const { return FShown; }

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
    int FShown = 0;
};

extern TfBiblioteka *fBiblioteka;
