#pragma once

#include <QDialog>

class QComboBox;
class QFileSystemModel;
class QShowEvent;
class QToolButton;
class QTreeView;

// Chooses a folder; can make a new one inside the current folder.
class TfSelectDir : public QDialog
{
    Q_OBJECT
public:
    explicit TfSelectDir(QWidget *parent = nullptr);

    bool Accepted = false;
    QComboBox *aDrive = nullptr;
    QTreeView *aDir = nullptr;
    QToolButton *SpeedButton4 = nullptr;   // "Nowy folder"
    QToolButton *SpeedButton3 = nullptr;   // "OK"
    QToolButton *SpeedButton2 = nullptr;   // "Anuluj"

    // The folder the list stands on.
    QString Directory() const;
    void SetDirectory(const QString &path);
    void SpeedButton6Click();

protected:
    void showEvent(QShowEvent *e) override;

private:
    QFileSystemModel *m_model = nullptr;
    QString m_dir;
};

extern TfSelectDir *fSelectDir;
