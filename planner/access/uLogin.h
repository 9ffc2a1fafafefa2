#pragma once

#include <QDialog>

class QLabel;
class QLineEdit;
class QToolButton;

// Login window: the administrator account, the account "pracownik" or, when
// allowed, an employee's register number with the employee's password.
class TfLogin : public QDialog
{
    Q_OBJECT
public:
    static constexpr int kMaxAttempts = 3;

    explicit TfLogin(QWidget *parent = nullptr);

    // Shows the window modally; true after a successful login. Returns false
    // at once while the program is ending.
    bool Execute();
    bool LoggedIn() const { return FLoggedIn; }
    int FailedAttempts() const { return FFailedAttempts; }
    // The default account and password shown beside the fields (first login).
    void ShowDefaultAccount(bool show);

    QLabel *Label1 = nullptr;
    QLineEdit *user = nullptr;
    QLineEdit *pwd = nullptr;
    QLabel *info = nullptr;
    QLabel *info1 = nullptr;
    QLabel *info2 = nullptr;
    QToolButton *SpeedButton2 = nullptr;   // OK
    QToolButton *SpeedButton1 = nullptr;   // database configuration

public slots:
    void SpeedButton2Click();
    void SpeedButton1Click();

protected:
    void showEvent(QShowEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    bool FLoggedIn = false;
    int FFailedAttempts = 0;
};

extern TfLogin *fLogin;
