// The collective tables and the host: request layouts worked out by hand, then the exchanges
// against the in-process demo host (and its catalogue and FTP servers where the list travels
// that way).
#include <functional>
#include <ostream>

#include <gtest/gtest.h>

#include <QFile>

#include "collective/store/collective_sync.h"
#include "context/collective_wiring.h"
#include "host/iso8583.h"
#include "support/demo_context.h"
#include "web/demo_servers.h"

namespace tago {

// Readable records in failure output.
void PrintTo(const CollectorRecord& c, std::ostream* out) {
    *out << c.id << "|" << c.nama << "|" << c.pcode << " state " << c.status;
}
// The boolean field is not printed.
void PrintTo(const MemberRecord& m, std::ostream* out) {
    *out << m.idkolektor << "|" << m.idpel << "|" << m.nama << "|" << m.pcode << "|" << m.reserved_1
         << " state " << m.status;
}

namespace {

using sim::DemoCollective;

// Pads expected fixed-width fields.
std::string Blanks(int n) {
    return std::string(static_cast<std::size_t>(n), ' ');
}

// Each request starts with a three-digit sub-function and a 6-character product code. For 008 the
// payment point follows, then "000". Fields are padded with blanks to their widths, and '+', '#'
// and '|' are removed from names. For example, "Siti+Aminah#|" becomes the 10 characters
// "SitiAminah" plus 15 blanks. A 30-character name is cut to 25, and no case change is made here.
TEST(CollectiveRequests, LayoutsByHand) {
    const struct {
        std::string built;
        std::string expected;
    } cases[] = {
        {CollectorIdRequest("100301", "QAL000001"), "008100301QAL000001000"},
        // id 12, name 25 without the list separators.
        {RegisterCollectorRequest("QAL000001004", "Siti+Aminah#|", "100301"),
         "002100301QAL000001004Siti"
         "Aminah" +
             Blanks(15)},
        {RegisterCollectorRequest("QAL000001004", "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123", "100301"),
         "002100301QAL000001004ABCDEFGHIJKLMNOPQRSTUVWXY"},
        {UnregisterCollectorRequest("QAL000001004", "500101"), "003500101QAL000001004"},
        // idkolektor 12, idpel 20, name 30, reserved 32.
        {RegisterMemberRequest("QAL000001001", "123456789012", "A+B", "100301", "RT 05"),
         "004100301QAL000001001123456789012" + Blanks(8) + "AB" + Blanks(28) + "RT 05" +
             Blanks(27)},
        {UnregisterMemberRequest("QAL000001001", "700123456", "500101"),
         "005500101QAL000001001700123456" + Blanks(11)},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.built, c.expected);
}

// The demo counter with collectors: QAL000001, operator "admin".
class CollectiveHost : public ::testing::Test {
  protected:
    // The payment point all collective tests run as.
    static constexpr const char* kPoint = "QAL000001";

    // Sets the point and operator credentials in the demo context before any exchange, then makes
    // sure the tables exist.
    void SetUp() override {
        ASSERT_TRUE(demo.started) << demo.startError;
        AppContext& c = demo.ctx();
        c.config.IdPP = kPoint;
        c.session.UserId = "admin";
        c.session.Password = "kolektif1";
        ASSERT_TRUE(store().CreateTablesIfMissing());
    }

    CollectiveStore& store() { return demo.ctx().collective; }
    CollectiveSync& sync() { return demo.ctx().collectiveSync; }
    DemoCollective& host() { return demo.collective; }

    // Element 48 of every collective request the demo host received, in order.
    std::vector<std::string> Sent() const {
        std::vector<std::string> out;
        for (const std::string& body : demo.Received()) {
            TIsoAJN m;
            m.Unpack(body);
            if (m.GetBit(70) == "510") out.push_back(m.GetBit(48));
        }
        return out;
    }
    // The first three characters of element 48 are the sub-function.
    std::vector<std::string> SentSubFunctions() const {
        std::vector<std::string> out;
        for (const std::string& data : Sent())
            out.push_back(data.substr(0, 3));
        return out;
    }
    std::vector<std::string> MessageTexts() const {
        std::vector<std::string> out;
        for (const auto& m : demo.ui.Messages())
            out.push_back(m.code + " " + m.text);
        return out;
    }
    std::string Bytes(std::string_view table) { return test::ReadFile(store().TablePath(table)); }

    test::DemoHostContext demo;
};

// The new ID is the payment point followed by last sequence + 1 padded to three digits: 7 gives
// "QAL000001008" and 998 gives "QAL000001999". At 999 no ID is made but the code is still "00".
// With forged replies the result is "99" with the generic message, whether or not the host also
// refused.
TEST_F(CollectiveHost, NextCollectorIdFollowsTheHostsLastSequence) {
    const struct {
        int last;
        bool forged;
        bool refused;
        const char* id;
        const char* code;
        const char* message;
    } cases[] = {
        {7, false, false, "QAL000001008", "00", ""},
        {998, false, false, "QAL000001999", "00", ""},
        {999, false, false, "", "00",
         "U03:I-TR NOMOR URUT KOLEKTOR SUDAH HABIS (999).\r\nID KOLEKTOR BARU TIDAK DAPAT DIBUAT."},
        {7, true, false, "", "99", "U03:I-TR   GAGAL MEMPROSES RESPONSE  "},
        {7, false, true, "", "05", "U03:I-TR ID KOLEKTOR TIDAK DAPAT DIBUAT (DEMO)"},
        // A refusal that is not this payment point's of today is not shown as the host's word.
        {7, true, true, "", "99", "U03:I-TR   GAGAL MEMPROSES RESPONSE  "},
    };
    for (const auto& c : cases) {
        // Clears messages so each case sees only its own.
        demo.ui.Clear();
        host().SetLastSequence(kPoint, c.last);
        host().ForgeIdReplies(c.forged);
        host().RefuseIdRequests(c.refused);
        std::string code;
        EXPECT_EQ(sync().NextCollectorId("100301", &code), c.id) << c.last;
        EXPECT_EQ(code, c.code) << c.last;
        EXPECT_EQ(MessageTexts(),
                  *c.message ? std::vector<std::string>{c.message} : std::vector<std::string>{})
            << c.last;
        // Every case sends the same request. The sequence is not part of it.
        EXPECT_EQ(Sent().back(), "008100301QAL000001000");
    }
}

TEST_F(CollectiveHost, NextCollectorIdWithoutOverrideUsesTheHighestIdKnown) {
    // The demo data's last sequence is 7, so the next ID is 008.
    EXPECT_EQ(sync().NextCollectorId("100301"), "QAL000001008");
}

// Local changes waiting for the push: a new collector, a removed one with its member, and a
// new member whose name carries the list's separator.
class Push : public CollectiveHost {
  protected:
    // Leaves four pending changes: collector 004 to register, collector 003 to unregister (marking
    // it deleted also removes its member 700123456), and member 551 to register.
    void SetUp() override {
        CollectiveHost::SetUp();
        ASSERT_TRUE(store().AddCollector("QAL000001003", "HENDRA WIJAYA", "500101", 0));
        ASSERT_TRUE(store().AddMember("QAL000001003", "700123456", "HENDRA WIJAYA", "500101",
                                      "BLOK C-12", false, 0));
        ASSERT_TRUE(store().AddCollector("QAL000001004", "Rina", "100301", kStatusAdded));
        ASSERT_TRUE(store().MarkCollectorDeleted("QAL000001003"));
        ASSERT_TRUE(
            store().AddMember("QAL000001001", "551", "a+b", "100301", "", false, kStatusAdded));
    }
};

TEST_F(Push, FourPassesRegisterThenRemove) {
    // The result counts failed changes, so 0 means all four went through.
    EXPECT_EQ(sync().PushCollectiveChanges(), 0);
    // Order: collector registrations, collector removals, member registrations, member removals.
    EXPECT_EQ(SentSubFunctions(), (std::vector<std::string>{"002", "003", "004", "005"}));
    EXPECT_EQ(Sent()[0], "002100301QAL000001004RINA" + Blanks(21));
    // On the wire "a+b" becomes "AB". Customer 551 takes 20 characters, and the empty reserved
    // field is 32 blanks.
    EXPECT_EQ(Sent()[2], "004100301QAL000001001551" + Blanks(17) + "AB" + Blanks(28) + Blanks(32));
    EXPECT_TRUE(demo.ui.Messages().empty());

    // Pushed removals delete the local records, and pushed additions become in step. The store
    // keeps "A+B".
    EXPECT_EQ(store().Collectors(),
              (std::vector<CollectorRecord>{{"QAL000001004", "RINA", "100301", kStatusInStep}}));
    EXPECT_EQ(store().Members(), (std::vector<MemberRecord>{{"QAL000001001", "551", "A+B", "100301",
                                                             "", false, kStatusInStep}}));
    const auto collectors = host().CollectorsOf(kPoint);
    ASSERT_EQ(collectors.size(), 6u);
    EXPECT_EQ(collectors.back(), (sim::DemoCollector{kPoint, "QAL000001004", "RINA", "100301"}));
    const auto members = host().MembersOf(kPoint);
    // 33 members: the demo data's 33, plus 551, minus 700123456.
    ASSERT_EQ(members.size(), 33u);
    EXPECT_EQ(members.back(), (sim::DemoMember{"QAL000001001", "551", "AB", "100301", ""}));
    for (const auto& m : members)
        EXPECT_NE(m.idpel, "700123456");
}

TEST_F(Push, HostFailingTwiceThenAccepting) {
    // The next two change requests fail. The first change retries until its third attempt
    // succeeds, and the rest go through first time.
    host().FailChanges(2);
    EXPECT_EQ(sync().PushCollectiveChanges(), 0);
    // The collector's registration needed all three attempts; the rest went through at once.
    EXPECT_EQ(SentSubFunctions(),
              (std::vector<std::string>{"002", "002", "002", "003", "004", "005"}));
    EXPECT_TRUE(demo.ui.Messages().empty());
    EXPECT_EQ(store().CollectorsWithStatus(kStatusInStep),
              (std::vector<std::string>{"QAL000001004|RINA|100301"}));
    EXPECT_EQ(store().Members().size(), 1u);
}

// Each change is tried three times: 4 changes × 3 = 12 requests and a result of 4. No local record
// changes state, and the host keeps all 7 collectors.
TEST_F(Push, HostAlwaysFailingKeepsEveryState) {
    const auto collectors = store().Collectors();
    const auto members = store().Members();
    host().FailChanges(DemoCollective::kEveryChange);
    EXPECT_EQ(sync().PushCollectiveChanges(), 4);
    EXPECT_EQ(SentSubFunctions(),
              (std::vector<std::string>{"002", "002", "002", "003", "003", "003", "004", "004",
                                        "004", "005", "005", "005"}));
    EXPECT_EQ(store().Collectors(), collectors);
    EXPECT_EQ(store().Members(), members);
    // Members are told, collectors are not.
    EXPECT_EQ(MessageTexts(), (std::vector<std::string>{
                                  "U03:I-TR SINKRONISASI ANGGOTA KOLEKTIF 551 GAGAL.",
                                  "U03:I-TR SINKRONISASI ANGGOTA KOLEKTIF 700123456 GAGAL."}));
    EXPECT_EQ(host().CollectorsOf(kPoint).size(), 7u);
}

TEST_F(Push, UnregisteringABlankCustomerSendsNothing) {
    // A customer ID that trims to empty is refused before any request is built.
    EXPECT_FALSE(sync().UnregisterMemberAtHost("QAL000001001", "  ", "100301"));
    EXPECT_TRUE(Sent().empty());
}

// Expected local form of the host's list: every record in step.
std::vector<CollectorRecord> AsRecords(const std::vector<sim::DemoCollector>& collectors) {
    std::vector<CollectorRecord> out;
    for (const auto& c : collectors)
        out.push_back({c.id, c.nama, c.pcode, kStatusInStep});
    return out;
}

// Every member comes back in step with the boolean field false.
std::vector<MemberRecord> AsRecords(const std::vector<sim::DemoMember>& members) {
    std::vector<MemberRecord> out;
    for (const auto& m : members)
        out.push_back({m.idkolektor, m.idpel, m.nama, m.pcode, m.reserved, false, kStatusInStep});
    return out;
}

// The list travels over the catalogue service or as a report file over FTP.
class Sync : public CollectiveHost {
  protected:
    // Points the catalogue and file-download endpoints at the local demo servers and sets a
    // download token. It also seeds a collector and member the host lacks, so a full replacement
    // can be seen.
    void SetUp() override {
        CollectiveHost::SetUp();
        ASSERT_TRUE(web.Start());
        ASSERT_TRUE(ftp.Start());
        auto& endpoints = demo.ctx().channelState.ServiceEndpoint;
        endpoints[kCatalogueEntry] = "127.0.0.1:" + std::to_string(web.Port()) + ":30";
        endpoints[kFileDownloadEntry] = "127.0.0.1:" + std::to_string(ftp.Port()) + ":30";
        demo.ctx().session.DownloadToken = "DLTOKEN-DEMO";
        // What the counter holds before: a collector the host no longer knows, in step.
        ASSERT_TRUE(store().AddCollector("QAL000001777", "LAMA", "100301", 0));
        ASSERT_TRUE(store().AddMember("QAL000001777", "111", "LAMA", "100301", "", false, 0));
    }

    test::DemoWebServer web;
    test::DemoFtpServer ftp;
};

// Report mode "1" fetches the list as a file over FTP. The pending member is pushed (004) before
// the list is requested (001), so the loaded list already holds it: 33 + 1 = 34 members. The stale
// collector 777 is gone.
TEST_F(Sync, ReportFileReplacesBothTablesAfterThePush) {
    demo.ctx().config.ConfigModeReport = "1";
    host().SetReportFolder(ftp.Root() + "/reporting");
    ASSERT_TRUE(
        store().AddMember("QAL000001002", "551", "RINA", "100301", "RT 1", false, kStatusAdded));
    EXPECT_TRUE(sync().SyncCollective());
    EXPECT_EQ(SentSubFunctions(), (std::vector<std::string>{"004", "001"}));
    EXPECT_EQ(store().Collectors(), AsRecords(host().CollectorsOf(kPoint)));
    EXPECT_EQ(store().Members(), AsRecords(host().MembersOf(kPoint)));
    EXPECT_EQ(store().Members().size(), 34u);
    EXPECT_FALSE(store().CollectorExists("QAL000001777"));
    EXPECT_TRUE(demo.ui.Messages().empty());
}

// Mode "0" fetches the list from the catalogue service instead. Nothing is pending, so no 510
// request is sent.
TEST_F(Sync, CatalogueListReplacesBothTables) {
    demo.ctx().config.ConfigModeReport = "0";
    EXPECT_TRUE(sync().SyncCollective());
    // A separate load of the committed demo data gives the list the catalogue serves.
    const DemoCollective fresh = [] {
        DemoCollective c;
        std::string error;
        c.Load(test::SourcePath("sim/data"), &error);
        return c;
    }();
    EXPECT_EQ(store().Collectors(), AsRecords(fresh.CollectorsOf(kPoint)));
    EXPECT_EQ(store().Members(), AsRecords(fresh.MembersOf(kPoint)));
    ASSERT_EQ(web.Server().RequestCount("/list/kolektif/kolektifByMerchantID"), 1);
    const std::string body = web.Server().LastRequest("/list/kolektif/kolektifByMerchantID")->body;
    const std::string tail =
        "\",\"request\":{\"merchantID\":\"QAL000001\",\"accountID\":\"admin\","
        "\"counterID\":\"T0000001\"}}";
    // The body must start with the rrn field and end with the merchant, operator and counter IDs.
    EXPECT_EQ(body.rfind("{\"rrn\":\"", 0), 0u) << body;
    EXPECT_EQ(body.substr(body.size() - tail.size()), tail);
    EXPECT_TRUE(Sent().empty());
}

// Whenever no list is obtained, SyncCollective returns false and both table files stay
// byte-identical. The cases run in order and share state: the third clears the refusal fault set
// by the second, then deletes the report file.
TEST_F(Sync, EmptyListLeavesTheTablesUntouched) {
    const std::string collectors = Bytes(kCollectorTableName);
    const std::string members = Bytes(kMemberTableName);
    const std::string reportFile =
        ftp.Root() + "/reporting/" + DemoCollective::ReportFileName(kPoint);
    // Writing this file changes what the demo catalogue serves.
    const std::string listFile = web.Data() + "/list/kolektif/kolektifByMerchantID.txt";
    const struct {
        const char* why;
        const char* mode;
        std::function<void()> arrange;
    } cases[] = {
        {"another report mode", "2", [] {}},
        {"the host refuses the file", "1",
         [this] { demo.host->SetFault(sim::Fault::RefuseWithText); }},
        {"the named file is not on the server", "1",
         [&] {
             demo.host->SetFault(sim::Fault::None);
             QFile::remove(QString::fromStdString(reportFile));
         }},
        {"an empty catalogue reply", "0", [&] { test::WriteFile(listFile, ""); }},
        {"a blank catalogue reply", "0", [&] { test::WriteFile(listFile, " \r\n"); }},
        {"no catalogue service", "0",
         [this] { demo.ctx().channelState.ServiceEndpoint[kCatalogueEntry] = "127.0.0.1:1:5"; }},
    };
    for (const auto& c : cases) {
        c.arrange();
        demo.ctx().config.ConfigModeReport = c.mode;
        EXPECT_FALSE(sync().SyncCollective()) << c.why;
        EXPECT_EQ(Bytes(kCollectorTableName), collectors) << c.why;
        EXPECT_EQ(Bytes(kMemberTableName), members) << c.why;
    }
}

// The "Mono" start-up services expose a callback that creates both collective tables.
TEST(CollectiveWiring, StartUpCreatesTheTables) {
    test::TestContext run;
    StartupServices services = run.ctx().StartupServicesFor("Mono");
    ASSERT_TRUE(services.openCollectiveTables);
    services.openCollectiveTables();
    EXPECT_TRUE(run.ctx().collective.TableExists(kCollectorTableName));
    EXPECT_TRUE(run.ctx().collective.TableExists(kMemberTableName));
}

// The demo host judges the layouts it receives, as the real host would.
TEST(DemoCollectiveAnswers, RefusalsOfTheDemoHost) {
    DemoCollective collective;
    std::string error;
    ASSERT_TRUE(collective.Load(test::SourcePath("sim/data"), &error)) << error;
    sim::Dispatcher dispatcher;
    collective.Register(dispatcher);
    const std::string idpel = "551" + Blanks(17);
    const struct {
        const char* point;
        std::string e48;
        const char* code;
    } cases[] = {
        {"QAL000001", "002100301QAL000001009" + std::string("RINA"), "30"},  // name not filled
        {"QAL000001", "004100301QAL000001777" + idpel + Blanks(62), "14"},   // unknown collector
        {"QAL0002", "003100301QAL000001001", "13"},            // another point's collector
        {"QAL000001", "005100301QAL000001009" + idpel, "00"},  // already gone
        {"QAL000001", "008100301QAL0002000", "30"},            // another merchant ID
        {"QAL0001", "001", "14"},                              // no collective list
        {"QAL000001", "001", "00"},
        {"QAL000001", "007", "12"},
    };
    for (const auto& c : cases) {
        TIsoAJN request;
        // Element 42 carries the payment point the handler judges ownership by.
        request.SetBit(42, c.point);
        request.SetBit(48, c.e48);
        request.SetBit(70, "510");
        // Packs as an 0800 message and unpacks again, skipping the first two packed bytes, so the
        // handler reads fields as parsed from packed form.
        request.Unpack(request.Pack(0, "0800").substr(2));
        const sim::Handler* handler = dispatcher.Find(request, true);
        ASSERT_NE(handler, nullptr);
        sim::DemoReply reply;
        (*handler)(sim::DemoRequest{request, 0, true, true}, reply);
        EXPECT_EQ(reply.message.GetBit(39), c.code) << c.e48;
    }
    EXPECT_EQ(collective.CollectorsOf("QAL000001").size(), 7u);
}

// The committed lists the demo catalogue and FTP servers serve are the demo host's own.
TEST(DemoCollectiveData, ServedFilesMatchTheHostsList) {
    DemoCollective collective;
    std::string error;
    ASSERT_TRUE(collective.Load(test::SourcePath("sim/data"), &error)) << error;
    const std::string list = collective.ListOf("QAL000001");
    EXPECT_EQ(test::ReadFile(
                  test::SourcePath("sim/data/catalogue/list/kolektif/kolektifByMerchantID.txt")),
              list);
    EXPECT_EQ(test::ReadFile(test::SourcePath("sim/data/ftp/reporting/KOLEKTIF_QAL000001.txt")),
              list);
    const CollectivePayload parsed = ParseCollectivePayload(list);
    EXPECT_EQ(parsed.collectors.size(), 7u);
    EXPECT_EQ(parsed.members.size(), 33u);
    // The last sequence of 7 is why a new ID here is QAL000001008.
    EXPECT_EQ(collective.LastSequence("QAL000001"), 7);
}

}  // namespace
}  // namespace tago
