/*
 * Draws, measures and hit-tests a small HTML-like markup inside a rectangle. PrepareHTMLText first
 * rewrites the whole text (entities, line breaks); then TRenderer::Run lays it out line by line.
 * Line splits the text into word chunks and tags, Chunk measures and wraps each chunk, and Tag
 * hands each tag to a handler chosen by its letters. Each line is first run as a measuring pass
 * and then, unless only measuring, run again over the same text from the same saved TState as a
 * drawing pass, so tag effects replay identically. Height, width, plain text, link counts and the
 * link under the point gather in the caller's THTMLDrawResult.
 */
#include "controls/smooth/HTMLText.h"

#include "controls/smooth/PictureContainer.h"
#include "framework/Canvas.h"
#include "framework/ImageList.h"
#include "framework/gdiplus/GdiPlusObjects.h"

#include <QFileIconProvider>
#include <QFileInfo>
#include <QIcon>
#include <QPainter>
#include <algorithm>
#include <memory>
#include <optional>

namespace fx
{

namespace
{

// Stands for an "&" that an entity gave, so that it starts no second entity.
constexpr char16_t AmpMark = 0xFDD0;
// Bounds of the markup's numbers: sizes, indents, picture sizes and list levels.
constexpr int MaxNumber = 32767;
// Cap for a FONT SIZE value outside 1 to 5; sizes 1 to 5 pick from a fixed table instead.
constexpr int MaxPointSize = 1000;
// Cap on nested list depth, reached by counting opening U tags other than <U>.
constexpr int MaxListLevel = 1000;
// Horizontal room in pixels that each list level adds before an item, and the width a bullet is
// drawn in.
constexpr int BulletWidth = 12;

// Maps an entity's literal spelling, with its & and ;, to the character it becomes.
struct TEntity {
    const char* Name;
    char16_t Ch;
};
// Decoded once over the whole text by PrepareHTMLText, before tags are split out; &amp; becomes
// AmpMark rather than '&', so "&amp;lt;" survives as the mark followed by "lt;" and is not read as
// &lt; by the chunk pass.
const TEntity WholeTextEntities[] = {{"&amp;", AmpMark},   {"&quot;", u'"'},    {"&sect;", 0xA7},
                                     {"&permil;", 0x2030}, {"&reg;", 0xAE},     {"&copy;", 0xA9},
                                     {"&para;", 0xB6},     {"&trade;", 0x2122}, {"&euro;", 0x20AC}};
// Decoded per text chunk only, after tags are split out, so "&lt;" yields a '<' that cannot start
// a tag.
const TEntity ChunkEntities[] = {{"&nbsp;", u' '}, {"&lt;", u'<'}, {"&gt;", u'>'}};

// Copies the text, replacing each table entity found at an '&', matched case-insensitively; the
// first table entry that fits wins. An '&' that starts no entry is copied as is, and text with no
// '&' is returned untouched.
template <std::size_t N> QString DecodeEntities(const QString& text, const TEntity (&table)[N])
{
    if (!text.contains(u'&'))
        return text;
    QString out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size();) {
        bool found = false;
        if (text[i] == u'&')
            for (const TEntity& e : table) {
                const QLatin1StringView name(e.Name);
                if (QStringView(text).mid(i).startsWith(name, Qt::CaseInsensitive)) {
                    out += QChar(e.Ch);
                    i += name.size();
                    found = true;
                    break;
                }
            }
        if (!found)
            out += text[i++];
    }
    return out;
}

// Turns the marks left by &amp; back into '&', only after all entity decoding is done; for example
// "&amp;lt;" ends as the literal text "&lt;".
QString Unmark(QString s)
{
    return s.replace(QChar(AmpMark), u'&');
}

struct TNamedColour {
    const char* Name;
    fw::TColor Value;
};
// Names are compared lower-cased by HTMLColor. The literal values use the same byte order that
// HTMLColor builds from "#" codes, with the first hex pair in the lowest byte.
const TNamedColour ColourNames[] = {
    {"clred", 0x0000FF},
    {"clblack", 0x000000},
    {"clblue", 0xFF0000},
    {"clgreen", 0x008000},
    {"claqua", 0xFFFF00},
    {"clyellow", 0x00FFFF},
    {"clfuchsia", 0xFF00FF},
    {"clwhite", 0xFFFFFF},
    {"cllime", 0x00FF00},
    {"clsilver", 0xC0C0C0},
    {"clgray", 0x808080},
    {"clolive", 0x008080},
    {"clnavy", 0x800000},
    {"clpurple", 0x800080},
    {"clteal", 0x808000},
    {"clmaroon", 0x000080},
    {"clbackground", fw::SysColor(1)},
    {"clactivecaption", fw::SysColor(2)},
    {"clinactivecaption", fw::SysColor(3)},
    {"clmenu", fw::SysColor(4)},
    {"clwindow", fw::SysColor(5)},
    {"clwindowframe", fw::SysColor(6)},
    {"clmenutext", fw::SysColor(7)},
    {"clwindowtext", fw::SysColor(8)},
    {"clcaptiontext", fw::SysColor(9)},
    {"clactiveborder", fw::SysColor(10)},
    {"clinactiveborder", fw::SysColor(11)},
    {"clappworkspace", fw::SysColor(12)},
    {"clhighlight", fw::SysColor(13)},
    {"clhighlighttext", fw::SysColor(14)},
    {"clbtnface", fw::SysColor(15)},
    {"clbtnshadow", fw::SysColor(16)},
    {"clgraytext", fw::SysColor(17)},
    {"clbtntext", fw::SysColor(18)},
    {"clinactivecaptiontext", fw::SysColor(19)},
    {"clbtnhighlight", fw::SysColor(20)},
    {"cl3ddkshadow", fw::SysColor(21)},
    {"cl3dlight", fw::SysColor(22)},
    {"clinfotext", fw::SysColor(23)},
    {"clinfobk", fw::SysColor(24)},
};

// Reads two hex digits at `at` as 0 to 255. A short string, a digit that is not hex, or a sign or
// space in either place gives 0. For "#80FF00" at 1 this gives 0x80.
int HexPair(const QString& s, qsizetype at)
{
    if (at + 2 > s.size())
        return 0;
    bool ok = false;
    const int v = s.mid(at, 2).toInt(&ok, 16);
    return ok && v >= 0 && v <= 255 && s[at].isLetterOrNumber() && s[at + 1].isLetterOrNumber() ? v : 0;
}

// The value of an attribute: the text between the first two double quotes from `from` on; empty
// without them.
QString Quoted(const QString& tag, qsizetype from)
{
    const qsizetype q1 = tag.indexOf(u'"', from);
    if (q1 < 0)
        return QString();
    const qsizetype q2 = tag.indexOf(u'"', q1 + 1);
    // An opening quote with no closing one gives empty, as does no quote at all; the value is
    // unmarked so an &amp; inside it reads as '&'.
    return q2 < 0 ? QString() : Unmark(tag.mid(q1 + 1, q2 - q1 - 1));
}

// An attribute found by a case-insensitive search of its name anywhere in the tag; `skip` characters
// after the name are passed over before the quotes are looked for. Empty optional when the name is not
// there.
std::optional<QString> Attribute(const QString& tag, const QString& name, int skip = 0)
{
    // The search is a plain substring one, so a name also matches inside a longer one: COLOR would
    // be found within BGCOLOR, which is why OpenFont passes " COLOR" with a leading space.
    const qsizetype at = tag.indexOf(name, 0, Qt::CaseInsensitive);
    if (at < 0)
        return std::nullopt;
    // The quotes are searched from after the name, so the value need not follow the name directly;
    // Attribute(tag, "X", 1) passes one character after X.
    return Quoted(tag, at + name.size() + skip);
}

// Parses a trimmed attribute value as a whole number and clamps it to ±MaxNumber, so " 99999"
// gives 32767; a missing value or one that is not an integer gives no number.
std::optional<int> Number(const std::optional<QString>& text)
{
    if (!text)
        return std::nullopt;
    bool ok = false;
    const qlonglong v = text->trimmed().toLongLong(&ok);
    if (!ok)
        return std::nullopt;
    return int(std::clamp<qlonglong>(v, -MaxNumber, MaxNumber));
}

// The working font and colours carried from line to line.
struct TState {
    // Empty until the constructor copies the starting font's name; </FONT> restores it from Start.
    QString FontName;
    // Zero or less makes Chunk skip text entirely, neither measured nor drawn.
    int PointSize = 8;
    fw::TFontStyles Style = 0;
    fw::TColor Color = fw::clBlack;
    // Background behind text; clNone draws none.
    fw::TColor Bk = fw::clNone;
    // True between an A tag and its closing tag; only then does DrawChunk test the point against
    // the text.
    bool LinkOpen = false;
    bool LinkHovered = false;
    // The first quoted value of the open A tag.
    QString Href;
    // Counts A tags met so far, so the first link is 1; Run reports the final count.
    int LinkCount = 0;
    // Counts IMG tags. It is restored with the rest of the state before a line's drawing pass, so
    // both passes number pictures alike.
    int ImageCount = 0;
    int ListLevel = 0;
    bool Shadow = false, Hidden = false, Error = false;
    // Colours saved by a HI tag and put back by its closing tag.
    fw::TColor HiColor = fw::clBlack, HiBk = fw::clNone;
    // Background saved before a FONT or BODY-style BGCOLOR, and restored by </FONT>.
    fw::TColor FontBk = fw::clNone;
    // Text and background saved while a link shows its hover colours.
    fw::TColor LinkColor = fw::clBlack, LinkBk = fw::clNone;
    int Align = 0; // 0 left, 1 right, 2 centre
    // Added to the left of each line's box after alignment, from P INDENT.
    int ParaIndent = 0;
    // Indent the current line's text starts at; Run sets it from NextIndent only after a drawing
    // pass.
    int LineIndent = 0;
    int NextIndent = 0; // the line indent the following lines take after this line's drawing pass
};

// One line of one pass.
struct TLine {
    // The line's rectangle: the full layout width in the measuring pass, the aligned box in the
    // drawing pass.
    fw::TRect Box{};
    // Width taken so far by text, pictures, list indents and offsets; used for wrapping and
    // alignment.
    int W = 0;
    // Height of the line: at least the height of "gh" in the font at the line's start, raised by
    // taller text or pictures.
    int H = 0;
    int X = 0; // drawing position
    bool Sub = false, Sup = false;
    // Extra room below and above for subscript and superscript, added to the line's step in Run.
    int SubH = 0, SupH = 0;
    // How far text sits above the line's bottom when a picture is aligned TOP or MIDDLE; used for
    // hit testing.
    int TextOffset = 0;
    // End stops the line after a tag or a chunk that does not fit; Refused stops it before a
    // picture that does not fit.
    bool End = false, Refused = false;
    // Set by the first LI on the line, so that a second LI starts a new line.
    bool ListItem = false;
    // Used by Chunk to decide wrapping: whether text is on the line, and whether the last chunk
    // ended in a space.
    bool HasText = false, EndsInSpace = false;
    // X where the open link began on this line, and whether the point lay over its text, for the
    // hover rectangle built by CloseLink.
    int LinkLeft = 0;
    bool LinkUnderPoint = false;
};

// Metrics set through SetHTMLMetrics; not owned, and null means the built-in measuring.
const THTMLMetrics* FMetrics = nullptr;

// Returns the installed metrics, or a default instance made on first use.
const THTMLMetrics& Metrics()
{
    static const THTMLMetrics surface;
    return FMetrics ? *FMetrics : surface;
}

// Lays out one text for one call of DrawHTMLText; it holds the state carried across lines and
// writes into the caller's result as it goes.
class TRenderer
{
  public:
    TRenderer(gp::TGPGraphics* g, const fw::TFont& font, const fw::TRect& rect, const THTMLDrawParams& p,
              THTMLDrawResult& r)
        : G(g), Start(font), Rect(rect), P(p), R(r)
    {
        // The state starts from the caller's font; highlight and link colours fall back to its
        // colour.
        S.FontName = font.Name();
        S.PointSize = font.Size();
        S.Style = font.Style();
        S.Color = font.Color();
        S.HiColor = S.LinkColor = S.Color;
    }

    void Run(const QString& text);

  private:
    // Copies the working font into f, with a size of at least 1 so that a font can always be made.
    void MakeFont(fw::TFont& f) const
    {
        f.SetName(S.FontName);
        f.SetSize(std::max(1, S.PointSize));
        f.SetStyle(S.Style);
        f.SetColor(S.Color);
    }
    // Measures with the shared mutable font, so the measuring helpers can stay const.
    int TextHeight(const QString& text) const
    {
        MakeFont(FMeasureFont);
        return Metrics().Height(*G, text, FMeasureFont);
    }
    // The height of "gh" stands for a full line of the current font, covering letters that rise
    // and letters that descend.
    int GhHeight() const { return TextHeight(QStringLiteral("gh")); }
    int TextWidth(const QString& text) const
    {
        MakeFont(FMeasureFont);
        return std::max(0, Metrics().Width(*G, text, FMeasureFont));
    }
    // Drawing happens only in a drawing pass, and not when the caller asked only for hit testing
    // or measuring.
    bool Painting(bool draw) const { return draw && !P.HitTestOnly && !P.MeasureOnly; }
    // Null when the graphics object has no native painter; callers then skip the drawing that
    // needs one.
    QPainter* Painter() const { return G->Native() ? G->Native()->p : nullptr; }

    // `rest` views the prepared text; each step moves its start past what it took.
    void Line(QStringView& rest, bool draw, TLine& l);
    // Returns false, leaving rest unchanged, when the chunk must begin the next line.
    bool Chunk(QStringView& rest, QStringView raw, bool draw, TLine& l);
    void DrawChunk(const QString& text, int cw, int h, QStringView following, TLine& l);
    void Tag(QStringView& rest, bool draw, TLine& l);
    struct TTagCall;
    void OpenLink(TTagCall& t);
    void OpenB(TTagCall& t);
    void OpenError(TTagCall& t);
    void OpenFont(TTagCall& t);
    void OpenH(TTagCall& t);
    void OpenI(TTagCall& t);
    void OpenListItem(TTagCall& t);
    void OpenOffset(TTagCall& t);
    void OpenPara(TTagCall& t);
    void OpenS(TTagCall& t);
    void OpenU(TTagCall& t);
    void OpenHidden(TTagCall& t);
    void CloseLink(TTagCall& t);
    void CloseB(TTagCall& t);
    void CloseError(TTagCall& t);
    void CloseFont(TTagCall& t);
    void CloseHighlight(TTagCall& t);
    void CloseItalic(TTagCall& t);
    void CloseListItem(TTagCall& t);
    void CloseOffset(TTagCall& t);
    void ClosePara(TTagCall& t);
    void CloseS(TTagCall& t);
    void CloseU(TTagCall& t);
    void CloseHidden(TTagCall& t);
    // Handler tables looked up by the tag's letter after '<' or '</'.
    static const std::pair<char16_t, void (TRenderer::*)(TTagCall&)> OpenTags[], CloseTags[];
    void OpenTag(const QString& tag, const QString& up, bool draw, TLine& l, bool& keep);
    void CloseTag(const QString& tag, const QString& up, bool draw, TLine& l);
    void Picture(const QString& tag, const QString& up, bool draw, TLine& l, bool& keep);
    struct TPictureRef;
    TPictureRef FindPicture(const QString& tag, const QString& up);
    void DrawPicture(const TPictureRef& r, int x, int top);
    void ListItem(const QString& up, bool draw, TLine& l, bool& keep);
    void Fill(fw::TColor c, int x, int y, int w, int h, bool ellipse);

    gp::TGPGraphics* G;
    const fw::TFont& Start;
    fw::TRect Rect;
    const THTMLDrawParams& P;
    THTMLDrawResult& R;
    TState S;
    // Compared with ImageCount: the picture whose count equals it draws its ALT source instead of
    // SRC.
    int HoverPicture = -1;          // the picture under the point, found by a measuring pass
    mutable fw::TFont FMeasureFont; // the working font, for measuring only
};

void TRenderer::Run(const QString& text)
{
    // The text is cut to MaxHTMLTextLength before preparing, so entity decoding and line-break
    // rewriting never see more than that.
    const QString prepared = PrepareHTMLText(text.left(MaxHTMLTextLength));
    QStringView rest = prepared;
    if (rest.isEmpty()) {
        // Empty text still reports the height of one line plus the 2-pixel margin that is also
        // added below.
        R.Height = GhHeight() + 2;
        return;
    }
    // Lines start one pixel in from the rectangle's left edge.
    fw::TRect lineRect = Rect;
    lineRect.Left += 1;
    int top = Rect.Top;
    int height = 0;
    while (!rest.isEmpty()) {
        // The state before the line is kept so the drawing pass can replay the line's tags from
        // the same starting point.
        const TState saved = S;
        const int gh = GhHeight();
        TLine m;
        m.H = gh;
        m.Box = lineRect;
        m.Box.Top = top;
        m.X = lineRect.Left + S.LineIndent;
        const QStringView before = rest;
        // The measuring pass consumes the line's text and finds its width and heights; every
        // wrapping decision is made here.
        Line(rest, false, m);
        if (rest.size() == before.size()) {
            // A line that took nothing cannot happen by the rules; never loop on one.
            rest = rest.sliced(1);
            continue;
        }
        // The exact text the measuring pass took; the drawing pass runs over only this.
        const QStringView consumed = before.first(before.size() - rest.size());
        // Line spacing separates lines, so the last line gets none.
        if (!rest.isEmpty())
            m.H += std::clamp(P.LineSpacing, 0, MaxNumber);
        fw::TRect box = lineRect;
        box.Top = top;
        // Right alignment sets the left edge to Right minus the width when the line fits. Centring
        // adds half the spare room: a 200-pixel box and a 120-pixel line move Left by 40. A line
        // wider than the box stays left.
        if (S.Align == 1 && box.Right - m.W > box.Left)
            box.Left = box.Right - m.W;
        else if (S.Align == 2 && box.Right - box.Left - m.W > 0)
            box.Left += (box.Right - box.Left - m.W) / 2;
        box.Left += S.ParaIndent;
        box.Bottom = top + m.H + m.SubH + m.SupH;
        if (!P.MeasureOnly) {
            // Restoring the state undoes the measuring pass's tag effects. The drawing pass, which
            // alone applies hover, highlight and error styles, therefore starts from the same
            // state.
            S = saved;
            TLine d;
            // Heights come from the measuring pass, since the drawing pass places text in a box
            // already sized.
            d.H = m.H;
            d.SubH = m.SubH;
            d.SupH = m.SupH;
            d.TextOffset = m.TextOffset;
            d.Box = box;
            d.X = box.Left + S.LineIndent;
            d.LinkLeft = box.Left;
            QStringView again = consumed;
            Line(again, true, d);
            // An OFS indent applies only from the next line on; in measure-only mode this never
            // runs and LineIndent keeps its value.
            S.LineIndent = S.NextIndent;
        }
        const int step = m.H + m.SubH + m.SupH;
        top += step;
        height += step;
        // Stops when the next line's gh height would cross the rectangle's bottom; measure-only
        // runs lay out the whole text.
        if (!P.MeasureOnly && top + gh > Rect.Bottom)
            break;
    }
    // Both totals cover only the lines laid out before any stop; the 2 pixels are the margin added
    // to every reported height.
    R.Height = height + 2;
    R.LinkCount = S.LinkCount;
}

void TRenderer::Line(QStringView& rest, bool draw, TLine& l)
{
    while (!rest.isEmpty() && !l.End && !l.Refused) {
        const qsizetype lt = rest.indexOf(u'<');
        QStringView chunk;
        // With word wrap, a chunk runs up to and including the next space when that space comes
        // before the next tag, so each word can wrap on its own; otherwise it runs up to the next
        // tag or the end.
        const qsizetype sp = P.WordWrap ? rest.indexOf(u' ') : -1;
        if (sp >= 0 && (lt < 0 || sp < lt))
            chunk = rest.left(sp + 1);
        else
            chunk = lt >= 0 ? rest.left(lt) : rest;
        // A chunk that does not fit ends the line and stays in rest, to be taken first by the next
        // line.
        if (!chunk.isEmpty() && !Chunk(rest, chunk, draw, l)) {
            l.End = true;
            break;
        }
        // A tag is handled after the chunk before it, and may end or refuse the line.
        if (!rest.isEmpty() && rest[0] == u'<')
            Tag(rest, draw, l);
    }
    // The widest line measured so far sets the reported width, plus 2.
    if (R.Width < l.W)
        R.Width = l.W + 2;
}

bool TRenderer::Chunk(QStringView& rest, QStringView raw, bool draw, TLine& l)
{
    // Entities are decoded here rather than over the whole text, so &lt; and &gt; give characters
    // that no longer split tags.
    const QString text = DecodeChunk(raw.toString());
    // A font of no size shows nothing and takes no room.
    if (S.PointSize <= 0) {
        rest = rest.sliced(raw.size());
        return true;
    }
    const int h = TextHeight(text);
    // In a SUB or SUP span, the extra room becomes half the text height while it is less than a
    // quarter of it; for a 16-pixel chunk SubH 0 becomes 8 and then stays.
    if (l.Sub && unsigned(l.SubH) < unsigned(h / 4))
        l.SubH = h / 2;
    if (l.Sup && unsigned(l.SupH) < unsigned(h / 4))
        l.SupH = h / 2;
    // The line grows to the tallest chunk, even when the chunk is hidden.
    l.H = std::max(l.H, h);
    // Plain text is gathered only in the measuring pass, so each chunk is added once.
    if (!draw)
        R.PlainText += text;
    if (S.Hidden) {
        rest = rest.sliced(raw.size());
        return true;
    }
    // A lone space takes no width, so a space chunk never forces a wrap.
    const int cw = text == QStringLiteral(" ") ? 0 : TextWidth(text);
    l.W += cw;
    // Room is measured against the full rectangle less the line indent, not against the aligned
    // box.
    const int avail = (Rect.Right - Rect.Left - 1) - S.LineIndent;
    // A chunk wider than the room fits on a line that holds no text yet, so that it gets a line of its own.
    const bool fits =
        !P.WordWrap || l.W <= avail || (cw >= avail && !l.HasText) || (l.HasText && !l.EndsInSpace);
    if (!fits) {
        l.W -= cw;
        return false;
    }
    // Only an accepted chunk is consumed; rest then views what follows it, which DrawChunk reads
    // for underlining.
    rest = rest.sliced(raw.size());
    if (draw)
        DrawChunk(text, cw, h, rest, l);
    // The position advances in both passes, so tags such as IND and pictures see the right X.
    l.X += cw;
    l.HasText = true;
    // A chunk ending in a space marks the place where the line may next break.
    l.EndsInSpace = text.endsWith(u' ');
    return true;
}

void TRenderer::DrawChunk(const QString& text, int cw, int h, QStringView following, TLine& l)
{
    // Link hit testing needs the point within the chunk's x span.
    if (S.LinkOpen && P.X >= l.X && P.X <= l.X + cw) {
        const int gh = GhHeight();
        const int bottom = l.Box.Bottom - l.TextOffset;
        // A hit needs the point within one gh height above the text's bottom, which sits
        // TextOffset above the box bottom.
        if (P.Y > bottom - gh && P.Y < bottom) {
            R.Hit = true;
        }
        // Hover is judged within one gh height below the line's top, and records the link's
        // target.
        if (P.Y > l.Box.Top && P.Y < l.Box.Top + gh) {
            R.HoverHref = S.Href;
            l.LinkUnderPoint = true;
        }
    }
    // Spaces are never drawn; their gap comes from the X position.
    if (!Painting(true) || text == QStringLiteral(" "))
        return;
    int top = l.Box.Top;
    // Superscript draws half the extra top room higher, and subscript half the extra bottom room
    // lower.
    if (l.Sup)
        top -= l.SupH / 2;
    if (l.Sub)
        top += l.SubH / 2;
    QString shown = text;
    // While underlining, an underscore is added to the drawn text when the text after this chunk
    // does not begin with a tag and a space comes before the next </A. The underline then runs
    // past the word's end.
    if (S.Style & fw::fsUnderline) {
        QStringView after = following;
        const qsizetype sp = after.indexOf(u' ');
        if (sp >= 0) {
            after = after.left(sp + 1);
            const qsizetype lt = after.indexOf(u'<');
            if (lt >= 0)
                after = after.left(lt);
        }
        const QString from = text + following.toString();
        const qsizetype close = from.indexOf(QStringLiteral("</A"), 0, Qt::CaseInsensitive);
        const qsizetype space = from.indexOf(u' ');
        if (!after.isEmpty() && close >= 0 && space >= 0 && space < close)
            shown += u'_';
    }
    fw::TFont f;
    MakeFont(f);
    // The shadow is drawn first, offset by the clamped ShadowOffset and in ShadowColor, so the
    // text covers it.
    if (S.Shadow) {
        const int off = std::clamp(P.ShadowOffset, -MaxNumber, MaxNumber);
        fw::TFont sf;
        MakeFont(sf);
        sf.SetColor(P.ShadowColor);
        fw::TRect r{l.X + off, top + off, l.Box.Right + off, l.Box.Bottom + off};
        G->DrawText(shown, int(shown.size()), S.Bk, 0, sf, r);
    }
    fw::TRect r{l.X, top, l.Box.Right, l.Box.Bottom};
    G->DrawText(shown, int(shown.size()), S.Bk, 0, f, r);
    // The drawing font carries no strike-out: it is drawn here.
    if (S.Style & fw::fsStrikeOut) {
        gp::TGPPen pen(gp::OpaqueArgbFromColor(S.Color), 1);
        // Struck through at half the chunk's height from its top, across exactly its measured
        // width.
        G->DrawLine(&pen, gp::REAL(l.X), gp::REAL(top + h / 2), gp::REAL(l.X + cw), gp::REAL(top + h / 2));
    }
    if (S.Error) {
        // The zigzag hangs just above the line's bottom less the subscript room.
        const int b = l.Box.Bottom - l.SubH;
        // A fixed function of x, so that the zigzags of neighbouring chunks join.
        const auto zig = [b](int x) { return ((x % 4) + 4) % 4 == 0 ? b - 4 : b - 2; };
        gp::TGPPen pen(gp::OpaqueArgb(255, 0, 0), 1);
        // Only where it can show: within the layout rectangle.
        const int right = std::min(l.X + cw, Rect.Right + 4);
        // x starts even, so the points alternate between the two heights: x = 8, 10, 12 gives b-4,
        // b-2, b-4. The loop draws at least one segment and stops after the one starting at or
        // beyond right.
        for (int x = (std::max(l.X, Rect.Left - 4) / 2) * 2;; x += 2) {
            G->DrawLine(&pen, gp::REAL(x), gp::REAL(zig(x)), gp::REAL(x + 2), gp::REAL(zig(x + 2)));
            if (x >= right)
                break;
        }
    }
}

void TRenderer::Tag(QStringView& rest, bool draw, TLine& l)
{
    // A short tail with no '>' cannot be a tag; its '<' is dropped and the rest is read as text.
    if (rest.size() < 3 && !rest.contains(u'>')) {
        rest = rest.sliced(1);
        return;
    }
    const qsizetype gt = rest.indexOf(u'>');
    // The tag runs to the first '>' inclusive; without one, all the remaining text is the tag.
    const QString tag = (gt < 0 ? rest : rest.first(gt + 1)).toString();
    // Handlers compare the capitalised copy, so tag names match in any case.
    const QString up = tag.toUpper();
    bool keep = false;
    if (up.startsWith(QStringLiteral("</")))
        CloseTag(tag, up, draw, l);
    else
        OpenTag(tag, up, draw, l, keep);
    // A handler that sets keep leaves the tag in rest, so it is read again at the start of the
    // next line.
    if (!keep)
        rest = rest.sliced(tag.size());
}

// A tag as its handler gets it: the tag as written and in capitals, its letter after the first,
// whether the pass draws, and the line; a handler sets Keep when the tag starts the next line.
struct TRenderer::TTagCall {
    const QString& Tag;
    const QString& Up;
    // The letter after the dispatch letter, such as 'R' for <BR>; it tells apart tags with the
    // same first letter.
    QChar C1;
    bool Draw;
    // True only when drawing and the caller's text is not selected; background colour changes need
    // it.
    bool Paint;
    TLine& L;
    bool& Keep;
};

namespace
{
// Returns a null character past the end, so short tags compare unequal to every letter.
QChar At(const QString& s, qsizetype i)
{
    return s.size() > i ? s[i] : QChar();
}
} // namespace

// The handlers of the opening and the closing tags, by their first letter.
const std::pair<char16_t, void (TRenderer::*)(TRenderer::TTagCall&)> TRenderer::OpenTags[] = {
    {u'A', &TRenderer::OpenLink},     {u'B', &TRenderer::OpenB},      {u'E', &TRenderer::OpenError},
    {u'F', &TRenderer::OpenFont},     {u'H', &TRenderer::OpenH},      {u'I', &TRenderer::OpenI},
    {u'L', &TRenderer::OpenListItem}, {u'O', &TRenderer::OpenOffset}, {u'P', &TRenderer::OpenPara},
    {u'S', &TRenderer::OpenS},        {u'U', &TRenderer::OpenU},      {u'Z', &TRenderer::OpenHidden}};
// The closing table pairs with the opening one letter by letter; a closing tag's letter sits at
// index 2, after '</'.
const std::pair<char16_t, void (TRenderer::*)(TRenderer::TTagCall&)> TRenderer::CloseTags[] = {
    {u'A', &TRenderer::CloseLink},     {u'B', &TRenderer::CloseB},         {u'E', &TRenderer::CloseError},
    {u'F', &TRenderer::CloseFont},     {u'H', &TRenderer::CloseHighlight}, {u'I', &TRenderer::CloseItalic},
    {u'L', &TRenderer::CloseListItem}, {u'O', &TRenderer::CloseOffset},    {u'P', &TRenderer::ClosePara},
    {u'S', &TRenderer::CloseS},        {u'U', &TRenderer::CloseU},         {u'Z', &TRenderer::CloseHidden}};

void TRenderer::OpenTag(const QString& tag, const QString& up, bool draw, TLine& l, bool& keep)
{
    // For "<BR>" the dispatch letter is 'B' and C1 is 'R'; a tag whose letter has no entry is
    // consumed and ignored.
    TTagCall t{tag, up, At(up, 2), draw, draw && !P.Selected, l, keep};
    for (const auto& [letter, handler] : OpenTags)
        if (At(up, 1) == QChar(letter))
            (this->*handler)(t);
}

void TRenderer::CloseTag(const QString& tag, const QString& up, bool draw, TLine& l)
{
    bool keep = false;
    // Closing handlers never keep their tag, so keep is local and discarded.
    TTagCall t{tag, up, At(up, 3), draw, draw && !P.Selected, l, keep};
    for (const auto& [letter, handler] : CloseTags)
        if (At(up, 2) == QChar(letter))
            (this->*handler)(t);
}

void TRenderer::OpenLink(TTagCall& t)
{
    // Links are counted from 1 here, while FocusLink below is compared against the count less 1,
    // so FocusLink is 0-based.
    ++S.LinkCount;
    S.LinkOpen = true;
    // The target is the first quoted value anywhere in the tag, whatever attribute it belongs to.
    S.Href = Quoted(t.Tag, 0);
    S.LinkHovered = S.LinkCount == P.HoverLink;
    t.L.LinkLeft = t.L.X;
    t.L.LinkUnderPoint = false;
    if (t.Draw && S.LinkCount - 1 == P.FocusLink)
        R.FocusHref = S.Href;
    // Underline and hover colours apply only in the drawing pass: for each link when HoverStyle is
    // off, and only for the hovered link when it is on. The replaced colours are saved for
    // CloseLink.
    if (t.Draw && (!P.HoverStyle || S.LinkHovered)) {
        S.Style |= fw::fsUnderline;
        if (P.HoverColor != fw::clNone) {
            S.LinkBk = S.Bk;
            S.Bk = P.HoverColor;
        }
        if (P.HoverTextColor != fw::clNone) {
            S.LinkColor = S.Color;
            S.Color = P.HoverTextColor;
        }
    }
    // The link colour replaces the text colour unless the text is selected or a hover text colour
    // already applies to this hovered link.
    if (!P.Selected && !(P.HoverStyle && S.LinkHovered && P.HoverTextColor != fw::clNone))
        S.Color = P.URLColor;
}

void TRenderer::OpenB(TTagCall& t)
{
    // Only the exact tag <B> sets bold; longer B tags are told apart by their second letter.
    if (t.Up == QStringLiteral("<B>")) {
        S.Style |= fw::fsBold;
    } else if (t.C1 == u'R') {
        // A BR ends the line, and adds a carriage return to the plain text once, in the measuring
        // pass.
        t.L.End = true;
        if (!t.Draw)
            R.PlainText += u'\r';
    } else if (t.C1 == u'L') {
        // A B tag with L as its next letter turns the text white while Blink is off.
        if (!P.Blink)
            S.Color = fw::clWhite;
    } else if (t.C1 == u'O') {
        // The search for BGCOLOR also matches BGCOLORTO; when BGCOLORTO is present the background
        // is cleared instead of set.
        const auto bg = Attribute(t.Up, QStringLiteral("BGCOLOR"));
        if (t.Paint && bg) {
            if (t.Up.contains(QStringLiteral("BGCOLORTO")))
                S.Bk = fw::clNone;
            else
                S.Bk = S.FontBk = HTMLColor(*bg);
        }
    }
}

void TRenderer::OpenError(TTagCall& t)
{
    // The error zigzag flag is set only when drawing, so measuring leaves it unchanged.
    if (t.Draw)
        S.Error = true;
}

void TRenderer::OpenFont(TTagCall& t)
{
    // Attributes are read from the capitalised tag after its first five characters, the length of
    // "<FONT".
    const QString a = t.Up.mid(5);
    if (const auto face = Attribute(a, QStringLiteral("FACE")))
        S.FontName = *face;
    // The leading space keeps this from matching the COLOR inside BGCOLOR; selected text keeps its
    // colour.
    if (const auto colour = Attribute(a, QStringLiteral(" COLOR")); colour && !P.Selected)
        S.Color = HTMLColor(*colour);
    if (const auto bg = Attribute(a, QStringLiteral("BGCOLOR")); bg && t.Paint) {
        // The background in force is saved in FontBk for </FONT> before the new one is set.
        S.FontBk = S.Bk;
        S.Bk = HTMLColor(*bg);
    }
    // SIZE's value is the first quoted text after the '=' that follows SIZE; without an '=' the
    // size stays.
    if (const qsizetype at = a.indexOf(QStringLiteral("SIZE")); at >= 0) {
        const qsizetype eq = a.indexOf(u'=', at);
        std::optional<QString> value;
        if (eq >= 0)
            value = Quoted(a, eq);
        if (const auto n = Number(value)) {
            static const int sizes[5] = {8, 10, 12, 14, 16};
            // Sizes 1 to 5 map to 8, 10, 12, 14 and 16 points, so "3" gives 12. Other values are
            // used as points, capped at MaxPointSize: "24" gives 24, and "0" or a negative value
            // hides the text that follows.
            S.PointSize = *n >= 1 && *n <= 5 ? sizes[*n - 1] : std::min(*n, MaxPointSize);
        }
    }
}

void TRenderer::OpenH(TTagCall& t)
{
    if (t.C1 == u'I') {
        if (t.Draw) {
            // HI saves the colours for its closing tag and then uses the system highlight colours.
            S.HiColor = S.Color;
            S.HiBk = S.Bk;
            S.Bk = fw::clHighlight;
            S.Color = fw::clHighlightText;
        }
    } else if (t.C1 == u'R') {
        // HR ends the line and draws a rule across the whole rectangle, one pixel below the line's
        // bottom less the subscript room.
        t.L.End = true;
        if (Painting(t.Draw)) {
            gp::TGPPen pen(gp::OpaqueArgb(0, 0, 0), 1);
            const int y = t.L.Box.Bottom - t.L.SubH + 1;
            G->DrawLine(&pen, gp::REAL(Rect.Left), gp::REAL(y), gp::REAL(Rect.Right), gp::REAL(y));
        }
    }
}

void TRenderer::OpenI(TTagCall& t)
{
    if (t.Up == QStringLiteral("<I>")) {
        S.Style |= fw::fsItalic;
    } else if (t.C1 == u'N') {
        if (const auto x = Number(Attribute(t.Tag, QStringLiteral("X"), 1)); x && *x > t.L.W) {
            t.L.W = *x;
            t.L.X = t.L.Box.Left + *x;
        }
    } else if (t.C1 == u'M') {
        // IMG is handled by Picture, which may keep the tag for the next line.
        Picture(t.Tag, t.Up, t.Draw, t.L, t.Keep);
    }
}

void TRenderer::OpenListItem(TTagCall& t)
{
    ListItem(t.Up, t.Draw, t.L, t.Keep);
}

void TRenderer::OpenOffset(TTagCall& t)
{
    // OFS sets the line's width and position to the value, never below 0. It also sets NextIndent,
    // so following lines start there once this line is drawn; </OFS> resets only NextIndent.
    if (t.C1 == u'F')
        if (const auto x = Number(Attribute(t.Tag, QStringLiteral("X"), 1))) {
            const int v = std::max(0, *x);
            t.L.W = v;
            S.NextIndent = v;
            t.L.X = t.L.Box.Left + v;
        }
}

void TRenderer::OpenPara(TTagCall& t)
{
    // All three words are tested in order, so when a value holds several, CENTER wins over LEFT
    // and LEFT over RIGHT.
    if (const auto align = Attribute(t.Up, QStringLiteral("ALIGN"))) {
        if (align->contains(QStringLiteral("RIGHT")))
            S.Align = 1;
        if (align->contains(QStringLiteral("LEFT")))
            S.Align = 0;
        if (align->contains(QStringLiteral("CENTER")))
            S.Align = 2;
    }
    // INDENT stays in force for following lines until another P sets it; </P> leaves it as it is.
    if (const auto indent = Number(Attribute(t.Up, QStringLiteral("INDENT"))))
        S.ParaIndent = std::max(0, *indent);
    if (t.Draw && t.Up.contains(QStringLiteral("BGCOLORTO")))
        S.Bk = fw::clNone;
}

void TRenderer::OpenS(TTagCall& t)
{
    // Exact tags choose strike-out, subscript or superscript; any other S tag with H as its second
    // letter turns on shadow. Subscript and superscript are line flags, so a new line starts
    // without them.
    if (t.Up == QStringLiteral("<S>"))
        S.Style |= fw::fsStrikeOut;
    else if (t.Up == QStringLiteral("<SUB>"))
        t.L.Sub = true;
    else if (t.Up == QStringLiteral("<SUP>"))
        t.L.Sup = true;
    else if (t.C1 == u'H')
        S.Shadow = true;
}

void TRenderer::OpenU(TTagCall& t)
{
    // Any U tag other than <U> opens a list level, capped at MaxListLevel, and ends the line so
    // that items start fresh.
    if (t.Up == QStringLiteral("<U>")) {
        S.Style |= fw::fsUnderline;
    } else {
        S.ListLevel = std::min(S.ListLevel + 1, MaxListLevel);
        t.L.End = true;
    }
}

void TRenderer::OpenHidden(TTagCall&)
{
    // Hidden text still sets the line's height and the plain text in Chunk, but it takes no width
    // and is not drawn.
    S.Hidden = true;
}

void TRenderer::CloseLink(TTagCall& t)
{
    // Hover styles are undone only under the conditions in which OpenLink applied them.
    S.LinkOpen = false;
    if (!(P.HoverStyle && !S.LinkHovered) && t.Draw) {
        S.Style &= ~fw::TFontStyles(fw::fsUnderline);
        if (P.HoverColor != fw::clNone)
            S.Bk = S.LinkBk;
        if (P.HoverTextColor != fw::clNone)
            S.Color = S.LinkColor;
    }
    // Outside selection, the text colour returns to the starting font's colour, not to the colour
    // in force before the link.
    if (!P.Selected)
        S.Color = Start.Color();
    // When the point was over this link's text on this line, the hovered link is reported with a
    // rectangle from where the link began on the line to the current X.
    if (t.Draw && t.L.LinkUnderPoint) {
        R.HoverLink = S.LinkCount;
        R.HoverRect = {t.L.LinkLeft, t.L.Box.Top, t.L.X, t.L.Box.Bottom - t.L.SubH};
        t.L.LinkUnderPoint = false;
    }
}

void TRenderer::CloseB(TTagCall& t)
{
    // Any closing B tag other than </B> restores the starting font's colour.
    if (t.Up == QStringLiteral("</B>"))
        S.Style &= ~fw::TFontStyles(fw::fsBold);
    else
        S.Color = Start.Color();
}

void TRenderer::CloseError(TTagCall& t)
{
    if (t.Draw)
        S.Error = false;
}

void TRenderer::CloseFont(TTagCall& t)
{
    // Name and size go back to the starting font's, not to those of an enclosing FONT.
    S.FontName = Start.Name();
    S.PointSize = Start.Size();
    if (t.Draw && !P.Selected) {
        S.Color = Start.Color();
        // The background goes back to the one saved by the opening FONT or BODY-style tag.
        S.Bk = S.FontBk;
    }
}

void TRenderer::CloseHighlight(TTagCall& t)
{
    if (t.Draw) {
        S.Color = S.HiColor;
        S.Bk = S.HiBk;
    }
}

void TRenderer::CloseItalic(TTagCall&)
{
    S.Style &= ~fw::TFontStyles(fw::fsItalic);
}

void TRenderer::CloseListItem(TTagCall& t)
{
    // </LI> ends the line.
    t.L.End = true;
}

void TRenderer::CloseOffset(TTagCall&)
{
    S.NextIndent = 0;
}

void TRenderer::ClosePara(TTagCall& t)
{
    // </P> ends the line and, when drawing, clears any background; alignment and indent stay.
    t.L.End = true;
    if (t.Draw)
        S.Bk = fw::clNone;
}

void TRenderer::CloseS(TTagCall& t)
{
    // </SU… clears both subscript and superscript, </SH… ends shadow, and any other closing S tag
    // ends strike-out.
    if (t.C1 == u'U') {
        t.L.Sub = t.L.Sup = false;
    } else if (t.C1 == u'H') {
        S.Shadow = false;
    } else {
        S.Style &= ~fw::TFontStyles(fw::fsStrikeOut);
    }
}

void TRenderer::CloseU(TTagCall& t)
{
    // </U> ends underline; other closing U tags leave a list level, or end underline when no level
    // is open.
    if (t.Up == QStringLiteral("</U>"))
        S.Style &= ~fw::TFontStyles(fw::fsUnderline);
    else if (S.ListLevel > 0)
        --S.ListLevel;
    else
        S.Style &= ~fw::TFontStyles(fw::fsUnderline);
}

void TRenderer::CloseHidden(TTagCall&)
{
    S.Hidden = false;
}

void TRenderer::Fill(fw::TColor c, int x, int y, int w, int h, bool ellipse)
{
    // Fills with the colour made opaque.
    gp::TGPSolidBrush brush(gp::OpaqueArgbFromColor(c));
    if (ellipse)
        G->FillEllipse(&brush, gp::REAL(x), gp::REAL(y), gp::REAL(w), gp::REAL(h));
    else
        G->FillRectangle(&brush, gp::REAL(x), gp::REAL(y), gp::REAL(w), gp::REAL(h));
}

// A picture a tag names: from the image list, a system icon, or the picture container.
struct TRenderer::TPictureRef {
    // None means the source could not be resolved, and Picture then ignores the tag.
    enum { None, ListImage, SystemIcon, Container } Kind = None;
    QString Src;
    // Index is the image-list index for IDX sources.
    int W = 0, H = 0, Index = -1;
    TFxGDIPPicture* Picture = nullptr;
};

TRenderer::TPictureRef TRenderer::FindPicture(const QString& tag, const QString& up)
{
    TPictureRef r;
    r.Src = Attribute(tag, QStringLiteral("SRC")).value_or(QString());
    // When the measuring pass found the point over this picture, an ALT value replaces SRC, so the
    // drawing pass shows the ALT image for the hovered picture.
    if (S.ImageCount == HoverPicture)
        if (const auto alt = Attribute(up, QStringLiteral("ALT"))) // read upper-cased, as WIDTH is
            r.Src = *alt;
    const QString& src = r.Src;
    // Requested sizes count only when both are positive, and only for container pictures.
    const int askW = std::max(0, Number(Attribute(up, QStringLiteral("WIDTH"))).value_or(0));
    const int askH = std::max(0, Number(Attribute(up, QStringLiteral("HEIGHT"))).value_or(0));
    const QString usrc = src.toUpper();
    if (usrc.startsWith(QStringLiteral("IDX:"))) {
        bool ok = false;
        // IDX: takes the number after the prefix; an index outside the image list, or no list at
        // all, leaves the kind None.
        r.Index = src.mid(4).trimmed().toInt(&ok);
        if (ok && P.Images && r.Index >= 0 && r.Index < P.Images->Count()) {
            r.Kind = TPictureRef::ListImage;
            r.W = P.Images->Width();
            r.H = P.Images->Height();
        }
    } else if (usrc.startsWith(QStringLiteral("SSYS:")) || usrc.startsWith(QStringLiteral("LSYS:"))) {
        r.Kind = TPictureRef::SystemIcon;
        // SSYS: gives 16-pixel icons and LSYS: 32-pixel ones.
        r.W = r.H = usrc.startsWith(u'S') ? 16 : 32;
    } else if (P.PictureContainer && !src.contains(u':')) {
        // Container names contain no ':', since prefixed sources are handled above or ignored.
        TFxGDIPPicture* picture = P.PictureContainer->FindPicture(src);
        if (picture && !picture->Empty()) {
            // A picture without known sizes is asked to compute them before its size is used.
            if (picture->Width() <= 0 || picture->Height() <= 0)
                picture->GetImageSizes();
            r.Kind = TPictureRef::Container;
            r.Picture = picture;
            r.W = askW > 0 && askH > 0 ? askW : picture->Width();
            r.H = askW > 0 && askH > 0 ? askH : picture->Height();
        }
    }
    return r;
}

void TRenderer::DrawPicture(const TPictureRef& r, int x, int top)
{
    const int pw = r.W, ph = r.H;
    // Image-list pictures are drawn through a canvas on the native painter, and skipped when
    // printing.
    if (r.Kind == TPictureRef::ListImage && !P.Printing) {
        if (QPainter* p = Painter()) {
            fw::TCanvas canvas(*p);
            P.Images->Draw(canvas, x, top, r.Index);
        }
    } else if (r.Kind == TPictureRef::SystemIcon) {
        // Looked up only to be drawn: the size is the system's icon size either way.
        const QString path = r.Src.mid(5);
        QFileIconProvider provider;
        bool isIndex = false;
        // A number after the prefix picks an icon type, wrapped into 0 to 6 so that -1 gives 6.
        // Any other text is a file path, reduced to its file name when no such file exists.
        const int n = path.trimmed().toInt(&isIndex);
        QIcon icon;
        if (isIndex)
            icon = provider.icon(QAbstractFileIconProvider::IconType(((n % 7) + 7) % 7));
        else
            icon = provider.icon(QFileInfo(QFileInfo::exists(path) ? path : QFileInfo(path).fileName()));
        if (QPainter* p = Painter()) {
            // When printing, the icon's target rectangle is scaled by the clamped scale while the
            // pixmap is taken at its nominal size.
            const double scale = P.Printing ? std::clamp(P.Scale, 0.01, 100.0) : 1.0;
            const int w = int(pw * scale), h = int(ph * scale);
            p->drawPixmap(QRect(x, top, w, h), icon.pixmap(pw, ph));
        }
    } else if (r.Kind == TPictureRef::Container) {
        // Container pictures are drawn into a rectangle of the chosen width and height.
        r.Picture->GDIPDraw(*G, fw::TRect{x, top, x + pw, top + ph});
    }
}

void TRenderer::Picture(const QString& tag, const QString& up, bool draw, TLine& l, bool& keep)
{
    // The count rises before the lookup, so FindPicture can compare it with HoverPicture.
    ++S.ImageCount;
    const TPictureRef r = FindPicture(tag, up);
    if (r.Kind == TPictureRef::None)
        return;
    const int pw = r.W, ph = r.H;
    const int rw = Rect.Right - Rect.Left;
    if (l.W + pw > rw && pw < rw) {
        // The line ends before the picture; its tag stays for the next line.
        --S.ImageCount;
        // Undoing the count lets the picture keep its number when it is retried on the next line.
        l.Refused = true;
        keep = true;
        return;
    }
    const int top = l.Box.Top;
    // Only the measuring pass records the hovered picture, so its ALT is in force when the drawing
    // pass reaches it; a picture inside a link also counts as a hit.
    if (P.X >= l.X && P.X < l.X + pw && P.Y >= top && P.Y < top + ph) {
        if (!draw)
            HoverPicture = S.ImageCount;
        if (S.LinkOpen && draw)
            R.Hit = true;
    }
    if (Painting(draw))
        DrawPicture(r, l.X, top);
    l.W += pw;
    l.X += pw;
    l.H = std::max(l.H, ph);
    const int gh = GhHeight();
    // TOP and MIDDLE are matched as the start of a quoted value; they raise the text to the line's
    // top or halfway up.
    if (up.contains(QStringLiteral("\"TOP")))
        l.TextOffset = l.H - gh;
    else if (up.contains(QStringLiteral("\"MIDDLE")))
        l.TextOffset = (l.H - gh) / 2;
    // WRAP keeps the picture from making the line tall: the line stays one text height high, and
    // text sits at its bottom.
    if (up.contains(QStringLiteral("WRAP"))) {
        l.H = gh;
        l.TextOffset = 0;
    }
}

void TRenderer::ListItem(const QString& up, bool draw, TLine& l, bool& keep)
{
    // A second LI on the same line ends it and keeps the tag for a new line, so each item gets its
    // own line.
    if (l.ListItem) {
        l.End = true;
        keep = true;
        return;
    }
    l.ListItem = true;
    // Items indent 12 pixels per list level, so 24 at level 2; the bullet sits in the last 12 of
    // them.
    const int advance = BulletWidth * S.ListLevel;
    l.W += advance;
    l.X += advance;
    // The indent is taken in every pass, but bullets are drawn only when painting and not hidden.
    if (!Painting(draw) || S.Hidden)
        return;
    const int x = l.X - BulletWidth, y = l.Box.Top + 2;
    const auto colourText = Attribute(up, QStringLiteral("COLOR"));
    // A COLOR in the tag overrides the current text colour for the bullet only.
    const fw::TColor colour = colourText ? HTMLColor(*colourText) : S.Color;
    const QString type = Attribute(up, QStringLiteral("TYPE")).value_or(QString());
    if (type == QStringLiteral("SQUARE")) {
        Fill(colour, x, y, 8, 8, false);
    } else if (type == QStringLiteral("CIRCLE")) {
        Fill(colour, x, y, 8, 8, true);
    } else if (type == QStringLiteral("IMAGE")) {
        const QString name = Attribute(up, QStringLiteral("NAME")).value_or(QString());
        TFxGDIPPicture* pic = P.PictureContainer ? P.PictureContainer->FindPicture(name) : nullptr;
        if (pic && !pic->Empty()) {
            // An image bullet wider than BulletWidth pushes the text right by the excess, without
            // adding to the line's width.
            if (pic->Width() <= 0)
                pic->GetImageSizes();
            pic->GDIPDraw(*G, fw::TRect{x, y, x + pic->Width(), y + pic->Height()});
            if (pic->Width() > BulletWidth)
                l.X += std::min(pic->Width(), MaxNumber) - BulletWidth;
        }
    } else {
        fw::TFont f;
        MakeFont(f);
        f.SetName(QStringLiteral("Symbol"));
        f.SetStyle(0);
        f.SetColor(colour);
        // The default bullet alternates with nesting: even levels use "o" and odd levels a bullet
        // character, in a Symbol font at the current size.
        const QString marker = S.ListLevel % 2 == 0 ? QStringLiteral("o") : QString(QChar(0x2022));
        fw::TRect r{x, l.Box.Top, x + BulletWidth, l.Box.Bottom};
        G->DrawText(marker, 1, fw::clNone, 0, f, r);
    }
}

} // namespace

int THTMLMetrics::Width(gp::TGPGraphics& g, const QString& text, const fw::TFont& font) const
{
    // Width is measured by letting DrawText compute a bounding rectangle within a 32767-pixel
    // square.
    fw::TRect r{0, 0, MaxNumber, MaxNumber};
    g.DrawText(text, int(text.size()), fw::clNone, fw::DT_CALCRECT, font, r);
    return r.Right - r.Left;
}

int THTMLMetrics::Height(gp::TGPGraphics& g, const QString& text, const fw::TFont& font) const
{
    // Height comes straight from the graphics object's text height for the font.
    return g.TextHeight(text, font);
}

void SetHTMLMetrics(const THTMLMetrics* metrics)
{
    // Only the pointer is stored, so the metrics object must outlive its use; null returns to the
    // default.
    FMetrics = metrics;
}

fw::TColor HTMLColor(const QString& value)
{
    // A "#" value is read as RRGGBB into a value with red in the lowest byte: "#FF8000" gives
    // 0x0080FF. Bad or missing pairs read as 0.
    if (value.startsWith(u'#'))
        return fw::TColor(HexPair(value, 1) | (HexPair(value, 3) << 8) | (HexPair(value, 5) << 16));
    // Names match without regard to case; an unknown name gives 0.
    const QString name = value.toLower();
    for (const TNamedColour& c : ColourNames)
        if (name == QLatin1StringView(c.Name))
            return c.Value;
    return 0;
}

QString PrepareHTMLText(const QString& text)
{
    QString s = text;
    // A marker character in the input would read as an "&" later: it is not one.
    s.replace(QChar(AmpMark), QChar(0xFFFD));
    // Whole-text entities are decoded before tags are found, so &quot; yields quotes that can
    // delimit attribute values.
    s = DecodeEntities(s, WholeTextEntities);
    // Only the first "<#" is affected: its '<' and the next '>' are removed, so "<#x>" becomes the
    // text "#x".
    const qsizetype hash = s.indexOf(QStringLiteral("<#"));
    if (hash >= 0) {
        s.remove(hash, 1);
        const qsizetype gt = s.indexOf(u'>', hash);
        if (gt >= 0)
            s.remove(gt, 1);
    }
    // A carriage return becomes a BR tag and line feeds vanish, so "a\r\nb" becomes "a<BR>b".
    s.replace(u'\r', QStringLiteral("<BR>"));
    s.remove(u'\n');
    return s;
}

QString DecodeChunk(const QString& chunk)
{
    // Unmarking comes last, so an '&' from &amp; cannot start a chunk entity.
    return Unmark(DecodeEntities(chunk, ChunkEntities));
}

bool DrawHTMLText(gp::TGPGraphics* g, const fw::TFont& font, const QString& text, const fw::TRect& rect,
                  const THTMLDrawParams& params, THTMLDrawResult& result)
{
    // The result is reset first, so fields the run does not set read as their defaults.
    result = THTMLDrawResult{};
    if (!g)
        return false;
    TRenderer(g, font, rect, params, result).Run(text);
    // Returns whether the point hit a link's text or a picture inside a link.
    return result.Hit;
}

} // namespace fx
