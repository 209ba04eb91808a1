// The main window's layout tables. Values that the resize rules fix at the design size are used as
// they stand (page boxes 1112 x 284 at 0 and parameter boxes at 20, 292; graphs 1070 x 255 and 530 x 255;
// delay rows, meter panels and their scales, matrix rows and columns); the rest sits on one grid:
// 8-pixel margins, 22-pixel rows, faders 30 x 150 with their value edit below.
#include "app/kit/MainLayout.h"
#include "proto/ParamImage.h"

namespace app
{

// Channels 0 to 2 take the letters A to C; from 3 on they are numbered from 1, so 3 gives "1" and
// 8 gives "6".
QString ChannelSuffix(int ch)
{
    return ch < 3 ? QString(QChar(u'A' + ch)) : QString::number(ch - 2);
}

// Combines the side with the suffix, so channel 1 gives "InB" and channel 5 gives "Out3".
QString ChannelTitle(int ch)
{
    return (ch < 3 ? QStringLiteral("In") : QStringLiteral("Out")) + ChannelSuffix(ch);
}

// Page numbers below kChannelCount name a channel page by its title. Higher numbers index the
// function names in this order, so page must stay below kChannelCount plus seven. FrameTable's
// names and captions arrays list the function pages in the same order after the channel pages.
QString PageSuffix(int page)
{
    static const char* const functions[] = {"Comp", "Delay", "Gain", "Matrix", "Gate", "Limit", "Geq"};
    return page < kChannelCount ? ChannelTitle(page) : QString::fromLatin1(functions[page - kChannelCount]);
}

namespace
{

// Rows are added through one small writer so that the tables read as lists.
struct Table {
    // Rows are kept in the order they were added. Items that name a parent come after the item
    // that declares it.
    std::vector<Item> items;
    // Returns a reference to the new last row. It stays valid only until the next Add, because
    // push_back may move the vector's storage. Every caller here sets its extra fields before
    // adding the next row.
    Item& Add(Kind kind, const QString& name, const QString& parent, int x, int y, int w, int h,
              const QString& caption = {}, Look look = Look::Default)
    {
        // The braced list fills only the leading members up to caption. Look is assigned
        // separately, and every other field keeps Item's own default.
        items.push_back(Item{kind, name, parent, x, y, w, h, caption});
        items.back().look = look;
        return items.back();
    }
    Item& Fader(const QString& name, const QString& parent, int x, int y, int h, int min, int max, int pos,
                int tag)
    {
        // Every fader is 30 pixels wide, so column helpers centre it with (width - 30) / 2.
        Item& i = Add(Kind::Fader, name, parent, x, y, 30, h);
        i.min = min;
        i.max = max;
        i.position = pos;
        i.tag = tag;
        return i;
    }
};

// This is the parent of both boxes of every page and of the main group box built in FrameTable.
const QString kMain = QStringLiteral("rzgMain");

// A scale of nine labels beside a meter: Tops base(k), one row each.
void Scale(Table& t, const QString& parent, const char* const prefixes[9], const int base[9],
           const QString& group, int x)
{
    // Each label's name is the prefix followed by the group, such as "lbN15" with "CompOut" giving
    // "lbN15CompOut". Its caption drops the first two characters and turns 'N' into '-', so
    // "lbN15" shows "-15". The k-th label's top comes from base[k], and all labels share x, 34 x
    // 14.
    for (int k = 0; k < 9; ++k)
        t.Add(Kind::Label, QString::fromLatin1(prefixes[k]) + group, parent, x, base[k], 34, 14,
              QString::fromLatin1(prefixes[k] + 2).replace(u'N', u'-'), Look::Scale);
}

// The compressor and limiter meters use this scale. It begins at the limit mark, while the gate
// scale below begins at clip and adds a -20 mark.
const char* const kCompScale[9] = {"lbLimit", "lbClip", "lb12",  "lb5",  "lb0",
                                   "lbN5",    "lbN15",  "lbN30", "lbN60"};
const char* const kGateScale[9] = {"lbClip", "lb12",  "lb5",   "lb0",  "lbN5",
                                   "lbN15",  "lbN20", "lbN30", "lbN60"};
// The tops for the wide summary meter panel on the compressor and limiter pages. The two tables
// after it serve the per-output panels and the gate panels, whose meters start lower.
const int kPageScaleBase[9] = {22, 45, 68, 91, 115, 138, 161, 184, 208};
const int kOutScaleBase[9] = {35, 58, 81, 105, 128, 151, 175, 198, 222};
const int kGateScaleBase[9] = {36, 59, 82, 105, 129, 152, 175, 198, 222};

// The two boxes of a page.
void PageBoxes(Table& t, const QString& suffix, bool shown)
{
    // Both boxes hang from kMain at fixed places. Each page's boxes therefore overlap those of
    // every other page, and only the visible flag tells which page shows.
    Item& g =
        t.Add(Kind::GroupBox, QStringLiteral("rzgFft") + suffix, kMain, 0, 0, 1112, 284, {}, Look::GraphBox);
    g.visible = shown;
    Item& p = t.Add(Kind::GroupBox, QStringLiteral("rzgParam") + suffix, kMain, 20, 292, 1072, 258, {},
                    Look::PageBox);
    p.visible = shown;
}

// Fader, its caption above and its value edit below; a column 52 wide. Returns the edit.
Item& FaderColumn(Table& t, const QString& parent, const QString& label, const QString& fader,
                  const QString& edit, int x, int y, int h, int min, int max, int pos, int tag,
                  const QString& text, int w = 52)
{
    t.Add(Kind::Label, label, parent, x, y, w, 16, {}, Look::Caption).tag = tag;
    t.Fader(fader, parent, x + (w - 30) / 2, y + 18, h, min, max, pos, tag);
    Item& e = t.Add(Kind::Edit, edit, parent, x, y + 20 + h, w, 20, text);
    e.tag = tag;
    return e;
}

// These are declared ahead because ChannelPage calls them before their definitions.
void CutColumns(Table& t, const QString& param, int ch);
void GainStrip(Table& t, const QString& param, int ch);

// Builds one input or output channel page, hidden at first. Its graph box holds the view radios,
// the other-channel buttons, the EQ buttons and the graph. Its parameter box holds the band
// editor, band buttons, band faders, cut columns and gain strip.
void ChannelPage(Table& t, int ch)
{
    const QString s = ChannelTitle(ch);
    const bool input = ch < 3;
    PageBoxes(t, s, false);
    const QString fft = QStringLiteral("rzgFft") + s, param = QStringLiteral("rzgParam") + s;

    // Graph box: title strip, then the graph.
    t.Add(Kind::Label, QStringLiteral("lbFftChannel") + s, fft, 21, 4, 60, 18, s, Look::Head);
    Item& gain =
        t.Add(Kind::Radio, QStringLiteral("rbShowGain") + s, fft, 90, 4, 70, 18, QStringLiteral("Gain"));
    gain.tag = ch;
    // Only the Gain radio gets position 1. The Phase radio keeps the default.
    gain.position = 1; // the graphs start in the magnitude view
    t.Add(Kind::Radio, QStringLiteral("rbShowPhase") + s, fft, 166, 4, 70, 18, QStringLiteral("Phase")).tag =
        ch;
    const QString show = QStringLiteral("rzgFftShowCh") + s;
    // A channel offers buttons only for the other channels on its own side. Inputs get 2 and
    // outputs get 5, so the panel is 124 or 304 pixels wide.
    const int others = input ? 2 : 5;
    t.Add(Kind::Panel, show, fft, input ? 500 : 460, 2, others * 60 + 4, 20);
    // The m loop runs over the channels of the same side and skips this one. The k loop counts the
    // buttons placed, so no gap is left. For channel 4 (Out2), m takes 3, 5, 6, 7, 8 and gives
    // buttons at 2, 62, 122, 182 and 242 for Out1 and Out3 to Out6.
    for (int k = 0, m = input ? 0 : 3; m < (input ? 3 : 9); ++m) {
        if (m == ch)
            continue;
        Item& b = t.Add(Kind::PowerButton, QStringLiteral("vrbShow") + ChannelSuffix(m) + s, show,
                        2 + 60 * k++, 1, 58, 18, ChannelTitle(m));
        b.tag = m;
    }
    t.Add(Kind::DemoButton, QStringLiteral("vrbEqBypass") + s, fft, 776, 2, 79, 20).tag = ch;
    t.Add(Kind::DemoButton, QStringLiteral("vrbEqReset") + s, fft, 857, 2, 75, 20).tag = ch;
    t.Add(Kind::PowerButton, QStringLiteral("vrbEqShowAll") + s, fft, 934, 2, 130, 20).tag = ch;
    // The graph's tag is the channel, 0 to 8. The gain, GEQ and dynamics pages use tags beyond
    // that range for their own graphs and charts.
    t.Add(Kind::Graph, QStringLiteral("fftDraw") + s, fft, 21, 25, 1070, 255).tag = ch;

    // Parameter box: band table, panel faders, cuts, gain strip.
    t.Add(Kind::Label, QStringLiteral("lbEq") + s, param, 8, 4, 470, 16, {}, Look::Small);
    t.Add(Kind::BandEditor, QStringLiteral("peqPeq") + s, param, 8, 20, 470, 214).tag = ch;
    t.Add(Kind::Label, QStringLiteral("lbFftParam") + s, param, 8, 238, 470, 16, {}, Look::Small);

    t.Add(Kind::Label, QStringLiteral("lbEqParam") + s, param, 490, 4, 188, 16, {}, Look::Title);
    // Inputs show 8 band buttons and outputs 9, spaced 21 pixels apart from x 490. The ninth
    // button ends at 678, just before the first cut column at 690.
    const int bands = input ? 8 : 9;
    for (int b = 0; b < bands; ++b) {
        Item& i = t.Add(Kind::BmpButton, QStringLiteral("rzbEq%1").arg(b + 1) + s, param, 490 + 21 * b, 22,
                        20, 20, QString::number(b + 1));
        i.tag = b;
        // Each channel's band buttons get their own group number, from 1 to 9. The cut bypass
        // groups 10 and 11 in the same box stay apart from them.
        i.group = ch + 1;
    }
    // The band panel's texts show the faders' values.
    FaderColumn(t, param, QStringLiteral("lbEqFreq") + s, QStringLiteral("isEqFreq") + s,
                QStringLiteral("cvdEqFreq") + s, 490, 48, 144, 0, 300, 170, ch, QStringLiteral("1.00KHz"), 64)
        .readOnly = true;
    FaderColumn(t, param, QStringLiteral("lbEqBw") + s, QStringLiteral("isEqBw") + s,
                QStringLiteral("cvdEqBw") + s, 556, 48, 144, 0, 100, 10, ch, QStringLiteral("0.71"), 64)
        .readOnly = true;
    FaderColumn(t, param, QStringLiteral("lbEqGain") + s, QStringLiteral("isEqGain") + s,
                QStringLiteral("cvdEqGain") + s, 622, 48, 144, 0, 240, 120, ch, QStringLiteral("0.0dB"), 64)
        .readOnly = true;

    CutColumns(t, param, ch);
    GainStrip(t, param, ch);
}

// The high-pass and low-pass columns: fader, edit, slope and bypass.
void CutColumns(Table& t, const QString& param, int ch)
{
    const QString s = ChannelTitle(ch);
    const char* cuts[2] = {"LowCut", "HighCut"};
    for (int c = 0; c < 2; ++c) {
        // The low cut column sits at x 690 and the high cut column at 782, each 86 wide.
        const int x = 690 + 92 * c;
        const QString n = QString::fromLatin1(cuts[c]);
        t.Add(Kind::Label, QStringLiteral("lb") + n + QStringLiteral("Freq") + s, param, x, 4, 86, 16, {},
              Look::Title);
        // The low cut fader starts at the bottom of its 0 to 300 range and the high cut fader at
        // the top, 300.
        t.Fader(QStringLiteral("is") + n + QStringLiteral("Freq") + s, param, x + 28, 22, 138, 0, 300,
                c ? 300 : 0, ch);
        Item& e =
            t.Add(Kind::Edit, QStringLiteral("cvd") + n + QStringLiteral("Freq") + s, param, x, 164, 86, 20);
        e.tag = ch;
        e.readOnly = true;
        t.Add(Kind::Label, QStringLiteral("lb") + n + QStringLiteral("Slop") + s, param, x, 188, 86, 14, {},
              Look::Caption);
        t.Add(Kind::Combo, QStringLiteral("rzc") + n + QStringLiteral("Slop") + s, param, x, 204, 86, 22)
            .tag = ch;
        // Bypass buttons can all be up. The low cut uses group 10 and the high cut group 11, so
        // the two columns' buttons never share a group.
        Item& by = t.Add(Kind::BmpButton, QStringLiteral("rzb") + n + QStringLiteral("Bypass") + s, param, x,
                         232, 86, 22);
        by.tag = ch;
        by.group = 10 + c;
        by.allowAllUp = true;
    }
}

// The channel's gain strip: fader, meter, limit lamp, gain edit, polarity and mute.
void GainStrip(Table& t, const QString& param, int ch)
{
    const QString s = ChannelTitle(ch);
    const bool input = ch < 3;
    const QString strip = QStringLiteral("rzgGain") + s;
    // The strip starts at 878 and is 186 wide, so it ends at 1064, inside the 1072-wide parameter
    // box.
    t.Add(Kind::GroupBox, strip, param, 878, 4, 186, 250, {}, Look::Column);
    t.Add(Kind::Label, QStringLiteral("lbGainName") + s, strip, 8, 4, 80, 18, s, Look::Head);
    t.Add(Kind::Label, QStringLiteral("lbGain") + s, strip, 8, 24, 60, 16, {}, Look::Caption);
    // The gain fader runs from -280 to 120 and starts at 0. The backup columns on the gain page
    // use the same range.
    t.Fader(QStringLiteral("isGain") + s, strip, 18, 42, 170, -280, 120, 0, ch);
    // Only output channels get the output meter kind and the limit lamp above it. Input strips
    // leave that spot empty.
    t.Add(input ? Kind::Meter : Kind::OutMeter, QStringLiteral("pbLevel") + s, strip, 56, 50, 14, 154).tag =
        ch;
    if (!input)
        t.Add(Kind::Lamp, QStringLiteral("pbLimit") + s, strip, 56, 30, 14, 14).tag = ch;
    Item& e =
        t.Add(Kind::Edit, QStringLiteral("cvdGain") + s, strip, 8, 218, 72, 20, QStringLiteral("+0.0dB"));
    e.tag = ch;
    e.readOnly = true;
    // Phase and mute use groups 1 and 2 inside the strip's own box, with all buttons allowed up.
    Item& ph = t.Add(Kind::BmpButton, QStringLiteral("rzbPhase") + s, strip, 90, 50, 86, 26);
    ph.tag = ch;
    ph.group = 1;
    ph.allowAllUp = true;
    Item& mu = t.Add(Kind::BmpButton, QStringLiteral("rzbMute") + s, strip, 90, 84, 86, 26);
    mu.tag = ch;
    mu.group = 2;
    mu.allowAllUp = true;
}

// This is the one page whose boxes start visible. It shows every channel at once: two graphs above
// and one backup column per channel below.
void GainPage(Table& t)
{
    PageBoxes(t, QStringLiteral("Gain"), true);
    const QString fft = QStringLiteral("rzgFftGain"), param = QStringLiteral("rzgParamGain");
    t.Add(Kind::Label, QStringLiteral("lbFftGainIn"), fft, 14, 4, 200, 18, {}, Look::Head);
    t.Add(Kind::Panel, QStringLiteral("rzgFftShowChIn"), fft, 260, 2, 184, 20);
    for (int m = 0; m < 3; ++m)
        t.Add(Kind::PowerButton, QStringLiteral("vrbShow") + ChannelSuffix(m) + QStringLiteral("Gain"),
              QStringLiteral("rzgFftShowChIn"), 2 + 60 * m, 1, 58, 18, ChannelTitle(m))
            .tag = m;
    // The two graphs take tags 9 and 10, past the channel graphs' 0 to 8 and before the GEQ
    // graphs' 11 to 13.
    t.Add(Kind::Graph, QStringLiteral("fftDrawGainIn"), fft, 14, 25, 530, 255).tag = 9;
    t.Add(Kind::Label, QStringLiteral("lbFftGainOut"), fft, 600, 4, 110, 18, {}, Look::Head);
    t.Add(Kind::Panel, QStringLiteral("rzgFftShowChOut"), fft, 720, 2, 364, 20);
    // Output buttons are placed at 60 * (m - 3), so Out1 starts at 2 and Out6 at 302, inside the
    // 364-wide panel.
    for (int m = kInputCount; m < kChannelCount; ++m)
        t.Add(Kind::PowerButton, QStringLiteral("vrbShow") + ChannelSuffix(m) + QStringLiteral("Gain"),
              QStringLiteral("rzgFftShowChOut"), 2 + 60 * (m - 3), 1, 58, 18, ChannelTitle(m))
            .tag = m;
    t.Add(Kind::Graph, QStringLiteral("fftDrawGainOut"), fft, 550, 25, 530, 255).tag = 10;

    t.Add(Kind::Label, QStringLiteral("lbGainInput"), param, 8, 2, 200, 16, {}, Look::Title);
    t.Add(Kind::Label, QStringLiteral("lbGainOutput"), param, 364, 2, 200, 16, {}, Look::Title);
    for (int ch = 0; ch < kChannelCount; ++ch) {
        const QString s = ChannelTitle(ch);
        const QString box = QStringLiteral("rzgGainBackup") + s;
        // Inputs step 116 from x 8, giving 8, 124 and 240. Outputs step 116 from 364, so the last
        // column starts at 944 and ends at 1054.
        const int x = ch < 3 ? 8 + 116 * ch : 364 + 116 * (ch - 3);
        t.Add(Kind::GroupBox, box, param, x, 20, 110, 234, {}, Look::Column);
        t.Add(Kind::Label, QStringLiteral("lbGainBackupName") + s, box, 6, 3, 98, 18, s, Look::Head);
        // fader, meter and a button column wide enough for "Inverse" in its bold face
        t.Fader(QStringLiteral("isGainBackup") + s, box, 4, 24, 170, -280, 120, 0, ch);
        t.Add(ch < 3 ? Kind::Meter : Kind::OutMeter, QStringLiteral("pbLevelBackup") + s, box, 36, 44, 14,
              146)
            .tag = ch;
        // As in the channel strips, only outputs get the limit lamp, here above the meter at y 26.
        if (ch >= 3)
            t.Add(Kind::Lamp, QStringLiteral("pbLimitBackup") + s, box, 36, 26, 14, 14).tag = ch;
        Item& ph = t.Add(Kind::BmpButton, QStringLiteral("rzbPhaseBackup") + s, box, 53, 44, 54, 24);
        ph.tag = ch;
        ph.group = 3;
        ph.allowAllUp = true;
        Item& mu = t.Add(Kind::BmpButton, QStringLiteral("rzbMuteBackup") + s, box, 53, 74, 54, 24);
        mu.tag = ch;
        mu.group = 2;
        mu.allowAllUp = true;
        Item& e = t.Add(Kind::Edit, QStringLiteral("cvdGainBackup") + s, box, 6, 202, 98, 20,
                        QStringLiteral("+0.0dB"));
        e.tag = ch;
        e.readOnly = true;
    }
}

// Lays out the delay page. The graph box holds one line per channel in two panels, and the
// parameter box holds one fader column per channel plus the unit buttons.
void DelayPage(Table& t)
{
    PageBoxes(t, QStringLiteral("Delay"), false);
    const QString fft = QStringLiteral("rzgFftDelay"), param = QStringLiteral("rzgParamDelay");
    t.Add(Kind::Label, QStringLiteral("lbFftDelayIn"), fft, 20, 4, 520, 18, {}, Look::Head);
    t.Add(Kind::Panel, QStringLiteral("plFftDelayIn"), fft, 20, 26, 520, 234);
    t.Add(Kind::Label, QStringLiteral("lbFftDelayOut"), fft, 560, 4, 520, 18, {}, Look::Head);
    t.Add(Kind::Panel, QStringLiteral("plFftDelayOut"), fft, 560, 26, 520, 234);
    for (int ch = 0; ch < kChannelCount; ++ch) {
        const QString s = ChannelTitle(ch);
        const bool in = ch < 3;
        const QString pl = in ? QStringLiteral("plFftDelayIn") : QStringLiteral("plFftDelayOut");
        // Input rows are 64 pixels apart and output rows 36. For the last output (row 180) the
        // line runs from 188 to 217, inside the 234-high panel.
        const int row = in ? 64 * ch : 36 * (ch - 3);
        t.Add(Kind::Label, QStringLiteral("lbDelayShow") + s, pl, 4, row + (in ? 44 : 14), 36, 16, s,
              Look::Caption);
        Item& line = t.Add(Kind::Label, QStringLiteral("lbDelayLine") + s, pl, in ? 40 : 46,
                           row + (in ? 28 : 8), in ? 475 : 470, in ? 49 : 29, {}, Look::DelayLine);
        line.tag = ch;
        // The delay picture starts at x 40, level with the start of the input lines. Output lines
        // begin at 46.
        t.Add(Kind::Image, QStringLiteral("imDelay") + s, pl, 40, row + (in ? 38 : 8), 30, in ? 30 : 29).tag =
            ch;
        t.Add(Kind::Label, QStringLiteral("lbFftDelayTime") + s, pl, 70, row + (in ? 45 : 15), 80, 14,
              QStringLiteral("0.00ms"), Look::Value);
    }
    t.Add(Kind::Label, QStringLiteral("lbDelayInput"), param, 8, 2, 200, 16, {}, Look::Title);
    t.Add(Kind::Label, QStringLiteral("lbDelayOutput"), param, 320, 2, 200, 16, {}, Look::Title);
    for (int ch = 0; ch < kChannelCount; ++ch) {
        const QString s = ChannelTitle(ch);
        // Columns step 100. The outputs start at 320, so Out6's column ends at 912, clear of the
        // unit box at 932.
        const int x = ch < 3 ? 8 + 100 * ch : 320 + 100 * (ch - 3);
        t.Add(Kind::Label, QStringLiteral("lbDelayCol") + s, param, x, 22, 92, 18, s, Look::Head);
        // The delay fader runs from 0 to 65280 and starts at 0, centred in its 92-wide column.
        t.Fader(QStringLiteral("isDelay") + s, param, x + 31, 42, 176, 0, 65280, 0, ch);
        t.Add(Kind::Edit, QStringLiteral("cvdDelay") + s, param, x, 224, 92, 22, QStringLiteral("0.00ms"))
            .tag = ch;
    }
    t.Add(Kind::Label, QStringLiteral("lbDelayUnit"), param, 932, 2, 132, 16, {}, Look::Title);
    t.Add(Kind::GroupBox, QStringLiteral("rzgUint"), param, 932, 22, 132, 110, {}, Look::Column);
    // Three unit buttons share group 1 with tags 0 to 2, placed 33 pixels apart. The last one ends
    // at 102, inside the 110-high box.
    for (int u = 0; u < 3; ++u) {
        Item& b = t.Add(Kind::BmpButton, QStringLiteral("rzbUnit%1").arg(u), QStringLiteral("rzgUint"), 10,
                        8 + 33 * u, 112, 28);
        b.tag = u;
        b.group = 1;
    }
}

// Lays out the matrix page. The graph box shows three input rows of processing blocks, a paint box
// between them and six output rows. The parameter box holds one column per output with a mix
// button, edit and up-down for each input.
void MatrixPage(Table& t)
{
    PageBoxes(t, QStringLiteral("Matrix"), false);
    const QString fft = QStringLiteral("rzgFftMatrix"), param = QStringLiteral("rzgParamMatrix");
    t.Add(Kind::Label, QStringLiteral("lbMatrixInputs"), fft, 48, 8, 200, 18, QStringLiteral("Input"),
          Look::Head);
    t.Add(Kind::Label, QStringLiteral("lbMatrixOutputs"), fft, 561, 8, 200, 18, QStringLiteral("Output"),
          Look::Head);
    const char* inBlocks[6] = {"Gain", "Gate", "Geq", "Peq", "HpLp", "Delay"};
    const char* inTexts[6] = {"GAIN", "GATE", "GEQ", "PEQ", "HP/LP", "DELAY"};
    const int inLeft[6] = {77, 134, 191, 248, 305, 362};
    for (int i = 0; i < 3; ++i) {
        const QString s = ChannelSuffix(i), row = QStringLiteral("plMatrixIn") + s;
        // Input rows start at y 50 and step 75. The row panel and its captions carry the input's
        // channel number as their tag.
        t.Add(Kind::Panel, row, fft, 48, 75 * i + 50, 415, 50).tag = i;
        t.Add(Kind::Shape, QStringLiteral("spMatrixNameIn") + s, row, 0, 4, 58, 42);
        t.Add(Kind::Label, QStringLiteral("lbMatrixNameIn") + s, row, 0, 6, 70, 16, ChannelTitle(i),
              Look::Caption)
            .tag = i;
        t.Add(Kind::Label, QStringLiteral("lbMatrixChNameIn") + s, row, 0, 24, 70, 20, {}, Look::ChName).tag =
            i;
        // The six block shapes start at the offsets in inLeft, 57 apart. Each block's label covers
        // its shape's left edge and width.
        for (int j = 0; j < 6; ++j) {
            const QString n = QString::fromLatin1(inBlocks[j]);
            t.Add(Kind::Shape, QStringLiteral("spMatrix") + n + QStringLiteral("In") + s, row, inLeft[j], 9,
                  50, 32);
            t.Add(Kind::Label, QStringLiteral("lbMatrix") + n + QStringLiteral("In") + s, row, inLeft[j], 17,
                  50, 16, QString::fromLatin1(inTexts[j]), Look::Caption)
                .tag = i;
        }
    }
    t.Add(Kind::PaintBox, QStringLiteral("pbMatrix"), fft, 465, 42, 97, 206);
    const char* outBlocks[7] = {"Xover", "Peq", "Gain", "Comp", "Phase", "Delay", "Mute"};
    const char* outTexts[7] = {"XOVER", "PEQ", "GAIN", "COMP", "LIMIT", "DELAY", "MUTE"};
    const int outLeft[7] = {2, 61, 121, 180, 240, 298, 359};
    for (int n = 1; n <= 6; ++n) {
        const QString s = QString::number(n), row = QStringLiteral("plMatrixOut") + s;
        // Output rows step 40 from y 30. Their tag n + 2 is the channel number, so Out1 carries 3
        // and Out6 carries 8, the same as ChannelTitle uses.
        t.Add(Kind::Panel, row, fft, 561, 40 * (n - 1) + 30, 510, 36).tag = n + 2;
        for (int j = 0; j < 7; ++j) {
            const QString b = QString::fromLatin1(outBlocks[j]);
            t.Add(Kind::Shape, QStringLiteral("spMatrix") + b + QStringLiteral("Out") + s, row, outLeft[j], 3,
                  50, 30);
            t.Add(Kind::Label, QStringLiteral("lbMatrix") + b + QStringLiteral("Out") + s, row, outLeft[j],
                  10, 50, 16, QString::fromLatin1(outTexts[j]), Look::Caption)
                .tag = n + 2;
        }
        t.Add(Kind::Shape, QStringLiteral("spMatrixNameOut") + s, row, 416, 1, 58, 34);
        t.Add(Kind::Label, QStringLiteral("lbMatrixNameOut") + s, row, 418, 2, 80, 14,
              QStringLiteral("Out") + s, Look::Small)
            .tag = n + 2;
        t.Add(Kind::Label, QStringLiteral("lbMatrixChNameOut") + s, row, 419, 15, 80, 20, {}, Look::ChName)
            .tag = n + 2;
    }
    for (int n = 1; n <= 6; ++n) {
        const QString s = QString::number(n), box = QStringLiteral("rzgMatrixOut") + s;
        // Columns are 170 wide and step 176, so the sixth one starts at 888.
        t.Add(Kind::GroupBox, box, param, 8 + 176 * (n - 1), 4, 170, 248, {}, Look::Column);
        t.Add(Kind::Label, QStringLiteral("lbMatrixHeadOut") + s, box, 8, 4, 154, 18,
              QStringLiteral("Out") + s, Look::Head);
        for (int i = 0; i < 3; ++i) {
            const QString x = ChannelSuffix(i);
            // Each input gets a 72-pixel row in the column, at 32, 104 and 176.
            const int y = 32 + 72 * i;
            Item& r = t.Add(Kind::BmpButton, QStringLiteral("rzb") + x + QStringLiteral("MatrixOut") + s, box,
                            8, y, 58, 26, ChannelTitle(i));
            r.tag = i;
            // The group is the input's number plus one, giving each input's button its own group
            // inside this column. Any of these buttons can be up.
            r.group = i + 1;
            r.allowAllUp = true;
            t.Add(Kind::Edit, QStringLiteral("cvd") + x + QStringLiteral("MatrixOut") + s, box, 72, y + 2, 70,
                  22, QStringLiteral("+0.0dB"))
                .tag = i;
            Item& u = t.Add(Kind::UpDown, QStringLiteral("udMixGain") + x + QStringLiteral("Out") + s, box,
                            144, y + 1, 18, 24);
            // The mix gain steps run from -280 up to 0.
            u.min = -280;
            u.max = 0;
            u.tag = i;
        }
    }
}

// Compressor and limiter pages share their shape.
void DynamicsPage(Table& t, bool comp)
{
    const QString k = comp ? QStringLiteral("Comp") : QStringLiteral("Limit");
    PageBoxes(t, k, false);
    const QString fft = QStringLiteral("rzgFft") + k, param = QStringLiteral("rzgParam") + k;
    t.Add(Kind::Label, QStringLiteral("lb") + k + QStringLiteral("Name"), fft, 8, 4, comp ? 538 : 620, 18, {},
          Look::Head);
    // The compressor chart has tag 0 and the limiter chart tag 1. The gate page's chart takes 2.
    t.Add(Kind::Chart, QStringLiteral("ip") + k, fft, 8, 26, 620, 230).tag = comp ? 0 : 1;
    const QString group = k + QStringLiteral("Out");
    const QString page = QStringLiteral("plLevel") + group;
    // The summary panel's lamp and meter get no tag. The per-output panels after it carry n + 2.
    t.Add(Kind::Panel, page, fft, 634, 4, 60, 247);
    t.Add(Kind::Lamp, QStringLiteral("pbLimit") + group, page, 6, 18, 14, 22);
    t.Add(Kind::OutMeter, QStringLiteral("pbLevel") + group, page, 6, 43, 14, 185);
    Scale(t, page, kCompScale, kPageScaleBase, group, 24);
    for (int n = 1; n <= 6; ++n) {
        const QString g = group + QString::number(n), pl = QStringLiteral("plLevel") + g;
        // Output panels step 64 from x 700, so the sixth spans 1020 to 1080.
        t.Add(Kind::Panel, pl, fft, 700 + 64 * (n - 1), 4, 60, 247).tag = n + 2;
        t.Add(Kind::Label, QStringLiteral("lbMeter") + g, pl, 4, 4, 52, 16, QStringLiteral("Out%1").arg(n),
              Look::Caption);
        t.Add(Kind::Lamp, QStringLiteral("pbLimit") + g, pl, 6, 30, 14, 22).tag = n + 2;
        t.Add(Kind::OutMeter, QStringLiteral("pbLevel") + g, pl, 6, 55, 14, 185).tag = n + 2;
        Scale(t, pl, kCompScale, kOutScaleBase, g, 24);
    }
    t.Add(Kind::Label, QStringLiteral("lbHead") + group, fft, 636, 252, 60, 18, QStringLiteral("Out1"),
          Look::Head);

    for (int n = 1; n <= 6; ++n) {
        const QString s = QString::number(n), o = QStringLiteral("Out") + s;
        const QString box = QStringLiteral("rzg") + k + o;
        t.Add(Kind::GroupBox, box, param, 8 + 176 * (n - 1), 4, 172, 248, {}, Look::Column).tag = n + 2;
        t.Add(Kind::Label, QStringLiteral("lb") + k + o, box, 6, 3, 158, 18, o, Look::Head).tag = n + 2;
        const QString p = QStringLiteral("lb") + k, f = QStringLiteral("is") + k,
                      e = QStringLiteral("cvd") + k;
        // The three fader columns are 56 wide at x 2, 58 and 114, so each fader is offset 13.
        // Threshold runs from -180 to 40, attack from 0 to 998 and release from 9 to 2999.
        FaderColumn(t, box, p + QStringLiteral("Threshold") + o, f + QStringLiteral("Threshold") + o,
                    e + QStringLiteral("Threshold") + o, 2, 22, 128, -180, 40, 40, n + 2,
                    QStringLiteral("+20.0dB"), 56);
        FaderColumn(t, box, p + QStringLiteral("Attack") + o, f + QStringLiteral("Attack") + o,
                    e + QStringLiteral("Attack") + o, 58, 22, 128, 0, 998, 49, n + 2, QStringLiteral(" 50ms"),
                    56);
        FaderColumn(t, box, p + QStringLiteral("Release") + o, f + QStringLiteral("Release") + o,
                    e + QStringLiteral("Release") + o, 114, 22, 128, 9, 2999, 499, n + 2,
                    QStringLiteral("500ms"), 56);
        int y = 196;
        // Only the compressor has the ratio row. It moves the knee row down by 24, so the knee row
        // sits at y 220 on the compressor page and 196 on the limiter page.
        if (comp) {
            t.Add(Kind::Label, QStringLiteral("lbCompRatio") + o, box, 6, y + 3, 52, 16, {}, Look::Caption);
            t.Add(Kind::Edit, QStringLiteral("cvdCompRatio") + o, box, 59, y, 82, 20, QStringLiteral("1:1.0"))
                .tag = n + 2;
            Item& u = t.Add(Kind::UpDown, QStringLiteral("udCompRatio") + o, box, 144, y - 1, 18, 22);
            // Only the maximum is set here, 15 for the ratio and 12 for the knee. The minimum is
            // left at Item's default.
            u.max = 15;
            u.tag = n + 2;
            y += 24;
        }
        t.Add(Kind::Label, p + QStringLiteral("Knee") + o, box, 6, y + 3, 52, 16, {}, Look::Caption);
        t.Add(Kind::Edit, e + QStringLiteral("Knee") + o, box, 59, y, 82, 20, QStringLiteral("0dB")).tag =
            n + 2;
        Item& u = t.Add(Kind::UpDown, QStringLiteral("ud") + k + QStringLiteral("Knee") + o, box, 144, y - 1,
                        18, 22);
        u.max = 12;
        u.tag = n + 2;
    }
}

// Lays out the gate page. It mirrors the dynamics page for the three inputs: a chart, a summary
// meter panel, three input meter panels and, below, one box per input with four fader columns.
void GatePage(Table& t)
{
    PageBoxes(t, QStringLiteral("Gate"), false);
    const QString fft = QStringLiteral("rzgFftGate"), param = QStringLiteral("rzgParamGate");
    t.Add(Kind::Label, QStringLiteral("lbGateName"), fft, 8, 4, 800, 18, {}, Look::Head);
    t.Add(Kind::Chart, QStringLiteral("ipGate"), fft, 8, 26, 855, 230).tag = 2;
    const QString group = QStringLiteral("GateIn");
    t.Add(Kind::Panel, QStringLiteral("plLevelGateIn"), fft, 868, 4, 52, 247);
    t.Add(Kind::Meter, QStringLiteral("pbLevelGateIn"), QStringLiteral("plLevelGateIn"), 4, 32, 14, 208);
    Scale(t, QStringLiteral("plLevelGateIn"), kGateScale, kGateScaleBase, group, 20);
    for (int i = 0; i < 3; ++i) {
        const QString g = group + ChannelSuffix(i), pl = QStringLiteral("plLevel") + g;
        // Input meter panels step 53 from 926, so the third spans 1032 to 1082.
        t.Add(Kind::Panel, pl, fft, 926 + 53 * i, 4, 50, 247).tag = i;
        t.Add(Kind::Label, QStringLiteral("lbMeter") + g, pl, 2, 4, 46, 16, ChannelTitle(i), Look::Caption);
        t.Add(Kind::Meter, QStringLiteral("pbLevel") + g, pl, 4, 32, 14, 208).tag = i;
        Scale(t, pl, kGateScale, kGateScaleBase, g, 20);
    }
    t.Add(Kind::Label, QStringLiteral("lbHeadGateIn"), fft, 870, 252, 50, 18, QStringLiteral("InA"),
          Look::Head);
    for (int i = 0; i < 3; ++i) {
        const QString o = QStringLiteral("In") + ChannelSuffix(i), box = QStringLiteral("rzgGate") + o;
        // Boxes step 264 and are 256 wide. Four 60-wide columns inside step 62 from x 6, so the
        // last one ends at 252.
        t.Add(Kind::GroupBox, box, param, 8 + 264 * i, 4, 256, 248, {}, Look::Column).tag = i;
        t.Add(Kind::Label, QStringLiteral("lbGate") + o, box, 6, 3, 244, 18, o, Look::Head).tag = i;
        const char* params[4] = {"Threshold", "Attack", "Release", "Hold"};
        // Threshold starts at its minimum, -180. Release and hold both start at 99 within their
        // ranges.
        const int mins[4] = {-180, 0, 9, 9}, maxs[4] = {0, 998, 2999, 998}, pos[4] = {-180, 0, 99, 99};
        const char* texts[4] = {"-90.0dB", "1ms", "100ms", "100ms"};
        for (int j = 0; j < 4; ++j) {
            const QString n = QString::fromLatin1(params[j]);
            FaderColumn(t, box, QStringLiteral("lbGate") + n + o, QStringLiteral("isGate") + n + o,
                        QStringLiteral("cvdGate") + n + o, 6 + 62 * j, 26, 172, mins[j], maxs[j], pos[j], i,
                        QString::fromLatin1(texts[j]), 60);
        }
    }
}

// Lays out the GEQ page. Three input layers are stacked on the same spot in both boxes, and only
// InA's layer starts visible. The selector buttons pick which layer shows.
void GeqPage(Table& t)
{
    PageBoxes(t, QStringLiteral("Geq"), false);
    const QString fft = QStringLiteral("rzgFftGeq"), param = QStringLiteral("rzgParamGeq");
    static const char* const freqs[31] = {"20",  "25",   "31",   "40",   "50",  "63",   "80",   "100",
                                          "125", "160",  "200",  "250",  "315", "400",  "500",  "630",
                                          "800", "1K",   "1.2K", "1.6K", "2K",  "2.5K", "3.1K", "4K",
                                          "5K",  "6.3K", "8K",   "10K",  "12K", "16K",  "20K"};
    for (int i = 0; i < 3; ++i) {
        const QString s = QStringLiteral("In") + ChannelSuffix(i);
        const QString g = QStringLiteral("rzgFftGeq") + s;
        // All three graph boxes fill the whole graph area. Only i == 0 starts shown, and the
        // graphs carry tags 11 to 13.
        t.Add(Kind::GroupBox, g, fft, 0, 0, 1112, 284, {}, Look::GraphBox).visible = i == 0;
        t.Add(Kind::Label, QStringLiteral("lbFftChGeq") + s, g, 21, 4, 60, 18, s, Look::Head);
        t.Add(Kind::DemoButton, QStringLiteral("vrbEqBypassGeq") + s, g, 776, 2, 79, 20).tag = i;
        t.Add(Kind::DemoButton, QStringLiteral("vrbEqResetGeq") + s, g, 857, 2, 75, 20).tag = i;
        t.Add(Kind::Graph, QStringLiteral("fftDrawGeq") + s, g, 21, 25, 1070, 255).tag = 11 + i;
    }
    for (int i = 0; i < 3; ++i) {
        // The three selector buttons share group 1, with the input number as their tag.
        Item& b = t.Add(Kind::BmpButton, QStringLiteral("rzbGeqSelIn") + ChannelSuffix(i), param, 8 + 62 * i,
                        4, 58, 22, ChannelTitle(i));
        b.tag = i;
        b.group = 1;
    }
    for (int i = 0; i < 3; ++i) {
        const QString s = QStringLiteral("In") + ChannelSuffix(i), g = QStringLiteral("rzgGeq") + s;
        t.Add(Kind::GroupBox, g, param, 0, 30, 1072, 228, {}, Look::Column).visible = i == 0;
        t.Add(Kind::Label, i == 0 ? QStringLiteral("lbGeqinA") : QStringLiteral("lbGeq") + s, g, 8, 2, 60, 16,
              s, Look::Head);
        for (int b = 0; b < 31; ++b) {
            // Band numbers are padded to two digits, so band 0 gives "01" and band 30 gives "31".
            // This keeps the names in band order.
            const QString nn = QStringLiteral("%1").arg(b + 1, 2, 10, QChar(u'0'));
            const int x = 22 + 33 * b;
            // A GEQ fader's tag is its band index, not the channel. The channel is told apart only
            // by the "In" suffix of the name. Faders step 33 from x 22, so band 31 spans 1012 to
            // 1042.
            t.Fader(QStringLiteral("isGeqCh") + nn + s, g, x, 20, 156, 0, 240, 120, b);
            t.Add(Kind::Label, QStringLiteral("lbGeqGainCh") + nn + s, g, x - 2, 178, 34, 14,
                  QStringLiteral("+0.0"), Look::Value);
            t.Add(Kind::Label, QStringLiteral("lbGeqFreqCh") + nn + s, g, x - 2, 194, 34, 14,
                  QString::fromLatin1(freqs[b]), Look::Small);
        }
    }
}

} // namespace

// Builds the parts outside the pages: the four background pictures, the function bar with its page
// buttons, the main group box and the preset bar.
std::vector<Item> FrameTable()
{
    Table t;
    // W and H are the client area, the design size minus the frame.
    const int W = kDesignWidth - kFrameWidth;
    const int H = kDesignHeight - kFrameHeight;
    // The background is cut at x 1077/1082 and y 256. The left pictures are 1082 wide and the
    // right ones start at 1077, so they overlap by 5 pixels. The right and bottom pictures take
    // whatever width and height remain.
    t.Add(Kind::Image, QStringLiteral("imLeftUpBase"), {}, 0, 0, 1082, 256);
    t.Add(Kind::Image, QStringLiteral("imRightUpBase"), {}, 1077, 0, W - 1077, 256);
    t.Add(Kind::Image, QStringLiteral("imLeftDownBase"), {}, 0, 256, 1082, H - 256);
    t.Add(Kind::Image, QStringLiteral("imRightDownBase"), {}, 1077, 256, W - 1077, H - 256);

    const QString bar = QStringLiteral("rzgFunction");
    t.Add(Kind::GroupBox, bar, {}, 1, kMenuHeight + 1, 1115, 38, {}, Look::Column);
    // Page buttons: overview pages, inputs with their blocks, outputs with theirs.
    const int order[16] = {kPageGain, kPageMatrix, kPageDelay, 0, 1, 2, kPageGeq,  kPageGate,
                           3,         4,           5,          6, 7, 8, kPageComp, kPageLimit};
    static const char* const captions[16] = {"InA",    "InB",  "InC",   "Out1", "Out2",  "Out3",
                                             "Out4",   "Out5", "Out6",  "Comp", "Delay", "Gain",
                                             "Matrix", "Gate", "Limit", "GEQ"};
    static const char* const names[16] = {"rzbMenuInA",    "rzbMenuInB",  "rzbMenuInC",   "rzbMenuOut1",
                                          "rzbMenuOut2",   "rzbMenuOut3", "rzbMenuOut4",  "rzbMenuOut5",
                                          "rzbMenuOut6",   "rzbMenuComp", "rzbMenuDelay", "rzbMenuGain",
                                          "rzbMenuMatrix", "rzbMenuGate", "rzbMenuLimit", "rzbMenuGeq"};
    int x = 6;
    for (int k = 0; k < 16; ++k) {
        const int page = order[k];
        // A 12-pixel gap goes before the input group (k 3) and before the output group (k 8). The
        // buttons start at 6, 64 and 122; the inputs start at 192; Out1 is at 494. The last button
        // is at 900 and ends at 956, just before lbDeviceId at 966.
        if (k == 3 || k == 8)
            x += 12;
        Item& b = t.Add(Kind::BmpButton, QString::fromLatin1(names[page]), bar, x, 5, 56, 28,
                        QString::fromLatin1(captions[page]));
        b.tag = page;
        b.group = 1;
        x += 58;
    }
    t.Add(Kind::Label, QStringLiteral("lbDeviceId"), bar, 966, 10, 66, 18, QStringLiteral("ID : 1"),
          Look::Head);
    t.Add(Kind::BmpButton, QStringLiteral("rzbMenuLink"), bar, 1040, 5, 70, 28);

    // The main box sits 2 pixels below the 38-high function bar, which starts at kMenuHeight + 1.
    t.Add(Kind::GroupBox, kMain, {}, 2, kMenuHeight + 41, 1112, 629, {}, Look::Default);

    const QString preset = QStringLiteral("rzgPreset");
    // The preset bar starts at y 626 and ends 3 pixels above the client area's bottom edge.
    const int presetH = H - 626 - 3;
    // The 26-high controls are centred in the bar. The 18-high labels get py + 4 to centre on the
    // same line. A 40-high bar would give py 7.
    const int py = (presetH - 26) / 2; // one row, centred in the bar
    t.Add(Kind::GroupBox, preset, {}, 10, 626, W - 20, presetH, {}, Look::Column);
    t.Add(Kind::Label, QStringLiteral("lPreset"), preset, 12, py + 4, 70, 18, {}, Look::Title);
    t.Add(Kind::Label, QStringLiteral("lbPstNum"), preset, 86, py, 52, 26, QStringLiteral("F00"),
          Look::ChName);
    t.Add(Kind::Label, QStringLiteral("lbPstName"), preset, 142, py, 180, 26, {}, Look::ChName);
    t.Add(Kind::BmpButton, QStringLiteral("bStore"), preset, 340, py, 86, 26);
    t.Add(Kind::BmpButton, QStringLiteral("bRecall"), preset, 432, py, 86, 26);
    t.Add(Kind::Label, QStringLiteral("lbStatus"), preset, 560, py, 120, 26, {}, Look::Title);
    t.Add(Kind::Label, QStringLiteral("lbShowIp"), preset, 690, py + 4, 180, 18, {}, Look::Title);
    t.Add(Kind::Label, QStringLiteral("lAddress"), preset, 880, py + 4, 80, 18, {}, Look::Title);
    t.Add(Kind::Label, QStringLiteral("lbInterface"), preset, 964, py, 110, 26, QStringLiteral("----"),
          Look::ChName);
    return t.items;
}

// Returns the rows of one page. Channel pages come first, the compressor and limiter share one
// builder, and a page number matching no case returns an empty table.
std::vector<Item> PageTable(int page)
{
    Table t;
    if (page < kChannelCount)
        ChannelPage(t, page);
    else if (page == kPageGain)
        GainPage(t);
    else if (page == kPageDelay)
        DelayPage(t);
    else if (page == kPageMatrix)
        MatrixPage(t);
    else if (page == kPageComp || page == kPageLimit)
        DynamicsPage(t, page == kPageComp);
    else if (page == kPageGate)
        GatePage(t);
    else if (page == kPageGeq)
        GeqPage(t);
    return t.items;
}

} // namespace app
