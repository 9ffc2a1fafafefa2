#pragma once

#include <QDialog>

class QCheckBox;
class QLineEdit;
class QSpinBox;
class QTabWidget;
class QToolButton;
class QWidget;

// Program options: the options of the settings file, the two database-wide
// switches of employee logins, and the passwords of the two program accounts.
class TfOpcjeProgramu : public QDialog
{
    Q_OBJECT
public:
    explicit TfOpcjeProgramu(QWidget *parent = nullptr);

    QTabWidget *opcjeTab = nullptr;
    QWidget *ogolne = nullptr;
    QWidget *haslo = nullptr;
    QCheckBox *PokazujPoradeDnia = nullptr;
    QCheckBox *pytajPrzedKasowaniem = nullptr;
    QCheckBox *pytajPrzedZamknieciem = nullptr;
    QCheckBox *sprawdzZakresUrlopu = nullptr;
    QCheckBox *sprawdzHaslo = nullptr;
    QCheckBox *cbDisallowEditApprovedPlans = nullptr;
    QCheckBox *sprawdzajTerminy = nullptr;
    QCheckBox *sprawdzajNotatki = nullptr;
    QLineEdit *dataPrzed = nullptr;
    QLineEdit *dataPo = nullptr;
    QLineEdit *adminUser = nullptr;
    QLineEdit *fPWDCURRENT = nullptr;
    QLineEdit *fPWDNEW = nullptr;
    QLineEdit *fPWDRENEW = nullptr;
    QToolButton *SpeedButton3 = nullptr;
    QLineEdit *pracUser = nullptr;
    QLineEdit *fPRACPWDNEW = nullptr;
    QLineEdit *fPRACPWDRENEW = nullptr;
    QToolButton *SpeedButton4 = nullptr;
    QCheckBox *cbAllowEmployeeToLogin = nullptr;
    QToolButton *SpeedButton1 = nullptr;   // save
    QToolButton *SpeedButton2 = nullptr;   // cancel

    // Whether the last showing read the database switches; without them the
    // window refuses to save (it would switch employee logins off).
    bool loaded() const { return FLoaded; }

public slots:
    void SpeedButton1Click();
    void SpeedButton3Click();
    void SpeedButton4Click();

protected:
    void showEvent(QShowEvent *event) override;

private:
    bool checkNewPassword(QLineEdit *newPwd, QLineEdit *again);
    void readAllowEmployeeLogin();
    bool FLoaded = false;
};

extern TfOpcjeProgramu *fOpcjeProgramu;
