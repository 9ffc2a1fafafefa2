#pragma once

#include <QDialog>

class QKeyEvent;
class QLabel;
class QShowEvent;
class QToolButton;

// Yes/no question dialog.
class TquestionForm : public QDialog
{
    Q_OBJECT
public:
    explicit TquestionForm(QWidget *parent = nullptr);

    // True only when "&Tak" closed the dialog; Enter does nothing.
    bool Ask(const QString &caption, const QString &question);

    QLabel *napis1 = nullptr;
    QToolButton *SpeedButton1 = nullptr;   // "&Tak"
    QToolButton *SpeedButton2 = nullptr;   // "&Nie"

protected:
    void showEvent(QShowEvent *e) override;
    void keyPressEvent(QKeyEvent *e) override;   // Esc answers no

private:
    bool m_answer = false;
};

extern TquestionForm *questionForm;
