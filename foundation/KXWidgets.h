#pragma once

#include <QString>

class QComboBox;
class QFileDialog;
class QHeaderView;
class QLabel;
class QTableView;
class QToolButton;
class QVariant;
class QWidget;

// Small widget factories the forms share, so that every form's flat buttons
// and headings look and behave alike.
namespace kxw {

// A flat text button that never takes the keyboard focus (the keyboard stays
// in the form's fields). An empty tool tip leaves none; `autoRaise` false keeps
// the frame drawn at all times.
QToolButton *SpeedButton(QWidget *parent, const char *name, const QString &caption,
                         const QString &toolTip = QString(), bool autoRaise = true);

// A bold heading label, `pointDelta` points larger than its parent's font.
QLabel *Heading(QWidget *parent, const char *name, const QString &text, int pointDelta = 4);

// The width of a grid column: its designed width, or more where its title
// does not fit in the font the header really got (a face the form names may
// be missing and stood in for by a wider one).
int ColumnWidth(const QHeaderView *header, const QString &title, int designWidth);

// Sets `column` of `view` to ColumnWidth for the title its model gives.
void SetColumnWidth(QTableView *view, int column, int designWidth);

// Qt's file dialog opens at its bare minimum, cutting off the places and the
// file's date; this gives it room (within the screen) and Polish dates.
void SizeFileDialog(QFileDialog *dialog);

// Chooses the item of a look-up list whose key (Qt::UserRole) equals key,
// both compared as text; no item (-1) when none does.
void SelectKey(QComboBox *combo, const QVariant &key);

// Every file dialog of the programs is made ready here: sized as above, and
// opening in the folder where a file of its kind ("csv", "pdf", ...) was last
// chosen in any dialog of this run of the program, the home folder before
// that; never in the folder the program was started from. A file chosen in
// it makes its folder the kind's last one. A folder the caller sets on the
// dialog afterwards (a proposal of its own) is left as it is.
void PrepareFileDialog(QFileDialog *dialog, const QString &kind);

// The save dialog of a grid's CSV export ("CSVFileName", "Eksportuj dane do
// arkusza .CSV"), prepared as above, offering the name given.
void PrepareCsvExportDialog(QFileDialog *dialog, const QString &offeredName);

// The folder a dialog of the kind opens in now.
QString LastFileFolder(const QString &kind);

// Forgets every last folder (tests).
void ForgetFileFolders();

} // namespace kxw
