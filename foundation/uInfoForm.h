#pragma once

#include <QDialog>

class QKeyEvent;
class QLabel;
class QToolButton;

// Information dialog used in place of message boxes.
class TinfoForm : public QDialog
{
    Q_OBJECT
public:
    explicit TinfoForm(QWidget *parent = nullptr);

    // Lets pending events run, then shows the message modally; shows nothing
    // once the program is ending.
    void ShowInfo(const QString &caption, const QString &text);

    QLabel *napis1 = nullptr;
    QToolButton *SpeedButton1 = nullptr;   // "&OK"

protected:
    void keyPressEvent(QKeyEvent *e) override;   // Enter and Esc close as "&OK"
};

extern TinfoForm *infoForm;
