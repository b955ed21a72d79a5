// Every picture the simulated menu bar, popups, toolbars and start menu ask the image store for.
#include "samplecourse/simuipictures.h"

#include <initializer_list>
#include <utility>

namespace samplecourse {

namespace {

QString two(int n) {
    return QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0'));
}

// Commands whose pictures show what they do, where the questions tell what an item is; every other item
// shows its picture name.
QString commandCaption(const QString& item) {
    static const std::pair<const char*, const char*> captions[] = {
        {"01", "文件(F)"},
        {"06", "工具(T)"},
        {"10", "帮助(H)"},
        {"01_01", "新建(N)..."},
        {"01_02", "打开(O)..."},
        {"01_03", "关闭(C)"},
        {"01_04", "保存(S)"},
        {"01_05", "另存为(A)..."},
        {"01_11", "属性(I)"},
        {"01_12", "退出(X)"},
        {"06_02", "选项(O)..."},
        {"10_01", "Orvane 帮助"},
        {"general_01", "新建"},
        {"general_02", "打开"},
        {"general_03", "保存"},
        {"05", "格式(O)"},
        {"05_01", "单元格(E)..."},
        {"05_02", "行(R)"},
        {"05_02_02", "最适合的行高(A)"},
        {"cell_09", "设置单元格格式(F)..."},
        {"05_03", "列(C)"},
        {"05_05", "条件格式(D)..."},
        {"05_06", "样式(S)..."},
        {"05_02_03", "隐藏(H)"},
        {"05_02_04", "取消隐藏(U)"},
        {"05_03_03", "隐藏(H)"},
        {"general_10", "格式刷"},
        {"field_10", "隐藏(H)"},
        {"02", "编辑(E)"},
        {"02_03", "剪切(T)"},
        {"02_04", "复制(C)"},
        {"02_05", "粘贴(P)"},
        {"02_06", "选择性粘贴(S)..."},
        {"02_07", "填充(I)"},
        {"02_07_02", "向右填充(R)"},
        {"02_07_05", "至同组工作表(A)..."},
        {"02_07_06", "序列(S)..."},
        {"02_08", "清除(A)"},
        {"02_08_03", "内容(C)"},
        {"02_09", "删除(D)..."},
        {"02_12", "查找(F)..."},
        {"02_13", "替换(E)..."},
        {"04", "插入(I)"},
        {"04_01", "单元格(E)..."},
        {"04_02", "行(R)"},
        {"04_03", "列(C)"},
        {"04_10", "批注(M)"},
        {"04_10_ck", "批注(M)"},
        {"04_13", "超链接(I)..."},
        {"05_02_01", "行高(E)..."},
        {"05_03_02", "最适合的列宽(A)"},
        {"09", "窗口(W)"},
        {"09_04", "切换窗口"},
        {"07_03", "分类汇总(B)..."},
        {"07_04", "合并计算(N)..."},
        {"cell_01", "剪切(T)"},
        {"cell_02", "复制(C)"},
        {"cell_03", "粘贴(P)"},
        {"cell_04", "选择性粘贴(S)..."},
        {"cell_05", "插入(I)..."},
        {"cell_06", "删除(D)..."},
        {"cell_07", "清除内容(N)"},
        {"cell_08", "插入批注(M)"},
        {"cell_08_ck", "插入批注(M)"},
        {"cell_08_ck1", "编辑批注(E)"},
        {"cell_10", "超链接(H)..."},
        {"field_05", "插入(I)"},
        {"field_09", "行高(R)..."},
        {"general_07", "剪切"},
        {"general_08", "复制"},
        {"general_09", "粘贴"},
        {"general_13", "插入超链接"},
        {"02_10", "删除工作表(L)"},
        {"02_11", "移动或复制工作表(M)..."},
        {"04_04", "工作表(W)"},
        {"05_04", "工作表(H)"},
        {"05_04_01", "重命名(R)"},
        {"03_09", "显示比例(Z)..."},
        {"05_04_04", "工作表标签颜色(T)..."},
        {"sheet1_07", "工作表标签颜色(T)..."},
        {"sheet_01", "插入(I)..."},
        {"sheet_03", "重命名(R)"},
        {"sheet_04", "移动或复制工作表(M)..."},
        {"sheet1_03", "删除(D)"},
        {"sheet1_05", "移动或复制工作表(M)..."},
        {"03", "视图(V)"},
        {"03_07", "状态栏(S)"},
        {"03_07_ck", "状态栏(S)"},
        {"04_08", "函数(F)..."},
        {"general_14", "自动求和"},
        {"07", "数据(D)"},
        {"07_01", "排序(S)..."},
        {"07_02", "筛选(F)"},
        {"07_02_01", "自动筛选(F)"},
        {"08", "图表(C)"},
        {"01_06", "页面设置(U)..."},
        {"01_07", "打印区域(T)"},
        {"01_08", "打印预览(V)"},
        {"01_09", "打印(P)..."},
        {"general_05", "打印"},
        {"general_06", "打印预览"},
        {"03_08", "页眉和页脚(H)..."},
        {"04_07", "分页符(B)"},
        {"04_07_ck", "分页符(B)"},
        {"04_09", "名称(N)"},
        {"04_09_01", "定义(D)..."},
    };
    for (const auto& [name, caption] : captions)
        if (item == QLatin1String(name))
            return QString::fromUtf8(caption);
    return QString();
}

class Catalogue {
public:
    std::vector<SimuiPicture> list;

    // Backgrounds carry no caption: their items cover them, and a half-covered label only confuses.
    void background(const QString& pack, const QString& stem, QSize size) {
        list.push_back({pack, QStringLiteral("bk_") + stem + QStringLiteral(".jpg"), size, QString(), false});
    }
    // The _in and _out pictures of one item named `item` (the middle of its picture names), captioned
    // with its command where known, else with `caption`, else with its name.
    void item(const QString& pack, const QString& item, QSize size, const QString& caption = QString()) {
        const QString command = commandCaption(item);
        const QString text = !command.isEmpty() ? command : !caption.isEmpty() ? caption : item;
        list.push_back({pack, QStringLiteral("btn_") + item + QStringLiteral("_in.jpg"), size, text, true});
        list.push_back({pack, QStringLiteral("btn_") + item + QStringLiteral("_out.jpg"), size, text, false});
    }
    // A list panel: its background, then items 1..count of `itemSize`.
    void listPanel(const QString& pack, const QString& stem, int count, QSize panel, QSize itemSize) {
        background(pack, stem, panel);
        for (int k = 1; k <= count; ++k)
            item(pack, stem + QLatin1Char('_') + two(k), itemSize);
    }
    // Grid cells named <stem>_RRCC, captioned with the row's and column's single digits: a cell is
    // too small for more.
    void grid(const QString& pack, const QString& stem, int firstRow, int rows, int cols, QSize cell) {
        for (int r = firstRow; r < firstRow + rows; ++r)
            for (int c = 1; c <= cols; ++c)
                item(pack, stem + QLatin1Char('_') + two(r) + two(c), cell, QString::number(r * 10 + c));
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
    // Title widths put each title right above its drop-down.
    const int titleWidths[10] = {59, 57, 59, 59, 56, 59, 57, 57, 58, 57};
    for (int k = 1; k <= 10; ++k)
        c.item(pack, two(k), QSize(titleWidths[k - 1], 19), QStringLiteral("title ") + two(k));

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
            c.item(pack, QStringLiteral("05_04_04_01"), QSize(172, 20));
            c.grid(pack, QStringLiteral("05_04_04"), 2, 7, 8, QSize(18, 18));
        }
    }
    // Items that questions show in their ticked state.
    for (const char* ticked : {"03_05_01", "03_05_03", "03_06", "03_07", "04_07", "04_10", "09_03"}) {
        const QString base = QLatin1String(ticked);
        const int width = base.startsWith(QLatin1String("03_05")) ? 156
                          : base.startsWith(QLatin1String("03"))  ? 183
                          : base.startsWith(QLatin1String("04"))  ? 182
                                                                  : 156;
        c.item(pack, base + QStringLiteral("_ck"), QSize(width, 22), base + QStringLiteral(" ✓"));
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
        c.item(pack, stem + QStringLiteral("_01"), QSize(170, 22));
        c.grid(pack, stem, 2, 5, 8, QSize(18, 18));
    }
    c.item(pack, QStringLiteral("cell_08_ck"), QSize(156, 22), QStringLiteral("cell_08 ✓"));
    c.item(pack, QStringLiteral("cell_08_ck1"), QSize(156, 22), QStringLiteral("cell_08 ✓✓"));
    c.item(pack, QStringLiteral("field_09_ck"), QSize(156, 22),
           commandCaption(QStringLiteral("field_09")) + QStringLiteral(" ✓"));
    c.item(pack, QStringLiteral("tool_03_ck"), QSize(156, 22), QStringLiteral("tool_03 ✓"));
}

void toolbars(Catalogue& c) {
    const QString pack = QStringLiteral("gjl_plix");
    c.background(pack, QStringLiteral("general"), QSize(500, 23));
    for (int k = 1; k <= 19; ++k)
        c.item(pack, QStringLiteral("general_") + two(k), QSize(23, 21), two(k));
    // Widths that put buttons 15, 16 and 17 right above their drop-downs.
    c.background(pack, QStringLiteral("format"), QSize(600, 23));
    for (int k = 1; k <= 17; ++k) {
        const int width = k == 1 ? 130 : k == 2 ? 53 : k >= 15 ? 35 : 23;
        c.item(pack, QStringLiteral("format_") + two(k), QSize(width, 21), two(k));
    }
    c.background(pack, QStringLiteral("chart"), QSize(268, 46));
    for (int k = 1; k <= 8; ++k) {
        const int width = k == 1 ? 64 : k == 3 ? 35 : 23;
        c.item(pack, QStringLiteral("chart_") + two(k), QSize(width, 22), two(k));
    }
    c.background(pack, QStringLiteral("format_15"), QSize(102, 74));
    c.grid(pack, QStringLiteral("format_15"), 1, 3, 4, QSize(23, 22));
    c.background(pack, QStringLiteral("format_16"), QSize(148, 118));
    c.item(pack, QStringLiteral("format_16_01"), QSize(144, 22), QStringLiteral("无填充颜色"));
    c.grid(pack, QStringLiteral("format_16"), 2, 5, 8, QSize(18, 18));
    c.background(pack, QStringLiteral("format_17"), QSize(148, 112));
    c.item(pack, QStringLiteral("format_17_01"), QSize(144, 16), QStringLiteral("无填充颜色"));
    c.grid(pack, QStringLiteral("format_17"), 2, 5, 8, QSize(18, 18));
    c.background(pack, QStringLiteral("chart_03"), QSize(79, 50));
    c.grid(pack, QStringLiteral("chart_03"), 1, 2, 3, QSize(24, 22));
}

void startMenu(Catalogue& c) {
    const QString pack = QStringLiteral("menu_smenu");
    c.item(pack, QStringLiteral("start"), QSize(100, 30), QStringLiteral("开始"));
    // The panel's top at y 95 lines the cascade of item 9 up with that item.
    c.background(pack, QStringLiteral("smenu"), QSize(380, 475));
    for (int k = 1; k <= 20; ++k) {
        const QSize size = k <= 6    ? QSize(184, 42)
                           : k == 7  ? QSize(184, 28)
                           : k <= 18 ? QSize(176, 28)
                                     : QSize(75, 28);
        c.item(pack, QStringLiteral("smenu_") + two(k), size);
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
            c.item(pack, stem + QLatin1Char('_') + two(k), QSize(cas.width - 10, cas.pitch));
    }
}

} // namespace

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
