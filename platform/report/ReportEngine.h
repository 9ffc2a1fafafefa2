#pragma once

#include "platform/report/ReportDataSet.h"
#include "platform/report/ReportPages.h"
#include "platform/report/ReportTemplate.h"

#include <QHash>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <functional>

class QWidget;

namespace rpt {

// A text cell about to be printed. The hook sees the working copy of the
// cell's lines before their variables are filled in, and may change them,
// the fill, the frame, or hide the cell (then no variable of it is asked).
struct CellEvent
{
    const TextCell &cell;         // as in the template
    BandKind band;
    int pageNo;
    QStringList lines;
    QColor fill;
    int frame;
    bool visible = true;
};

// One report component: a template, its user data sets by name and the
// events that answer the engine while it prepares pages.
//
// Call order of a preparation, which data modules rely on:
//  - OnBeginPage(n) when page n starts, before any band of it is prepared
//    (so before its first row); page 1 starts before any data set is touched.
//  - The data set of the first master-data band is rewound (first()) right
//    after page 1 started, before the title and the page header; every other
//    one when its own band's turn comes, before its master header.
//  - Rows: eof(), the band printed, next(); no row is read ahead.
//  - Per text cell, in the band's order: OnBeforePrint, then OnGetValue once
//    for each distinct [NAME] of the cell's final lines (not for a hidden cell).
//  - A band that does not fit starts a new page before its cells are asked
//    for (a stretching band is measured first, so its values come first).
//  - The page footer is prepared when its page is full or the report ends.
// PAGE# and TOTALPAGES are the engine's own variables; all other names go to
// OnGetValue.
class Report
{
public:
    std::function<void(int pageNo)> OnBeginPage;
    std::function<void(const QString &name, QVariant &value)> OnGetValue;
    std::function<void(CellEvent &cell)> OnBeforePrint;

    // Throws rpt::Error; the template held so far stays when it does.
    void loadFromFile(const QString &fileName);
    void setTemplate(const Template &t) { m_template = t; }
    const Template &reportTemplate() const { return m_template; }

    // The data set is not owned; it must outlive every preparation.
    void setDataSet(const QString &name, UserDataSet *dataSet);

    // Lays the pages out. Throws rpt::Error for a band whose data set was
    // not supplied (before any event is raised); errors thrown by the events
    // pass through. Nothing is kept of a preparation that failed.
    PreparedReport prepare();

    // Prepares, then shows the modal preview "Velmora wydruk". Errors reach
    // the caller before any window opens.
    void showPreview(QWidget *parent = nullptr);

private:
    Template m_template;
    QHash<QString, UserDataSet *> m_dataSets;
};

} // namespace rpt
