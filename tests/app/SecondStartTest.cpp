// The editor as a program, started twice by one user: the second start says on its standard error
// that the editor already runs and that its window was raised, and ends. A start that cannot listen for a
// second one says so and goes on. Every start uses a runtime folder of the test's own and no serial port.
#include <QDir>
#include <QFile>
#include <QLocalSocket>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <unistd.h>

namespace
{

QProcessEnvironment Environment(const QString& runtime, bool ports)
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime);
    if (ports)
        env.insert(QStringLiteral("MORVEX_SERIAL_PORTS"), QString());
    else
        env.remove(QStringLiteral("MORVEX_SERIAL_PORTS"));
    return env;
}

// True once the first start answers a request for its window, as it does from its event loop (which
// on a busy machine runs well after it began to listen).
bool Answers(QProcess& first, const QString& socket)
{
    for (int i = 0; i < 300 && first.state() == QProcess::Running; ++i) {
        QLocalSocket probe;
        probe.connectToServer(socket);
        if (probe.waitForConnected(1000) && probe.write("raise\n") > 0) {
            while (!probe.canReadLine() && probe.waitForReadyRead(30000)) {
            }
            return probe.readLine().startsWith("raised");
        }
        first.waitForFinished(50);
    }
    return false;
}

TEST(SecondStart, SaysTheEditorRunsAndItsWindowWasRaised)
{
    QTemporaryDir runtime;
    ASSERT_TRUE(runtime.isValid());
    QFile::setPermissions(runtime.path(),
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    QProcess first;
    first.setProcessEnvironment(Environment(runtime.path(), true));
    first.start(QStringLiteral(MORVEX_EDITOR_PROGRAM), {});
    ASSERT_TRUE(first.waitForStarted(10000));
    const QString socket = runtime.path() + QStringLiteral("/morvex-editor-%1.sock").arg(::getuid());
    ASSERT_TRUE(Answers(first, socket)) << "the first start did not come up";
    ASSERT_EQ(first.state(), QProcess::Running);

    struct Case {
        const char* name;
        bool ports;
        bool portsNote;
    } cases[] = {{"plain", false, false}, {"with its own serial ports", true, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QProcess second;
        second.setProcessEnvironment(Environment(runtime.path(), c.ports));
        second.start(QStringLiteral(MORVEX_EDITOR_PROGRAM), {});
        ASSERT_TRUE(second.waitForFinished(20000)) << "the second start did not end";
        EXPECT_EQ(second.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(second.exitCode(), 0);
        const QString said = QString::fromLocal8Bit(second.readAllStandardError());
        EXPECT_TRUE(said.contains(QStringLiteral("already running"))) << said.toStdString();
        EXPECT_TRUE(said.contains(QStringLiteral("its window was raised"))) << said.toStdString();
        EXPECT_EQ(said.contains(QStringLiteral("MORVEX_SERIAL_PORTS")), c.portsNote) << said.toStdString();
        EXPECT_EQ(first.state(), QProcess::Running) << "the first start ended";
    }
    first.kill();
    first.waitForFinished(5000);
}

// The runtime folder's path leaves no room for the socket's name: the editor says that a second start
// will not find it, and runs on.
TEST(SecondStart, AStartThatCannotListenSaysSoAndGoesOn)
{
    QTemporaryDir top;
    ASSERT_TRUE(top.isValid());
    const QString runtime = top.path() + u'/' + QString(110, u'r');
    ASSERT_TRUE(QDir().mkpath(runtime));
    QFile::setPermissions(runtime, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    QProcess editor;
    editor.setProcessEnvironment(Environment(runtime, true));
    editor.setReadChannel(QProcess::StandardError);
    editor.start(QStringLiteral(MORVEX_EDITOR_PROGRAM), {});
    ASSERT_TRUE(editor.waitForStarted(10000));
    QString said;
    while (!said.contains(QStringLiteral("going on")) && editor.waitForReadyRead(30000))
        said += QString::fromLocal8Bit(editor.readAllStandardError());
    EXPECT_TRUE(said.contains(QStringLiteral("a second start will not find this one (cannot listen on '") +
                              runtime + u'/'))
        << said.toStdString();
    EXPECT_FALSE(editor.waitForFinished(1000)) << "the editor ended: " << said.toStdString();
    editor.kill();
    editor.waitForFinished(5000);
}

} // namespace
