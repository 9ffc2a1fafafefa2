/*
 * Shows a randomly chosen tip in a small window and puts the file of tips into the user's data
 * folder. LoadTips fills the list, one tip to a line; each opening of the window and its next
 * button then draw from that list. The check box holds the opposite of the show-at-start setting,
 * which the caller sets before and reads after the window is shown.
 */
#include "planner/shell/uPoradaDnia.h"

#include "foundation/KXCodec.h"
#include "foundation/KXSafeFile.h"
#include "foundation/KXWidgets.h"
#include "foundation/uKXTools.h"
#include "foundation/uShellTools.h"

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QRandomGenerator>
#include <QShowEvent>
#include <QToolButton>
#include <QVBoxLayout>

TfPoradaDnia *fPoradaDnia = nullptr;

TfPoradaDnia::TfPoradaDnia(QWidget *parent)
    : QDialog(parent, Qt::Tool)
{
    setObjectName(QStringLiteral("fPoradaDnia"));
    setWindowTitle(QStringLiteral("Porada dnia"));
    setModal(true);
    auto *lay = new QVBoxLayout(this);
    Label1 = kxw::Heading(this, "Label1", QStringLiteral("Czy wiesz, że..."));
    lay->addWidget(Label1);
    porada = new QLabel(QStringLiteral("Velmora RQ+ pomaga zaplanować urlopy pracowników."), this);
    porada->setObjectName(QStringLiteral("porada"));
    porada->setWordWrap(true);
    porada->setMinimumSize(360, 110);
    porada->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    lay->addWidget(porada, 1);
    auto *bottom = new QHBoxLayout;
    niePokazuj = new QCheckBox(QStringLiteral("Nie pokazuj tego więcej"), this);
    niePokazuj->setObjectName(QStringLiteral("niePokazuj"));
    bottom->addWidget(niePokazuj);
    bottom->addStretch();
    SpeedButton1 = shelltools::SpeedButton(this, "SpeedButton1", QStringLiteral("&Następna porada >>"));
    SpeedButton51 = shelltools::SpeedButton(this, "SpeedButton51", QStringLiteral("   &OK        "));
    bottom->addWidget(SpeedButton1);
    bottom->addWidget(SpeedButton51);
    lay->addLayout(bottom);

    connect(SpeedButton1, &QToolButton::clicked, this, &TfPoradaDnia::ShowRandomTip);
    connect(SpeedButton51, &QToolButton::clicked, this, &QDialog::accept);
}

void TfPoradaDnia::LoadTips(const QString &fileName)
{
    // The old list is dropped before reading, so a missing or empty file leaves no tips and the
    // label keeps the text it has.
    LastTip = -1;
    TipCount = 0;
    Tips.clear();
    QByteArray bytes;
    if (!TKXTools::LoadStringFromFile(bytes, fileName) || bytes.isEmpty())
        return;
    QString text = cp1250::decode(bytes);
    // The pairs must be replaced before the lone carriage returns, or each CR LF would become two
    // line ends with an empty tip between them. For example, "A", CR LF, "B", CR LF splits into
    // "A", "B" and an empty rest, which is removed, leaving two tips.
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.replace(u'\r', u'\n');
    QStringList lines = text.split(u'\n');
    if (text.endsWith(u'\n'))
        lines.removeLast();   // the line end of the last line opens no new tip
    for (const QString &l : lines) {
        if (Tips.size() >= kMaxTips)
            break;
        Tips << l;
    }
    TipCount = Tips.size();
}

void TfPoradaDnia::ShowRandomTip()
{
    // With a single tip the loop below could not end on a second draw, since the only possible
    // number would equal the last one.
    if (TipCount < 2)
        return;
    int k;
    // LastTip counts from 1, k from 0. After tip 3 a draw of k = 2 is repeated, so the same tip
    // does not come twice running. The -1 set by LoadTips matches no draw.
    do {
        k = int(QRandomGenerator::global()->bounded(TipCount));
    } while (k + 1 == LastTip);
    LastTip = k + 1;
    porada->setText(Tips.at(k));
}

void TfPoradaDnia::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Restoring a minimised window does not change the tip being read.
    if (!event->spontaneous())
        ShowRandomTip();
}

void TfPoradaDnia::SetShowAtStart(bool show)
{
    niePokazuj->setChecked(!show);
}

bool TfPoradaDnia::ShowAtStart() const
{
    return !niePokazuj->isChecked();
}

bool LayOutTips(const QString &programFolder, const QString &userDataFolder)
{
    const QString target = userDataFolder + QStringLiteral("/porady.dat");
    // exists() follows links and reports false for one whose target is gone, so the link itself is
    // tested as well.
    if (QFileInfo::exists(target) || QFileInfo(target).isSymLink())
        return false;
    QByteArray tips;
    // The source is read before the folder is made, so a failed read leaves nothing behind.
    if (!kxfile::ReadFile(programFolder + QStringLiteral("/porady.dat"), kxfile::ProgramFileLimit,
                          kxfile::TLinks::Follow, tips)
             .Ok())
        return false;
    if (!QDir().mkpath(userDataFolder))
        return false;
    // Made only when no file of that name exists: one that appeared in the
    // meantime (or a link put there) is left alone.
    QFile out(target);
    if (!out.open(QIODevice::WriteOnly | QIODevice::NewOnly))
        return false;
    // A partly written file is removed, because the next call would find it in place and leave it
    // so. flush() brings out write errors that buffering would hide.
    if (out.write(tips) != tips.size() || !out.flush()) {
        out.close();
        out.remove();
        return false;
    }
    out.close();
    return true;
}
