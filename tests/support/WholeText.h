// What a rounded edit box shows of its text, pixel for pixel: the ink the box draws, beside the ink of
// the same text drawn by a line edit with the box's font and colours on a line wide enough for any
// text. UI thread; the box is shown, with no focus.
#pragma once

#include "controls/smooth/RoundEdit.h"

#include <QImage>
#include <QLineEdit>
#include <gtest/gtest.h>

namespace testapp
{

// The bounds of the pixels in the area that are not the background's.
inline QRect InkIn(const QImage& img, const QRect& area, QRgb background)
{
    QRect ink;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            if (img.pixel(x, y) != background)
                ink |= QRect(x, y, 1, 1);
    return ink;
}

// The text's ink as the inner edit's font and colours draw it, whole.
inline QImage WholeInk(const QLineEdit& edit)
{
    QLineEdit line;
    line.setFrame(false);
    line.setFont(edit.font());
    line.setPalette(edit.palette());
    line.setEchoMode(edit.echoMode());
    line.setText(edit.text());
    line.resize(4000, edit.height());
    const QImage img = line.grab().toImage().convertToFormat(QImage::Format_RGB32);
    return img.copy(InkIn(img, img.rect(), img.pixel(0, 0)));
}

struct ShownText {
    QImage shown;                // the ink the box draws inside its inner edit
    QImage whole;                // the text's whole ink
    bool drawnAsTheEdit = false; // the box drew, before its inner edit was made, what the edit draws
};

// Makes the box's inner edit (when there is none yet) after a picture of the box as it drew itself.
inline ShownText Shown(fx::TRoundEdit& box)
{
    ShownText r;
    const QImage before = box.grab().toImage().convertToFormat(QImage::Format_RGB32);
    const QLineEdit& edit = *box.InnerEdit();
    const QImage drawn = box.grab().toImage().convertToFormat(QImage::Format_RGB32);
    r.drawnAsTheEdit = before == drawn;
    const QRect area = edit.geometry();
    r.shown = drawn.copy(InkIn(drawn, area, drawn.pixel(area.topLeft())));
    r.whole = WholeInk(edit);
    return r;
}

inline ::testing::AssertionResult ShowsWhole(fx::TRoundEdit& box)
{
    const ShownText t = Shown(box);
    const auto failure = [&] {
        return ::testing::AssertionFailure()
               << box.Name().toStdString() << " \"" << box.Text().toStdString() << "\" ("
               << box.InnerEdit()->font().pixelSize() << " px in " << box.Width() << "): ";
    };
    if (!t.drawnAsTheEdit)
        return failure() << "drawn otherwise than by its inner edit";
    if (t.whole.isNull() || t.shown != t.whole)
        return failure() << "shows " << t.shown.width() << " of the text's " << t.whole.width()
                         << " pixels of ink";
    return ::testing::AssertionSuccess();
}

} // namespace testapp
