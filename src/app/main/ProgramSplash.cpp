#include "app/main/ProgramSplash.h"

#include "app/main/SplashPicture.h"

#include "app/ProgramInfo.h"
#include "controls/smooth/SplashScreen.h"

#include <memory>

namespace app
{

namespace
{
// The background, drawn when the program was built: both splash screens share its pixels, which are
// drawn as they are (its PNG bytes are written only if asked for).
const fx::TFxGDIPPicture& Background()
{
    // A function-local static, built on the first call only and kept until the program ends, so
    // both screens share the same picture object.
    static const std::unique_ptr<fx::TFxGDIPPicture> picture = [] {
        auto p = std::make_unique<fx::TFxGDIPPicture>();
        p->AssignBitmap(SplashPicturePixels());
        return p;
    }();
    return *picture;
}

void SetUpCommon(fx::TFxSmoothSplashScreen& s, QPoint name, const QString& version, QPoint versionAt,
                 QPoint copyRight)
{
    using namespace fx;
    s.Fill().Picture().Assign(&Background());
    s.Fill().SetPicturePosition(ppBottomCenter);
    s.Fill().SetOpacity(249);
    s.Fill().SetColor(fw::clNone);
    s.Fill().SetColorTo(fw::clNone);
    s.Fill().SetBorderColor(fw::clNone);
    s.DisplayStyle = dsNormal;
    s.TimeOut = 100;
    s.Width = 700;
    TSplashItem* item = s.Items().Add();
    item->Text = QStringLiteral("Tolvane");
    item->PosX = 210;
    item->PosY = 80;
    item->Font().SetName(QStringLiteral("Tahoma"));
    item->Font().SetHeight(-32);
    item->Font().SetStyle(fw::fsBold);
    item->Font().SetColor(fw::clWhite);
    TBasicProgramInfo& info = s.BasicProgramInfo();
    // Built from data() and size(), so ProgramTitle need not end in a null character.
    const QString title = QString::fromUtf8(ProgramTitle.data(), qsizetype(ProgramTitle.size()));
    // Places one heading at its own custom position, in white Tahoma, bold or plain; height is
    // passed to the font as given.
    const auto heading = [](TSplashHeadingText& t, const QString& text, QPoint at, int height, bool bold) {
        t.SetText(text);
        t.Location = ilCustom;
        t.PosX = at.x();
        t.PosY = at.y();
        t.Font().SetName(QStringLiteral("Tahoma"));
        t.Font().SetHeight(height);
        t.Font().SetStyle(bold ? int(fw::fsBold) : 0);
        t.HatchStyle = gdip::HatchStyleDivot;
        t.ColorStart = fw::clWhite;
        t.ColorEnd = fw::clWhite;
    };
    // The maker's name is the item above; the name text is the product's short name, which leaves the
    // version its place at these sizes.
    heading(info.ProgramName(), title.section(u' ', 1, 1) + QStringLiteral(" Editor"), name, -32, true);
    // The version is plain and smaller than the bold name heading above it (-19 against -32).
    heading(info.ProgramVersion(), version, versionAt, -19, false);
    info.CopyRight = QStringLiteral("Copyright (C) Tolvane. All rights reserved.");
    info.CopyRightLocation = ilCustom;
    info.CopyRightPosX = copyRight.x();
    info.CopyRightPosY = copyRight.y();
    info.CopyRightFont().SetName(QStringLiteral("MS Sans Serif"));
    info.CopyRightFont().SetHeight(-11);
    info.CopyRightFont().SetColor(0x0262C1);
    s.ListItemsSettings().Rect = {180, 210, 680, 460};
    s.ListItems().Add()->HTMLText =
        QStringLiteral("<FONT size=\"20\" color=\"clWhite\">Loading Program....</FONT><br>");
    // The progress bar is hidden, so the only sign of loading is the list line above.
    s.ProgressBar().SetVisible(false);
}
} // namespace

void SetUpSplash(fx::TFxSmoothSplashScreen& s)
{
    SetUpCommon(s, {70, 140}, QStringLiteral("V 1.04"), {490, 150}, {350, 340});
}

void SetUpOldSplash(fx::TFxSmoothSplashScreen& s)
{
    SetUpCommon(s, {60, 130}, QStringLiteral("V1.0"), {510, 140}, {340, 340});
    // Set after SetUpCommon, which does not touch AutoShow, so only this screen stays unshown.
    s.AutoShow = false;
}

} // namespace app
