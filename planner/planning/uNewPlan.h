/*
 * Declares a dialog whose result is read from its public members once exec has returned.
 */
#pragma once

#include <QDialog>

class QLabel;
class QShowEvent;
class QToolButton;
class TNumberBox;

// Asks for the year of a new plan.
class TfNewPlan : public QDialog
{
    Q_OBJECT
public:
    explicit TfNewPlan(QWidget *parent = nullptr);

    // Set only by a save with a valid year; FormShow clears it, so Cancel or Escape leaves it
    // false.
    bool Accepted = false;
    QLabel *napis1 = nullptr;
    TNumberBox *idYear = nullptr;
    QToolButton *SpeedButton4 = nullptr;   // "Zapisz"
    QToolButton *SpeedButton6 = nullptr;   // "Anuluj"

    void FormShow();
    void BitBtn1Click();
    void SpeedButton6Click();

protected:
    void showEvent(QShowEvent *e) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
};

extern TfNewPlan *fNewPlan;
