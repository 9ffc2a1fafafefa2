#pragma once

#include <QDialog>

class QComboBox;
class QPushButton;

// Product chooser shown when the archiver is started without a product code.
class TfSelectSoft : public QDialog
{
    Q_OBJECT
public:
    explicit TfSelectSoft(QWidget *parent = nullptr);

    // Chooser position of the product picked, -1 when none.
    int ItemIndex() const;

    QComboBox *cbSoft = nullptr;
    QPushButton *BitBtn1 = nullptr;   // "&OK"

protected:
    void showEvent(QShowEvent *e) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
};

extern TfSelectSoft *fSelectSoft;
