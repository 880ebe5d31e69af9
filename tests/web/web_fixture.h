// A web client wired to the demo servers, with its logs in a private working folder.
#pragma once

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include "core/activity_log.h"
#include "core/text.h"
#include "support/fixed_clock.h"
#include "support/fixtures.h"
#include "support/scripted_operator.h"
#include "web/demo_servers.h"
#include "web/web_client.h"

namespace tago::test {

// Each test gets its own temporary working folder, a fixed clock, a scripted operator and an
// activity log in that folder. Members are built in declaration order, so work must come before
// folder, and folder and clock before log.
class WebTest : public ::testing::Test {
  protected:
    QTemporaryDir work;
    std::string folder = work.path().toStdString() + "/";
    FixedClock clock{QDateTime(QDate(2024, 1, 5), QTime(9, 5, 3))};
    ScriptedOperator ui;
    ActivityLog log{folder, clock, DemoSite().LogKey()};
    DemoWebServer web;
    // This stays 0 unless a derived fixture sets it; the endpoint lambda reads it only when
    // called, so it must be set before the client connects.
    int ftpPort = 0;
    int shown = 0;
    int hidden = 0;

    // A failed account load is reported by the EXPECT and leaves default accounts, so the test
    // goes on and fails on its own checks.
    WebSetup MakeSetup() {
        std::string error;
        auto accounts = LoadFtpAccounts(DemoSite(), &error);
        EXPECT_TRUE(accounts) << error;
        WebSetup setup;
        // The catalogue entry goes to the demo web server and every other entry goes to ftpPort,
        // both on the loopback address.
        setup.endpoint = [this](int entry) {
            if (entry == kCatalogueEntry) return HostAndPort{"127.0.0.1", web.Port()};
            return HostAndPort{"127.0.0.1", ftpPort};
        };
        setup.session = [] {
            return WebSession{"QAL0001", "kasir01", "T01", "dl-token-1", "2.0.0.1", "QAL"};
        };
        setup.ftp = accounts.value_or(FtpAccounts{});
        // The two busy callbacks count how often the indicator is shown and hidden.
        setup.busy = {[this] { ++shown; }, [this] { ++hidden; }};
        return setup;
    }

    // The activity log's lines, unscrambled, without their time stamps.
    std::vector<std::string> ActivityLines() const {
        std::vector<std::string> lines;
        for (const std::string& line : Explode("\r\n", ReadFile(log.ActivityLogPath()))) {
            // A line of 24 characters or fewer has nothing past its time stamp and is skipped. The
            // rest is unscrambled with the site's log key, and "?" marks a line that does not
            // unscramble.
            if (line.size() <= 24) continue;
            lines.push_back(UnscrambleText(line.substr(24), DemoSite().LogKey()).value_or("?"));
        }
        return lines;
    }
    std::string DebugLog() const {
        // The file name carries the fixed clock's day, so every run looks for the same file.
        return ReadFile(log.LogDirectory() + "DEBUG_" +
                        clock.Now().toString("yyyyMMdd").toStdString() + ".log");
    }
};

}  // namespace tago::test
