/*
 * Lets the user choose a folder from a drive list and a folder tree, or make a new one. The choice
 * lives in m_dir: SetDirectory writes it and moves the tree, and the tree's currentChanged writes
 * it when the user moves. OK sets Accepted before closing, and showEvent clears it, so the flag
 * speaks only of the latest showing.
 */
#include "planner/planning/uSelectDir.h"

#include "foundation/KXWidgets.h"
#include "foundation/uInfoForm.h"
#include "foundation/uPromptForm.h"
#include "planner/data/uErrors.h"

#include <QBoxLayout>
#include <QComboBox>
#include <QDir>
#include <QFileSystemModel>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QShowEvent>
#include <QToolButton>
#include <QTreeView>

TfSelectDir *fSelectDir = nullptr;

TfSelectDir::TfSelectDir(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("fSelectDir"));
    const QString title = QStringLiteral("Wybierz lokalizację");
    setWindowTitle(title);
    resize(420, 460);
    auto *top = new QVBoxLayout(this);
    top->addWidget(kxw::Heading(this, "Label1", title));
    aDrive = new QComboBox(this);
    aDrive->setObjectName(QStringLiteral("aDrive"));
    for (const QFileInfo &d : QDir::drives())
        aDrive->addItem(d.absoluteFilePath());
    top->addWidget(aDrive);
    m_model = new QFileSystemModel(this);
    m_model->setFilter(QDir::AllDirs | QDir::NoDotAndDotDot);
    // QFileSystemModel fetches nothing until a root path is set, so the tree would stay empty
    // without this call.
    m_model->setRootPath(QString());
    aDir = new QTreeView(this);
    aDir->setObjectName(QStringLiteral("aDir"));
    aDir->setModel(m_model);
    // Column 0 is the name; the file details in the columns after it are not needed for choosing a
    // folder.
    for (int c = 1; c < m_model->columnCount(); ++c)
        aDir->hideColumn(c);
    aDir->header()->hide();
    top->addWidget(aDir, 1);
    auto *buttons = new QHBoxLayout;
    SpeedButton4 = kxw::SpeedButton(this, "SpeedButton4", QStringLiteral("Nowy folder"),
                                    QStringLiteral("Stwórz nowy podkatalog  w wybranej lokalizacji"), false);
    SpeedButton3 = kxw::SpeedButton(this, "SpeedButton3", QStringLiteral("OK"), QString(), false);
    SpeedButton2 = kxw::SpeedButton(this, "SpeedButton2", QStringLiteral("Anuluj"), QString(), false);
    buttons->addWidget(SpeedButton4);
    buttons->addStretch();
    buttons->addWidget(SpeedButton3);
    buttons->addWidget(SpeedButton2);
    top->addLayout(buttons);

    connect(aDrive, &QComboBox::activated, this, [this](int) { SetDirectory(aDrive->currentText()); });
    // The chosen folder is the list's current one, whether a click, a key or
    // the program made it current.
    connect(aDir->selectionModel(), &QItemSelectionModel::currentChanged, this, [this](const QModelIndex &i) {
        if (i.isValid())
            m_dir = m_model->filePath(i);
    });
    connect(SpeedButton4, &QToolButton::clicked, this, &TfSelectDir::SpeedButton6Click);
    connect(SpeedButton3, &QToolButton::clicked, this, [this] {
        Accepted = true;
        accept();
    });
    connect(SpeedButton2, &QToolButton::clicked, this, &QDialog::reject);
    // Comes after the connections, so the starting folder takes the same path as a later choice.
    SetDirectory(QDir::homePath());
}

QString TfSelectDir::Directory() const
{
    return m_dir;
}

void TfSelectDir::SetDirectory(const QString &path)
{
    // Stored even if the model does not know the path; the tree then stays where it was while
    // Directory returns the new path. cleanPath turns "/a/../b/" into "/b".
    m_dir = QDir::cleanPath(path);
    const QModelIndex i = m_model->index(m_dir);
    if (i.isValid()) {
        aDir->setCurrentIndex(i);
        aDir->scrollTo(i);
    }
}

void TfSelectDir::showEvent(QShowEvent *e)
{
    // Restoring a minimised window is a spontaneous show and leaves the flag alone.
    if (!e->spontaneous())
        Accepted = false;
    QDialog::showEvent(e);
}

void TfSelectDir::SpeedButton6Click()
{
    if (!promptForm->Prompt(QStringLiteral("Wprowadź nazwę podkatalogu"), QStringLiteral("Nazwa podkatalogu"), QString()))
        return;
    // The name is checked before mkpath is tried, so a refused name creates nothing. mkpath also
    // succeeds for a folder that already exists, which then simply becomes the chosen one.
    const QString name = promptForm->wynik->text();
    const QString path = TrimTrailingBackslash(m_dir) + QLatin1Char('/') + name;
    // A folder that cannot be made is said to be so; the list stays where it was.
    if (!IsSafeFileNameComponent(name) || !QDir().mkpath(path)) {
        infoForm->ShowInfo(QStringLiteral("Błąd"), QStringLiteral("Nie można utworzyć katalogu ") + path);
        return;
    }
    SetDirectory(path);
}
