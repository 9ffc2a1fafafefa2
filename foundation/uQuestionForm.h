#pragma once

#include <QDialog>

class QLabel;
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
};

extern TquestionForm *questionForm;
