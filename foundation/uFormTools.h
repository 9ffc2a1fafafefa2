#pragma once

#include "foundation/KXWidgets.h"

#include <QList>
#include <QStyle>
#include <QString>
#include <QStringList>

class QFileDialog;
class QLabel;
class QToolButton;
class QTableWidget;
class QWidget;

// Grid export and the read-only switch of edit forms.

// Every row of the grid as one line: each cell in double quotes (quotes inside
// written as they are), cells separated by ";", CR LF after each row.
// False when the file cannot be written; an old file then stays as it was.
bool SaveGridToCsv(const QTableWidget *grid, const QString &fileName);
bool SaveRowsToCsv(const QList<QStringList> &rows, const QString &fileName);

// Read-only switch of an edit form: line edits, spin boxes and text edits get
// read-only, combo boxes, check boxes and date editors get disabled, tool
// buttons get hidden; then "&OK" and "&Anuluj" buttons swap (see the .cpp).
void SetFormEditable(QWidget *form, bool editable);

// A label standing for a field: tied to it, so that its mnemonic and screen
// readers reach the field.
QLabel *BuddyLabel(const QString &text, QWidget *field, QWidget *parent);

// A button that shows only a picture: the style's picture, or the fallback
// text where the platform draws none, so that it never shows as a blank patch.
void SetPicture(QToolButton *button, QStyle::StandardPixmap picture, const QString &fallback);

using kxw::SizeFileDialog;
