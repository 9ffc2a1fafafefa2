/*
 * Holds the error reporting of the planner together with small helpers for forms, CSV export,
 * strings and file names. ShowError shows a message and then passes it with its place code to
 * WriteErrorLog, which appends it to a file below the folder that UserDataPath gives. The
 * file-name check uses the debug folder under the same path to try a name out. The other helpers
 * keep no state between calls.
 */
#include "planner/data/uErrors.h"

#include "foundation/KXCodec.h"
#include "foundation/UKXUtilities.h"
#include "dates/uDefinicje.h"
#include "foundation/uInfoForm.h"

#include <QAbstractSpinBox>
#include <QCheckBox>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QPlainTextEdit>
#include "foundation/uKXExportToCSV.h"
#include <QTableWidget>
#include <QTextEdit>
#include <QToolButton>

QString UserDataPath()
{
    // Utilities is tested on each call, so it takes over as soon as it exists, even after the
    // fallback has been used.
    if (Utilities)
        return TrimTrailingBackslash(Utilities->GetAppDataPath());
    // Before the main window made the utilities object: the same folder.
    static TKXUtilities fallback = [] {
        TKXUtilities u;
        u.SetAppSubfolder(QStringLiteral("/Tarnwick/Velmora"));
        return u;
    }();
    return TrimTrailingBackslash(fallback.GetAppDataPath());
}

QString ErrorLogFileName()
{
    return UserDataPath() + QStringLiteral("/debug/error.log");
}

QString PlaceCodeText(int placeCode)
{
    // The number is padded on the left to ten characters and is not cut if longer. The padding
    // goes before a minus sign too: -1 gives "[00000000-1]".
    return QStringLiteral("[") + QString::number(placeCode).rightJustified(10, u'0') + QStringLiteral("]");
}

QString ErrorLogLine(const QDateTime &at, const QString &line)
{
    return at.toString(QStringLiteral("yyyy.MM.dd hh:mm:ss")) + QStringLiteral("  ") + line;
}

void WriteErrorLog(const QString &line)
{
    try {
        const QString path = ErrorLogFileName();
        // The installation provides the debug folder; without it there is no log.
        if (!QFileInfo(QFileInfo(path).path()).isDir())
            return;
        QFile f(path);
        // Append keeps the earlier entries and creates the file when only the folder exists.
        if (!f.open(QIODevice::WriteOnly | QIODevice::Append))
            return;
        // The file is not opened in text mode, so the CR LF is written out explicitly and goes to
        // disk as it stands.
        f.write(cp1250::encode(ErrorLogLine(CurrentDateTime(), line) + QStringLiteral("\r\n")));
        f.close();
    } catch (...) {
        // A log that cannot be written is no reason to fail.
    }
}

void ShowError(const QString &message, bool unexpected, int placeCode)
{
    const QString text = unexpected
        ? QStringLiteral("Wystąpił nieoczekiwany błąd. Orginalny komunikat: ") + message
        : message;
    // Whatever the box throws is dropped here, so the log line below is still written, as it is
    // when there is no infoForm.
    try {
        if (infoForm)
            infoForm->ShowInfo(QStringLiteral("Błąd"), text);
    } catch (...) {
    }
    WriteErrorLog(PlaceCodeText(placeCode) + QStringLiteral("  ") + message);
}

bool SaveRowsToCsv(const QList<QStringList> &rows, const QString &fileName)
{
    return TKXExportToCSV::ExportGrid(rows, fileName);
}

// A null grid gives false and no export is tried.
bool SaveGridToCsv(const QTableWidget *grid, const QString &fileName)
{
    // The title row (the grid's own column headers) included.
    return grid && SaveRowsToCsv(TKXExportToCSV::Rows(grid->model()), fileName);
}

void SetFormEditable(QWidget *form, bool editable)
{
    if (!form)
        return;
    // The search is recursive, so editors nested in panels and group boxes are reached too.
    const auto children = form->findChildren<QWidget *>();
    for (QWidget *w : children) {
        // Date editors are spin boxes too: they follow the picker rule.
        if (auto *d = qobject_cast<QDateTimeEdit *>(w))
            d->setEnabled(editable);
        else if (auto *s = qobject_cast<QAbstractSpinBox *>(w))
            s->setReadOnly(!editable);
        else if (auto *e = qobject_cast<QLineEdit *>(w)) {
            // A combo box's own line edit follows its combo box.
            if (!qobject_cast<QComboBox *>(e->parentWidget()))
                e->setReadOnly(!editable);
        } else if (auto *m = qobject_cast<QPlainTextEdit *>(w))
            m->setReadOnly(!editable);
        else if (auto *t = qobject_cast<QTextEdit *>(w))
            t->setReadOnly(!editable);
        else if (auto *c = qobject_cast<QComboBox *>(w))
            c->setEnabled(editable);
        else if (auto *k = qobject_cast<QCheckBox *>(w))
            k->setEnabled(editable);
        else if (auto *b = qobject_cast<QToolButton *>(w))
            b->setVisible(editable);
    }
    // This pass must come after the one above, which sets the visibility of the tool buttons. A
    // button whose caption is swapped here is shown again, so a form turned read-only keeps a way
    // to close it. Buttons are found by their exact caption, including the "&".
    for (QWidget *w : children) {
        auto *b = qobject_cast<QToolButton *>(w);
        if (!b)
            continue;
        if (editable && b->text() == QStringLiteral("&OK")) {
            b->setText(QStringLiteral("&Anuluj"));
            b->setToolTip(QStringLiteral("Anuluj zmiany"));
            b->setVisible(true);
        } else if (!editable && b->text() == QStringLiteral("&Anuluj")) {
            b->setText(QStringLiteral("&OK"));
            b->setToolTip(QStringLiteral("Zamknij"));
            b->setVisible(true);
        }
    }
}

QString TrimTrailingBackslash(const QString &path)
{
    // One separator at most is removed: "/a//" becomes "/a/", and a lone "/" becomes empty.
    if (path.endsWith(u'/') || path.endsWith(u'\\'))
        return path.left(path.size() - 1);
    return path;
}

QString ReplaceChar(const QString &text, QChar find, QChar replacement)
{
    QString r = text;
    r.replace(find, replacement);
    return r;
}

QString ReplaceFirst(const QString &text, const QString &find, const QString &replacement)
{
    // An empty search text would be found at position 0 and put the replacement in front, so the
    // text is returned unchanged.
    if (find.isEmpty())
        return text;
    // Only the first match is replaced: with "-" and "+", "a-b-c" has its match at 1 and becomes
    // "a+b-c".
    const qsizetype p = text.indexOf(find);
    if (p < 0)
        return text;
    QString r = text;
    r.replace(p, find.size(), replacement);
    return r;
}

bool DirExists(const QString &path)
{
    return !path.isEmpty() && QFileInfo(path).isDir();
}

bool IsSafeFileNameComponent(const QString &fileName)
{
    // Two dots are refused anywhere in the name, so "a..b" fails as well as "..".
    if (fileName.isEmpty() || fileName.contains(QStringLiteral("..")))
        return false;
    // Both kinds of slash are refused on every platform. The category test adds the control
    // characters 128 to 159 to those below 32 and 127.
    for (QChar c : fileName) {
        if (c == u'/' || c == u'\\' || c.unicode() < 32 || c.unicode() == 127
            || c.category() == QChar::Other_Control)
            return false;
    }
    // A single dot would name the folder itself.
    return fileName != QStringLiteral(".");
}

bool IsUsableFileName(const QString &fileName)
{
    if (!IsSafeFileNameComponent(fileName))
        return false;
    // The name is tried in the debug folder, so without that folder no name counts as usable.
    const QString folder = UserDataPath() + QStringLiteral("/debug");
    if (!QFileInfo(folder).isDir())
        return false;
    const QString path = folder + u'/' + fileName;
    // An existing entry is judged by its type alone and is not opened; a folder of that name makes
    // the name unusable.
    if (QFileInfo::exists(path))
        return QFileInfo(path).isFile();
    // Probe with a new file only: NewOnly never opens (and so never empties) a
    // file that appeared in the meantime.
    QFile probe(path);
    if (!probe.open(QIODevice::WriteOnly | QIODevice::NewOnly))
        return false;
    probe.close();
    // The probe was created by this call, so removing it cannot delete an older file.
    probe.remove();
    return true;
}
