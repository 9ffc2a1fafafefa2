#pragma once

#include "foundation/UKXCollections.h"

#include <QPointer>
#include <QString>
#include <array>

class QTableView;

// One registered grid: its name (also its key in the settings file) and the
// widths of its first 40 columns when it was registered (0 where none).
class TDBGridData : public TKXBaseObject
{
public:
    QString Name;
    QPointer<QTableView> Grid;
    std::array<int, 41> DefaultWidths{};
};

// Remembers the column widths of the program's grids in section DBGRID of the
// settings file: "name=30,101,202".
class TKXGridStorage
{
public:
    explicit TKXGridStorage(const QString &iniFileName);
    ~TKXGridStorage();
    TKXGridStorage(const TKXGridStorage &) = delete;
    TKXGridStorage &operator=(const TKXGridStorage &) = delete;

    void AddDBGrid(QTableView *grid, const QString &name);
    // Applies the stored widths; a missing or unusable value leaves that grid as it is.
    void Load();
    // Writes the current widths of every grid; false when the settings file
    // could not be written (it then stays as it was). Never throws.
    bool Save();
    // Puts the registered design widths back (the file is not touched).
    void RestoreDefaults();

    QString IniFileName() const { return FIniFileName; }
    QString ErrorString() const { return m_error; }

    static constexpr const char *Section = "DBGRID";

private:
    QString FIniFileName;
    TKXObjectVector *FDBGrids;
    QString m_error;
};
