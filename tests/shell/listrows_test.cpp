// The question rows of the list pages: course texts keep their meaning in attributes and as page text.
#include "app/records.h"
#include "shell/exerdlg.h"

#include <QRegularExpression>
#include <gtest/gtest.h>

namespace {

// Reverses the five entity forms; "&amp;" goes last so that an escaped "&amp;lt;" comes back as
// "&lt;" rather than "<".
QString unescapeAttribute(QString v) {
    v.replace(QStringLiteral("&quot;"), QStringLiteral("\""));
    v.replace(QStringLiteral("&lt;"), QStringLiteral("<"));
    v.replace(QStringLiteral("&gt;"), QStringLiteral(">"));
    v.replace(QStringLiteral("&#39;"), QStringLiteral("'"));
    v.replace(QStringLiteral("&amp;"), QStringLiteral("&"));
    return v;
}

} // namespace

TEST(ListRows, AKnowledgePointDescriptionStaysInsideItsTitleAttribute) {
    // Each text holds a character that could end the attribute, be read as markup or look like a
    // placeholder; the lone quote is the shortest case.
    const char* const descriptions[] = {
        "plain", "the \"Format Cells\" dialog", "a < b & c > d", "50% of %1", "it's <BR> here", "\"",
    };
    for (const char* desc : descriptions) {
        SCOPED_TRACE(desc);
        CZSD zsd;
        zsd.m_strDesc = QString::fromUtf8(desc);
        CTM tm;
        tm.m_nID = 1001;
        tm.m_pZSD = &zsd;
        tm.m_strLabel = QStringLiteral("1-1");
        tm.m_strZSDDesc = QStringLiteral("单元格<BR>格式");
        tm.m_strTMDesc = QStringLiteral("设置<b>\"格式\"</b>");
        // Both forms of the row must keep the same attribute and page text.
        for (const bool finishedForm : {false, true}) {
            const QString row = listpage::questionRow(tm, QString(), 540, finishedForm);
            // Capture 1 stops at the first double quote, so a quote left unescaped in the title
            // cuts the match short and the comparison below fails.
            static const QRegularExpression span(QStringLiteral("<SPAN TITLE=\"([^\"]*)\">(.*)</SPAN>"));
            const QRegularExpressionMatch m = span.match(row);
            ASSERT_TRUE(m.hasMatch()) << row.toStdString();
            EXPECT_EQ(unescapeAttribute(m.captured(1)), zsd.m_strDesc);
            // Texts placed as page text keep their markup as written.
            EXPECT_EQ(m.captured(2), tm.m_strZSDDesc);
            EXPECT_TRUE(row.contains(tm.m_strTMDesc)) << row.toStdString();
        }
    }
}
