// The skin: scheme without a browser: what a request may reach, how pages are prepared.
#include "platform/codepage.h"
#include "platform/skinscheme.h"
#include "tests/common/testsupport.h"

#include <QDir>
#include <gtest/gtest.h>

namespace {

// Fixture: each test gets its own temporary program folder with a pf_blue skin folder holding a
// page and a picture with a mixed-case name, plus a cfg.ini beside pf_blue that the refused cases
// try to reach.
class SkinSchemeTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The scheme takes its root from this callback instead of a fixed path; the callback
        // captures this, so TearDown clears it before the fixture is destroyed.
        skinscheme::setRootSource([this] { return prog.file(QStringLiteral("pf_blue")); });
        prog.writeBytes(QStringLiteral("pf_blue/TestPlay.htm"), "<html></html>");
        prog.writeBytes(QStringLiteral("pf_blue/img/Btn_Exer_Out.PNG"), "png");
        // cfg.ini lies one level above the skin folder, so a wrong resolution shows up as a
        // returned path to an existing file rather than as a missing one.
        prog.writeBytes(QStringLiteral("cfg.ini"), "[Home]\r\n");
    }
    void TearDown() override { skinscheme::setRootSource({}); }
    // Builds the expected absolute path from the same prog.file call the root source uses, so
    // comparisons do not depend on where the temporary folder was made.
    QString skin(const QString& rel) const { return prog.file(QStringLiteral("pf_blue/") + rel); }

    testsupport::TempProgram prog;
};

// Each URL either maps to one absolute path under pf_blue, matched case-blind against the names on
// disk, or is refused with an empty optional.
TEST_F(SkinSchemeTest, RequestsResolveInsideTheSkinFolderOnly) {
    struct Case {
        const char* url;
        const char* file; // relative to pf_blue; nullptr: refused
    };
    // Climbs out of the folder are tried with every escape the scheme could decode (%2F, %2e%2e,
    // %5C) and from one level down in img; a host part, a bare root and other schemes are refused
    // too.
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
        // Latin-1 is enough here: every case URL is plain ASCII with percent escapes.
        std::optional<QString> f = skinscheme::fileFor(QUrl(QString::fromLatin1(c.url)));
        if (c.file) {
            // ASSERT rather than EXPECT, so a refusal does not reach the dereference on the next
            // line.
            ASSERT_TRUE(f.has_value()) << c.file;
            EXPECT_EQ(*f, skin(QString::fromLatin1(c.file)));
        } else {
            // When a path comes back unexpectedly, the streamed text shows which path it was.
            EXPECT_FALSE(f.has_value()) << qPrintable(f.value_or(QString()));
        }
    }
}

// relativeNameOf maps a program path or file URL back to a name under pf_blue, taking either slash
// and any case of the scheme name; urlFor and fileFor must then round-trip that name.
TEST_F(SkinSchemeTest, ProgramPathsAndFileUrlsMapToSkinNames) {
    const QString base = prog.file(QStringLiteral("pf_blue"));
    struct Case {
        QString in;
        const char* rel; // nullptr: refused
    };
    // A sibling folder whose name merely starts with "pf_blue" is refused, so the inside test
    // works on whole path components, not on a string prefix; the folder itself and a bare
    // relative name are refused as well.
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
    // urlFor turns backslashes into slashes and percent-encodes '#', which would otherwise start a
    // fragment; the space stays as it is in the string form.
    EXPECT_EQ(skinscheme::urlFor(QStringLiteral("img\\a b#.png")).toString(),
              QStringLiteral("skin:/img/a b%23.png"));
    // A name passed through urlFor and back through fileFor gives the same skin file, even for a
    // hidden dot-name that SetUp never wrote.
    EXPECT_EQ(skinscheme::fileFor(skinscheme::urlFor(QStringLiteral(".home.htm"))),
              skin(QStringLiteral(".home.htm")));
}

// A conditional block is kept only when its test holds for version 7: "gte IE 7" and "lt IE 8"
// hold, "lte IE 6" and "gt IE 7" do not. Both the hidden and the visible marker forms are handled,
// and the markers are dropped either way. Keywords match in any case, and an unclosed block runs
// to the end of the text.
TEST(SkinSchemeRewrite, ConditionalCommentsShowWhatAVersion7EngineShows) {
    struct Case {
        const char* in;
        const char* out;
    };
    // First case traced: the lte IE 6 block becomes nothing, the gte IE 7 block leaves
    // "\r\nPNG\r\n", and the CRLFs between blocks stay, giving "a\r\n\r\nPNG\r\n\r\nb".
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

// prepare decodes a text file using the charset its meta tag declares, falls back to the Chinese
// code page when none is declared, and re-encodes it as UTF-8 with a content type saying so.
TEST(SkinSchemeRewrite, TextIsServedAsUtf8FromTheDeclaredOrChineseCodePage) {
    const QString chinese = QStringLiteral("我要练习");
    struct Case {
        const char* name;
        QByteArray bytes;
        const char* type;
        QString text;
    };
    // These are the phrase's GBK bytes, so the undeclared cases pass only through the code-page
    // fallback, not through UTF-8 decoding.
    const QByteArray gbk = codepage::toGbk(chinese);
    // In b the gb2312 meta tag is kept word for word in the UTF-8 body while the header says
    // utf-8; in e a UTF-8 byte-order mark is removed from the body.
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
    // An unknown extension gets the generic binary type.
    EXPECT_EQ(skinscheme::prepare(QStringLiteral("x.dat"), "abc").contentType,
              QByteArray("application/octet-stream"));
}

// ServedText streams the same conversion: for every case and piece size, the feed outputs joined
// with finish must equal prepare on the whole file, so a character, marker or block cut between
// pieces comes out as it does unsplit.
TEST(SkinSchemeRewrite, APageReadPieceByPieceIsServedAsTheWholeOneIs) {
    const QByteArray gbk = codepage::toGbk(QStringLiteral("我要练习"));
    // A character beyond the basic plane: four bytes in the Chinese code page, two UTF-16 units in memory.
    const QByteArray wide("\x95\x32\x82\x36", 4);
    const QByteArray blocks =
        "a<!--[if lte IE 6]>\r\nJPG" + gbk + "\r\n<![endif]-->\r\n<!--[if gte IE 7]>\r\nPNG" + gbk +
        "\r\n<![endif]-->\r\nb<![if !IE]>x<![endif]>" + wide + "<![if gte IE 7]>y" + wide + "<![endif]>z";
    struct Case {
        const char* name;
        QByteArray bytes;
    };
    // The cases put partial markers at the piece edges: look-alike closers, text ending inside an
    // unclosed block, a cut-off opener, a "]" without ">", invalid bytes, and CSS and PNG files
    // where markers must pass through untouched.
    const Case cases[] = {
        {"blocks.htm", blocks},
        {"plain.htm", "<p>" + gbk + wide + "</p><!-- plain comment --><a>] ]> <!-x <![i <</a>"},
        {"closer-like.htm", "<!--[if gte IE 7]>keep<![endif]- -><![endif]>" + gbk + "<![endif]-->tail"},
        {"unclosed-shown.htm", "<!--[if gte IE 7]>" + gbk + "to the end <![endif]-"},
        {"unclosed-dropped.htm", "<!--[if lt IE 7]>" + gbk + "gone <![endif]"},
        {"cut-start.htm", "text <!--[if gte IE"},
        {"no-bracket-end.htm", "<!--[if gte IE 7] >not a block<![endif]-->"},
        {"utf8.htm",
         "<meta charset=\"utf-8\">" + QStringLiteral("中文<!--[if lte IE 6]>旧<![endif]-->").toUtf8()},
        {"invalid.htm", QByteArray("\x81<p>\xFF\x80", 7) + gbk},
        {"style.css", "body{font-family:" + gbk + "}<!--[if lte IE 6]>kept as it is<![endif]-->"},
        {"picture.png", QByteArray("\x89PNG\x00\x81<!--[if lte IE 6]>", 23)},
    };
    for (const Case& c : cases) {
        const QString name = QString::fromLatin1(c.name);
        const skinscheme::Reply whole = skinscheme::prepare(name, c.bytes);
        // Size 1 cuts between every pair of bytes; the other sizes move the cut points across the
        // markers and multi-byte characters, and 64 keeps most markers whole.
        for (int size : {1, 2, 3, 5, 7, 11, 64}) {
            SCOPED_TRACE(std::string(c.name) + " in pieces of " + std::to_string(size));
            // The constructor gets only the first 1024 bytes, the head a reader has before the
            // rest arrives; the content type decided from it must still match prepare's.
            skinscheme::ServedText text(name, c.bytes.left(1024));
            EXPECT_EQ(text.contentType(), whole.contentType);
            QByteArray served;
            for (qsizetype at = 0; at < c.bytes.size(); at += size)
                served += text.feed(c.bytes.mid(at, size));
            // finish returns what is still held at the end of input; without it, the unclosed and
            // cut-off cases would lose their tails.
            served += text.finish();
            EXPECT_EQ(served.toStdString(), whole.body.toStdString());
        }
    }
    // What the whole page becomes, to be sure the pieces are compared with the right thing.
    EXPECT_EQ(QString::fromUtf8(skinscheme::prepare(QStringLiteral("b.htm"), blocks).body),
              QStringLiteral("a\r\n\r\nPNG我要练习\r\n\r\nb") + QString::fromUcs4(U"\U00020000") +
                  QStringLiteral("y") + QString::fromUcs4(U"\U00020000") + QStringLiteral("z"));
}

} // namespace
