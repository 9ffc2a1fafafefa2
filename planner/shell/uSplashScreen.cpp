/*
 * Builds a small frameless window with the program's name, centred on the primary screen, and
 * hides it after a delay.
 */
#include "planner/shell/uSplashScreen.h"

#include <QApplication>
#include <QLabel>
#include <QScreen>
#include <QThread>
#include <QVBoxLayout>

TfSplashScreen *fSplashScreen = nullptr;

TfSplashScreen::TfSplashScreen(QWidget *parent)
    : QWidget(parent, Qt::SplashScreen | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint)
{
    setObjectName(QStringLiteral("fSplashScreen"));
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, QColor(0x90, 0x90, 0x90));
    pal.setColor(QPalette::WindowText, Qt::white);
    setPalette(pal);
    auto *lay = new QVBoxLayout(this);
    Label1 = new QLabel(QStringLiteral("Velmora RQ+"), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    QFont f = Label1->font();
    f.setPointSize(24);
    f.setBold(true);
    Label1->setFont(f);
    Label1->setAlignment(Qt::AlignCenter);
    lay->addWidget(Label1);
    resize(420, 220);
    // Without a primary screen the window keeps its default place. On an available area of 1920 by
    // 1040 at the origin, the centre 959,519 less 209,109 puts the corner at 750,410.
    if (QScreen *s = QGuiApplication::primaryScreen())
        move(s->availableGeometry().center() - rect().center());
}

void TfSplashScreen::FormHide()
{
    // This blocks the calling thread, so its events wait until the second has passed.
    QThread::msleep(1000);
    hide();
}
