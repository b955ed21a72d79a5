// The exercise list ".exer.htm" (filters, question rows, the start of an exercise) and the pieces every
// generated list page shares.
#pragma once

#include "platform/pagehost.h"

#include <QString>
#include <vector>

class CExerPlayDlg;
class CKorvelDlg;
class CTM;

// The shared shape of the list pages: opening lines, question rows, image buttons in their two variants,
// the footer with the start number, and the row-selection script.
namespace listpage {

// The html element with its namespace, head, the row colours, the list style sheet and the body.
QString opening();
// The opening of the scrolling box of a list `height` high around its table `tableWidth` wide. The box is
// as wide as the table and its scroll bar: the pages reach past the main window's client area on the
// right, where a box as wide as the page would lose its scroll bar.
QString listBox(int height, int tableWidth);
// An image button in one picture format: "jpg" or "png".
QString imageButton(const QString& cls, const QString& style, const QString& id, const QString& stem,
                    const QString& ext, const QString& alt);
// The conditional block of one browser version around `content`, which ends with its own line end.
QString lteIE6(const QString& content);
QString gteIE7(const QString& content);
// The picture of the first cell of a question row by learning status; empty for a blank cell.
QString statusPicture(int status);
// The row of a question: status picture (none: a blank cell), label, knowledge point with its description
// as tooltip, and the requirement text in a cell `width` wide. Finished rows write their anchor spaced
// and close the cell twice.
QString questionRow(const CTM& tm, const QString& picture, int width, bool finishedForm);
// From the end of the list to the start and help buttons in both variants: a table `width` wide whose
// cell holds `lead`, the start number with its unit word, and the buttons.
QString footer(int width, const QString& lead, const QString& unit, const QString& startAlt,
               const QString& helpAlt);
// The script that makes every row of table `tableId` select itself and write its index into "seq".
QString rowScript(const QString& tableId);
// True when the main window's normal layout is less than 688 pixels high.
bool smallLayout();
// The position an exercise starts at: the number typed (read as the program reads numbers) when it lies
// in 1..count, else 1.
int startPosition(const QString& seq, int count);
// Writes the skin folder's page `name` and shows it on `page`; false after "文件创建失败!" when it cannot
// be written (`page` keeps what it showed).
bool publish(PageHost& page, const QString& name, const QString& text);
// The help window on a page of the skin folder, at the calling page's top-left corner, until it closes.
void showHelp(QWidget* page, const QString& file);
// Shows the player in place of the lists, to return to page `nOrigin` when it stops.
void showPlayer(CKorvelDlg& main, CExerPlayDlg& player, int nOrigin);

} // namespace listpage

class CExerDlg : public PageHost {
    Q_OBJECT
public:
    explicit CExerDlg(QWidget* parent = nullptr);

    std::vector<CTM*> m_arrTM; // the questions listed, borrowed from Globals::s_arrTM
    int m_nStart = -1;         // start position last read from "seq"
    int m_nZJID = 0;           // chapter filter, 0 for every chapter
    QString m_strSeq;          // input "seq"
    int m_nFilter = 0;  // radio group "filter": 0 all, 1 not done, 2 unfinished, 3 finished, 4 mastered
    QString m_strMatch; // input "match": a question id, or text of the requirement

    // Starts with every chapter; the page itself is built when the list is first opened.
    void OnInitDialog();
    // Rebuilds the list for chapter nZJID (0: every chapter) with the page's filter and keyword.
    // False when nothing new is shown (page file not written, or a listed question without a knowledge
    // point).
    bool MakeExerPage(int nZJID);

    int OnButtonSearch(const PageElement* pElement = nullptr);
    int OnFilterrb(const PageElement* pElement = nullptr);
    int OnBtnStart(const PageElement* pElement = nullptr);
    int OnBtnHelp(const PageElement* pElement = nullptr);

private:
    // Whether question `tm` passes the chapter, keyword and status filter.
    bool Matches(const CTM& tm) const;
};
