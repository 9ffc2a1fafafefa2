/*
 * Asks for a login name and password and settles whether the session runs in employee mode.
 * Execute runs the window modally, showEvent resets the fields and the attempt counter, and both
 * Enter and the OK button lead to SpeedButton2Click. That slot has myDataBase check the pair, sets
 * EmployeeMode and closes the window after a success or the last permitted failure. An accepted
 * dialog therefore does not mean a login; FLoggedIn tells.
 */
#include "planner/access/uLogin.h"

#include "foundation/KXApplication.h"
#include "foundation/KXDialogLook.h"
#include "foundation/KXWidgets.h"
#include "planner/data/uDataBase.h"
#include "planner/access/uManageDB.h"
#include "planner/data/uSessionState.h"
#include "velmora_config.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QShowEvent>
#include <QToolButton>
#include <QVBoxLayout>

TfLogin *fLogin = nullptr;

TfLogin::TfLogin(QWidget *parent)
    : QDialog(parent, Qt::Tool)
{
    setObjectName(QStringLiteral("fLogin"));
    setWindowTitle(QStringLiteral("Velmora RQ+"));
    setModal(true);
    auto *lay = new QVBoxLayout(this);
    Label1 = kxw::Heading(this, "Label1", QStringLiteral("Zaloguj się ..."));
    lay->addWidget(Label1);

    auto *grid = new QGridLayout;
    auto *lu = new QLabel(QStringLiteral("Użytkownik"), this);
    lu->setObjectName(QStringLiteral("Label2"));
    user = new QLineEdit(this);
    user->setObjectName(QStringLiteral("user"));
    info1 = new QLabel(QStringLiteral("domyślnie: ") + QString::fromUtf8(velmora::config::adminLogin), this);
    info1->setObjectName(QStringLiteral("info1"));
    auto *lp = new QLabel(QStringLiteral("Hasło"), this);
    lp->setObjectName(QStringLiteral("Label3"));
    pwd = new QLineEdit(this);
    pwd->setObjectName(QStringLiteral("pwd"));
    pwd->setEchoMode(QLineEdit::Password);
    info2 = new QLabel(QStringLiteral("domyślnie: ") + QString::fromUtf8(velmora::config::adminPassword), this);
    info2->setObjectName(QStringLiteral("info2"));
    lu->setBuddy(user);
    lp->setBuddy(pwd);
    grid->addWidget(lu, 0, 0);
    grid->addWidget(user, 0, 1);
    grid->addWidget(info1, 0, 2);
    grid->addWidget(lp, 1, 0);
    grid->addWidget(pwd, 1, 1);
    grid->addWidget(info2, 1, 2);
    lay->addLayout(grid);

    info = new QLabel(QStringLiteral("Niepoprawny login lub hasło"), this);
    info->setObjectName(QStringLiteral("info"));
    QFont inf = info->font();
    inf.setBold(true);
    info->setFont(inf);
    QPalette ip = info->palette();
    ip.setColor(QPalette::WindowText, Qt::red);
    info->setPalette(ip);
    info->hide();
    lay->addWidget(info);

    auto *bottom = new QHBoxLayout;
    SpeedButton1 = kxw::SpeedButton(this, "SpeedButton1", QStringLiteral("Konfiguruj bazę"));
    SpeedButton1->setToolTip(QStringLiteral("Konfiguruj bazę"));
    SpeedButton2 = kxw::SpeedButton(this, "SpeedButton2", QStringLiteral("&OK"));
    bottom->addWidget(SpeedButton1);
    bottom->addStretch();
    bottom->addWidget(SpeedButton2);
    lay->addLayout(bottom);

    // Key presses reach the focused line edit before the dialog, so Enter and Esc have to be
    // caught by a filter on both fields.
    user->installEventFilter(this);
    pwd->installEventFilter(this);
    connect(SpeedButton2, &QToolButton::clicked, this, &TfLogin::SpeedButton2Click);
    connect(SpeedButton1, &QToolButton::clicked, this, &TfLogin::SpeedButton1Click);
}

bool TfLogin::Execute()
{
    // Cleared before the early return, so that LoggedIn does not report an earlier login while the
    // program is ending.
    FLoggedIn = false;
    if (kxapp::Terminated())
        return false;
    kxlook::RunModal(this);
    return FLoggedIn;
}

void TfLogin::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // A spontaneous show comes from the window system, for instance when a minimised window is
    // restored; it must not wipe what was typed or reset the attempts.
    if (event->spontaneous())
        return;
    user->clear();
    pwd->clear();
    FLoggedIn = false;
    info->hide();
    user->setFocus();
    FFailedAttempts = 0;
}

void TfLogin::SpeedButton2Click()
{
    const QString login = user->text();
    const QString password = pwd->text();
    // An empty field fails without asking the database, yet it counts as an attempt like a wrong
    // password.
    bool ok = !login.isEmpty() && !password.isEmpty();
    if (ok)
        ok = myDataBase->CheckLogin(login, password);
    if (!ok) {
        info->show();
        pwd->clear();
        ++FFailedAttempts;
    } else {
        FLoggedIn = true;
        // The account follows the row that matched, never the typed text alone.
        EmployeeMode = myDataBase->LoginKind != TmyDataBase::TLoginKind::Administrator;
        // This check and the next can only switch employee mode on, so neither can give
        // administrator rights to an account that CheckLogin matched as another kind.
        if (login == QLatin1String("pracownik"))
            EmployeeMode = true;
        if (!LoggedEmployeeId.isEmpty())
            EmployeeMode = true;
    }
    user->selectAll();
    user->setFocus();
    // The third failure also accepts the dialog; FLoggedIn is still false then, and Execute
    // returns false.
    if (FLoggedIn || FFailedAttempts >= kMaxAttempts)
        accept();
}

void TfLogin::SpeedButton1Click()
{
    // That window can reconnect myDataBase, so the next OK here checks the login against the
    // database chosen there.
    kxlook::RunModal(fManageDB);
}

void TfLogin::keyPressEvent(QKeyEvent *event)
{
    // Esc ends the program only from the login field (see eventFilter).
    if (event->key() == Qt::Key_Escape) {
        // Accepting the key here keeps QDialog from closing the window on Esc.
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

bool TfLogin::eventFilter(QObject *watched, QEvent *event)
{
    if ((watched == user || watched == pwd) && event->type() == QEvent::KeyPress) {
        info->hide();
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            SpeedButton2Click();
            // Enter is consumed, so the dialog does not act on the same key press again.
            return true;
        }
        if (key == Qt::Key_Escape) {
            // In the password field Esc is swallowed without effect. In the login field the
            // program is marked as ending before the window closes, so the flag is already set
            // when Execute gets control back.
            if (watched == user) {
                kxapp::Terminate();
                reject();
            }
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void TfLogin::ShowDefaultAccount(bool show)
{
    info1->setVisible(show);
    info2->setVisible(show);
}
