// The process's surroundings: a private runtime folder where none is set, and a quiet embedded
// browser outside the debug mode.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <QByteArray>
#include <QDir>
#include <QLoggingCategory>
#include <QTemporaryDir>

#include "platform/process_environment.h"

namespace tago {
namespace {

// Puts an environment variable back as it was when the test ends.
class SavedVariable {
  public:
    explicit SavedVariable(const char* name)
        : name_(name), was_(qEnvironmentVariableIsSet(name)), value_(qgetenv(name)) {}
    ~SavedVariable() {
        if (was_)
            qputenv(name_, value_);
        else
            qunsetenv(name_);
    }

  private:
    const char* name_;
    bool was_;
    QByteArray value_;
};

unsigned Mode(const std::string& path) {
    struct stat info {};
    return ::lstat(path.c_str(), &info) == 0 ? (info.st_mode & 0777) : 0;
}

TEST(RuntimeFolder, APrivateFolderOnlyWhereNoneIsSetAndNeverThroughALink) {
    SavedVariable saved("XDG_RUNTIME_DIR");
    const std::string leaf = "/tago-runtime-" + std::to_string(::getuid());

    QTemporaryDir fresh;
    qunsetenv("XDG_RUNTIME_DIR");
    const std::string made = EnsureRuntimeFolder(fresh.path().toStdString());
    EXPECT_EQ(made, fresh.path().toStdString() + leaf);
    EXPECT_EQ(qgetenv("XDG_RUNTIME_DIR").toStdString(), made);
    EXPECT_EQ(Mode(made), 0700u);
    // One set already stays.
    EXPECT_EQ(EnsureRuntimeFolder(fresh.path().toStdString()), "");
    EXPECT_EQ(qgetenv("XDG_RUNTIME_DIR").toStdString(), made);

    // A folder left open to others is closed before it is used.
    QTemporaryDir open;
    const std::string openFolder = open.path().toStdString() + leaf;
    ASSERT_EQ(::mkdir(openFolder.c_str(), 0755), 0);
    ::chmod(openFolder.c_str(), 0755);
    qunsetenv("XDG_RUNTIME_DIR");
    EXPECT_EQ(EnsureRuntimeFolder(open.path().toStdString()), openFolder);
    EXPECT_EQ(Mode(openFolder), 0700u);

    // A link planted where the folder goes is not a folder of this user's own.
    QTemporaryDir planted;
    QTemporaryDir elsewhere;
    ASSERT_EQ(::symlink(elsewhere.path().toUtf8().constData(),
                        (planted.path().toStdString() + leaf).c_str()),
              0);
    qunsetenv("XDG_RUNTIME_DIR");
    EXPECT_EQ(EnsureRuntimeFolder(planted.path().toStdString()), "");
    EXPECT_FALSE(qEnvironmentVariableIsSet("XDG_RUNTIME_DIR"));
}

TEST(EmbeddedBrowser, QuietOutsideTheDebugModeKeepingFlagsGivenBefore) {
    SavedVariable saved("QTWEBENGINE_CHROMIUM_FLAGS");
    const struct {
        const char* before;  // nullptr: not set
        bool debug;
        const char* after;  // nullptr: not set
    } cases[] = {
        {nullptr, false, "--log-level=3"},
        {"--no-sandbox", false, "--no-sandbox --log-level=3"},
        {"--log-level=0", false, "--log-level=0"},
        {nullptr, true, nullptr},
    };
    for (const auto& c : cases) {
        if (c.before != nullptr)
            qputenv("QTWEBENGINE_CHROMIUM_FLAGS", c.before);
        else
            qunsetenv("QTWEBENGINE_CHROMIUM_FLAGS");
        QuietEmbeddedBrowser(c.debug);
        if (c.after == nullptr)
            EXPECT_FALSE(qEnvironmentVariableIsSet("QTWEBENGINE_CHROMIUM_FLAGS")) << c.debug;
        else
            EXPECT_EQ(qgetenv("QTWEBENGINE_CHROMIUM_FLAGS").toStdString(), c.after);
    }
}

TEST(EmbeddedBrowser, InfoNotesStayOutOfTheTerminalOutsideTheDebugMode) {
    QuietEmbeddedBrowser(false);
    EXPECT_FALSE(QLoggingCategory::defaultCategory()->isInfoEnabled());
    EXPECT_TRUE(QLoggingCategory::defaultCategory()->isWarningEnabled());
    QLoggingCategory::setFilterRules(QString());
}

}  // namespace
}  // namespace tago
