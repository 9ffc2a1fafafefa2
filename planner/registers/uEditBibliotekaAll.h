#pragma once

#include <QDialog>

class QLabel;
class QLineEdit;
class QToolButton;

// Entry dialog of the dictionaries: collects one entry's text.
class TfEditBibliotekaAll : public QDialog
{
    Q_OBJECT
public:
    explicit TfEditBibliotekaAll(QWidget *parent = nullptr);

    QLabel *LOpisPola1 = nullptr;
    QLineEdit *FOpis = nullptr;
    QLabel *LOpisPola2 = nullptr;
    QLineEdit *FUzup1 = nullptr;      // carries ADDITIONAL1, never shown
    QToolButton *SpeedButton1 = nullptr;   // "&Zapisz"
    QToolButton *SpeedButton2 = nullptr;   // "&Anuluj"

    bool Saved = false;

public slots:
    void SpeedButton1Click();
    void SpeedButton2Click();

protected:
    void showEvent(QShowEvent *e) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
};

extern TfEditBibliotekaAll *fEditBibliotekaAll;
