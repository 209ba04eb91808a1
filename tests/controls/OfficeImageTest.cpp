/*
 * Checks the picture control from what it draws and reports: where a picture lands (centred, at
 * the origin, stretched, or cut on both sides), the defaults and fixed version, an empty control
 * drawing nothing, mouse entry and exit, and the hint info it keeps. Drawn renders the control
 * inside a white parent, so any pixel the control leaves alone reads as pure white.
 */
#include "support/Hover.h"
#include "support/ImageBytes.h"
#include "support/TestApp.h"

#include "controls/smooth/OfficeImage.h"

#include <QPainter>
#include <gtest/gtest.h>
#include <string>
#include <vector>

using namespace fx;
using testapp::ImageBytes;

namespace
{
// The control as its white parent shows it: a windowless picture lets the parent show through.
QImage Drawn(TFxOfficeImage& o)
{
    // A temporary parent that fills itself with white, so pixels the control does not draw come
    // out as qRgb(255, 255, 255) in the image.
    QWidget parent;
    QPalette pal = parent.palette();
    pal.setColor(QPalette::Window, Qt::white);
    parent.setPalette(pal);
    parent.setAutoFillBackground(true);
    parent.resize(o.size());
    // The control's own parent and position are saved and put back before returning, because the
    // temporary parent is destroyed at the end of the function and would delete its children with
    // it.
    QWidget* was = o.parentWidget();
    const QPoint at = o.pos();
    o.setParent(&parent);
    o.move(0, 0);
    o.show();
    QImage img(o.size(), QImage::Format_RGB32);
    // Rendering the parent paints its white background first and the control over it, so a
    // windowless picture shows the parent where it draws nothing.
    parent.render(&img);
    o.setParent(was);
    o.move(at);
    return img;
}
} // namespace

TEST(OfficeImage, PicturePlacedCentredAtTheOriginOrStretched)
{
    testapp::EnsureApp();
    struct Case {
        const char* name;
        int pw, ph;
        bool center, stretch;
        fw::TRect want;
    };
    // Worked centring in a 630 x 113 control: a 600 x 100 picture sits at (630 - 600) / 2 = 15 and
    // (113 - 100) / 2 = 6 after integer halving. A 700 x 150 picture gives (630 - 700) / 2 = -35
    // and (113 - 150) / 2 = -18, so it overhangs every edge.
    const Case cases[] = {
        {"centred", 600, 100, true, false, fw::Bounds(15, 6, 600, 100)},
        {"stretched", 600, 100, true, true, fw::Bounds(0, 0, 630, 113)},
        {"at the origin", 600, 100, false, false, fw::Bounds(0, 0, 600, 100)},
        {"larger than the control: cut on both sides", 700, 150, true, false, fw::Bounds(-35, -18, 700, 150)},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.name);
        TFxOfficeImage o;
        o.SetBounds(0, 0, 630, 113);
        TGDIPPicture picture;
        ASSERT_TRUE(picture.LoadFromStream(ImageBytes(row.pw, row.ph, QColor(200, 30, 30), "JPG")));
        o.SetPicture(&picture);
        o.SetCenter(row.center);
        o.SetStretch(row.stretch);
        EXPECT_EQ(o.PictureRect(), row.want);
        const QImage img = Drawn(o);
        // Probes two pixels inside the visible part of the picture. A negative offset is clamped
        // to 0 because the part left of or above the control is cut away.
        const QPoint inside(std::max(0, row.want.Left) + 2, std::max(0, row.want.Top) + 2);
        EXPECT_GT(qRed(img.pixel(inside)), 150);
        EXPECT_LT(qGreen(img.pixel(inside)), 90);
        // Where the picture starts right of column 0, the column just left of it must still show
        // the parent's white.
        if (row.want.Left > 0) {
            EXPECT_EQ(img.pixel(row.want.Left - 1, inside.y()), qRgb(255, 255, 255));
        }
    }
}

TEST(OfficeImage, DefaultsAndAnEmptyImageDrawsNothing)
{
    testapp::EnsureApp();
    TFxOfficeImage o;
    EXPECT_EQ(o.Width(), 128);
    EXPECT_EQ(o.Height(), 128);
    EXPECT_FALSE(o.ShowHint());
    EXPECT_TRUE(o.Center());
    EXPECT_FALSE(o.Stretch());
    o.SetVersion(QStringLiteral("9.9"));
    EXPECT_EQ(o.Version(), QStringLiteral("1.1.0.0"));
    EXPECT_EQ(o.GetVersionNr(), 0x01010000);
    // With no picture loaded, every pixel of the render must be the parent's white.
    const QImage img = Drawn(o);
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x)
            ASSERT_EQ(img.pixel(x, y), qRgb(255, 255, 255)) << x << "," << y;
}

TEST(OfficeImage, MouseEntryAndExitAreReported)
{
    testapp::EnsureApp();
    QWidget window;
    window.resize(300, 200);
    auto* o = new TFxOfficeImage(&window);
    o->SetBounds(10, 10, 100, 100);
    auto* other = new TFxOfficeImage(&window);
    other->SetBounds(150, 10, 100, 100);
    std::vector<std::string> log;
    o->OnMouseEnter = [&](fw::TControl*) { log.push_back("enter"); };
    o->OnMouseLeave = [&](fw::TControl*) { log.push_back("leave"); };
    // Hovering over the control and then over its sibling must report exactly one entry and one
    // leave, in that order, and MouseInControl must follow.
    testsupport::Hover(o, 50, 50);
    EXPECT_TRUE(o->MouseInControl());
    testsupport::Hover(other, 50, 50);
    EXPECT_FALSE(o->MouseInControl());
    EXPECT_EQ(log, (std::vector<std::string>{"enter", "leave"}));
}

TEST(OfficeImage, HintInfoCopiesAllSixAndIsEmptyWithOnlyAPicture)
{
    testapp::EnsureApp();
    // A hint info with all six fields filled, so the copy taken by SetOfficeHint can be compared
    // field by field.
    TFxHintInfo a;
    a.Title = QStringLiteral("Mute");
    a.Notes = QStringList{QStringLiteral("Silences the output."), QStringLiteral("Click again to hear it.")};
    a.ShowHelp = true;
    a.WideTitle = QStringLiteral("Mute \u00e9");
    a.WideNotes = QStringLiteral("Notes \u00e9");
    ASSERT_TRUE(a.Picture().LoadFromStream(ImageBytes(8, 8, Qt::blue)));
    TFxOfficeImage o;
    o.SetOfficeHint(a);
    const TFxHintInfo& b = o.OfficeHint();
    EXPECT_EQ(b.Title, a.Title);
    EXPECT_EQ(b.Notes, a.Notes);
    EXPECT_TRUE(b.ShowHelp);
    EXPECT_EQ(b.WideTitle, a.WideTitle);
    EXPECT_EQ(b.WideNotes, a.WideNotes);
    EXPECT_EQ(b.Picture().Data(), a.Picture().Data());
    EXPECT_FALSE(b.IsEmpty());
    // A picture alone does not make the hint info count as filled.
    TFxHintInfo onlyPicture;
    onlyPicture.Picture().Assign(&a.Picture());
    EXPECT_TRUE(onlyPicture.IsEmpty());
    // The notes' text has a line break after every line: one empty line is not empty.
    TFxHintInfo oneEmptyLine;
    oneEmptyLine.Notes = QStringList{QString()};
    EXPECT_FALSE(oneEmptyLine.IsEmpty());
}
