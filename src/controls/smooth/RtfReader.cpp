/*
 * Reads RTF bytes into a TRtfDocument of paragraphs made of formatted runs, plus its font and
 * colour tables. ReadRtf cuts the input to MaxRtfBytes and hands it to a TReader, whose Read walks
 * the bytes once. Braces push and pop a stack of TGroup copies, control words go through the Words
 * table, and plain text gathers as code-page bytes. Those bytes are decoded by FlushBytes before a
 * group change, a control word or an appended symbol, so each run keeps the format of the group it
 * was read in. Append sends decoded text to the current group's destination: the last paragraph's
 * runs, the font table, the colour table, or nowhere.
 */
#include "controls/smooth/RtfReader.h"

#include "base/CodePage.h"

#include <algorithm>
#include <cstring>

namespace fx
{

namespace
{

// Groups nested deeper than this are not pushed; Skipped counts them, and all their content is
// dropped until they close.
constexpr int MaxDepth = 256;
// A control word stops after 32 letters; any letters left after that are read as plain text.
constexpr int MaxWord = 32;

enum TDestination { dText, dFontTable, dColourTable, dSkip };

struct TGroup {
    TRtfCharFormat Format;
    TDestination Destination = dText;
    int SkipAfterUnicode = 1; // \uc
};

class TReader
{
  public:
    explicit TReader(const QByteArray& bytes) : B(bytes) {}
    TRtfDocument Read();

  private:
    void ControlWord(const QByteArray& word, bool hasParam, int param);
    // A control word as its handler gets it: the reader, the group and its format, the parameter.
    struct TWord {
        TReader& R;
        TGroup& G;
        TRtfCharFormat& F;
        bool On, HasParam;
        int Param;
    };
    // Searched by exact name; a word not in the table does nothing.
    static const std::pair<const char*, void (*)(TWord&)> Words[];
    void Symbol(char c);
    void Text(const QByteArray& bytes);
    void FlushBytes();
    void Append(const QString& text);
    void EndParagraph();
    TGroup& Top() { return Stack.back(); }

    // Refers to the caller's bytes, so the array must outlive Read; ReadRtf's cut copy lives for
    // the whole call.
    const QByteArray& B;
    qsizetype At = 0;
    TRtfDocument Doc;
    std::vector<TGroup> Stack;
    int Skipped = 0;     // groups deeper than the bound
    int PendingSkip = 0; // characters still to pass over after a \u
    QByteArray Bytes;    // code-page bytes not yet decoded
    // Set by \ansicpg and kept for the rest of the document, whatever the group.
    CodePage Page = CodePage::Windows1252;
    // Belongs to the reader, not the group, so a '}' does not restore it; it is written onto a
    // paragraph when that paragraph ends.
    TRtfAlign Align = raLeft;
    TRtfFont Font; // the font table entry being read
    QString FontName;
    // Components of the colour-table entry being read; ColourSet records whether any was given.
    int Red = 0, Green = 0, Blue = 0;
    bool ColourSet = false;
};

TRtfDocument TReader::Read()
{
    // Only records whether the header is there; bytes without it are parsed the same way.
    Doc.IsRtf = B.startsWith("{\\rtf");
    Doc.Paragraphs.emplace_back();
    // The base group is never popped, because '}' pops only while more than one group is left, so
    // Top() always has a group.
    Stack.push_back({});
    while (At < B.size()) {
        const char c = B[At];
        if (c == '{') {
            ++At;
            // Flush before the group changes, so pending bytes get the format of the group they
            // were read in.
            FlushBytes();
            if (Stack.size() >= MaxDepth)
                ++Skipped;
            else
                Stack.push_back(Top());
        } else if (c == '}') {
            ++At;
            FlushBytes();
            if (Skipped > 0)
                --Skipped;
            else if (Stack.size() > 1) {
                // A font entry whose name had no closing ';' is still stored when its group
                // closes.
                if (Top().Destination == dFontTable && !FontName.isEmpty()) {
                    Font.Name = FontName.trimmed();
                    Doc.Fonts.push_back(Font);
                    FontName.clear();
                }
                Stack.pop_back();
            }
        } else if (c == '\\') {
            ++At;
            if (At >= B.size())
                break;
            const char n = B[At];
            if ((n >= 'a' && n <= 'z') || (n >= 'A' && n <= 'Z')) {
                const qsizetype start = At;
                while (At < B.size() && At - start < MaxWord &&
                       ((B[At] >= 'a' && B[At] <= 'z') || (B[At] >= 'A' && B[At] <= 'Z')))
                    ++At;
                const QByteArray word = B.mid(start, At - start);
                bool negative = false, hasParam = false;
                long long param = 0;
                if (At < B.size() && B[At] == '-') {
                    negative = true;
                    ++At;
                }
                int digits = 0;
                while (At < B.size() && B[At] >= '0' && B[At] <= '9') {
                    // Only the first 10 digits count, which a long long holds; "\fs99999999999"
                    // gives 9999999999, clamped below to 2147483647.
                    if (digits++ < 10)
                        param = param * 10 + (B[At] - '0');
                    hasParam = true;
                    ++At;
                }
                // One space after a control word is its delimiter and not text.
                if (At < B.size() && B[At] == ' ')
                    ++At;
                param = std::clamp(negative ? -param : param, -2147483647LL, 2147483647LL);
                // Words inside skipped groups are still parsed, so At advances, but they are not
                // applied.
                if (Skipped == 0)
                    ControlWord(word, hasParam, int(param));
            } else {
                ++At;
                if (Skipped == 0)
                    Symbol(n);
            }
        } else if (c == '\r' || c == '\n') {
            // Raw line breaks are ignored; only a backslash before a line break ends a paragraph
            // (see Symbol).
            ++At;
        } else {
            const qsizetype start = At;
            while (At < B.size() && B[At] != '{' && B[At] != '}' && B[At] != '\\' && B[At] != '\r' &&
                   B[At] != '\n')
                ++At;
            if (Skipped == 0)
                Text(B.mid(start, At - start));
        }
    }
    FlushBytes();
    // Colours is never left empty: one default QColor is kept when no table gave an entry.
    if (Doc.Colours.empty())
        Doc.Colours.push_back(QColor());
    Doc.Paragraphs.back().Align = Align;
    // A trailing empty paragraph (after the last \par) is not a paragraph of the text.
    if (Doc.Paragraphs.size() > 1 && Doc.Paragraphs.back().Runs.empty())
        Doc.Paragraphs.pop_back();
    return Doc;
}

void TReader::Text(const QByteArray& bytes)
{
    for (char ch : bytes) {
        if (PendingSkip > 0) {
            --PendingSkip;
            continue;
        }
        Bytes += ch;
    }
}

void TReader::FlushBytes()
{
    if (Bytes.isEmpty())
        return;
    // The \' escape adds to Bytes without flushing, so a two-byte GBK character written as two
    // \'xx escapes is decoded as one.
    const std::string utf8 =
        CodePageToUtf8(std::string_view(Bytes.constData(), std::size_t(Bytes.size())), Page);
    Bytes.clear();
    Append(QString::fromUtf8(utf8.data(), qsizetype(utf8.size())));
}

void TReader::Append(const QString& text)
{
    if (text.isEmpty())
        return;
    switch (Top().Destination) {
    case dText: {
        std::vector<TRtfRun>& runs = Doc.Paragraphs.back().Runs;
        // A run is extended while the format stays the same, so runs break only where the format
        // changes.
        if (!runs.empty() && runs.back().Format == Top().Format)
            runs.back().Text += text;
        else
            runs.push_back({text, Top().Format});
        break;
    }
    // Text up to each ';' is one font's name; the number and charset came earlier from \f and
    // \fcharset.
    case dFontTable:
        for (QChar ch : text) {
            if (ch == u';') {
                Font.Name = FontName.trimmed();
                Doc.Fonts.push_back(Font);
                FontName.clear();
            } else {
                FontName += ch;
            }
        }
        break;
    // Only ';' matters here: "\red255\green0\blue0;" gives QColor(255,0,0), and a bare ";" gives a
    // default QColor.
    case dColourTable:
        for (QChar ch : text)
            if (ch == u';') {
                Doc.Colours.push_back(ColourSet ? QColor(Red, Green, Blue) : QColor());
                Red = Green = Blue = 0;
                ColourSet = false;
            }
        break;
    case dSkip:
        break;
    }
}

void TReader::EndParagraph()
{
    // Flush first, so the pending text ends up in the paragraph that is ending.
    FlushBytes();
    if (Doc.Colours.empty())
        Doc.Colours.push_back(QColor());
    Doc.Paragraphs.back().Align = Align;
    Doc.Paragraphs.emplace_back();
}

void TReader::Symbol(char c)
{
    switch (c) {
    case '\\':
    case '{':
    case '}':
        FlushBytes();
        if (PendingSkip > 0)
            --PendingSkip;
        else
            Append(QString(QChar(c)));
        break;
    case '~':
        FlushBytes();
        // \~ becomes U+00A0; \_ becomes a plain '-'.
        Append(QString(QChar(0xA0)));
        break;
    case '_':
        FlushBytes();
        Append(QStringLiteral("-"));
        break;
    case '\'': {
        // Two hexadecimal digits; fewer or bad ones give nothing.
        int v = 0, n = 0;
        while (n < 2 && At < B.size()) {
            const char h = B[At];
            int d = -1;
            if (h >= '0' && h <= '9')
                d = h - '0';
            else if (h >= 'a' && h <= 'f')
                d = h - 'a' + 10;
            else if (h >= 'A' && h <= 'F')
                d = h - 'A' + 10;
            if (d < 0)
                break;
            v = v * 16 + d;
            ++n;
            ++At;
        }
        // A short escape such as "\'4" uses up the one digit it read and adds nothing.
        if (n < 2)
            break;
        if (PendingSkip > 0)
            --PendingSkip;
        else
            Bytes += char(v);
        break;
    }
    case '*':
        // Only text is dropped in this group; the control words inside it still change the format
        // and the reader's state.
        Top().Destination = dSkip;
        break;
    // A backslash before a line break acts as \par.
    case '\n':
    case '\r':
        if (Top().Destination == dText)
            EndParagraph();
        break;
    default:
        break;
    }
}

// The control words and what each does; the destinations not read are skipped.
const std::pair<const char*, void (*)(TReader::TWord&)> TReader::Words[] = {
    {"par",
     [](TWord& c) {
         // \par inside the font, colour or skipped groups starts no paragraph.
         if (c.G.Destination == dText)
             c.R.EndParagraph();
     }},
    {"line", [](TWord& c) { c.R.Append(QString(QChar(0x2028))); }},
    {"tab", [](TWord& c) { c.R.Append(QStringLiteral("\t")); }},
    {"pard", [](TWord& c) { c.R.Align = raLeft; }},
    {"plain", [](TWord& c) { c.F = TRtfCharFormat{}; }},
    {"ql", [](TWord& c) { c.R.Align = raLeft; }},
    {"qc", [](TWord& c) { c.R.Align = raCenter; }},
    {"qr", [](TWord& c) { c.R.Align = raRight; }},
    {"qj", [](TWord& c) { c.R.Align = raJustify; }},
    {"b", [](TWord& c) { c.F.Bold = c.On; }},
    {"i", [](TWord& c) { c.F.Italic = c.On; }},
    {"ul", [](TWord& c) { c.F.Underline = c.On; }},
    {"ulnone", [](TWord& c) { c.F.Underline = false; }},
    {"strike", [](TWord& c) { c.F.StrikeOut = c.On; }},
    {"fs",
     [](TWord& c) {
         // \fs with no positive parameter is ignored; larger sizes are capped at 2000 half-points.
         if (c.HasParam && c.Param > 0)
             c.F.HalfPoints = std::min(c.Param, 2000);
     }},
    {"cf", [](TWord& c) { c.F.Colour = std::max(0, c.Param); }},
    {"uc", [](TWord& c) { c.G.SkipAfterUnicode = std::clamp(c.Param, 0, 10); }},
    {"ansicpg", [](TWord& c) { c.R.Page = c.Param == 936 ? CodePage::Gbk : CodePage::Windows1252; }},
    {"fonttbl", [](TWord& c) { c.G.Destination = dFontTable; }},
    {"colortbl", [](TWord& c) { c.G.Destination = dColourTable; }},
    {"f",
     [](TWord& c) {
         // Inside the font table, \f starts a new entry; elsewhere it picks the font number for
         // the text that follows.
         if (c.G.Destination == dFontTable) {
             c.R.Font = TRtfFont{};
             c.R.Font.Number = c.Param;
             c.R.FontName.clear();
         } else {
             c.F.Font = c.Param;
         }
     }},
    {"fcharset", [](TWord& c) { c.R.Font.Charset = c.Param; }},
    {"red",
     [](TWord& c) {
         c.R.Red = std::clamp(c.Param, 0, 255);
         c.R.ColourSet = true;
     }},
    {"green",
     [](TWord& c) {
         c.R.Green = std::clamp(c.Param, 0, 255);
         c.R.ColourSet = true;
     }},
    {"blue",
     [](TWord& c) {
         c.R.Blue = std::clamp(c.Param, 0, 255);
         c.R.ColourSet = true;
     }},
    {"stylesheet", [](TWord& c) { c.G.Destination = dSkip; }},
    {"info", [](TWord& c) { c.G.Destination = dSkip; }},
    {"pict", [](TWord& c) { c.G.Destination = dSkip; }},
    {"header", [](TWord& c) { c.G.Destination = dSkip; }},
    {"footer", [](TWord& c) { c.G.Destination = dSkip; }},
    {"footnote", [](TWord& c) { c.G.Destination = dSkip; }},
    {"object", [](TWord& c) { c.G.Destination = dSkip; }},
    {"field", [](TWord& c) { c.G.Destination = dSkip; }},
    {"listtable", [](TWord& c) { c.G.Destination = dSkip; }},
    {"listoverridetable", [](TWord& c) { c.G.Destination = dSkip; }},
    {"generator", [](TWord& c) { c.G.Destination = dSkip; }},
    {"themedata", [](TWord& c) { c.G.Destination = dSkip; }},
    {"colorschememapping", [](TWord& c) { c.G.Destination = dSkip; }},
    {"latentstyles", [](TWord& c) { c.G.Destination = dSkip; }},
};

void TReader::ControlWord(const QByteArray& w, bool hasParam, int param)
{
    TGroup& g = Top();
    if (w == "u") {
        FlushBytes();
        if (PendingSkip > 0) {
            --PendingSkip;
            return;
        }
        const int code = param < 0 ? param + 65536 : param;
        if (code > 0 && code < 0x10000 && !(code >= 0xD800 && code <= 0xDFFF))
            Append(QString(QChar(char16_t(code))));
        PendingSkip = g.SkipAfterUnicode;
        return;
    }
    FlushBytes();
    // Any other control word ends the fallback skipping.
    PendingSkip = 0;
    // On is false only for a zero parameter: \b0 clears bold, \b or \b1 sets it.
    TWord word{*this, g, g.Format, !hasParam || param != 0, hasParam, param};
    for (const auto& [name, handler] : Words)
        if (w == name) {
            handler(word);
            return;
        }
}

} // namespace

// Returns the first font with that number, or nullptr.
const TRtfFont* TRtfDocument::FontByNumber(int number) const
{
    for (const TRtfFont& f : Fonts)
        if (f.Number == number)
            return &f;
    return nullptr;
}

// Joins the paragraphs with '\n'; a \line stays as U+2028 inside its paragraph.
QString TRtfDocument::PlainText() const
{
    QString out;
    for (std::size_t i = 0; i < Paragraphs.size(); ++i) {
        if (i > 0)
            out += u'\n';
        for (const TRtfRun& r : Paragraphs[i].Runs)
            out += r.Text;
    }
    return out;
}

TRtfDocument ReadRtf(const QByteArray& bytes)
{
    // Bytes past MaxRtfBytes are never read.
    const QByteArray head = bytes.left(MaxRtfBytes);
    return TReader(head).Read();
}

} // namespace fx
