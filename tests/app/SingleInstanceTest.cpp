// One editor per user: a second start finds the first, asks it for its window and is refused; a socket
// left by a copy that is gone does not count. Every socket lives in a runtime folder of the test's own.
#include "app/main/SingleInstance.h"
#include "support/TestApp.h"

#include <QByteArray>
#include <QLocalServer>
#include <QLocalSocket>
#include <QStandardPaths>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <pwd.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

using app::SingleInstance;

namespace
{

class OneInstance : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        testapp::EnsureCoreApp();
        old = qgetenv("XDG_RUNTIME_DIR");
        dir = std::filesystem::temp_directory_path() / ("morvex-instance-" + std::to_string(::getpid()));
        std::filesystem::create_directories(dir);
        ::chmod(dir.c_str(), 0700);
        qputenv("XDG_RUNTIME_DIR", QByteArray::fromStdString(dir.string()));
        ASSERT_EQ(QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation).toStdString(),
                  dir.string());
    }
    void TearDown() override
    {
        qputenv("XDG_RUNTIME_DIR", old);
        std::filesystem::remove_all(dir);
    }
    std::filesystem::path Socket() const
    {
        return dir / ("morvex-test-" + std::to_string(::getuid()) + ".sock");
    }

    const QString key = QStringLiteral("morvex-test");
    QByteArray old;
    std::filesystem::path dir;
};

TEST_F(OneInstance, SecondStartIsRefusedAndRaisesTheFirst)
{
    SingleInstance first(key);
    EXPECT_FALSE(first.OtherRunning());
    EXPECT_TRUE(std::filesystem::exists(Socket())) << "the socket is made in the runtime folder";
    int raised = 0;
    first.OnRaise = [&] { ++raised; };

    {
        SingleInstance second(key, 0); // the first answers from its event loop, pumped below
        EXPECT_TRUE(second.OtherRunning());
        ASSERT_TRUE(testapp::PumpUntil([&] { return raised == 1; }));
    }
    SingleInstance third(key, 0);
    EXPECT_TRUE(third.OtherRunning()) << "a refused start does not take the first one's place";
    ASSERT_TRUE(testapp::PumpUntil([&] { return raised == 2; }));
    testapp::PumpFor(50);
    EXPECT_EQ(raised, 2);
}

TEST_F(OneInstance, OtherNamesDoNotCount)
{
    SingleInstance first(key);
    SingleInstance other(QStringLiteral("morvex-other"));
    EXPECT_FALSE(other.OtherRunning());
}

TEST_F(OneInstance, StartAfterTheFirstEndedRunsAndIsFoundInTurn)
{
    {
        SingleInstance first(key);
        ASSERT_FALSE(first.OtherRunning());
    }
    SingleInstance next(key);
    EXPECT_FALSE(next.OtherRunning());
    SingleInstance again(key, 0);
    EXPECT_TRUE(again.OtherRunning());
}

TEST_F(OneInstance, SocketLeftByACrashedCopyIsTakenOver)
{
    // A bound socket nobody listens on, its file left behind.
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    ASSERT_GE(fd, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const std::string path = Socket().string();
    ASSERT_LT(path.size(), sizeof address.sun_path);
    std::copy(path.begin(), path.end(), address.sun_path);
    ASSERT_EQ(::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    ::close(fd);
    ASSERT_TRUE(std::filesystem::exists(Socket()));

    SingleInstance first(key);
    EXPECT_FALSE(first.OtherRunning());
    int raised = 0;
    first.OnRaise = [&] { ++raised; };
    SingleInstance second(key, 0);
    EXPECT_TRUE(second.OtherRunning());
    EXPECT_TRUE(testapp::PumpUntil([&] { return raised == 1; }));
}

// Without a private runtime folder the socket goes into a folder of the user's own in the temporary
// folder (0700; one left open to others is closed first). A socket planted where the temporary folder
// itself would hold it, answering "raised", is never asked.
TEST_F(OneInstance, WithoutARuntimeFolderAPlantedSocketIsNotBelieved)
{
    struct TmpDir {
        QByteArray old = qgetenv("TMPDIR");
        ~TmpDir() { old.isNull() ? qunsetenv("TMPDIR") : qputenv("TMPDIR", old); }
    } restore;
    const std::filesystem::path tmp = dir / "tmp";
    std::filesystem::create_directories(tmp);
    qputenv("TMPDIR", QByteArray::fromStdString(tmp.string()));
    // No runtime folder: none set that can be used, and the name of the one the toolkit falls back on
    // is taken (by another user's file, say).
    qputenv("XDG_RUNTIME_DIR", "/dev/null/none");
    const passwd* user = ::getpwuid(::getuid());
    ASSERT_NE(user, nullptr);
    std::ofstream(tmp / (std::string("runtime-") + user->pw_name)) << "taken";
    ASSERT_TRUE(QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation).isEmpty());
    const std::string uid = std::to_string(::getuid());
    QLocalServer planted;
    planted.setSocketOptions(QLocalServer::WorldAccessOption);
    ASSERT_TRUE(planted.listen(QString::fromStdString((tmp / ("morvex-test-" + uid + ".sock")).string())));
    int asked = 0;
    QObject::connect(&planted, &QLocalServer::newConnection, [&] {
        while (QLocalSocket* s = planted.nextPendingConnection()) {
            ++asked;
            s->write("raised\n");
            s->flush();
        }
    });
    const std::filesystem::path own = tmp / ("morvex-test-" + uid);
    for (const bool leftOpen : {false, true}) {
        SCOPED_TRACE(leftOpen ? "own folder left open to others" : "no own folder yet");
        std::filesystem::remove_all(own);
        if (leftOpen) {
            std::filesystem::create_directories(own);
            ::chmod(own.c_str(), 0777);
        }
        {
            SingleInstance first(key, 0);
            testapp::PumpFor(50);
            EXPECT_FALSE(first.OtherRunning()) << "the planted socket was believed";
            struct stat st = {};
            ASSERT_EQ(::lstat(own.c_str(), &st), 0);
            EXPECT_TRUE(S_ISDIR(st.st_mode));
            EXPECT_EQ(st.st_uid, ::getuid());
            EXPECT_EQ(st.st_mode & 0777, 0700u);
            EXPECT_TRUE(std::filesystem::exists(own / ("morvex-test-" + uid + ".sock")));
            SingleInstance second(key, 0);
            EXPECT_TRUE(second.OtherRunning()) << "the first copy is found in the folder of its own";
        }
    }
    EXPECT_EQ(asked, 0);
}

// A copy whose socket cannot be made (its path longer than a socket's name may be) runs, and says why a
// second start will not find it; a copy that listens says nothing.
TEST_F(OneInstance, ACopyThatCannotListenSaysWhyAndRuns)
{
    const QString tooLong = key + u'-' + QString(120, u'k');
    SingleInstance first(tooLong);
    EXPECT_FALSE(first.OtherRunning());
    EXPECT_TRUE(first.ListenError().startsWith(
        QStringLiteral("cannot listen on '%1/%2-").arg(QString::fromStdString(dir.string()), tooLong)))
        << first.ListenError().toStdString();
    SingleInstance second(tooLong, 0);
    EXPECT_FALSE(second.OtherRunning());
    EXPECT_FALSE(second.ListenError().isEmpty());
    SingleInstance listening(key);
    EXPECT_TRUE(listening.ListenError().isEmpty()) << listening.ListenError().toStdString();
    SingleInstance found(key, 0);
    EXPECT_TRUE(found.OtherRunning());
    EXPECT_TRUE(found.ListenError().isEmpty());
}

// The peer's credentials decide: a connection of this user is believed, one of another user is not.
TEST(OneInstancePeer, OnlyAPeerOfTheSameUserIsBelieved)
{
    int fds[2];
    ASSERT_EQ(::socketpair(AF_UNIX, SOCK_STREAM, 0, fds), 0);
    EXPECT_TRUE(app::PeerIsUser(fds[0], ::getuid()));
    EXPECT_FALSE(app::PeerIsUser(fds[0], ::getuid() + 1));
    EXPECT_FALSE(app::PeerIsUser(-1, ::getuid()));
    ::close(fds[0]);
    ::close(fds[1]);
}

TEST_F(OneInstance, AnswerThatCameInWhileAskingCounts)
{
    // The running copy answers as soon as it takes the connection, which may be while the request
    // still goes out: the answer is then in the probe's buffer already and nothing more comes.
    const struct {
        const char* name;
        QByteArray answer;
        bool raised;
    } cases[] = {{"raised", "raised\n", true}, {"another answer", "busy\n", false}, {"none", "", false}};
    QLocalServer running;
    ASSERT_TRUE(running.listen(QString::fromStdString((dir / "answers.sock").string())));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QLocalSocket probe;
        probe.connectToServer(running.fullServerName());
        ASSERT_TRUE(probe.waitForConnected(5000));
        ASSERT_TRUE(running.waitForNewConnection(5000));
        std::unique_ptr<QLocalSocket> answering(running.nextPendingConnection());
        answering->write(c.answer);
        ASSERT_TRUE(answering->waitForBytesWritten(5000) || c.answer.isEmpty());
        if (!c.answer.isEmpty()) {
            ASSERT_TRUE(probe.waitForReadyRead(5000)); // taken in, as while writing the request
        }
        EXPECT_EQ(app::ReadRaiseAnswer(probe, 0), c.raised);
    }
}

} // namespace
