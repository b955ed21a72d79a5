// Every picture the simulated menu bar, popups, toolbars and start menu ask the image store for.
#include "samplecourse/simuipictures.h"

#include "samplecourse/generator.h"

#include <initializer_list>
#include <map>
#include <utility>

namespace samplecourse {

namespace {

using Kind = SimuiPicture::Kind;

QString two(int n) {
    return QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0'));
}

// Items that open a panel of their own: drawn with the arrow that says so.
bool opensPanel(const QString& item) {
    static const char* const openers[] = {
        "01_07",     "02_07",      "02_08",      "03_05",      "04_09",      "04_11",     "05_02",
        "05_03",     "05_04",      "05_04_04",   "07_02",      "07_05",      "07_06",     "sheet_06",
        "sheet1_07", "format_15",  "format_16",  "format_17",  "chart_03",   "smenu_07",  "smenu_09",
        "prog_05",   "prog_06",    "prog_07",    "prog_13",    "prog_14",    "prog_16",   "prog_17",
        "prog_18",   "prog_06_01", "prog_06_02", "prog_06_03", "prog_06_04", "prog_16_01"};
    for (const char* o : openers)
        if (item == QLatin1String(o))
            return true;
    return false;
}

// Whether an item is drawn with its tick: its ticked look ("_ck") is and its plain one is not, but for the
// toolbar lists (the View menu's and the toolbar area's popup), which show the toolbars as the frames that
// open them stand: 常用 and 绘图 shown, 格式 and 图表 hidden, and in the menu's ticked look of 常用 the
// list after 常用 was hidden.
bool drawnTicked(const QString& item) {
    static const std::map<QString, bool> toolbarLists = {{QStringLiteral("03_05_01"), true},
                                                         {QStringLiteral("03_05_01_ck"), false},
                                                         {QStringLiteral("03_05_03"), true},
                                                         {QStringLiteral("tool_01"), true},
                                                         {QStringLiteral("tool_03"), true}};
    if (const auto it = toolbarLists.find(item); it != toolbarLists.end())
        return it->second;
    return item.endsWith(QLatin1String("_ck"));
}

class Catalogue {
public:
    std::vector<SimuiPicture> list;

    // Backgrounds carry no caption: their items cover them, and a half-covered label only confuses.
    void background(const QString& pack, const QString& stem, QSize size) {
        SimuiPicture p;
        p.pack = pack;
        p.entry = QStringLiteral("bk_") + stem + QStringLiteral(".jpg");
        p.size = size;
        list.push_back(p);
    }
    // The _in and _out pictures of one item named `item` (the middle of its picture names), captioned from
    // the caption table; a ticked look ("_ck") takes its plain item's caption when it has none of its own.
    void item(const QString& pack, const QString& item, QSize size, Kind kind) {
        SimuiPicture p;
        p.pack = pack;
        p.item = item;
        p.size = size;
        p.kind = kind;
        p.ticked = drawnTicked(item);
        const QString plain = item.endsWith(QLatin1String("_ck")) ? item.chopped(3) : item;
        p.opensPanel = opensPanel(plain);
        const Caption* caption = captionTable().find(item);
        if (!caption)
            caption = captionTable().find(plain);
        if (caption) {
            p.caption = caption->caption;
            p.face = caption->face;
        } else if (pack == QLatin1String("menu_smenu") && kind == Kind::MenuItem) {
            // The start menu's cascades hold programs no question asks for: numbered, so none looks like
            // another.
            p.caption = QStringLiteral("程序 %1").arg(item.right(2).toInt());
        }
        add(p);
    }
    // A list panel: its background, then items 1..count of `itemSize`.
    void listPanel(const QString& pack, const QString& stem, int count, QSize panel, QSize itemSize) {
        background(pack, stem, panel);
        for (int k = 1; k <= count; ++k)
            item(pack, stem + QLatin1Char('_') + two(k), itemSize, Kind::MenuItem);
    }
    // Grid cells named <stem>_RRCC, rows numbered from `firstRow` in their picture names. Colour cells take
    // the palette's colour of the row as a person counts it on screen, the first row under the top item
    // being row 1.
    void grid(const QString& pack, const QString& stem, int firstRow, int rows, int cols, QSize cell,
              Kind kind) {
        for (int r = 0; r < rows; ++r)
            for (int c = 0; c < cols; ++c) {
                SimuiPicture p;
                p.pack = pack;
                p.item = stem + QLatin1Char('_') + two(firstRow + r) + two(c + 1);
                p.size = cell;
                p.kind = kind;
                p.gridIndex = r * cols + c;
                if (kind == Kind::ColourCell)
                    p.colour = paletteColour(r + 1, c + 1);
                add(p);
            }
    }

private:
    void add(SimuiPicture p) {
        for (bool hot : {true, false}) {
            p.hot = hot;
            p.entry = QStringLiteral("btn_") + p.item +
                      (hot ? QStringLiteral("_in.jpg") : QStringLiteral("_out.jpg"));
            list.push_back(p);
        }
    }
};

// Item tops of a list panel of the menu bar: 2 + gap 1, then 18 + gap each.
int lastTop(std::initializer_list<int> gaps) {
    int top = 2;
    bool first = true;
    for (int g : gaps) {
        top += (first ? 0 : 18) + g;
        first = false;
    }
    return top;
}

void menuBar(Catalogue& c) {
    const QString pack = QStringLiteral("Menu_PlixMain");
    for (int k = 1; k <= 10; ++k)
        c.item(pack, two(k), QSize(kMenuTitleWidths[k - 1], 19), Kind::Title);

    struct Panel {
        const char* stem;
        int width;
        std::initializer_list<int> gaps;
    };
    const Panel panels[] = {
        {"01", 173, {0, 4, 4, 4, 4, 7, 4, 4, 4, 7, 4, 7}},
        {"02", 194, {0, 4, 7, 4, 4, 4, 7, 4, 4, 4, 4, 7, 4, 7}},
        {"03", 187, {0, 4, 4, 7, 4, 4, 4, 7, 7}},
        {"04", 186, {0, 4, 4, 4, 4, 4, 7, 4, 4, 4, 7, 4, 4}},
        {"05", 186, {0, 4, 4, 4, 7, 4}},
        {"06", 160, {0, 7}},
        {"07", 151, {0, 4, 4, 4, 7, 7}},
        {"08", 160, {0, 4, 4}},
        {"09", 160, {0, 4, 7, 7}},
        {"10", 160, {0, 4}},
        {"01_07", 160, {0, 4}},
        {"02_07", 160, {0, 4, 4, 4, 4, 4}},
        {"02_08", 160, {0, 4, 4, 4}},
        {"03_05", 160, {0, 4, 4, 4, 4}},
        {"04_09", 160, {0, 4}},
        {"04_11", 160, {0, 4}},
        {"05_02", 160, {0, 4, 4, 4}},
        {"05_03", 160, {0, 4, 4, 4, 4}},
        {"05_04", 160, {0, 4, 4, 4}},
        {"07_02", 160, {0, 4}},
        {"07_05", 160, {0, 4, 4, 4, 7, 4}},
        {"07_06", 160, {0}},
    };
    for (const Panel& p : panels) {
        const QString stem = QLatin1String(p.stem);
        c.listPanel(pack, stem, int(p.gaps.size()), QSize(p.width, lastTop(p.gaps) + 25),
                    QSize(p.width - 4, 22));
        if (stem == QLatin1String("05_04")) {
            c.background(pack, QStringLiteral("05_04_04"), QSize(176, 152));
            c.item(pack, QStringLiteral("05_04_04_01"), QSize(172, 20), Kind::MenuItem);
            c.grid(pack, QStringLiteral("05_04_04"), 2, 7, 8, QSize(18, 18), Kind::ColourCell);
        }
    }
    // Items that questions show in their ticked state.
    for (const char* ticked : {"03_05_01", "03_05_03", "03_06", "03_07", "04_07", "04_10", "09_03"}) {
        const QString base = QLatin1String(ticked);
        const int width = base.startsWith(QLatin1String("03_05")) ? 156
                          : base.startsWith(QLatin1String("03"))  ? 183
                          : base.startsWith(QLatin1String("04"))  ? 182
                                                                  : 156;
        c.item(pack, base + QStringLiteral("_ck"), QSize(width, 22), Kind::MenuItem);
    }
}

void popups(Catalogue& c) {
    const QString pack = QStringLiteral("popup_plix");
    const struct {
        const char* stem;
        int count;
        int height;
    } popups[] = {
        {"cell", 10, 233}, {"field", 11, 253}, {"sheet", 6, 139}, {"sheet1", 7, 161}, {"tool", 5, 114}};
    for (const auto& p : popups)
        c.listPanel(pack, QLatin1String(p.stem), p.count, QSize(160, p.height), QSize(156, 22));
    for (const char* sub : {"sheet_06", "sheet1_07"}) {
        const QString stem = QLatin1String(sub);
        c.background(pack, stem, QSize(174, 120));
        c.item(pack, stem + QStringLiteral("_01"), QSize(170, 22), Kind::MenuItem);
        c.grid(pack, stem, 2, 5, 8, QSize(18, 18), Kind::ColourCell);
    }
    for (const char* other : {"cell_08_ck", "cell_08_ck1", "field_09_ck", "tool_03_ck"})
        c.item(pack, QLatin1String(other), QSize(156, 22), Kind::MenuItem);
}

void toolbars(Catalogue& c) {
    const QString pack = QStringLiteral("gjl_plix");
    c.background(pack, QStringLiteral("general"), QSize(500, 23));
    for (int k = 1; k <= 19; ++k)
        c.item(pack, QStringLiteral("general_") + two(k), QSize(23, 21), Kind::ToolButton);
    // Widths that put buttons 15, 16 and 17 right above their drop-downs.
    c.background(pack, QStringLiteral("format"), QSize(600, 23));
    for (int k = 1; k <= 17; ++k) {
        const int width = k == 1 ? 130 : k == 2 ? 53 : k >= 15 ? 35 : 23;
        c.item(pack, QStringLiteral("format_") + two(k), QSize(width, 21), Kind::ToolButton);
    }
    c.background(pack, QStringLiteral("chart"), QSize(268, 46));
    for (int k = 1; k <= 8; ++k) {
        const int width = k == 1 ? 64 : k == 3 ? 35 : 23;
        c.item(pack, QStringLiteral("chart_") + two(k), QSize(width, 22), Kind::ToolButton);
    }
    c.background(pack, QStringLiteral("format_15"), QSize(102, 74));
    c.grid(pack, QStringLiteral("format_15"), 1, 3, 4, QSize(23, 22), Kind::BorderCell);
    c.background(pack, QStringLiteral("format_16"), QSize(148, 118));
    c.item(pack, QStringLiteral("format_16_01"), QSize(144, 22), Kind::MenuItem);
    c.grid(pack, QStringLiteral("format_16"), 2, 5, 8, QSize(18, 18), Kind::ColourCell);
    c.background(pack, QStringLiteral("format_17"), QSize(148, 112));
    c.item(pack, QStringLiteral("format_17_01"), QSize(144, 16), Kind::MenuItem);
    c.grid(pack, QStringLiteral("format_17"), 2, 5, 8, QSize(18, 18), Kind::ColourCell);
    c.background(pack, QStringLiteral("chart_03"), QSize(79, 50));
    c.grid(pack, QStringLiteral("chart_03"), 1, 2, 3, QSize(24, 22), Kind::ChartTypeCell);
}

void startMenu(Catalogue& c) {
    const QString pack = QStringLiteral("menu_smenu");
    c.item(pack, QStringLiteral("start"), QSize(100, 30), Kind::StartButton);
    // The panel's top at y 95 lines the cascade of item 9 up with that item.
    c.background(pack, QStringLiteral("smenu"), QSize(380, 475));
    for (int k = 1; k <= 20; ++k) {
        const QSize size = k <= 6    ? QSize(184, 42)
                           : k == 7  ? QSize(184, 28)
                           : k <= 18 ? QSize(176, 28)
                                     : QSize(75, 28);
        c.item(pack, QStringLiteral("smenu_") + two(k), size, Kind::StartItem);
    }
    const struct {
        const char* stem;
        int count;
        int pitch;
        int width;
    } cascades[] = {{"smenu_09", 4, 22, 170},   {"prog", 18, 22, 195},      {"prog_05", 5, 23, 170},
                    {"prog_06", 15, 23, 171},   {"prog_06_01", 4, 22, 170}, {"prog_06_02", 6, 23, 170},
                    {"prog_06_03", 9, 23, 170}, {"prog_06_04", 3, 23, 170}, {"prog_07", 1, 22, 170},
                    {"prog_13", 1, 22, 170},    {"prog_14", 3, 22, 170},    {"prog_16", 1, 22, 105},
                    {"prog_16_01", 1, 23, 170}, {"prog_17", 3, 22, 170},    {"prog_18", 2, 22, 170}};
    const int progGaps[18] = {1, 1, 1, 1, 8, 1, 1, 1, 1, 1, 1, 1, 1, 0, 1, 0, 1, 0};
    for (const auto& cas : cascades) {
        const QString stem = QLatin1String(cas.stem);
        const bool prog = stem == QLatin1String("prog");
        int top = 1;
        for (int k = 1; k <= cas.count; ++k)
            top += (k == 1 ? 0 : cas.pitch) + (prog ? progGaps[k - 1] : 0);
        // This cascade shows its one item's picture as its background.
        if (stem != QLatin1String("prog_16_01"))
            c.background(pack, stem, QSize(cas.width, top + cas.pitch + 2));
        for (int k = 1; k <= cas.count; ++k)
            c.item(pack, stem + QLatin1Char('_') + two(k), QSize(cas.width - 10, cas.pitch), Kind::MenuItem);
    }
}

} // namespace

const CaptionTable& captionTable() {
    static const CaptionTable table = [] {
        const QString path = QStringLiteral(VELMORA_SAMPLECOURSE_SOURCE_DIR "/captions.tsv");
        const SourceTable source = readSourceTable(path);
        if (!source.error.isEmpty()) {
            CaptionTable unread;
            unread.error = source.error;
            return unread;
        }
        return parseCaptionTable(source.text, path);
    }();
    return table;
}

QFont uiFont(int pixels, bool bold) {
    QFont font;
    font.setFamilies({QStringLiteral("WenQuanYi Zen Hei Sharp"), QStringLiteral("WenQuanYi Zen Hei")});
    font.setPixelSize(pixels);
    font.setBold(bold);
    return font;
}

QColor paletteColour(int row, int column) {
    // Seven rows of eight: the five rows every colour grid shows, then the two the tab-colour grid adds.
    static const QRgb palette[7][8] = {
        {0x000000, 0x993300, 0x333300, 0x003300, 0x003366, 0x000080, 0x333399, 0x333333},
        {0x800000, 0xff6600, 0x808000, 0x008000, 0x008080, 0x0000ff, 0x666699, 0x808080},
        {0xff0000, 0xff9900, 0x99cc00, 0x339966, 0x33cccc, 0x3366ff, 0x800080, 0x969696},
        {0xff00ff, 0xffcc00, 0xffff00, 0x00ff00, 0x00ffff, 0x00ccff, 0x993366, 0xc0c0c0},
        {0xff99cc, 0xffcc99, 0xffff99, 0xccffcc, 0xccffff, 0x99ccff, 0xcc99ff, 0xffffff},
        {0x9999ff, 0x660033, 0xffffcc, 0xe0f0ff, 0x660066, 0xff8080, 0x0066cc, 0xccccff},
        {0x000040, 0x804000, 0x406000, 0x004040, 0x400040, 0x404080, 0x606000, 0x400000},
    };
    return QColor(palette[row - 1][column - 1]);
}

const std::vector<SimuiPicture>& simuiPictures() {
    static const std::vector<SimuiPicture> all = [] {
        Catalogue c;
        menuBar(c);
        popups(c);
        toolbars(c);
        startMenu(c);
        return std::move(c.list);
    }();
    return all;
}

} // namespace samplecourse
