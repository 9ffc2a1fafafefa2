#pragma once

#include <QDialog>

class QCheckBox;
class QPlainTextEdit;
class QToolButton;

// Scratch pad: free text kept only while the program runs; shown modeless.
class TfFiszka : public QDialog
{
    Q_OBJECT
public:
    explicit TfFiszka(QWidget *parent = nullptr);

    // Puts the two introductory lines into the memo (after a login).
    void ShowIntroduction();

    QPlainTextEdit *MemoFiszka = nullptr;
    QCheckBox *cbTop = nullptr;
    QToolButton *SpeedButton3 = nullptr;   // "  &OK    "

public slots:
    void cbTopClick();
};

extern TfFiszka *fFiszka;
