/*
 * Drives one editing session from the choice of the file to its save. FormShow loads the plan,
 * checks the password and then either shows the plan's comment, where the OK button leads on, or
 * goes straight to RunCalendarEditor. CloseMain and closeEvent share m_finished, so finished() is
 * emitted once however the run ends. The calendar form and the prompt and message dialogs are
 * globals that must exist before FormShow runs.
 */
#include "editor/uQuenbyMain.h"

#include "foundation/KXDialogLook.h"
#include "foundation/KXPasswordHash.h"
#include "foundation/KXTranslations.h"
#include "foundation/KXWidgets.h"
#include "editor/UWorkingWithSimpleXml.h"
#include "dates/uDefinicje.h"
#include "editor/uEditSingleCalendar.h"
#include "foundation/uInfoForm.h"
#include "foundation/uPromptForm.h"

#include <QBoxLayout>
#include <QCloseEvent>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QScreen>
#include <QToolButton>

TfQuenbyMain *fQuenbyMain = nullptr;

TfQuenbyMain::TfQuenbyMain(QWidget *parent) : QWidget(parent, Qt::Tool)
{
    setObjectName(QStringLiteral("fQuenbyMain"));
    setWindowTitle(QStringLiteral("Quenby RQ+"));
    resize(460, 320);

    auto *top = new QVBoxLayout(this);
    auto *header = new QWidget(this);
    header->setObjectName(QStringLiteral("header"));
    header->setAutoFillBackground(true);
    QPalette pal = header->palette();
    pal.setColor(QPalette::Window, QColor(0xB0, 0xC0, 0xE0));
    header->setPalette(pal);
    auto *headerLine = new QHBoxLayout(header);
    Label4 = new QLabel(QStringLiteral("Plan Urlopowy na rok"), header);
    Label4->setObjectName(QStringLiteral("Label4"));
    labelIDYear = new QLabel(header);
    labelIDYear->setObjectName(QStringLiteral("labelIDYear"));
    QFont bold = Label4->font();
    bold.setBold(true);
    Label4->setFont(bold);
    labelIDYear->setFont(bold);
    Label4->setBuddy(labelIDYear);
    headerLine->addWidget(Label4);
    headerLine->addWidget(labelIDYear);
    headerLine->addStretch();
    top->addWidget(header);

    comments = new QPlainTextEdit(this);
    comments->setObjectName(QStringLiteral("comments"));
    comments->setReadOnly(true);
    comments->setFrameShape(QFrame::NoFrame);
    comments->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    comments->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    comments->setLineWrapMode(QPlainTextEdit::NoWrap);
    top->addWidget(comments, 1);

    auto *bottom = new QHBoxLayout;
    SpeedButton2 = kxw::SpeedButton(this, "SpeedButton2", QStringLiteral("    &OK       "), QString(), false);
    bottom->addStretch();
    bottom->addWidget(SpeedButton2);
    top->addLayout(bottom);
    connect(SpeedButton2, &QToolButton::clicked, this, &TfQuenbyMain::SpeedButton2Click);

    loadFile = new QFileDialog(this, QStringLiteral("Wybierz plik planu urlopowego"));
    loadFile->setObjectName(QStringLiteral("loadFile"));
    loadFile->setNameFilter(QStringLiteral("Pliki planów (*.kxvm)"));
    loadFile->setDefaultSuffix(QStringLiteral("kxvm"));
    loadFile->setFileMode(QFileDialog::ExistingFile);
    loadFile->setAcceptMode(QFileDialog::AcceptOpen);
    kxw::PrepareFileDialog(loadFile, QStringLiteral("kxvm"));

    // FormCreate
    PlanFile = new TWorkingWithSingleXML;
}

// PlanFile is no QObject, so Qt's parent ownership does not free it as it does the child widgets.
// The calendar form only borrows the pointer.
TfQuenbyMain::~TfQuenbyMain()
{
    delete PlanFile;
}

void TfQuenbyMain::FormShow(const QStringList &arguments)
{
    // Cleared only where the comment screen is shown; otherwise the end of this method opens the
    // calendar at once.
    RunOnPaint = true;

    QString path;
    if (arguments.size() > 1) {
        path = arguments.at(1);
    } else {
        if (loadFile->exec() != QDialog::Accepted || loadFile->selectedFiles().isEmpty()) {
            CloseMain();
            return;
        }
        path = loadFile->selectedFiles().constFirst();
    }

    // No message is needed here, because LoadPlan shows its own failure.
    if (!PlanFile->LoadPlan(path)) {
        CloseMain();
        return;
    }

    // The password is asked after the load because the stored one comes from the plan file itself.
    promptForm->PasswordMode = true;
    if (!promptForm->Prompt(QStringLiteral("Hasło"), QStringLiteral("Podaj hasło dostępu do planu."), QString())) {
        CloseMain();
        return;
    }
    // There is one attempt. A wrong entry ends the run with the file untouched, since SavePlan is
    // reached only through RunCalendarEditor.
    if (!PasswordAccepted(promptForm->wynik->text())) {
        infoForm->ShowInfo(QStringLiteral("Błąd"), QStringLiteral("Niepoprawne hasło dostępu do planu."));
        CloseMain();
        return;
    }

    if (TrimLen(PlanFile->FPlanData.Comment) > 0) {
        labelIDYear->setText(QString::number(PlanFile->FPlanData.IdYear));
        comments->setPlainText(PlanFile->FPlanData.Comment);
        RunOnPaint = false;
        // Puts the window's middle on the screen's middle: on a free area of 1920 by 1080 at the
        // origin, a 460 by 320 window moves to 959 - 229 = 730 and 539 - 159 = 380.
        if (const QScreen *s = screen())
            move(s->availableGeometry().center() - rect().center());
        show();
        return;
    }
    // Nothing to show on the start screen: straight to the calendar.
    if (RunOnPaint)
        RunCalendarEditor();
}

bool TfQuenbyMain::PasswordAccepted(const QString &typed) const
{
    const QString &stored = PlanFile->FEmployeeData.Password;
    // An employee without a password opens the plan with an empty entry.
    if (stored.isEmpty())
        return typed.isEmpty();
    // Files of the older planner carry the password in clear.
    return pwdhash::Matches(typed, stored);
}

void TfQuenbyMain::SpeedButton2Click()
{
    RunCalendarEditor();
}

void TfQuenbyMain::RunCalendarEditor()
{
    // A second click must not open the calendar and write the file again, and a finished run must
    // not start it at all.
    if (m_calendarRun || m_finished)
        return;
    // Set before exec(), which runs its own event loop in which further clicks could be delivered.
    m_calendarRun = true;
    hide();
    // The calendar reads the plan through this pointer when it fills itself, so it has to be set
    // before exec().
    fEditSingleCalendar->Plan = PlanFile;
    // Centred on the screen: its start screen is hidden by now.
    kxlook::Centre(fEditSingleCalendar);
    // Blocks until the calendar closes. StoreYear changes only the plan object in memory; the file
    // is written by SavePlan afterwards.
    fEditSingleCalendar->exec();
    // Written whatever way the calendar was closed.
    PlanFile->SavePlan();
    CloseMain();
}

void TfQuenbyMain::CloseMain()
{
    if (m_finished)
        return;
    // Set before close(), which can lead into closeEvent; that would otherwise emit finished() as
    // well.
    m_finished = true;
    close();
    emit finished();
}

void TfQuenbyMain::closeEvent(QCloseEvent *e)
{
    QWidget::closeEvent(e);
    // The close box of the start screen ends the program without a write.
    if (!m_finished) {
        // From here on CloseMain returns at once and RunCalendarEditor refuses to start.
        m_finished = true;
        emit finished();
    }
}
