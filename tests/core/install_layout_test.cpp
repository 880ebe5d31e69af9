/*
 * Checks how the client settles where it runs. It parses its own options and passes the rest on,
 * and it has help and version texts. It finds the site profile of an installed program, and it
 * picks the working folder and site file from the program path, a workdir and a site variable. The
 * fixture builds an installed tree, a build tree and a bare bin folder in a temporary folder, and
 * points XDG_DATA_HOME into it until the test ends. Relative paths resolve against the launch
 * folder passed in, "/launch".
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>

#include "core/install_layout.h"
#include "core/text.h"
#include "support/fixtures.h"

namespace tago {
namespace {

// One row: the argv given, the flags expected, the absolute working folder, the arguments left for
// the rest of the program, and whether an error is expected.
struct CommandLineCase {
    std::vector<std::string> argv;
    bool help;
    bool version;
    std::string workdir;
    std::vector<std::string> arguments;
    bool error;
};

TEST(ClientCommandLineTest, OwnOptionsAreTakenAndTheRestIsPassedOn) {
    // The help, version and workdir options are removed, while words not owned here, such as
    // mode-debug-on, stay. A workdir is passed on in its one-word form, so "--workdir kerja" from
    // /launch becomes "--workdir=/launch/kerja", and a trailing slash is dropped. A missing or
    // empty workdir value and an unknown dashed option are errors.
    const CommandLineCase cases[] = {
        {{"tago-client"}, false, false, "", {"tago-client"}, false},
        {{"tago-client", "mode-debug-on"},
         false,
         false,
         "",
         {"tago-client", "mode-debug-on"},
         false},
        {{"tago-client", "--help"}, true, false, "", {"tago-client"}, false},
        {{"tago-client", "-h"}, true, false, "", {"tago-client"}, false},
        {{"tago-client", "--version"}, false, true, "", {"tago-client"}, false},
        // A relative folder is made absolute, so a restart inside it finds the same one.
        {{"tago-client", "--workdir", "kerja", "mode-debug-on"},
         false,
         false,
         "/launch/kerja",
         {"tago-client", "--workdir=/launch/kerja", "mode-debug-on"},
         false},
        {{"tago-client", "--workdir=/srv/loket/"},
         false,
         false,
         "/srv/loket",
         {"tago-client", "--workdir=/srv/loket"},
         false},
        {{"tago-client", "--workdir"}, false, false, "", {"tago-client"}, true},
        {{"tago-client", "--workdir="}, false, false, "", {"tago-client"}, true},
        {{"tago-client", "--colour"}, false, false, "", {"tago-client"}, true},
    };
    for (const CommandLineCase& c : cases) {
        std::string all;
        for (const std::string& a : c.argv)
            all += a + " ";
        const ClientCommandLine line = ParseClientCommandLine(c.argv, "/launch");
        EXPECT_EQ(line.help, c.help) << all;
        EXPECT_EQ(line.version, c.version) << all;
        EXPECT_EQ(!line.error.empty(), c.error) << all;
        // On an error only the flags are compared.
        if (c.error) continue;
        EXPECT_EQ(line.workdir, c.workdir) << all;
        EXPECT_EQ(line.arguments, c.arguments) << all;
    }
}

TEST(ClientCommandLineTest, HelpNamesEveryOptionAndVersionTheBuild) {
    for (const char* option : {"--workdir", "--help", "--version", "mode-debug-on", "TAGO_SITE"})
        EXPECT_NE(ClientHelpText().find(option), std::string::npos) << option;
    EXPECT_EQ(ClientVersionText(), "tago-client " + ProgramVersion() + "\n");
}

TEST(InstallLayoutTest, SiteProfileOfAnInstalledProgramFollowsItsPrefix) {
    // The etc folder sits beside the prefix's bin, except that a /usr prefix maps one level up:
    // /tmp/root/usr/bin gives /tmp/root/etc, while /usr/local/bin gives /usr/local/etc.
    const std::pair<const char*, const char*> cases[] = {
        {"/usr/bin/tago-client", "/etc/tago/site.ini"},
        {"/usr/local/bin/tago-client", "/usr/local/etc/tago/site.ini"},
        {"/tmp/root/usr/bin/tago-client", "/tmp/root/etc/tago/site.ini"},
        {"/opt/tago/bin/tago-tool", "/opt/tago/etc/tago/site.ini"},
    };
    for (const auto& [program, site] : cases)
        EXPECT_EQ(InstalledSiteProfilePath(program), site) << program;
}

class WorkingPlacesTest : public ::testing::Test {
  protected:
    QTemporaryDir dir;
    std::string root = dir.path().toStdString();
    // A null value means the variable was unset, so TearDown unsets it again rather than leaving
    // it empty.
    QByteArray savedDataHome = qgetenv("XDG_DATA_HOME");

    void SetUp() override {
        QDir().mkpath(dir.path() + "/usr/bin");
        QDir().mkpath(dir.path() + "/usr/share/tago");
        QDir().mkpath(dir.path() + "/build/src/app");
        QDir().mkpath(dir.path() + "/build/src/share/tago");  // beside app/, not a bin/ folder
        QDir().mkpath(dir.path() + "/other/bin");             // a bin/ without share/tago
        qputenv("XDG_DATA_HOME", QByteArray::fromStdString(root + "/xdg"));
    }
    void TearDown() override {
        if (savedDataHome.isNull())
            qunsetenv("XDG_DATA_HOME");
        else
            qputenv("XDG_DATA_HOME", savedDataHome);
    }
};

TEST_F(WorkingPlacesTest, InstalledOrBuildFolderDecidesTheDefaults) {
    const std::string installed = root + "/usr/bin/tago-client";
    const std::string built = root + "/build/src/app/tago-client";
    EXPECT_TRUE(IsInstalledProgram(installed));
    EXPECT_FALSE(IsInstalledProgram(built));
    // Only a bin folder with share/tago beside it counts as installed: other/bin has none, and the
    // build tree has it beside app/.
    EXPECT_FALSE(IsInstalledProgram(root + "/other/bin/tago-client"));

    struct Case {
        std::string program;
        std::string workdir;
        const char* siteEnv;
        bool installed;
        std::string workingFolder;
        std::string sitePath;
    };
    // Installed: the working folder defaults to XDG_DATA_HOME/tago/, and the site file to the
    // prefix's etc whatever the workdir. An empty site variable counts as unset, and a relative
    // one is taken from the launch folder. Built: both follow the launch folder or the workdir.
    const Case cases[] = {
        {installed, "", nullptr, true, root + "/xdg/tago/", root + "/etc/tago/site.ini"},
        {installed, "kerja", nullptr, true, "/launch/kerja/", root + "/etc/tago/site.ini"},
        {installed, "", "lain.ini", true, root + "/xdg/tago/", "/launch/lain.ini"},
        {installed, "", "", true, root + "/xdg/tago/", root + "/etc/tago/site.ini"},
        {built, "", nullptr, false, "/launch/", "/launch/site.ini"},
        {built, "/srv/loket", nullptr, false, "/srv/loket/", "/srv/loket/site.ini"},
        {built, "", "/etc/x.ini", false, "/launch/", "/etc/x.ini"},
    };
    for (const Case& c : cases) {
        const WorkingPlaces places =
            ResolveWorkingPlaces(c.program, c.workdir, "/launch", c.siteEnv);
        const std::string what = c.program + " " + c.workdir;
        EXPECT_EQ(places.installed, c.installed) << what;
        EXPECT_EQ(places.workingFolder, c.workingFolder) << what;
        EXPECT_EQ(places.sitePath, c.sitePath) << what;
    }
}

TEST_F(WorkingPlacesTest, TheWorkingFolderIsMadeForItsOwnerAndEntered) {
    const QString saved = QDir::currentPath();
    const std::string folder = root + "/xdg/tago/";
    std::string error;
    ASSERT_TRUE(EnterWorkingFolder(folder, &error)) << error;
    EXPECT_EQ(QDir::currentPath().toStdString() + "/", folder);
    // 0x0077 covers every group and other permission bit, leaving the folder to its owner.
    EXPECT_EQ(QFileInfo(QString::fromStdString(folder)).permissions() & 0x0077, 0);

    // A file in the way: a message naming the folder, nothing changed.
    test::WriteFile(root + "/taken", "x");
    EXPECT_FALSE(EnterWorkingFolder(root + "/taken/", &error));
    EXPECT_NE(error.find(root + "/taken/"), std::string::npos) << error;
    // Restores the starting folder so later tests do not run inside the temporary one.
    QDir::setCurrent(saved);
}

}  // namespace
}  // namespace tago
