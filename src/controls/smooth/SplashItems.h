// The content of the splash window: the program information (name, version, legal-copyright text),
// the list items (markup lines whose oldest scroll out of view), the top-layer items (filled boxes
// with a markup text) and the free items (a picture or image-list image and a text), with the heading
// text and picture drawing they use and the pure placement rules. Owned by the splash screen; UI
// thread only.
#pragma once

#include "controls/smooth/GDIPFill.h"
#include "controls/smooth/PictureContainer.h"
#include "framework/Fonts.h"

#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace fw
{
class TCustomImageList;
}

namespace fx
{

class TGDIPPictureContainer;

enum TItemLocation {
    ilTopLeft,
    ilTopCenter,
    ilTopRight,
    ilBottomLeft,
    ilBottomCenter,
    ilBottomRight,
    ilCustom
};
enum TFxSmoothSplashScreenLocation {
    cpTopLeft,
    cpTopCenter,
    cpTopRight,
    cpCenterLeft,
    cpCenterCenter,
    cpCenterRight,
    cpBottomLeft,
    cpBottomCenter,
    cpBottomRight,
    cpCustom
};
enum TAlign { alNone, alTop, alBottom, alLeft, alRight, alClient, alCustom };
enum TTextRendering { tAntiAlias, tAntiAliasGridFit, tClearType };

// The name and version texts.
class TSplashHeadingText
{
  public:
    TSplashHeadingText();
    int Angle = 0;
    const QString& Text() const { return FText; }
    // A changed text raises OnChange.
    void SetText(const QString& v);
    fw::TFont& Font() { return FFont; }
    const fw::TFont& Font() const { return FFont; }
    TItemLocation Location = ilTopLeft;
    int PosX = 10, PosY = 100;
    int HatchStyle = 0; // horizontal
    TFxGDIPPicture& Picture() { return FPicture; }
    const TFxGDIPPicture& Picture() const { return FPicture; }
    fw::TColor ColorStart = fw::clBlack, ColorEnd = fw::clNone;
    int OpacityStart = 255, OpacityEnd = 255;
    gp::TFxGradientType GradientType = gp::gtVertical;
    // Every property but OnChange.
    void Assign(const TSplashHeadingText& source);
    std::function<void(TSplashHeadingText*)> OnChange;

  private:
    QString FText;
    fw::TFont FFont;
    TFxGDIPPicture FPicture;
};

// The version strings a program carries (legal copyright, product name, file version).
struct TVersionStrings {
    QString CopyRight, ProductName, FileVersion;
};
// Where the program's version strings come from: none by default (the program carries none); the
// application may install a reader. UI thread.
void SetVersionInfoReader(std::function<std::optional<TVersionStrings>()> reader);

class TBasicProgramInfo
{
  public:
    TBasicProgramInfo();
    bool AutoLoad = true;
    TSplashHeadingText& ProgramName() { return FName; }
    TSplashHeadingText& ProgramVersion() { return FVersion; }
    const TSplashHeadingText& ProgramName() const { return FName; }
    const TSplashHeadingText& ProgramVersion() const { return FVersion; }
    QString CopyRight;
    fw::TFont& CopyRightFont() { return FCopyRightFont; }
    const fw::TFont& CopyRightFont() const { return FCopyRightFont; }
    TItemLocation CopyRightLocation = ilTopLeft;
    int CopyRightPosX = 10, CopyRightPosY = 130;
    // Takes the program's version strings when it has them; a missing one empties its text.
    void ReadVersionInfo();
    std::function<void(TBasicProgramInfo*)> OnChange;

  private:
    TSplashHeadingText FName, FVersion;
    fw::TFont FCopyRightFont;
};

class TSplashItem : public TCollectionItem
{
  public:
    bool Assign(const TCollectionItem& source) override;
    QString Text;
    int ImageIndex = -1;
    int Tag = 0;
    TFxGDIPPicture& Picture() { return FPicture; }
    const TFxGDIPPicture& Picture() const { return FPicture; }
    int PosX = 80, PosY = 130;
    fw::TFont& Font() { return FFont; }
    const fw::TFont& Font() const { return FFont; }
    bool Visible = true;

  private:
    TFxGDIPPicture FPicture;
    fw::TFont FFont;
};

class TSplashListItem : public TCollectionItem
{
  public:
    bool Assign(const TCollectionItem& source) override;
    QString HTMLText;
    int Tag = 0;
    int ImageIndex = -1;
    fw::TRect DisplayRect{-1, -1, -1, -1};
};

struct TSplashListItemsSettings {
    fw::TRect Rect{30, 150, 330, 350}; // Left 30, Top 150, Width 300, Height 200
    int Space = 8;
    fw::TFont HTMLFont;
    fw::TColor HTMLURLColor = 0xFF0000;
    fw::TColor HTMLShadowColor = 0x808080;
    int HTMLShadowOffset = 5;
};

// A top-layer item's markup text. Each setter stores a different value and raises OnChange.
class TFxSplashHTMLText
{
  public:
    TFxSplashHTMLText();
    const QString& Text() const { return FText; }
    void SetText(const QString& v) { Set(FText, v); }
    TFxSmoothSplashScreenLocation Location() const { return FLocation; }
    void SetLocation(TFxSmoothSplashScreenLocation v) { Set(FLocation, v); }
    int Top() const { return FTop; }
    void SetTop(int v) { Set(FTop, v); }
    int Left() const { return FLeft; }
    void SetLeft(int v) { Set(FLeft, v); }
    fw::TColor URLColor() const { return FURLColor; }
    void SetURLColor(fw::TColor v) { Set(FURLColor, v); }
    fw::TColor ShadowColor() const { return FShadowColor; }
    void SetShadowColor(fw::TColor v) { Set(FShadowColor, v); }
    int ShadowOffset() const { return FShadowOffset; }
    void SetShadowOffset(int v) { Set(FShadowOffset, v); }
    // A change of the font raises OnChange too.
    fw::TFont& Font() { return FFont; }
    const fw::TFont& Font() const { return FFont; }
    // Every property but OnChange, then OnChange.
    void Assign(const TFxSplashHTMLText& source);
    std::function<void()> OnChange;

  private:
    template <class T> void Set(T& field, const T& v)
    {
        if (field == v)
            return;
        field = v;
        if (OnChange)
            OnChange();
    }
    QString FText;
    TFxSmoothSplashScreenLocation FLocation = cpTopLeft;
    int FTop = 0, FLeft = 0;
    fw::TColor FURLColor = 0xFF0000, FShadowColor = 0x808080;
    int FShadowOffset = 5;
    fw::TFont FFont;
};

// A filled box with a markup text over the splash. Each setter stores a different value and tells the
// collection, which repaints the shown splash; so do changes of its fill and its text.
class TFxSplashTopLayerItem : public TCollectionItem
{
  public:
    TFxSplashTopLayerItem();
    bool Assign(const TCollectionItem& source) override;
    bool Visible() const { return FVisible; }
    void SetVisible(bool v) { Set(FVisible, v); }
    int Top() const { return FTop; }
    void SetTop(int v) { Set(FTop, v); }
    int Left() const { return FLeft; }
    void SetLeft(int v) { Set(FLeft, v); }
    TFxSplashHTMLText& HTMLText() { return FHTMLText; }
    const TFxSplashHTMLText& HTMLText() const { return FHTMLText; }
    TGDIPFill& Fill() { return FFill; }
    const TGDIPFill& Fill() const { return FFill; }
    TAlign Align() const { return FAlign; }
    void SetAlign(TAlign v) { Set(FAlign, v); }
    int Width() const { return FWidth; }
    void SetWidth(int v) { Set(FWidth, v); }
    int Height() const { return FHeight; }
    void SetHeight(int v) { Set(FHeight, v); }
    // Set by the collection that owns the item.
    std::function<void()> Notify;

  private:
    template <class T> void Set(T& field, const T& v)
    {
        if (field == v)
            return;
        field = v;
        Changed();
    }
    void Changed()
    {
        if (Notify)
            Notify();
    }
    bool FVisible = true;
    int FTop = 0, FLeft = 0;
    TFxSplashHTMLText FHTMLText;
    TGDIPFill FFill;
    TAlign FAlign = alCustom;
    int FWidth = 100, FHeight = 100;
};

// A collection of one item kind: owns its items, indexed from 0. The end of an update and Refresh raise
// OnChange (not inside BeginUpdate/EndUpdate); an item with a Notify hook raises it through the
// collection when it changes. Adding, deleting and clearing items raise it too, or, with `EmptiedOnly`,
// only when they leave the collection empty.
template <class Item, bool EmptiedOnly = false> class TItemCollection
{
  public:
    Item* Add()
    {
        FItems.push_back(std::make_unique<Item>());
        Item* item = FItems.back().get();
        if constexpr (requires { item->Notify; })
            item->Notify = [this] { Changed(); };
        ItemsChanged();
        return item;
    }
    void Delete(int index)
    {
        if (index < 0 || index >= Count())
            return;
        FItems.erase(FItems.begin() + index);
        ItemsChanged();
    }
    void Clear()
    {
        FItems.clear();
        ItemsChanged();
    }
    int Count() const { return int(FItems.size()); }
    Item* Items(int index) const
    {
        return index >= 0 && index < Count() ? FItems[std::size_t(index)].get() : nullptr;
    }
    void BeginUpdate() { ++FUpdateCount; }
    void EndUpdate()
    {
        if (FUpdateCount > 0 && --FUpdateCount == 0)
            Changed();
    }
    // After items were changed in place: the owner repaints.
    void Refresh() { Changed(); }
    std::function<void()> OnChange;

  private:
    void ItemsChanged()
    {
        if (!EmptiedOnly || FItems.empty())
            Changed();
    }
    void Changed()
    {
        if (FUpdateCount == 0 && OnChange)
            OnChange();
    }
    std::vector<std::unique_ptr<Item>> FItems;
    int FUpdateCount = 0;
};

// Free items and list items: adding one repaints nothing until Refresh or the end of an update.
using TSplashItems = TItemCollection<TSplashItem, true>;
using TSplashListItems = TItemCollection<TSplashListItem, true>;
using TFxSplashTopLayerItems = TItemCollection<TFxSplashTopLayerItem>;

// Draws (or only measures) one text with a brush of the gradient type; returns its width and height
// ((0, 0) for an empty text).
QSize DrawHeadingText(gp::TGPGraphics* g, const QString& text, int x, int y, gdip::TextRenderingHint hint,
                      int angle, bool measureOnly, fw::TColor colorStart, fw::TColor colorEnd,
                      int opacityStart, int opacityEnd, int hatchStyle, const TFxGDIPPicture* picture,
                      gp::TFxGradientType gradientType, const fw::TFont& font);
// A picture at its own size: a PNG or a JPEG as it is, any other format keyed on its bottom-left pixel.
void DrawPicture(gp::TGPGraphics& g, int x, int y, const TFxGDIPPicture& picture);

// The placement rules, pure.
// The area of the program information in a window of w x h with its background fill.
fw::TRect ProgramInfoArea(int w, int h, const TGDIPFill& fill);
struct TProgramInfoPlaces {
    QPoint Name, Version, CopyRight;
};
TProgramInfoPlaces PlaceProgramInfo(const fw::TRect& area, TItemLocation name, QSize n, TItemLocation version,
                                    QSize v, TItemLocation copyRight, QSize c, QPoint nameCustom,
                                    QPoint versionCustom, QPoint copyRightCustom);
// The list items' rectangles for their measured heights: stacked from the top, the oldest taken away
// (rectangle -1) while the last one passes the bottom, the rest moved up to start at the top.
std::vector<fw::TRect> StackListItems(const fw::TRect& rect, int space, const std::vector<int>& heights);
// A top-layer item's box in the area (X, Y, W, H).
fw::TRect TopLayerBox(TAlign align, int x, int y, int w, int h, int left, int top, int width, int height);
// Where a text of size t goes in a box for a location (cpCustom is placed by the caller).
QPoint TextOrigin(TFxSmoothSplashScreenLocation location, const fw::TRect& box, QSize t);

} // namespace fx
