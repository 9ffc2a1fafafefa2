#pragma once

#include <QDialog>
#include <QStringList>

class QCheckBox;
class QLabel;
class QToolButton;

// Tip of the day: random tips from porady.dat (Windows-1250, one per line).
class TfPoradaDnia : public QDialog
{
    Q_OBJECT
public:
    static constexpr int kMaxTips = 300;

    explicit TfPoradaDnia(QWidget *parent = nullptr);

    // Reads the tips file; a missing or unreadable file gives no tips, lines
    // beyond the 300th are left out.
    void LoadTips(const QString &fileName);
    // The "do not show at start" choice.
    void SetShowAtStart(bool show);
    bool ShowAtStart() const;

    QStringList Tips;
    int TipCount = 0;
    int LastTip = -1;   // 1-based number of the tip shown last

    QLabel *Label1 = nullptr;
    QLabel *porada = nullptr;
    QCheckBox *niePokazuj = nullptr;
    QToolButton *SpeedButton51 = nullptr;   // OK
    QToolButton *SpeedButton1 = nullptr;    // next tip

public slots:
    void ShowRandomTip();

protected:
    void showEvent(QShowEvent *event) override;
};

extern TfPoradaDnia *fPoradaDnia;

// The tips shipped with the program (porady.dat in the program folder) are
// copied into the user-data folder when that has no porady.dat yet; a file
// already there, the user's own tips included, is never replaced. The
// user-data folder itself is made when missing. True when a file was laid.
bool LayOutTips(const QString &programFolder, const QString &userDataFolder);
