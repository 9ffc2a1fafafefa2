#pragma once

#include <QDialog>

class QKeyEvent;
class QLabel;
class QShowEvent;
class QLineEdit;
class QToolButton;

// One-line prompt; PasswordMode holds for one call only.
class TpromptForm : public QDialog
{
    Q_OBJECT
public:
    explicit TpromptForm(QWidget *parent = nullptr);

    // True only when "&Ok" or Enter confirmed; the text is in wynik.
    bool Prompt(const QString &caption, const QString &labelText, const QString &def);

    bool PasswordMode = false;
    QLabel *napis1 = nullptr;
    QLineEdit *wynik = nullptr;
    QToolButton *SpeedButton1 = nullptr;   // "&Ok"
    QToolButton *SpeedButton2 = nullptr;   // "&Anuluj"

protected:
    void showEvent(QShowEvent *e) override;      // selects the default text
    void keyPressEvent(QKeyEvent *e) override;   // Esc cancels

private:
    void confirm();
    void cancel();
    bool m_result = false;
};

extern TpromptForm *promptForm;
