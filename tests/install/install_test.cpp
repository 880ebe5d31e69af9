// The packages as a shop PC gets them: built from this tree, unpacked into a scratch root (never
// onto this machine), and the installed programs run from there.
#include <gtest/gtest.h>

#include <iostream>

#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QSet>
#include <QTemporaryDir>
#include <QThread>

#include "core/text.h"
#include "support/fixtures.h"

namespace tago {
namespace {

// Result of one child run. exitCode stays -1 when the program timed out or did not end normally,
// so a crash never reads as exit status 0.
struct ProgramRun {
    int exitCode = -1;
    std::string out;
    std::string err;
};

// Starts the program and waits up to timeoutMs, two minutes by default. Output is read only after
// the program has finished, so out and err hold everything it printed.
ProgramRun RunProgram(const QString& program, const QStringList& args,
                      const QProcessEnvironment& env = QProcessEnvironment::systemEnvironment(),
                      const QString& folder = {}, int timeoutMs = 120000) {
    QProcess p;
    p.setProcessEnvironment(env);
    if (!folder.isEmpty()) p.setWorkingDirectory(folder);
    p.start(program, args);
    ProgramRun r;
    // On a timeout the child is killed and waited for again, so that no process outlives this
    // call. The caller sees exitCode -1 and the program's name in err.
    if (!p.waitForFinished(timeoutMs)) {
        p.kill();
        p.waitForFinished();
        r.err = "did not finish: " + program.toStdString();
        return r;
    }
    // A crash gives -1 rather than QProcess's exit code, which would not be meaningful after an
    // abnormal end.
    r.exitCode = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    r.out = p.readAllStandardOutput().toStdString();
    r.err = p.readAllStandardError().toStdString();
    return r;
}

// Every file below a folder, relative to it.
QSet<QString> FilesBelow(const QString& folder) {
    QSet<QString> files;
    // Hidden and System are included so that dotfiles and special files such as sockets also
    // count. Any write the programs make can then be caught.
    QDirIterator it(folder, QDir::Files | QDir::Hidden | QDir::System,
                    QDirIterator::Subdirectories);
    while (it.hasNext())
        files.insert(QDir(folder).relativeFilePath(it.next()));
    return files;
}

// Sorted so the lists printed in failure messages and on the console come out in a stable order.
std::string Listing(const QSet<QString>& files) {
    QStringList sorted(files.begin(), files.end());
    sorted.sort();
    return sorted.join("\n").toStdString();
}

class InstalledPackageTest : public ::testing::Test {
  protected:
    // Every package, root and scratch home lives here and is removed with the fixture, so nothing
    // is written outside it.
    QTemporaryDir scratch;
    QString S(const QString& relative) const { return scratch.path() + "/" + relative; }
    // Read once at fixture construction and trimmed. Both the expected file names and the
    // `--version` output are checked against it.
    std::string version = Trim(ProgramVersion());
    // Empty until BuildPackages runs, so Deb gives the right names only after BuildPackages.
    QString arch;

    // The packages, built into the scratch folder from this build tree.
    bool BuildPackages() {
        // The architecture ends in a newline, so it is trimmed before going into the .deb name.
        const ProgramRun a = RunProgram("dpkg", {"--print-architecture"});
        arch = QString::fromStdString(Trim(a.out));
        // CPack's DEB generator runs in the build tree with its generated config and writes into
        // scratch/packages. It gets fifteen minutes because packaging can be slow.
        const ProgramRun r =
            RunProgram("cpack",
                       {"-G", "DEB", "-B", S("packages"), "--config",
                        QString(TAGO_BINARY_DIR) + "/CPackConfig.cmake"},
                       QProcessEnvironment::systemEnvironment(), TAGO_BINARY_DIR, 900000);
        // EXPECT rather than ASSERT, because this helper returns a value and an ASSERT inside it
        // could only end the helper, not the test. The caller asserts on the result.
        EXPECT_EQ(r.exitCode, 0) << r.out << r.err;
        return r.exitCode == 0;
    }
    // The file name follows name_version_arch.deb; for example, on amd64 the client is
    // tago-client_<version>_amd64.deb under scratch/packages.
    QString Deb(const char* name) const {
        return S("packages/") + name + "_" + QString::fromStdString(version) + "_" + arch + ".deb";
    }
};

TEST_F(InstalledPackageTest, PackagesInstallIntoAScratchRootAndRunFromThere) {
    ASSERT_TRUE(BuildPackages());
    const QString client = Deb("tago-client");
    const QString demo = Deb("tago-demo");
    ASSERT_TRUE(QFileInfo::exists(client)) << client.toStdString();
    ASSERT_TRUE(QFileInfo::exists(demo)) << demo.toStdString();

    {
        SCOPED_TRACE("lintian finds no error");
        // Only lintian tags of error severity make the exit code non-zero, so warnings do not fail
        // the test.
        const ProgramRun r = RunProgram("lintian", {"--fail-on", "error", client, demo},
                                        QProcessEnvironment::systemEnvironment(), {}, 600000);
        EXPECT_EQ(r.exitCode, 0) << r.out << r.err;
    }
    {
        SCOPED_TRACE("dependencies are worked out from the programs");
        // `dpkg-deb -f` prints only the Depends field. Each dependency is checked as a substring,
        // so extra dependencies and version constraints do not matter.
        const ProgramRun c = RunProgram("dpkg-deb", {"-f", client, "Depends"});
        EXPECT_NE(c.out.find("libqt6core6"), std::string::npos) << c.out;
        EXPECT_NE(c.out.find("libc6"), std::string::npos) << c.out;
        EXPECT_NE(c.out.find("adduser"), std::string::npos) << c.out;
        const ProgramRun d = RunProgram("dpkg-deb", {"-f", demo, "Depends"});
        // The demo must require exactly the client built from the same tree.
        EXPECT_NE(d.out.find("tago-client (= " + version + ")"), std::string::npos) << d.out;
        EXPECT_NE(d.out.find("python3-pyftpdlib"), std::string::npos) << d.out;
    }

    // `dpkg-deb -x` only unpacks and runs no maintainer scripts. Each package gets its own root so
    // the client's files can be judged alone.
    ASSERT_EQ(RunProgram("dpkg-deb", {"-x", client, S("root")}).exitCode, 0);
    ASSERT_EQ(RunProgram("dpkg-deb", {"-x", demo, S("demo-root")}).exitCode, 0);
    const QSet<QString> installed = FilesBelow(S("root"));
    {
        SCOPED_TRACE("a shop PC gets the client and nothing of the demo");
        for (const char* file :
             {"usr/bin/tago-client", "usr/bin/tago-tool",
              "usr/share/applications/tago-client.desktop",
              "usr/share/icons/hicolor/48x48/apps/tago-client.png",
              "usr/share/icons/hicolor/scalable/apps/tago-client.svg",
              "usr/share/metainfo/id.tago.client.metainfo.xml",
              "usr/share/man/man1/tago-client.1.gz", "usr/share/man/man1/tago-tool.1.gz",
              "usr/share/tago/site.ini.template", "usr/share/doc/tago-client/copyright",
              "usr/share/doc/tago-client/site-profile.md"})
            EXPECT_TRUE(installed.contains(file)) << file;
        // Nothing under etc/ may be shipped. The site profile is written by hand later, like a
        // technician's.
        for (const QString& file : installed)
            EXPECT_FALSE(file.contains("demo") || file.startsWith("etc/")) << file.toStdString();
        const QSet<QString> demoFiles = FilesBelow(S("demo-root"));
        for (const char* file : {"usr/bin/tago-demo", "usr/bin/tago-demo-host",
                                 "usr/bin/tago-demo-web", "usr/share/tago-demo/data/site.ini"})
            EXPECT_TRUE(demoFiles.contains(file)) << file;
        // The demo reaches the client through its dependency, not by carrying a copy.
        EXPECT_FALSE(demoFiles.contains("usr/bin/tago-client"));
        // The demo's private signing key stays in the source tree.
        for (const QString& file : demoFiles)
            EXPECT_FALSE(file.contains("signing")) << file.toStdString();
    }
    {
        SCOPED_TRACE("the menu entry and the metainfo validate");
        const ProgramRun desktop = RunProgram(
            "desktop-file-validate", {S("root/usr/share/applications/tago-client.desktop")});
        EXPECT_EQ(desktop.exitCode, 0) << desktop.out << desktop.err;
        // Empty output is required as well as exit status 0, so warnings fail the test too.
        EXPECT_EQ(desktop.out + desktop.err, "");
        // `--no-net` keeps the metainfo check from fetching anything over the network.
        const ProgramRun meta = RunProgram("appstreamcli", {"validate", "--no-net",
                                                            S("root/usr/share/metainfo/"
                                                              "id.tago.client.metainfo.xml")});
        EXPECT_EQ(meta.exitCode, 0) << meta.out << meta.err;
    }

    // The installed programs, in a scratch user's world.
    for (const char* folder : {"home", "xdg", "cwd", "runtime", "tmp"})
        ASSERT_TRUE(QDir().mkpath(S(folder)));
    // The runtime folder is made owner-only, as the XDG base directory rules require of
    // XDG_RUNTIME_DIR.
    QFile::setPermissions(S("runtime"),
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    // Every per-user location points into the scratch folder and TAGO_SITE is dropped. Only the
    // `--site` given below, or the profile placed in the root, can then supply a site, and every
    // write lands where it can be listed.
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.remove("TAGO_SITE");
    env.insert("HOME", S("home"));
    env.insert("XDG_DATA_HOME", S("xdg"));
    env.insert("XDG_CONFIG_HOME", S("home/.config"));
    env.insert("XDG_CACHE_HOME", S("home/.cache"));
    env.insert("XDG_RUNTIME_DIR", S("runtime"));
    env.insert("TMPDIR", S("tmp"));
    // The offscreen platform lets the client start with no display.
    env.insert("QT_QPA_PLATFORM", "offscreen");
    env.insert("QTWEBENGINE_DISABLE_SANDBOX", "1");
    const QString bin = S("root/usr/bin/");
    {
        SCOPED_TRACE("--version and --help need no site profile and no display");
        // Each run uses the empty cwd folder as its working directory, so a file dropped there is
        // caught later.
        ProgramRun r = RunProgram(bin + "tago-client", {"--version"}, env, S("cwd"));
        EXPECT_EQ(r.exitCode, 0) << r.err;
        EXPECT_EQ(r.out, "tago-client " + version + "\n");
        r = RunProgram(bin + "tago-client", {"--help"}, env, S("cwd"));
        EXPECT_EQ(r.exitCode, 0) << r.err;
        // `rfind` with position 0 can only match at the start, so this checks that the output
        // begins with the usage line.
        EXPECT_EQ(r.out.rfind("usage: tago-client", 0), 0u) << r.out;
        r = RunProgram(bin + "tago-tool", {"--help"}, env, S("cwd"));
        EXPECT_EQ(r.exitCode, 0) << r.err;
        EXPECT_EQ(r.out.rfind("usage: tago-tool", 0), 0u) << r.out;
    }

    // The site profile where a technician puts it, inside the scratch root.
    ASSERT_TRUE(QDir().mkpath(S("root/etc/tago")));
    test::WriteFile(S("root/etc/tago/site.ini").toStdString(),
                    test::ReadFile(test::SourcePath("sim/data/site.ini")));
    // Taken after site.ini is placed, so the later comparison catches only files the client itself
    // adds, changes the set of, or removes under the root.
    const QSet<QString> rootBefore = FilesBelow(S("root"));
    {
        SCOPED_TRACE("the tool keeps the settings in the user's working folder");
        // The `set` command must persist between runs: the following `show` lists it next to
        // CA-ID, which comes from the profile.
        ProgramRun r =
            RunProgram(bin + "tago-tool",
                       {"--site", S("root/etc/tago/site.ini"), "config", "set", "CONFIG-LINK=1"},
                       env, S("cwd"));
        EXPECT_EQ(r.exitCode, 0) << r.err;
        r = RunProgram(bin + "tago-tool", {"--site", S("root/etc/tago/site.ini"), "config", "show"},
                       env, S("cwd"));
        EXPECT_EQ(r.exitCode, 0) << r.err;
        EXPECT_NE(r.out.find("CA-ID=QAL\n"), std::string::npos) << r.out;
        EXPECT_NE(r.out.find("CONFIG-LINK=1\n"), std::string::npos) << r.out;
        // The settings land under XDG_DATA_HOME, not in the working directory.
        EXPECT_TRUE(QFileInfo::exists(S("xdg/tago/apps.cfg")));
    }
    {
        SCOPED_TRACE("the client starts with the root's profile and writes only its folder");
        // Started by hand rather than through RunProgram, because the client keeps running until
        // it is killed.
        QProcess clientRun;
        clientRun.setProcessEnvironment(env);
        clientRun.setWorkingDirectory(S("cwd"));
        clientRun.start(bin + "tago-client", {});
        ASSERT_TRUE(clientRun.waitForStarted(30000));
        // Start-up has reached its settings once the month's activity log exists.
        QElapsedTimer waited;
        waited.start();
        bool logged = false;
        // The loop polls until a file under logging/ appears, two minutes pass, or the client
        // exits. `waitForFinished(200)` doubles as a 200 ms pause that returns early if the client
        // ends.
        while (!logged && waited.elapsed() < 120000 && clientRun.state() == QProcess::Running) {
            for (const QString& file : FilesBelow(S("xdg/tago")))
                logged = logged || file.startsWith("logging/");
            if (!logged) clientRun.waitForFinished(200);
        }
        // Standard error is read before the kill so the failure message can show what start-up
        // printed.
        const std::string early = clientRun.readAllStandardError().toStdString();
        clientRun.kill();
        clientRun.waitForFinished(30000);
        // Asserted only after the kill and wait, so a failure never leaves the client running.
        ASSERT_TRUE(logged) << "no activity log: " << early;

        const QSet<QString> work = FilesBelow(S("xdg/tago"));
        // The client's files are printed whether the test passes or fails, as a record of what a
        // start writes.
        std::cout << "written by the client in its working folder:\n"
                  << Listing(work) << "\nin the session's runtime and temporary folders:\n"
                  << Listing(FilesBelow(S("runtime")) + FilesBelow(S("tmp"))) << "\n";
        EXPECT_TRUE(work.contains("apps.cfg"));
        // The working directory must stay empty.
        EXPECT_EQ(FilesBelow(S("cwd")), QSet<QString>{}) << Listing(FilesBelow(S("cwd")));
        EXPECT_EQ(FilesBelow(S("root")), rootBefore);
        // Beside its own folder the user's home gets at most the platform's caches.
        for (const QString& file : FilesBelow(S("home")))
            EXPECT_TRUE(file.startsWith(".cache/")) << file.toStdString();
        // Beyond its own tago folder the client may create nothing in XDG_DATA_HOME.
        for (const QString& file : FilesBelow(S("xdg")))
            EXPECT_TRUE(file.startsWith("tago/")) << file.toStdString();
    }
}

// The maintainer scripts run against a scratch root ($DPKG_ROOT) with the account and owner
// commands recorded instead of run: a second configure changes nothing it already did, and a
// purge keeps the technician's site profile.
TEST(MaintainerScriptsTest, ConfigureTwiceAndPurgeLeaveTheSiteProfileAlone) {
    QTemporaryDir dir;
    const QString root = dir.path() + "/root";
    const QString fake = dir.path() + "/fake";
    ASSERT_TRUE(QDir().mkpath(root + "/etc") && QDir().mkpath(fake));
    const std::pair<const char*, const char*> commands[] = {
        {"getent", "grep -q \"^$2:\" \"$FAKE/groups\" 2>/dev/null\n"},
        {"addgroup", "echo \"addgroup $*\" >> \"$FAKE/log\"; echo tago: >> \"$FAKE/groups\"\n"},
        {"chown", "echo \"chown $*\" >> \"$FAKE/log\"\n"},
    };
    for (const auto& [name, body] : commands) {
        const std::string path = (fake + "/" + name).toStdString();
        test::WriteFile(path, std::string("#!/bin/sh\n") + body);
        QFile::setPermissions(QString::fromStdString(path), QFileDevice::ReadOwner |
                                                                QFileDevice::WriteOwner |
                                                                QFileDevice::ExeOwner);
    }
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("DPKG_ROOT", root);
    env.insert("FAKE", fake);
    env.insert("PATH", fake + ":" + env.value("PATH"));
    // Runs a script from dist/debian under sh with dpkg's action argument and returns its exit
    // code.
    auto script = [&](const char* name, const char* action) {
        return RunProgram("sh",
                          {QString::fromStdString(test::SourcePath("dist/debian/") + name), action},
                          env)
            .exitCode;
    };
    auto mode = [](const QString& path) { return static_cast<int>(QFileInfo(path).permissions()); };
    // QFileInfo reports the current user's rights as User flags besides the Owner ones. The test
    // owns these files, so both sets appear and the expected masks carry both.
    const int ownerRwx = QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner |
                         QFileDevice::ReadUser | QFileDevice::WriteUser | QFileDevice::ExeUser;
    const int groupRx = QFileDevice::ReadGroup | QFileDevice::ExeGroup;

    ASSERT_EQ(script("postinst", "configure"), 0);
    // After configure the folder is owner rwx plus group r-x, that is 0750.
    EXPECT_EQ(mode(root + "/etc/tago"), ownerRwx | groupRx);
    // On the first configure getent fails, so the group is created before the folder's owner is
    // set.
    EXPECT_EQ(
        test::ReadFile((fake + "/log").toStdString()),
        "addgroup --system --quiet tago\nchown root:tago " + root.toStdString() + "/etc/tago\n");

    // The technician's profile, readable by everybody by mistake: the next configure closes it.
    const QString site = root + "/etc/tago/site.ini";
    test::WriteFile(site.toStdString(), "[client]\n");
    QFile::setPermissions(site, QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                    QFileDevice::ReadUser | QFileDevice::WriteUser |
                                    QFileDevice::ReadGroup | QFileDevice::ReadOther);
    // The log is cleared so that only the second configure's commands are compared.
    QFile::remove(fake + "/log");
    ASSERT_EQ(script("postinst", "configure"), 0);
    // The group now exists, so no addgroup is run. The folder and the profile are both handed to
    // root:tago.
    EXPECT_EQ(test::ReadFile((fake + "/log").toStdString()),
              "chown root:tago " + root.toStdString() + "/etc/tago\nchown root:tago " +
                  site.toStdString() + "\n");
    // The 0644 profile comes back as 0640: readable by the group and no longer by others.
    EXPECT_EQ(mode(site), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadUser |
                              QFileDevice::WriteUser | QFileDevice::ReadGroup);
    EXPECT_EQ(mode(root + "/etc/tago"), ownerRwx | groupRx);

    // Removal keeps everything; a purge keeps the profile, then an empty folder goes.
    ASSERT_EQ(script("postrm", "remove"), 0);
    // A purge while the profile exists leaves it byte for byte.
    ASSERT_EQ(script("postrm", "purge"), 0);
    EXPECT_EQ(test::ReadFile(site.toStdString()), "[client]\n");
    QFile::remove(site);
    // With the profile gone, a purge removes the then-empty folder.
    ASSERT_EQ(script("postrm", "purge"), 0);
    EXPECT_FALSE(QFileInfo::exists(root + "/etc/tago"));
    // Purging again with the folder already gone must still succeed.
    EXPECT_EQ(script("postrm", "purge"), 0);
}

}  // namespace
}  // namespace tago
