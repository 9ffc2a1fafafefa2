/*
 * Shows the about box with the program's version and two labels that act as links. The labels have
 * no click signal, so the dialog filters their mouse events and opens the matching address through
 * OpenUrl. SetVersion supplies the version and the mail address after construction.
 */
#include "planner/shell/uabout.h"

#include "foundation/KXWidgets.h"
#include "foundation/uShellTools.h"

#include <QDesktopServices>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QToolButton>
#include <QVBoxLayout>

TfAbout *fAbout = nullptr;

const char *const TfAbout::kMakerUrl = "https://www.tarnwick.pl";

namespace {
// Gives a label the look of a link and nothing more; the caller must install the event filter to
// make it respond.
QLabel *linkLabel(QWidget *parent, const char *name, const QString &text)
{
    auto *l = new QLabel(text, parent);
    l->setObjectName(QLatin1String(name));
    l->setCursor(Qt::PointingHandCursor);
    QFont f = l->font();
    f.setUnderline(true);
    l->setFont(f);
    QPalette p = l->palette();
    p.setColor(QPalette::WindowText, Qt::blue);
    l->setPalette(p);
    return l;
}
} // namespace

TfAbout::TfAbout(QWidget *parent)
    : QDialog(parent, Qt::Tool)
{
    setObjectName(QStringLiteral("fAbout"));
    setWindowTitle(QStringLiteral("Velmora RQ+"));
    setModal(true);
    // Opening goes through this stored function, so it can be replaced without touching the click
    // handlers.
    OpenUrl = [](const QUrl &u) { return QDesktopServices::openUrl(u); };

    auto *lay = new QVBoxLayout(this);
    auto *heading = kxw::Heading(this, "Label1", QStringLiteral("O programie"));
    lay->addWidget(heading);
    auto *product = kxw::Heading(this, "Label2", QStringLiteral("Velmora RQ+"), 8);
    lay->addWidget(product);
    auto *verRow = new QHBoxLayout;
    auto *ver = new QLabel(QStringLiteral("ver."), this);
    ver->setObjectName(QStringLiteral("Label3"));
    // Stays empty until SetVersion is called.
    wersja = new QLabel(this);
    wersja->setObjectName(QStringLiteral("wersja"));
    verRow->addWidget(ver);
    verRow->addWidget(wersja);
    verRow->addStretch();
    lay->addLayout(verRow);
    urlMainLabel = linkLabel(this, "urlMainLabel", QString::fromLatin1(kMakerUrl));
    lay->addWidget(urlMainLabel);
    email = linkLabel(this, "email", QStringLiteral("pomoc@tarnwick.pl"));
    lay->addWidget(email);
    auto *owner = new QLabel(QStringLiteral("Właścicielem programu jest firma Tarnwick."), this);
    owner->setObjectName(QStringLiteral("Label4"));
    lay->addWidget(owner);
    auto *credits = new QLabel(QStringLiteral("Program korzysta z bazy danych Firebird oraz biblioteki Qt."), this);
    credits->setObjectName(QStringLiteral("Label5"));
    credits->setWordWrap(true);
    lay->addWidget(credits);
    auto *bottom = new QHBoxLayout;
    bottom->addStretch();
    SpeedButton2 = shelltools::SpeedButton(this, "SpeedButton2", QStringLiteral("    &OK       "));
    bottom->addWidget(SpeedButton2);
    lay->addLayout(bottom);

    // Without these two filters eventFilter would not see the labels' mouse events and clicks
    // would do nothing.
    urlMainLabel->installEventFilter(this);
    email->installEventFilter(this);
    connect(SpeedButton2, &QToolButton::clicked, this, &QDialog::accept);
}

// The address comes from the Email field, not from the label's text; SetVersion sets both together
// so that the one shown is the one used.
void TfAbout::emailClick()
{
    OpenUrl(QUrl(QStringLiteral("mailto:") + Email));
}

void TfAbout::urlMainLabelClick()
{
    OpenUrl(QUrl(QString::fromLatin1(kMakerUrl)));
}

bool TfAbout::eventFilter(QObject *watched, QEvent *event)
{
    // The type is tested before the cast, because only then is the event known to be a mouse
    // event. The links react to the release of the left button.
    if (event->type() == QEvent::MouseButtonRelease
        && static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton) {
        if (watched == email)
            emailClick();
        else if (watched == urlMainLabel)
            urlMainLabelClick();
    }
    // The event is passed on even after a link has been opened, so the label still gets its normal
    // handling.
    return QDialog::eventFilter(watched, event);
}

// Changes the mail address in both places, the text on the label and the value that emailClick
// uses; changing just one would make them disagree.
void TfAbout::SetVersion(const QString &version, const QString &mail)
{
    wersja->setText(version);
    Email = mail;
    email->setText(mail);
}
