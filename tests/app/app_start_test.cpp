// The program target links, starts offscreen and stays up until it is closed.
#include <QProcess>
#include <QProcessEnvironment>
#include <gtest/gtest.h>

TEST(ProgramStart, StaysUpUntilClosed) {
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("QT_QPA_PLATFORM", "offscreen");
    p.setProcessEnvironment(env);
    p.start(CALVERA_EXE, {"-CLSID", "{00000000-0000-0000-0000-000000000000}"});
    ASSERT_TRUE(p.waitForStarted(10000)) << p.errorString().toStdString();
    // Still running after it has had time to build its window and enter the event loop.
    EXPECT_FALSE(p.waitForFinished(1500));
    EXPECT_EQ(p.state(), QProcess::Running);
    p.terminate();
    ASSERT_TRUE(p.waitForFinished(10000));
}
