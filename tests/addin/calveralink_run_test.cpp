// The built calveralink, run as a host or a user runs it, against a registry file that points
// ".ftr1" at a copy of a small program that records how it was started.
#include <QProcess>
#include <QProcessEnvironment>
#include <QTest>
#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "addin/wizard.h"
#include "addin_test_support.h"
#include "host/guid.h"

namespace calvera::addin {
namespace {

namespace fs = std::filesystem;
using testing::scratch_folder;

QString qt(const std::string& text) { return QString::fromStdString(text); }

std::vector<std::string> lines_of(const std::string& path) {
    std::ifstream in(path);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

// Waits until a file exists (the started program runs apart from the test).
bool appears(const std::string& path) {
    for (int i = 0; i < 200 && !fs::exists(path); ++i) QTest::qWait(50);
    return fs::exists(path);
}

struct run_result {
    int status = -1;
    std::string errors;
};

// A user's setup in a scratch folder: settings, data and home there, no display, calvera (the
// probe) installed in a folder with a blank in its name, and a copy of calveralink in a folder
// of its own (the built one has the built calvera in its build tree).
class CalveralinkRun : public ::testing::Test {
protected:
    scratch_folder root;
    std::string folder = root.path() + "/Pellarin Filter";
    std::string program = folder + "/calvera";
    std::string output = root.path() + "/started.txt";
    std::string link_folder = root.path() + "/link";
    std::string link = link_folder + "/calveralink";

    void SetUp() override {
        fs::create_directories(folder);
        fs::copy_file(ADDIN_PROBE_EXE, program);
        fs::create_directories(link_folder);
        fs::copy_file(CALVERALINK_EXE, link);
        register_command("\"" + program + "\" \"%1\"");
    }

    void register_command(const std::string& command) {
        fs::create_directories(root.path() + "/config/Pellarin");
        std::ofstream(root.path() + "/config/Pellarin/registry.ini")
            << "[HKEY_CLASSES_ROOT\\.ftr1]\n@=Pellarin.Design1\n"
            << "[HKEY_CLASSES_ROOT\\Pellarin.Design1\\shell\\open\\command]\n@=" << command << "\n";
    }

    QProcessEnvironment environment() const {
        QProcessEnvironment env;
        env.insert("HOME", qt(root.path()));
        env.insert("XDG_CONFIG_HOME", qt(root.path() + "/config"));
        env.insert("XDG_DATA_HOME", qt(root.path() + "/data"));
        env.insert("XDG_DATA_DIRS", qt(root.path() + "/share"));
        env.insert("PATH", "/usr/bin:/bin");
        env.insert("ADDIN_PROBE_OUTPUT", qt(output));
        return env;
    }

    run_result run(const QStringList& arguments) const { return run(arguments, environment()); }

    run_result run(const QStringList& arguments, const QProcessEnvironment& env) const {
        QProcess link;
        link.setProcessEnvironment(env);
        link.setWorkingDirectory(qt(root.path()));
        link.start(qt(this->link), arguments);
        run_result result;
        if (!link.waitForFinished(60000) || link.exitStatus() != QProcess::NormalExit) return result;
        result.status = link.exitCode();
        result.errors = link.readAllStandardError().toStdString();
        return result;
    }
};

TEST_F(CalveralinkRun, StartsTheRegisteredProgramWithTheIdInItsFolder) {
    const run_result r = run({host::host_class_id});
    EXPECT_EQ(r.status, exit_started);
    EXPECT_EQ(r.errors, "");
    ASSERT_TRUE(appears(output));
    EXPECT_EQ(lines_of(output),
              (std::vector<std::string>{program, "-CLSID", host::host_class_id, "cwd=" + fs::canonical(folder).string()}));
}

TEST_F(CalveralinkRun, StartsNothingWhileTheProgramRuns) {
    // A copy of the program started by the test itself.
    QProcess running;
    QProcessEnvironment env = environment();
    const std::string running_output = root.path() + "/running.txt";
    env.insert("ADDIN_PROBE_OUTPUT", qt(running_output));
    env.insert("ADDIN_PROBE_STAY", "1");
    running.setProcessEnvironment(env);
    running.start(qt(program), {});
    ASSERT_TRUE(running.waitForStarted(10000));
    ASSERT_TRUE(appears(running_output));

    const run_result r = run({host::host_class_id});
    EXPECT_EQ(r.status, exit_started);
    EXPECT_EQ(r.errors, "calveralink: calvera already runs (" + fs::canonical(program).string() +
                            "); nothing was started.\n");

    // The test ends its own copy by its process id.
    ASSERT_EQ(::kill(static_cast<pid_t>(running.processId()), SIGTERM), 0);
    EXPECT_TRUE(running.waitForFinished(10000));
    EXPECT_FALSE(fs::exists(output));
}

TEST_F(CalveralinkRun, ExitStatusesOfTheRealProgram) {
    const std::string looked = "- " + fs::canonical(link_folder).string() + "/calvera\n- calvera on PATH (/usr/bin:/bin)\n";
    const std::string not_found = std::string(not_found_line1) + "\n" + not_found_line2 + "\nLooked for calvera:\n" +
                                  "- the program registered for .ftr1 and .ftr files: \"" + root.path() +
                                  "/nowhere/calvera\", not found\n" + looked;
    EXPECT_EQ(run({}).status, exit_invalid_host);
    EXPECT_EQ(run({"{not-an-id}"}).errors, std::string(invalid_object_model_text) + "\n" + usage_text + "\n");
    const run_result old = run({"--host-version", "4.9", host::host_class_id});
    EXPECT_EQ(old.status, exit_old_host);
    EXPECT_EQ(old.errors, std::string(newer_host_text) + "\n");

    // Without a display the box's two lines go to the error stream.
    register_command("\"" + root.path() + "/nowhere/calvera\" \"%1\"");
    const run_result missing = run({host::host_class_id});
    EXPECT_EQ(missing.status, exit_not_found);
    EXPECT_EQ(missing.errors, not_found);
    // The offscreen platform shows nobody a box: the lines go to the error stream as well.
    QProcessEnvironment offscreen = environment();
    offscreen.insert("QT_QPA_PLATFORM", "offscreen");
    offscreen.insert("DISPLAY", ":0");
    const run_result hidden = run({host::host_class_id}, offscreen);
    EXPECT_EQ(hidden.status, exit_not_found);
    EXPECT_EQ(hidden.errors, not_found);
    fs::remove(root.path() + "/config/Pellarin/registry.ini");
    const run_result none = run({host::host_class_id});
    EXPECT_EQ(none.status, exit_not_found);
    EXPECT_EQ(none.errors, std::string(not_found_line1) + "\n" + not_found_line2 + "\nLooked for calvera:\n" +
                               "- the program registered for .ftr1 and .ftr files: none is registered\n" + looked);
    EXPECT_FALSE(fs::exists(output));
}

// A new user who never started calvera: no registry file, calvera installed beside calveralink.
TEST_F(CalveralinkRun, AFreshHomeStartsTheCalveraBesideItAndRegistersIt) {
    fs::remove_all(root.path() + "/config");
    const std::string beside = link_folder + "/calvera";
    fs::copy_file(ADDIN_PROBE_EXE, beside);
    const std::string canonical = fs::canonical(beside).string();

    const run_result first = run({host::host_class_id});
    EXPECT_EQ(first.status, exit_started);
    EXPECT_EQ(first.errors, "calveralink: registered " + canonical + " for the design files.\n");
    ASSERT_TRUE(appears(output));
    EXPECT_EQ(lines_of(output), (std::vector<std::string>{beside, "-CLSID", host::host_class_id,
                                                          "cwd=" + fs::canonical(link_folder).string()}));
    // Registered as calvera registers itself: the open command of both extensions, the desktop
    // entry and the design files' MIME type.
    std::ifstream registry(root.path() + "/config/Pellarin/registry.ini");
    std::stringstream text;
    text << registry.rdbuf();
    EXPECT_NE(text.str().find("[HKEY_CLASSES_ROOT\\.ftr1]\n@=calvera.Design\n"), std::string::npos) << text.str();
    EXPECT_NE(text.str().find("@=\"" + canonical + "\" \"%1\"\n"), std::string::npos) << text.str();
    EXPECT_TRUE(fs::exists(root.path() + "/data/applications/calvera.desktop"));
    EXPECT_TRUE(fs::exists(root.path() + "/data/mime/packages/calvera.xml"));

    // The next run finds the registration and registers nothing.
    fs::remove(output);
    const run_result second = run({host::host_class_id});
    EXPECT_EQ(second.status, exit_started);
    EXPECT_EQ(second.errors, "");
    ASSERT_TRUE(appears(output));
    EXPECT_EQ(lines_of(output).at(0), canonical);
}

}  // namespace
}  // namespace calvera::addin
