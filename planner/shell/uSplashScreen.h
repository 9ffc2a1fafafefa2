#pragma once

#include <QWidget>

class QLabel;

// Splash window shown while the program block creates the windows.
class TfSplashScreen : public QWidget
{
    Q_OBJECT
public:
    explicit TfSplashScreen(QWidget *parent = nullptr);

    // Keeps the window on the screen for one more second, then hides it.
    void FormHide();

    QLabel *Label1 = nullptr;
};

extern TfSplashScreen *fSplashScreen;
