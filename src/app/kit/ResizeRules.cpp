/*
 * Turns the window's outer size into a list of placements, each naming a control and the Left,
 * Top, Width or Height it should take. ResizeRules measures the excess over the design size, runs
 * the height pass and then the width pass, and both append through an Out functor into the plan's
 * one vector, so height rules come before width rules. Every rule is the design value plus a share
 * of the excess (dh or dw), often divided by a small integer so that neighbouring controls split
 * the growth. Control names are built by joining a prefix, a page or column word and a channel
 * suffix. DelayMarkerLeft is a separate scaling helper.
 */
#include "app/kit/ResizeRules.h"

#include "app/kit/MainLayout.h"

namespace app
{

namespace
{

// Holds a reference to the plan's vector and appends one placement per call, so it must not
// outlive that vector.
struct Out {
    std::vector<Placement>& v;
    void operator()(const QString& name, Prop p, int value) { v.push_back({name, p, value}); }
};

// The function pages whose graph box and parameter box follow the same rules; each word is
// appended to "rzgFft" or "rzgParam".
const char* const kPageBoxes[7] = {"Gain", "Delay", "Comp", "Limit", "Gate", "Geq", "Matrix"};
// The nine labels of a meter scale, top to bottom; Scale appends a group name to each to form the
// full control name.
const char* const kCompScale[9] = {"lbLimit", "lbClip", "lb12",  "lb5",  "lb0",
                                   "lbN5",    "lbN15",  "lbN30", "lbN60"};
const char* const kGateScale[9] = {"lbClip", "lb12",  "lb5",   "lb0",  "lbN5",
                                   "lbN15",  "lbN20", "lbN30", "lbN60"};
// Design Top of each scale label: kPageBase for the comp and limit pages' selected meter, kOutBase
// for each output's meter, kGateBase for the gate meters.
const int kPageBase[9] = {22, 45, 68, 91, 115, 138, 161, 184, 208};
const int kOutBase[9] = {35, 58, 81, 105, 128, 151, 175, 198, 222};
const int kGateBase[9] = {36, 59, 82, 105, 129, 152, 175, 198, 222};

QString S(const char* s)
{
    return QString::fromLatin1(s);
}

// Label k (1..9) moves down by k*dh/9, product first: with dh = 90 the top label moves 10 and the
// bottom one 90, so the scale spreads evenly as its meter grows.
void Scale(Out& o, const char* const prefixes[9], const int base[9], const QString& group, int dh)
{
    for (int k = 1; k <= 9; ++k)
        o(S(prefixes[k - 1]) + group, Prop::Top, k * dh / 9 + base[k - 1]);
}

// dh is zero or more. Graph boxes grow by dh and the parameter boxes under them move down by dh.
// Meters grow by 8*dh/9 while their Top moves by dh/9, so for dh = 90 a meter gains 80 and shifts
// 10, using the whole 90.
void HeightPass(Out& o, int dh)
{
    o(S("rzgMain"), Prop::Height, dh + 629);
    for (const char* p : kPageBoxes)
        o(S("rzgFft") + S(p), Prop::Height, dh + 284);
    for (const char* p : kPageBoxes)
        o(S("rzgParam") + S(p), Prop::Top, dh + 292);
    o(S("fftDrawGainIn"), Prop::Height, dh + 255);
    o(S("fftDrawGainOut"), Prop::Height, dh + 255);
    o(S("plFftDelayIn"), Prop::Height, dh + 234);
    o(S("plFftDelayOut"), Prop::Height, dh + 234);
    for (const char* c : {"ipComp", "ipLimit", "ipGate"})
        o(S(c), Prop::Height, dh + 230);
    for (const char* c : {"plLevelCompOut", "plLevelLimitOut", "plLevelGateIn"})
        o(S(c), Prop::Height, dh + 247);
    for (const char* c : {"pbLevelCompOut", "pbLevelLimitOut"}) {
        o(S(c), Prop::Height, 8 * dh / 9 + 185);
        o(S(c), Prop::Top, dh / 9 + 43);
    }
    o(S("pbLevelGateIn"), Prop::Height, 8 * dh / 9 + 208);
    o(S("pbLevelGateIn"), Prop::Top, dh / 9 + 32);
    o(S("pbLimitCompOut"), Prop::Height, dh / 9 + 22);
    o(S("pbLimitLimitOut"), Prop::Height, dh / 9 + 22);
    // The meter heads under the meters follow the meters' growth.
    for (const char* c : {"lbHeadCompOut", "lbHeadLimitOut", "lbHeadGateIn"})
        o(S(c), Prop::Top, dh + 252);
    o(S("pbMatrix"), Prop::Top, dh / 9 + 42);
    o(S("pbMatrix"), Prop::Height, dh + 206);
    Scale(o, kCompScale, kPageBase, S("CompOut"), dh);
    Scale(o, kCompScale, kPageBase, S("LimitOut"), dh);
    Scale(o, kGateScale, kGateBase, S("GateIn"), dh);

    // Per input channel: the graphs and parameter box follow the page rules, and the delay and
    // matrix rows spread downward, row i taking (i + 1) quarters of dh.
    for (int i = 0; i < 3; ++i) {
        const QString x = ChannelSuffix(i);
        o(S("rzgFftGeqIn") + x, Prop::Height, dh + 284);
        o(S("rzgFftIn") + x, Prop::Height, dh + 284);
        o(S("fftDrawGeqIn") + x, Prop::Height, dh + 255);
        o(S("fftDrawIn") + x, Prop::Height, dh + 255);
        o(S("rzgParamIn") + x, Prop::Top, dh + 292);
        // For dh = 100 and i = 1: q = 50, so the delay image's Top is 50 + 64 + 38 = 152, the line
        // label's 142 and the show label's 158. dh/4 is truncated before the multiply.
        const int q = (dh / 4) * (i + 1);
        o(S("imDelayIn") + x, Prop::Top, q + 64 * i + 38);
        o(S("lbDelayLineIn") + x, Prop::Top, q + 64 * i + 28);
        o(S("lbDelayShowIn") + x, Prop::Top, q + 64 * i + 44);
        o(S("plMatrixIn") + x, Prop::Top, q + 75 * i + 50);
        // Each input also has its own gate meter and scale with the same rules as the
        // selected-channel gate meter.
        o(S("plLevelGateIn") + x, Prop::Height, dh + 247);
        o(S("pbLevelGateIn") + x, Prop::Height, 8 * dh / 9 + 208);
        o(S("pbLevelGateIn") + x, Prop::Top, dh / 9 + 32);
        Scale(o, kGateScale, kGateBase, S("GateIn") + x, dh);
    }
    for (int n = 1; n <= 6; ++n) {
        const QString x = QString::number(n);
        o(S("rzgFftOut") + x, Prop::Height, dh + 284);
        o(S("fftDrawOut") + x, Prop::Height, dh + 255);
        o(S("rzgParamOut") + x, Prop::Top, dh + 292);
        // Output row n takes n sevenths of dh on top of a 36 px stride: dh = 70, n = 3 gives 30 +
        // 72 = 102, so the image's Top is 110.
        const int row = (dh / 7) * n + 36 * (n - 1);
        o(S("imDelayOut") + x, Prop::Top, row + 8);
        o(S("lbDelayLineOut") + x, Prop::Top, row + 8);
        o(S("lbDelayShowOut") + x, Prop::Top, row + 14);
        for (const char* k : {"Comp", "Limit"}) {
            const QString g = S(k) + S("Out") + x;
            o(S("plLevel") + g, Prop::Height, dh + 247);
            o(S("pbLevel") + g, Prop::Height, 8 * dh / 9 + 185);
            o(S("pbLevel") + g, Prop::Top, dh / 9 + 55);
            o(S("pbLimit") + g, Prop::Height, dh / 9 + 22);
            Scale(o, kCompScale, kOutBase, g, dh);
        }
        // Matrix output rows use the same sevenths with a 40 px stride.
        o(S("plMatrixOut") + x, Prop::Top, (dh / 7) * n + 40 * (n - 1) + 30);
    }
    // The frame's upper images stretch by dh and its lower images move down by dh; the preset bar
    // also moves down by dh.
    o(S("imLeftUpBase"), Prop::Height, dh + 256);
    o(S("imRightUpBase"), Prop::Height, dh + 256);
    o(S("imLeftDownBase"), Prop::Top, dh + 256);
    o(S("imRightDownBase"), Prop::Top, dh + 256);
    o(S("rzgPreset"), Prop::Top, dh + 626);
}

void WidthInputs(Out& o, int dw);
void WidthOutputs(Out& o, int dw);

// dw is zero or more. Controls to the right of a growing area move by dw, while side-by-side pairs
// split it by halves; a, a third of dw, is shared among the matrix columns.
void WidthPass(Out& o, int dw)
{
    const int a = dw / 3;
    o(S("rzbMenuLink"), Prop::Left, dw + 1040);
    o(S("rzgFunction"), Prop::Width, dw + 1115);
    o(S("rzgMain"), Prop::Width, dw + 1112);
    for (const char* p : kPageBoxes)
        o(S("rzgFft") + S(p), Prop::Width, dw + 1112);
    for (const char* p : kPageBoxes)
        o(S("rzgParam") + S(p), Prop::Left, dw / 2 + 20);
    // The gain page's two graphs each grow by dw/2, and the output graph moves right by dw/2: with
    // dw = 100 both are 580 wide and the output one starts at 600.
    o(S("fftDrawGainIn"), Prop::Width, dw / 2 + 530);
    o(S("fftDrawGainOut"), Prop::Width, dw / 2 + 530);
    o(S("fftDrawGainOut"), Prop::Left, dw / 2 + 550);
    o(S("rzgFftShowChIn"), Prop::Left, dw / 2 + 260);
    o(S("rzgFftShowChOut"), Prop::Left, dw + 720);
    o(S("lbFftGainOut"), Prop::Left, dw / 2 + 600);
    o(S("plFftDelayIn"), Prop::Width, dw / 2 + 520);
    o(S("lbFftDelayIn"), Prop::Width, dw / 2 + 520);
    for (const char* c : {"plFftDelayOut", "lbFftDelayOut"}) {
        o(S(c), Prop::Width, dw / 2 + 520);
        o(S(c), Prop::Left, dw / 2 + 560);
    }
    o(S("ipComp"), Prop::Width, dw + 620);
    o(S("lbCompName"), Prop::Width, dw + 538);
    o(S("ipLimit"), Prop::Width, dw + 620);
    o(S("lbLimitName"), Prop::Width, dw + 620);
    o(S("ipGate"), Prop::Width, dw + 855);
    o(S("lbGateName"), Prop::Width, dw + 800);
    // The selected channel's meter and the heads stay beside the transfer charts, which grow by dw.
    o(S("plLevelCompOut"), Prop::Left, dw + 634);
    o(S("plLevelLimitOut"), Prop::Left, dw + 634);
    o(S("lbHeadCompOut"), Prop::Left, dw + 636);
    o(S("lbHeadLimitOut"), Prop::Left, dw + 636);
    o(S("plLevelGateIn"), Prop::Left, dw + 868);
    o(S("lbHeadGateIn"), Prop::Left, dw + 870);
    o(S("lbMatrixOutputs"), Prop::Left, 2 * dw / 3 + 561);
    o(S("pbMatrix"), Prop::Left, a + 465);
    o(S("pbMatrix"), Prop::Width, a + 97);
    WidthInputs(o, dw);
    WidthOutputs(o, dw);
    o(S("imRightUpBase"), Prop::Left, dw + 1077);
    o(S("imRightDownBase"), Prop::Left, dw + 1077);
    o(S("imLeftUpBase"), Prop::Width, dw + 1082);
    o(S("imLeftDownBase"), Prop::Width, dw + 1082);
    o(S("rzgPreset"), Prop::Left, dw / 2 + 10);
}

// Column j (1..7) of an input's matrix row has Left j*a/8 plus its design offset. With dw = 240, a
// = 80, so the Gate column (j = 3) gets Left 30 + 134 = 164 and Width 80/7 + 50 = 61. The name
// column is wider, and the channel-name label lines up with it.
void WidthInputs(Out& o, int dw)
{
    const int a = dw / 3;
    static const char* const inCols[7] = {"Name", "Gain", "Gate", "Geq", "Peq", "HpLp", "Delay"};
    static const int inLeft[7] = {0, 77, 134, 191, 248, 305, 362};
    for (int i = 0; i < 3; ++i) {
        const QString x = ChannelSuffix(i);
        o(S("rzgFftGeqIn") + x, Prop::Width, dw + 1112);
        o(S("rzgFftIn") + x, Prop::Width, dw + 1112);
        o(S("fftDrawGeqIn") + x, Prop::Width, dw + 1070);
        o(S("fftDrawIn") + x, Prop::Width, dw + 1070);
        o(S("vrbEqBypassGeqIn") + x, Prop::Left, dw + 776);
        o(S("vrbEqBypassIn") + x, Prop::Left, dw + 776);
        o(S("vrbEqResetGeqIn") + x, Prop::Left, dw + 857);
        o(S("vrbEqResetIn") + x, Prop::Left, dw + 857);
        o(S("vrbEqShowAllIn") + x, Prop::Left, dw + 934);
        o(S("rzgFftShowChIn") + x, Prop::Left, dw / 2 + 500);
        o(S("rzgParamIn") + x, Prop::Left, dw / 2 + 20);
        o(S("lbDelayLineIn") + x, Prop::Width, dw / 2 + 475);
        // Each input's gate meter keeps its own 53 px slot to the right of the widened gate chart.
        o(S("plLevelGateIn") + x, Prop::Left, dw + 926 + 53 * i);
        o(S("plMatrixIn") + x, Prop::Width, a + 415);
        for (int j = 1; j <= 7; ++j) {
            const QString c = S(inCols[j - 1]) + S("In") + x;
            const int left = j * a / 8 + inLeft[j - 1];
            o(S("lbMatrix") + c, Prop::Left, left);
            if (j == 1) {
                o(S("lbMatrixChNameIn") + x, Prop::Left, left);
                o(S("lbMatrix") + c, Prop::Width, a / 7 + 70);
                o(S("lbMatrixChNameIn") + x, Prop::Width, a / 7 + 70);
                o(S("spMatrix") + c, Prop::Left, left);
                o(S("spMatrix") + c, Prop::Width, a / 7 + 58);
            } else {
                o(S("lbMatrix") + c, Prop::Width, a / 7 + 50);
                o(S("spMatrix") + c, Prop::Left, left);
                o(S("spMatrix") + c, Prop::Width, a / 7 + 50);
            }
        }
    }
}

// Output matrix column j (0..6) has Left j*a/9 plus its offset, so column 0 never moves. With a =
// 90, Phase (j = 4) is at 40 + 240 = 280. The name cells after the seventh column start at 7*a/9.
void WidthOutputs(Out& o, int dw)
{
    const int a = dw / 3;
    static const char* const outCols[7] = {"Xover", "Peq", "Gain", "Comp", "Phase", "Delay", "Mute"};
    static const int outLeft[7] = {2, 61, 121, 180, 240, 298, 359};
    for (int n = 1; n <= 6; ++n) {
        const QString x = QString::number(n);
        o(S("rzgFftOut") + x, Prop::Width, dw + 1112);
        o(S("rzgFftShowChOut") + x, Prop::Left, dw / 2 + 460);
        o(S("fftDrawOut") + x, Prop::Width, dw + 1070);
        o(S("vrbEqBypassOut") + x, Prop::Left, dw + 776);
        o(S("vrbEqResetOut") + x, Prop::Left, dw + 857);
        o(S("vrbEqShowAllOut") + x, Prop::Left, dw + 934);
        o(S("rzgParamOut") + x, Prop::Left, dw / 2 + 20);
        o(S("lbDelayLineOut") + x, Prop::Width, dw / 2 + 475);
        // The output meters sit in 64 px slots after the comp or limit chart, which grows by dw.
        o(S("plLevelCompOut") + x, Prop::Left, dw + 700 + 64 * (n - 1));
        o(S("plLevelLimitOut") + x, Prop::Left, dw + 700 + 64 * (n - 1));
        o(S("plMatrixOut") + x, Prop::Left, 2 * dw / 3 + 561);
        o(S("plMatrixOut") + x, Prop::Width, a + 510);
        for (int j = 0; j < 7; ++j) {
            const QString c = S(outCols[j]) + S("Out") + x;
            const int left = j * a / 9 + outLeft[j];
            o(S("lbMatrix") + c, Prop::Left, left);
            o(S("lbMatrix") + c, Prop::Width, a / 8 + 50);
            o(S("spMatrix") + c, Prop::Left, left);
            o(S("spMatrix") + c, Prop::Width, a / 8 + 50);
        }
        o(S("lbMatrixNameOut") + x, Prop::Left, 7 * a / 9 + 418);
        o(S("lbMatrixChNameOut") + x, Prop::Left, 7 * a / 9 + 419);
        o(S("spMatrixNameOut") + x, Prop::Left, 7 * a / 9 + 416);
        o(S("lbMatrixNameOut") + x, Prop::Width, a / 8 + 80);
        o(S("lbMatrixChNameOut") + x, Prop::Width, a / 8 + 80);
        o(S("spMatrixNameOut") + x, Prop::Width, a / 8 + 58);
    }
}

} // namespace

// autoScroll is set when either size is below the design, and a pass runs only in a direction that
// reaches the design. At 1000 x 800 the result is autoScroll, a height pass with extraHeight 73
// and no width placements. At exactly the design size both passes run with zero excess and restore
// every design value.
ResizePlan ResizeRules(int outerWidth, int outerHeight)
{
    ResizePlan plan;
    plan.autoScroll = outerWidth < kDesignWidth || outerHeight < kDesignHeight;
    Out o{plan.placements};
    if (outerHeight >= kDesignHeight) {
        plan.heightPass = true;
        plan.extraHeight = outerHeight - kDesignHeight;
        HeightPass(o, plan.extraHeight);
    }
    if (outerWidth >= kDesignWidth) {
        plan.widthPass = true;
        WidthPass(o, outerWidth - kDesignWidth);
    }
    return plan;
}

int DelayMarkerLeft(int position, int lineWidth, int sliderMax)
{
    if (sliderMax <= 0)
        return 40;
    return int((long long)position * (lineWidth - 90) / sliderMax) + 40;
}

} // namespace app
