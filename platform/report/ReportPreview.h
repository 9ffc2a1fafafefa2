#pragma once

#include "platform/report/ReportPages.h"

#include <QDialog>
#include <QList>

class QComboBox;
class QLabel;
class QLineEdit;
class QScrollArea;
class QToolButton;
class QVBoxLayout;

namespace rpt {

class PageView;

// The preview window "Velmora wydruk": pages one under another, zoom, find,
// print and close. Controls by objectName: zoomOutButton, zoomBox,
// zoomInButton, findEdit, findButton, printButton, pdfButton, closeButton,
// statusLabel, pagesArea; the pages are page1, page2, ...
class Preview : public QDialog
{
    Q_OBJECT
public:
    explicit Preview(const PreparedReport &report, QWidget *parent = nullptr);

    static const QList<int> &zoomLevels();
    // Opens at the page's width ("Szerokość strony" in zoomBox).
    int zoom() const { return m_zoom; }          // percent
    void setZoom(int percent);

    // Looks for the text from the cell after the last one found; marks and
    // shows the cell. False (and nothing marked) when no cell holds it.
    bool findNext(const QString &text);
    int foundPage() const { return m_foundPage; }   // 0-based, -1 none
    int foundCell() const { return m_foundCell; }   // index in the page's cells, -1 none

    const PreparedReport &report() const { return m_report; }

    QToolButton *zoomOutButton = nullptr;
    QComboBox *zoomBox = nullptr;
    QToolButton *zoomInButton = nullptr;
    QLineEdit *findEdit = nullptr;
    QToolButton *findButton = nullptr;
    QToolButton *printButton = nullptr;
    QToolButton *pdfButton = nullptr;
    QToolButton *closeButton = nullptr;
    QLabel *statusLabel = nullptr;
    QScrollArea *pagesArea = nullptr;

protected:
    void showEvent(QShowEvent *event) override;

private:
    void applyZoom(int percent);
    // The zoom at which the widest page fills the window's width.
    void fitWidth();
    void stepZoom(int direction);
    void printReport();
    void saveAsPdf();
    void showFound();

    PreparedReport m_report;
    QList<PageView *> m_pages;
    int m_zoom = 100;
    int m_foundPage = -1;
    int m_foundCell = -1;
    QString m_lastFind;
};

// One page of the preview, drawn at the preview's zoom (96 pixels per inch at 100%).
class PageView : public QWidget
{
    Q_OBJECT
public:
    PageView(const PreparedPage &page, QWidget *parent);
    void setZoom(int percent);
    void setHighlight(int cell);
    int highlight() const { return m_highlight; }
    double pxPerMm() const;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    const PreparedPage &m_page;
    int m_zoom = 100;
    int m_highlight = -1;
};

} // namespace rpt
