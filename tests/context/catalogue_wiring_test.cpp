// The catalogue and file services as the running client has them: endpoints from the service
// list, session values from the login, host exchanges through the transaction engine.
#include <gtest/gtest.h>

#include "support/demo_context.h"
#include "web/demo_servers.h"

namespace tago {
namespace {

class CatalogueWiringTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(demo.started) << demo.startError;
        ASSERT_TRUE(web.Start());
        ASSERT_TRUE(ftp.Start());
        auto& endpoints = demo.ctx().channelState.ServiceEndpoint;
        endpoints[kCatalogueEntry] = "127.0.0.1:" + std::to_string(web.Port()) + ":30";
        endpoints[kFileDownloadEntry] = "127.0.0.1:" + std::to_string(ftp.Port()) + ":30";
        demo.ctx().session.DownloadToken = "DLTOKEN-DEMO";
        // The train booking screen points the channel at its own entry first.
        demo.ctx().channel.SelectEndpoint(endpoints[13]);
    }

    test::DemoHostContext demo;
    test::DemoWebServer web;
    test::DemoFtpServer ftp;
};

TEST_F(CatalogueWiringTest, StationsAskTheHostThenTheCatalogue) {
    const TextLines stations = demo.ctx().catalogue.ListStations("307311");
    ASSERT_FALSE(stations.empty());
    EXPECT_TRUE(demo.ui.Messages().empty());
    // The inquiry reached the host as a station request, and the catalogue got its parameter.
    ASSERT_FALSE(demo.host->ReceivedBodies().empty());
    EXPECT_NE(demo.host->ReceivedBodies().back().find("3073110list-station        07"),
              std::string::npos);
    ASSERT_EQ(web.Server().RequestCount("/retrieve/other/data"), 1);
    const auto* post = web.Server().LastRequest("/retrieve/other/data");
    EXPECT_NE(post->body.find("\"param\":\"KAI-STATION\""), std::string::npos);
    EXPECT_EQ(post->headers.at("token"), "DLTOKEN-DEMO");
}

TEST_F(CatalogueWiringTest, CollectorsInReportModeTwoComeFromTheFileTheHostNames) {
    const TextLines collectors = demo.ctx().catalogue.ListCollectors("1");
    ASSERT_FALSE(collectors.empty());
    EXPECT_TRUE(demo.ui.Messages().empty());
    EXPECT_EQ(web.Server().RequestCount("/list/kolektif/kolektor"), 0);
}

}  // namespace
}  // namespace tago
