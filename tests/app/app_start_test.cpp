// The program itself, started offscreen: it stays up until it is closed, a termination request
// closes its main window in order (the window layout is saved), and a malformed host id does
// not stop it.
#include <QDir>
#include <QMap>
#include <QThread>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <csignal>

#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

extern char** environ;

namespace {

// Whether the program `pid` has come to rest in its event loop: its main thread asleep and the
// CPU time of all its threads unchanged over three looks 50 ms apart (the window is built, and
// nothing is left to do until an event arrives). Looked for up to 60 s; false when it ends first.
bool comes_to_rest(qint64 pid) {
    long long last = -1;
    int still = 0;
    for (int i = 0; i < 1200; ++i) {
        QFile stat(QString("/proc/%1/stat").arg(pid));
        if (!stat.open(QIODevice::ReadOnly)) return false;
        const QByteArray text = stat.readAll();
        // The fields after the command's closing parenthesis: the state (3), ..., utime (14) and
        // stime (15).
        const QList<QByteArray> fields = text.mid(text.lastIndexOf(')') + 2).split(' ');
        if (fields.size() < 13) return false;
        const char state = fields[0].isEmpty() ? '?' : fields[0][0];
        if (state == 'Z' || state == 'X') return false;
        const long long cpu = fields[11].toLongLong() + fields[12].toLongLong();
        still = state == 'S' && cpu == last ? still + 1 : 0;
        if (still == 3) return true;
        last = cpu;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return false;
}

// Runs the program with its home and configuration folders in a temporary folder.
class Program : public ::testing::Test {
protected:
    void start(const QStringList& args) {
        ASSERT_TRUE(home_.isValid());
        if (file_size_limit_ > 0)
            p_.setChildProcessModifier([limit = file_size_limit_] {
                const rlimit l{limit, limit};
                ::setrlimit(RLIMIT_FSIZE, &l);
            });
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        // The test screen (1920 x 1080): a stored layout is kept on the desktop it finds.
        env.insert("QT_QPA_PLATFORM", QStringLiteral("offscreen:configfile=") + CALVERA_OFFSCREEN_CONFIG);
        env.insert("HOME", home_.path());
        env.insert("XDG_CONFIG_HOME", home_.filePath("config"));
        env.insert("XDG_DATA_HOME", home_.filePath("data"));
        for (auto it = extra_env_.cbegin(); it != extra_env_.cend(); ++it) env.insert(it.key(), it.value());
        p_.setProcessEnvironment(env);
        p_.start(CALVERA_EXE, args);
        ASSERT_TRUE(p_.waitForStarted(10000)) << p_.errorString().toStdString();
        ASSERT_TRUE(catches_termination()) << "the program never installed its SIGTERM handler";
    }
    // Whether the program catches SIGTERM yet (the SigCgt mask of /proc/<pid>/status), waited
    // for up to 60 s: on a loaded machine a fixed pause can end before the program gets that far,
    // and a termination request then kills it instead of closing its window.
    bool catches_termination() {
        QFile status(QString("/proc/%1/status").arg(p_.processId()));
        for (int i = 0; i < 600; ++i) {
            if (status.open(QIODevice::ReadOnly)) {
                for (const QByteArray& line : status.readAll().split('\n'))
                    if (line.startsWith("SigCgt:") && (line.mid(7).trimmed().toULongLong(nullptr, 16) >> (SIGTERM - 1)) & 1)
                        return true;
                status.close();
            }
            if (p_.waitForFinished(100)) return false;
        }
        return false;
    }
    QString settings_file(const char* name) const { return home_.filePath(QString("config/Pellarin/") + name); }
    // Asks the program to end as the session does, and waits for it.
    void end_and_wait() {
        p_.terminate();
        ASSERT_TRUE(p_.waitForFinished(10000));
        EXPECT_EQ(p_.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(p_.exitCode(), 0);
    }

    QTemporaryDir home_;
    QProcess p_;
    rlim_t file_size_limit_ = 0;  // bytes; 0 none
    QMap<QString, QString> extra_env_;  // added to the program's environment
};

}  // namespace

TEST_F(Program, StaysUpUntilClosed) {
    start({"-CLSID", "{00000000-0000-0000-0000-000000000000}"});
    // Still running once it has built its window and rests in the event loop.
    EXPECT_TRUE(comes_to_rest(p_.processId()));
    EXPECT_EQ(p_.state(), QProcess::Running);
    end_and_wait();
}

TEST_F(Program, MalformedHostIdIsRefusedWithoutStoppingTheProgram) {
    start({"-CLSID", "{not-a-class-id"});
    EXPECT_TRUE(comes_to_rest(p_.processId()));
    EXPECT_EQ(p_.state(), QProcess::Running);
    end_and_wait();
}

TEST_F(Program, WindowLayoutSurvivesARun) {
    ASSERT_TRUE(QDir().mkpath(home_.filePath("config/Pellarin")));
    {
        QFile pos(settings_file("pos.ini"));
        ASSERT_TRUE(pos.open(QIODevice::WriteOnly));
        pos.write("50\n60\n0\n0\n900\n1100\n1\n0\n0\n0\n0\n0\n");
    }
    start({});
    EXPECT_TRUE(comes_to_rest(p_.processId()));
    end_and_wait();
    QFile pos(settings_file("pos.ini"));
    ASSERT_TRUE(pos.open(QIODevice::ReadOnly));
    const QList<QByteArray> lines = pos.readAll().split('\n');
    ASSERT_EQ(lines.size(), 13);  // twelve lines and the empty rest after the last line end
    EXPECT_EQ(lines[0], "50");
    EXPECT_EQ(lines[1], "60");
    EXPECT_EQ(lines[4], "900");
    EXPECT_EQ(lines[5], "1100");
    EXPECT_EQ(lines[6], "1");
    EXPECT_EQ(lines[7], "0");
    EXPECT_TRUE(lines[12].isEmpty());
}

// Under a file-size limit (ulimit -f) a write that passes it fails instead of ending the
// program: the window layout saved at the end cannot be written, the old file stays as it was,
// no temporary is left, and the program ends normally.
TEST_F(Program, AFileSizeLimitFailsTheWriteAndNeverEndsTheProgram) {
    ASSERT_TRUE(QDir().mkpath(home_.filePath("config/Pellarin")));
    const QByteArray old_layout = "50\n60\n0\n0\n900\n1100\n1\n0\n0\n0\n0\n0\n";
    {
        QFile pos(settings_file("pos.ini"));
        ASSERT_TRUE(pos.open(QIODevice::WriteOnly));
        pos.write(old_layout);
    }
    file_size_limit_ = 8;
    start({});
    EXPECT_TRUE(comes_to_rest(p_.processId()));
    end_and_wait();
    QFile pos(settings_file("pos.ini"));
    ASSERT_TRUE(pos.open(QIODevice::ReadOnly));
    EXPECT_EQ(pos.readAll(), old_layout);
    const QStringList left = QDir(home_.filePath("config/Pellarin")).entryList(QDir::Files | QDir::Hidden);
    for (const QString& name : left) EXPECT_FALSE(name.startsWith(".")) << name.toStdString();
}

// The peak memory (bytes) of one run of the program with its home in `home`, from its start
// until it has come to rest in its event loop and ended as the session ends it; the harness's
// measure.
// The arguments are passed as the bytes they hold (QProcess would pass them as UTF-8).
std::uintmax_t peak_memory_of_a_run(const QTemporaryDir& home, std::vector<std::string> args = {}) {
    std::vector<std::string> env_text;
    for (char** e = environ; *e != nullptr; ++e) {
        const std::string v = *e;
        if (v.rfind("HOME=", 0) == 0 || v.rfind("XDG_", 0) == 0 || v.rfind("QT_QPA_PLATFORM=", 0) == 0) continue;
        env_text.push_back(v);
    }
    env_text.push_back("HOME=" + home.path().toStdString());
    env_text.push_back("XDG_CONFIG_HOME=" + home.filePath("config").toStdString());
    env_text.push_back("XDG_DATA_HOME=" + home.filePath("data").toStdString());
    env_text.push_back(std::string("QT_QPA_PLATFORM=offscreen:configfile=") + CALVERA_OFFSCREEN_CONFIG);
    std::vector<char*> env;
    for (std::string& v : env_text) env.push_back(v.data());
    env.push_back(nullptr);
    std::string program = CALVERA_EXE;
    std::vector<char*> argv{program.data()};
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    pid_t pid = 0;
    if (::posix_spawn(&pid, program.c_str(), nullptr, nullptr, argv.data(), env.data()) != 0) {
        ADD_FAILURE() << "cannot start " << program;
        return 0;
    }
    // Up: the termination handler is in place (installed first; a request waits until the
    // window is up and its event loop runs).
    bool caught = false;
    for (int i = 0; i < 600 && !caught; ++i) {
        QFile status(QString("/proc/%1/status").arg(pid));
        if (status.open(QIODevice::ReadOnly))
            for (const QByteArray& line : status.readAll().split('\n'))
                if (line.startsWith("SigCgt:") && (line.mid(7).trimmed().toULongLong(nullptr, 16) >> (SIGTERM - 1)) & 1)
                    caught = true;
        if (!caught) std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    EXPECT_TRUE(caught);
    EXPECT_TRUE(comes_to_rest(pid));
    ::kill(pid, SIGTERM);
    int wstatus = 0;
    rusage use {};
    if (::wait4(pid, &wstatus, 0, &use) != pid) {
        ADD_FAILURE() << "lost the program";
        return 0;
    }
    EXPECT_TRUE(WIFEXITED(wstatus) && WEXITSTATUS(wstatus) == 0) << "status " << wstatus;
    return static_cast<std::uintmax_t>(use.ru_maxrss) * 1024;  // ru_maxrss is in kilobytes
}

// Settings files far larger than any the program writes are refused without being read: the
// program comes up and ends normally, and its memory peak stays within what a run without them
// needs and a fraction of one such file.
TEST_F(Program, SettingsFilesOfHundredsOfMegabytesAreNotReadAtStartUp) {
    namespace fs = std::filesystem;
    QTemporaryDir plain;
    ASSERT_TRUE(plain.isValid());
    const std::uintmax_t without = peak_memory_of_a_run(plain);
    const fs::path folder = fs::path(home_.path().toStdString()) / "config" / "Pellarin";
    fs::create_directories(folder);
    constexpr std::uintmax_t size = std::uintmax_t{300} << 20;
    // Sparse files: their size without their disk space.
    for (const char* name : {"sonnetoptions.ini", "filterotpions.ini", "calvera.ini", "filtercolors.ini", "pos.ini",
                             "filelist.ini", "registry.ini", "cirdirectory.ini", "digfildirectory.ini"}) {
        std::FILE* f = std::fopen((folder / name).c_str(), "w");
        ASSERT_NE(f, nullptr);
        std::fclose(f);
        fs::resize_file(folder / name, size);
    }
    const std::uintmax_t with = peak_memory_of_a_run(home_);
    EXPECT_LT(with, without + size / 4) << with / 1024 << " kB with the files, " << without / 1024 << " kB without";
}

// A design file whose name is no UTF-8 (bytes of another encoding, as older file systems keep
// them) opens from the command line: the program takes its arguments as the system gave them.
// The opened file heads the recent-file list, byte for byte.
TEST_F(Program, ADesignNamedInBytesThatAreNoUtf8OpensFromTheCommandLine) {
    namespace fs = std::filesystem;
    const std::string folder = home_.filePath("designs").toStdString();
    fs::create_directories(folder);
    const std::string name = folder + "/Filtre d\xe9mo.ftr";  // Latin-1 "é"
    {
        std::FILE* f = std::fopen(name.c_str(), "wb");
        ASSERT_NE(f, nullptr);
        const std::string design = "Calvera=13.3\nMinor=1\nFilterType=2\nOrder=7\n";
        std::fwrite(design.data(), 1, design.size(), f);
        std::fclose(f);
    }
    peak_memory_of_a_run(home_, {name});
    QFile list(settings_file("filelist.ini"));
    ASSERT_TRUE(list.open(QIODevice::ReadOnly));
    EXPECT_EQ(list.readAll().toStdString(), name);
}

namespace {

std::string text_of_file(const std::string& path) {
    QFile f(QString::fromStdString(path));
    return f.open(QIODevice::ReadOnly) ? f.readAll().toStdString() : std::string();
}

// The processes that run `program` (links resolved) with `home` and `display` in their
// environment: the ones a run of this test started, found by their process id.
std::vector<pid_t> runs_of(const std::string& program, const std::string& home, const std::string& display) {
    namespace fs = std::filesystem;
    std::vector<pid_t> found;
    for (const fs::directory_entry& e : fs::directory_iterator("/proc")) {
        const std::string name = e.path().filename().string();
        if (name.find_first_not_of("0123456789") != std::string::npos) continue;
        std::error_code ec;
        if (fs::read_symlink(e.path() / "exe", ec) != fs::path(program) || ec) continue;
        const std::string env = text_of_file((e.path() / "environ").string());
        if (env.find(std::string("HOME=") + home + '\0') == std::string::npos) continue;
        if (env.find(std::string("DISPLAY=") + display + '\0') == std::string::npos) continue;
        found.push_back(static_cast<pid_t>(std::stoi(name)));
    }
    return found;
}

}  // namespace

// A new user: the program's first start registers it where calveralink looks (registry.ini of
// the settings folder, a desktop entry with the design-file type); calveralink run with the host
// id then leaves a calvera of this user on this display alone, and on another display starts
// calvera with the id.
TEST_F(Program, ANewUserIsFoundByCalveralinkWhichStartsNoSecondCopyOnTheSameDisplay) {
    namespace fs = std::filesystem;
    const std::string id = "{6B1F2C9E-3D4A-4E8B-9A51-7C0D2E6F8A13}";
    const std::string program = fs::canonical(CALVERA_EXE).string();
    const std::string home = home_.path().toStdString();
    extra_env_.insert("DISPLAY", ":71");
    start({});
    const std::string registry = settings_file("registry.ini").toStdString();
    for (int i = 0; i < 300 && text_of_file(registry).find(program) == std::string::npos; ++i) QThread::msleep(100);
    const std::string text = text_of_file(registry);
    EXPECT_NE(text.find("[HKEY_CLASSES_ROOT\\.ftr1]\n@=calvera.Design\n"), std::string::npos) << text;
    EXPECT_NE(text.find("@=\"" + program + "\" \"%1\""), std::string::npos) << text;
    // The desktop entry is written after the registry: wait for it as well.
    const std::string desktop = home + "/data/applications/calvera.desktop";
    for (int i = 0; i < 300 && text_of_file(desktop).find("Exec=") == std::string::npos; ++i) QThread::msleep(100);
    const std::string entry = text_of_file(desktop);
    EXPECT_NE(entry.find("MimeType=application/x-calvera-design;"), std::string::npos) << entry;
    EXPECT_NE(entry.find("Exec=" + program + " %f"), std::string::npos) << entry;

    // A login session's private runtime folder: without one Qt warns on standard error (in
    // calveralink and in the calvera it starts, which shares that stream) and the launcher's own
    // words below could not be told apart.
    const QString runtime = home_.filePath("runtime");
    ASSERT_TRUE(QDir().mkpath(runtime));
    ASSERT_TRUE(QFile::setPermissions(runtime, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner));
    auto link = [&](const QString& display) {
        QProcess p;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("XDG_RUNTIME_DIR", runtime);
        env.insert("QT_QPA_PLATFORM", QStringLiteral("offscreen:configfile=") + CALVERA_OFFSCREEN_CONFIG);
        env.insert("HOME", home_.path());
        env.insert("XDG_CONFIG_HOME", home_.filePath("config"));
        env.insert("XDG_DATA_HOME", home_.filePath("data"));
        env.insert("DISPLAY", display);
        env.remove("WAYLAND_DISPLAY");
        p.setProcessEnvironment(env);
        p.start(CALVERALINK_EXE, {QString::fromStdString(id)});
        EXPECT_TRUE(p.waitForFinished(60000));
        return std::pair{p.exitCode(), p.readAllStandardError().toStdString()};
    };
    // This user's calvera runs on this display: nothing is started.
    const auto same = link(":71");
    EXPECT_EQ(same.first, 0);
    EXPECT_EQ(same.second, "calveralink: calvera already runs (" + program + "); nothing was started.\n");
    EXPECT_EQ(runs_of(program, home, ":71").size(), 1u);
    // On another display calvera is started with the id.
    const auto other = link(":72");
    EXPECT_EQ(other.first, 0);
    EXPECT_EQ(other.second, "");
    std::vector<pid_t> started;
    for (int i = 0; i < 300 && started.empty(); ++i) {
        started = runs_of(program, home, ":72");
        if (started.empty()) QThread::msleep(100);
    }
    ASSERT_EQ(started.size(), 1u);
    // Its arguments are read again for a while: right after the start, one run of many read
    // them short.
    const std::string expected_args = program + '\0' + "-CLSID" + '\0' + id + '\0';
    std::string args;
    for (int i = 0; i < 300; ++i) {
        args = text_of_file("/proc/" + std::to_string(started[0]) + "/cmdline");
        if (args == expected_args) break;
        QThread::msleep(100);
    }
    EXPECT_EQ(args, expected_args);
    // The copy this test started ends by its process id.
    // (Its termination handler may not be in place yet: the kill then ends it at once.)
    ASSERT_EQ(::kill(started[0], SIGTERM), 0);
    for (int i = 0; i < 300 && fs::exists("/proc/" + std::to_string(started[0]) + "/exe"); ++i) QThread::msleep(100);
    end_and_wait();
}
