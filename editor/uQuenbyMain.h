#pragma once

#include <QStringList>
#include <QWidget>

class QFileDialog;
class QLabel;
class QPlainTextEdit;
class QToolButton;
class TWorkingWithSingleXML;

// Start screen of the plan editor. One run: the file is chosen and loaded,
// the password checked, the comment shown when there is one, the calendar
// used, the file written once; then the program ends (finished()).
class TfQuenbyMain : public QWidget
{
    Q_OBJECT
public:
    explicit TfQuenbyMain(QWidget *parent = nullptr);
    ~TfQuenbyMain() override;

    // Runs the start of the program; arguments as given to the program
    // (the first is the program itself, the second the plan file's path).
    void FormShow(const QStringList &arguments);
    bool IsFinished() const { return m_finished; }

    TWorkingWithSingleXML *PlanFile = nullptr;
    bool RunOnPaint = false;

    QLabel *Label4 = nullptr;
    QLabel *labelIDYear = nullptr;
    QPlainTextEdit *comments = nullptr;
    QToolButton *SpeedButton2 = nullptr;
    QFileDialog *loadFile = nullptr;

signals:
    void finished();

protected:
    void closeEvent(QCloseEvent *e) override;

private:
    void SpeedButton2Click();
    void RunCalendarEditor();
    bool PasswordAccepted(const QString &typed) const;
    void CloseMain();

    bool m_finished = false;
    bool m_calendarRun = false;
};

extern TfQuenbyMain *fQuenbyMain;
