#pragma once

#include <QDialog>
#include <QStringList>
#include <QTime>

#include <functional>
#include <memory>

class QFileDialog;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QTabWidget;
class QToolButton;
class QWidget;

namespace fb {
class Database;
class Transaction;
class Statement;
}

// Database configuration window: quick create, create with a chosen location
// and account, or open an existing database. It holds a connection of its own
// on which new databases are created and the creation script runs; upgrade
// scripts run on the main connection through ExecuteScript.
class TfManageDB : public QDialog
{
    Q_OBJECT
public:
    explicit TfManageDB(QWidget *parent = nullptr);
    ~TfManageDB() override;

    // Creates a database on the window's own connection and runs the script
    // on it. On failure a database file made by this call is removed again.
    bool CreateDatabase(const QString &Location, const QString &User,
                        const QStringList &Script, const QString &Password);
    // Runs a script on the main connection (mySQL, DBFMySqlTransaction).
    bool ExecuteScript(const QStringList &Script);

    // Injected for tests: the clock of the quick create's file name and the
    // folder that holds the scrambled scripts (program folder + "/data/").
    std::function<QTime()> CurrentTime;
    QString ScriptFolder;
    // The main connection's attach (myDataBase->ConnectDatabase unless a test
    // replaces it).
    std::function<bool(const QString &, const QString &, const QString &)> ConnectMain;

    // The scrambled creation script, read and split into lines; false (after
    // the error box with place code 142053) when the file cannot be read.
    bool LoadScript(const QString &fileName, QStringList &lines);

    QLabel *Title = nullptr;
    QTabWidget *PageControl1 = nullptr;
    QWidget *TabSheet1 = nullptr;
    QWidget *TabSheet2 = nullptr;
    QToolButton *SpeedButton3 = nullptr;   // quick create
    QLabel *dbSource = nullptr;
    QToolButton *SpeedButton4 = nullptr;   // close
    QGroupBox *GroupBox1 = nullptr;
    QLineEdit *crName = nullptr;
    QToolButton *OpenSlowniki1 = nullptr;
    QLineEdit *crUser = nullptr;
    QLineEdit *crPassword = nullptr;
    QToolButton *SpeedButton1 = nullptr;   // create
    QGroupBox *GroupBox2 = nullptr;
    QLineEdit *opName = nullptr;
    QToolButton *SpeedButton5 = nullptr;
    QLineEdit *opUser = nullptr;
    QLineEdit *opPassword = nullptr;
    QToolButton *SpeedButton2 = nullptr;   // open existing
    QToolButton *SpeedButton6 = nullptr;   // close
    QPlainTextEdit *Memo1 = nullptr;
    // The file dialogs are made on first use (each costs a noticeable part
    // of the program's start-up): save dialog of the create page, open
    // dialog of the open page.
    QFileDialog *SelectDB();
    QFileDialog *SelectDB2();

public slots:
    void SpeedButton1Click();
    void SpeedButton2Click();
    void SpeedButton3Click();
    void OpenSlowniki1Click();
    void SpeedButton5Click();

protected:
    void showEvent(QShowEvent *event) override;

private:
    void buildLayout();
    // Points the file dialogs made so far at the folders of the last showing.
    void prepareFileDialogs();
    QFileDialog *selectDB = nullptr;
    QFileDialog *selectDB2 = nullptr;
    QString FCreateFolder;   // start folder of the save dialog
    QString FOpenFolder;     // start folder of the open dialog
    QString databaseFolder() const;
    bool dropCreated();
    bool checkFields(QLineEdit *name, QLineEdit *user, QLineEdit *password);

    std::unique_ptr<fb::Database> DB;
    std::unique_ptr<fb::Transaction> Trans;
    std::unique_ptr<fb::Statement> sql;
    // Set by CreateDatabase: the database file was made by that call, the
    // script then failed and the file was (or could not be) removed.
    bool FHalfMadeRemoved = false;
    bool FHalfMadeLeft = false;
};

extern TfManageDB *fManageDB;
