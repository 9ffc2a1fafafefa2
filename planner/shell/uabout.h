#pragma once

#include <QDialog>
#include <QUrl>

#include <functional>

class QLabel;
class QToolButton;

// About box: version, the maker's web and mail links.
class TfAbout : public QDialog
{
    Q_OBJECT
public:
    explicit TfAbout(QWidget *parent = nullptr);

    // The maker's web address; fixed here, independent of the settings.
    static const char *const kMakerUrl;

    // The program version and the maker's mail address shown.
    void SetVersion(const QString &version, const QString &mail);

    // The mail address opened by the mail link ("mailto:" + Email).
    QString Email;
    // Opens an address with the desktop (replaceable for tests).
    std::function<bool(const QUrl &)> OpenUrl;

    QLabel *wersja = nullptr;
    QLabel *urlMainLabel = nullptr;
    QLabel *email = nullptr;
    QToolButton *SpeedButton2 = nullptr;   // OK

public slots:
    void emailClick();
    void urlMainLabelClick();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
};

extern TfAbout *fAbout;
