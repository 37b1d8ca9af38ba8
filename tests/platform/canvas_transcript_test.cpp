// The one-line text form of recorded canvas calls: every operation with its arguments as
// passed and the tools that shape it, so expectations and golden transcripts read as drawing.
#include "platform/canvas.h"
#include "platform/canvas_recording.h"
#include "platform/images.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

// Draws on a TCanvas whose handle is a RecordingSurface, then compares the surface's whole
// transcript with one literal. Setting a pen, brush or font property writes no line of its own;
// the value shows up in the later calls that use that tool, so the order of setters and draws
// decides the expected text.
TEST(CanvasTranscript, EachCallIsOneLineWithItsArgumentsAndTools) {
    auto surface = std::make_shared<RecordingSurface>();
    TCanvas canvas;
    canvas.SetHandle(surface);
    canvas.MoveTo(10, 20);
    // Tool colours are written red first: clRed reads FF0000 and clBlue 0000FF.
    canvas.Pen()->SetColor(clRed);
    canvas.LineTo(30, 40);
    canvas.Pen()->SetColor(clBlack);
    canvas.Pen()->SetWidth(2);
    canvas.Pen()->SetStyle(psDash);
    canvas.Brush()->SetColor(clBtnFace);  // a system colour, resolved
    canvas.Rectangle(0, 0, 10, 10);
    canvas.Ellipse(1, 2, 3, 4);
    // Arc records its pen alone, while Pie with the same arguments records its brush too.
    canvas.Arc(0, 0, 10, 10, 5, 0, 0, 5);
    canvas.Pie(0, 0, 10, 10, 5, 0, 0, 5);
    canvas.Pen()->SetWidth(1);
    canvas.Pen()->SetStyle(psSolid);
    const TPoint points[] = {{0, 0}, {10, 0}, {10, 10}};
    // The 2 is the index of the last point, not a count: all three points are drawn.
    canvas.Polyline(points, 2);
    canvas.Polygon(points, 2);
    canvas.Brush()->SetStyle(bsClear);
    canvas.FillRect({2, 3, 4, 5});
    canvas.Font()->SetName("Arial");
    canvas.Font()->SetHeight(-13);
    canvas.Font()->SetStyle(fsBold | fsItalic);
    canvas.Font()->SetColor(clBlue);
    // Quotes and backslashes gain a backslash and the tab becomes \x09, which keeps the call on
    // one line.
    canvas.TextOut(12, 34, "Say \"hi\"\t\\");
    TBitmap source;
    source.SetSize(20, 20);
    canvas.CopyRect({0, 0, 10, 10}, source.Canvas(), {5, 5, 15, 15});

    EXPECT_EQ(surface->transcript(),
              "MoveTo 10,20\n"
              "LineTo 30,40 pen=FF0000/1/solid\n"
              "Rectangle 0,0,10,10 pen=000000/2/dash brush=F0F0F0\n"
              "Ellipse 1,2,3,4 pen=000000/2/dash brush=F0F0F0\n"
              "Arc 0,0,10,10,5,0,0,5 pen=000000/2/dash\n"
              "Pie 0,0,10,10,5,0,0,5 pen=000000/2/dash brush=F0F0F0\n"
              "Polyline 0,0 10,0 10,10 pen=000000/1/solid\n"
              "Polygon 0,0 10,0 10,10 pen=000000/1/solid brush=F0F0F0\n"
              "FillRect 2,3,4,5 brush=clear\n"
              "TextOut 12,34 \"Say \\\"hi\\\"\\x09\\\\\" font=Arial/-13/bold+italic/0000FF brush=clear\n"
              "CopyRect 0,0,10,10 from 5,5,15,15\n");
}

}  // namespace
