// The drawing and printing headers must compile after Qt's headers, which define `emit`,
// `signals` and `slots` as macros; a member of that name would break every window file that
// includes Qt first.
#include <QObject>
#include <QWidget>

#include "platform/canvas.h"
#include "platform/printer.h"

#include <gtest/gtest.h>

TEST(QtIncludeOrder, DrawingHeadersCompileAfterQt) {
    TCanvas canvas;
    canvas.MoveTo(1, 2);
    EXPECT_EQ(canvas.PenPos().X, 1);
    EXPECT_EQ(canvas.PenPos().Y, 2);
}
