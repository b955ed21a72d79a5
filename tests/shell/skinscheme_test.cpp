// The skin: scheme without a browser: what a request may reach, how pages are prepared.
#include "platform/codepage.h"
#include "platform/skinscheme.h"
#include "tests/common/testsupport.h"

#include <QDir>
#include <gtest/gtest.h>

namespace {

class SkinSchemeTest : public ::testing::Test {
protected:
    void SetUp() override {
        skinscheme::setRootSource([this] { return prog.file(QStringLiteral("pf_blue")); });
        prog.writeBytes(QStringLiteral("pf_blue/TestPlay.htm"), "<html></html>");
        prog.writeBytes(QStringLiteral("pf_blue/img/Btn_Exer_Out.PNG"), "png");
        prog.writeBytes(QStringLiteral("cfg.ini"), "[Home]\r\n");
    }
    void TearDown() override { skinscheme::setRootSource({}); }
    QString skin(const QString& rel) const { return prog.file(QStringLiteral("pf_blue/") + rel); }

    testsupport::TempProgram prog;
};

TEST_F(SkinSchemeTest, RequestsResolveInsideTheSkinFolderOnly) {
    struct Case {
        const char* url;
        const char* file; // relative to pf_blue; nullptr: refused
    };
    const Case cases[] = {
        {"skin:/TestPlay.htm", "TestPlay.htm"},
        {"skin:/testplay.htm", "TestPlay.htm"}, // course files come from a case-blind system
        {"skin:/img/btn_exer_out.png", "img/Btn_Exer_Out.PNG"},
        {"skin:/img%5Cbtn_exer_out.png", "img/Btn_Exer_Out.PNG"}, // backslash names of course files
        {"skin:/new.htm", "new.htm"}, // not there yet: named, the read fails later
        {"skin:/..%2Fcfg.ini", nullptr},
        {"skin:/%2e%2e/cfg.ini", nullptr},
        {"skin:/..%5Ccfg.ini", nullptr},
        {"skin:/img/..%2F..%2Fcfg.ini", nullptr},
        {"skin://host/TestPlay.htm", nullptr},
        {"skin:///etc/passwd", "etc/passwd"}, // an absolute-looking name stays in the folder
        {"skin:////etc/passwd", nullptr},
        {"skin:/", nullptr},
        {"file:///etc/passwd", nullptr},
        {"http://example.com/TestPlay.htm", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.url);
        std::optional<QString> f = skinscheme::fileFor(QUrl(QString::fromLatin1(c.url)));
        if (c.file) {
            ASSERT_TRUE(f.has_value()) << c.file;
            EXPECT_EQ(*f, skin(QString::fromLatin1(c.file)));
        } else {
            EXPECT_FALSE(f.has_value()) << qPrintable(f.value_or(QString()));
        }
    }
}

TEST_F(SkinSchemeTest, ProgramPathsAndFileUrlsMapToSkinNames) {
    const QString base = prog.file(QStringLiteral("pf_blue"));
    struct Case {
        QString in;
        const char* rel; // nullptr: refused
    };
    const Case cases[] = {
        {base + QStringLiteral("/.home.htm"), ".home.htm"},
        {base + QStringLiteral("\\help_1.htm"), "help_1.htm"},
        {QStringLiteral("file://") + base + QStringLiteral("\\help_ana.htm"), "help_ana.htm"},
        {QStringLiteral("FILE://") + base + QStringLiteral("/plan.htm"), "plan.htm"},
        {base + QStringLiteral("/../cfg.ini"), nullptr},
        {base + QStringLiteral("\\..\\cfg.ini"), nullptr},
        {prog.file(QStringLiteral("cfg.ini")), nullptr},
        {base + QStringLiteral("x/a.htm"), nullptr}, // a sibling folder whose name starts the same
        {base, nullptr},
        {QStringLiteral("help_1.htm"), nullptr},
        {QStringLiteral("http://example.com/a.htm"), nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(qPrintable(c.in));
        std::optional<QString> rel = skinscheme::relativeNameOf(c.in);
        if (c.rel)
            EXPECT_EQ(rel.value_or(QStringLiteral("<refused>")), QString::fromLatin1(c.rel));
        else
            EXPECT_FALSE(rel.has_value());
    }
    EXPECT_EQ(skinscheme::urlFor(QStringLiteral("img\\a b#.png")).toString(),
              QStringLiteral("skin:/img/a b%23.png"));
    EXPECT_EQ(skinscheme::fileFor(skinscheme::urlFor(QStringLiteral(".home.htm"))),
              skin(QStringLiteral(".home.htm")));
}

TEST(SkinSchemeRewrite, ConditionalCommentsShowWhatAVersion7EngineShows) {
    struct Case {
        const char* in;
        const char* out;
    };
    const Case cases[] = {
        {"a<!--[if lte IE 6]>\r\nJPG\r\n<![endif]-->\r\n<!--[if gte IE 7]>\r\nPNG\r\n<![endif]-->\r\nb",
         "a\r\n\r\nPNG\r\n\r\nb"},
        {"<!--[if IE]>x<![endif]-->", "x"},
        {"<!--[if IE 7]>x<![endif]-->", "x"},
        {"<!--[if IE 8]>x<![endif]-->", ""},
        {"<!--[if lt IE 7]>x<![endif]-->", ""},
        {"<!--[if lt IE 8]>x<![endif]-->", "x"},
        {"<!--[if gt IE 6]>x<![endif]-->", "x"},
        {"<!--[if gt IE 7]>x<![endif]-->", ""},
        {"<!--[if lte IE 5.5]>x<![endif]-->", ""},
        {"<!--[if !IE]>x<![endif]-->", ""},
        {"<!--[if !(IE 6)]>x<![endif]-->", ""}, // forms beyond the simple ones count as false
        {"<![if !IE]>x<![endif]>y", "y"},
        {"<![if gte IE 7]>x<![endif]>y", "xy"},
        {"<!--[IF GTE ie 7]>x<![ENDIF]-->", "x"},
        {"<!--[if gte IE 7]>unclosed", "unclosed"},
        {"<!-- plain comment -->", "<!-- plain comment -->"},
        {"<!--[if lte IE 6]>a<![endif]--><!--[if lte IE 6]>b<![endif]-->c", "c"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.in);
        EXPECT_EQ(skinscheme::resolveConditionalComments(QString::fromLatin1(c.in)).toStdString(),
                  std::string(c.out));
    }
}

TEST(SkinSchemeRewrite, TextIsServedAsUtf8FromTheDeclaredOrChineseCodePage) {
    const QString chinese = QStringLiteral("我要练习");
    struct Case {
        const char* name;
        QByteArray bytes;
        const char* type;
        QString text;
    };
    const QByteArray gbk = codepage::toGbk(chinese);
    const Case cases[] = {
        {"a.htm", "<p>" + gbk + "</p>", "text/html; charset=utf-8",
         QStringLiteral("<p>") + chinese + QStringLiteral("</p>")},
        {"b.htm", "<meta http-equiv=\"Content-Type\" content=\"text/html; charset=gb2312\">" + gbk,
         "text/html; charset=utf-8",
         QStringLiteral("<meta http-equiv=\"Content-Type\" content=\"text/html; charset=gb2312\">") +
             chinese},
        {"c.html", "<meta charset=\"utf-8\">" + chinese.toUtf8(), "text/html; charset=utf-8",
         QStringLiteral("<meta charset=\"utf-8\">") + chinese},
        {"d.css", "body{font-family:" + codepage::toGbk(QStringLiteral("宋体")) + "}",
         "text/css; charset=utf-8", QStringLiteral("body{font-family:宋体}")},
        {"e.css",
         "\xEF\xBB\xBF"
         "a{}",
         "text/css; charset=utf-8", QStringLiteral("a{}")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        skinscheme::Reply r = skinscheme::prepare(QString::fromLatin1(c.name), c.bytes);
        EXPECT_EQ(r.contentType, QByteArray(c.type));
        EXPECT_EQ(QString::fromUtf8(r.body), c.text);
    }
    // Pictures pass untouched, whatever bytes they hold.
    const QByteArray jpeg("\xFF\xD8\xFF<!--[if lte IE 6]>", 21);
    skinscheme::Reply pic = skinscheme::prepare(QStringLiteral("img/bg.JPG"), jpeg);
    EXPECT_EQ(pic.contentType, QByteArray("image/jpeg"));
    EXPECT_EQ(pic.body, jpeg);
    EXPECT_EQ(skinscheme::prepare(QStringLiteral("x.dat"), "abc").contentType,
              QByteArray("application/octet-stream"));
}

} // namespace
