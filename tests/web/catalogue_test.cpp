/*
 * Checks the catalogue code that fetches product, region, station and collector lists. Pure
 * parsers are tested on literal replies. CatalogueTest runs a WebClient against a local web
 * fixture that serves files from its data folder. The two host exchanges are replaced by
 * FakeExchanges, which return set replies and record each call. So tests can check what was
 * requested, how often a list is fetched or kept, and the single message shown on failure.
 */
#include <gtest/gtest.h>

#include <QJsonDocument>
#include <QJsonObject>

#include "web/catalogue.h"
#include "web/json_body.h"
#include "web/web_fixture.h"

namespace tago {
namespace {

// The gap each region or province line puts between the name and '-code'.
const std::string kGap120(120, ' ');

// Items are separated by '#', and a reply is complete only when it ends in the CHK marker; CRLF
// around items is dropped. An incomplete reply yields no lines. Bank transfer lists keep an empty
// last line and also need the marker. Donation lists keep only the first '|' field of each item.
TEST(ParseProductList, Table) {
    const struct {
        ProductList list;
        std::string reply;
        bool complete;
        TextLines lines;
    } cases[] = {
        {ProductList::Pdam, "A|1#B|2#CHK", true, {"A|1", "B|2"}},
        {ProductList::Games, "A|1\r\n#B|2#CHK\r\n", true, {"A|1", "B|2"}},
        {ProductList::Pdam, "CHK", true, {}},
        {ProductList::Pdam, "A|1#B|2#", false, {}},
        {ProductList::Pdam, "A|1#B|2#CHK ", false, {}},  // product lists do not trim
        {ProductList::BankTransfer, "A|1#B|2#CHK", true, {"A|1", "B|2", ""}},
        {ProductList::BankTransfer, "A|1#B|2", false, {}},
        {ProductList::Donasi, "BAZNAS|10*20|1*2|HP#DD|5|3|HP#CHK", true, {"BAZNAS", "DD"}},
    };
    for (const auto& c : cases) {
        const ParsedProductList parsed = ParseProductList(c.list, c.reply);
        EXPECT_EQ(parsed.complete, c.complete) << c.reply;
        EXPECT_EQ(parsed.lines, c.lines) << c.reply;
    }
    // The donation parser also keeps the whole reply up to CHK as one details line.
    EXPECT_EQ(ParseProductList(ProductList::Donasi, "BAZNAS|10*20|1*2|HP#DD|5|3|HP#CHK").details,
              TextLines{"BAZNAS|10*20|1*2|HP#DD|5|3|HP#"});
}

TEST(ParseRegionalList, NameThenCodeFarRight) {
    // Items are separated by '|', and each 'code-name' has spaces around either part trimmed. The
    // name is upper-cased and put first, with the code after the 120-space gap. An item without
    // '-' is skipped, and a header always comes first, even for an empty reply.
    EXPECT_EQ(
        ParseRegionalList(RegionLevel::Districts, "127301-sukasari|no code| 127302 - coblong|"),
        (TextLines{"PILIH KECAMATAN", "SUKASARI" + kGap120 + "-127301",
                   "COBLONG" + kGap120 + "-127302"}));
    EXPECT_EQ(ParseRegionalList(RegionLevel::Villages, ""), TextLines{"PILIH DESA"});
}

TEST(LocalLists, ProvincesAndCreditApplications) {
    // Provinces come from a built-in list: a header, then 34 entries with two-digit zero-padded
    // codes. Some names keep a trailing space before the gap, as the exact strings show.
    const TextLines provinces = ListProvinces();
    ASSERT_EQ(provinces.size(), 35u);
    EXPECT_EQ(provinces[0], "PILIH PROVINSI");
    EXPECT_EQ(provinces[1], "ACEH" + kGap120 + "-01");
    EXPECT_EQ(provinces[6], "JAMBI " + kGap120 + "-06");
    EXPECT_EQ(provinces[16], "DI YOGYAKARTA " + kGap120 + "-16");
    EXPECT_EQ(provinces[34], "PAPUA BARAT" + kGap120 + "-34");

    // These lines use a 500-space gap. Each position of the argument enables one entry when it is
    // '1': the first position the first entry, the second the other. A one-character string can
    // only enable the first, and an empty string enables none.
    const std::string wom = "PENGAJUAN KREDIT WOM" + std::string(500, ' ') + "212141";
    const std::string mega = "PENGAJUAN KREDIT MEGA FINANCE" + std::string(500, ' ') + "212151";
    EXPECT_EQ(ListCreditApplications("11"), (TextLines{wom, mega}));
    EXPECT_EQ(ListCreditApplications("01"), TextLines{mega});
    EXPECT_EQ(ListCreditApplications("1"), TextLines{wom});
    EXPECT_TRUE(ListCreditApplications("").empty());
}

// Hand-built replies of the two host exchanges.
struct FakeExchanges : CatalogueExchanges {
    ExchangeReply inquiryReply;
    ExchangeReply adminReply;
    // Each call's data and code, in order, so tests can check what the catalogue sent.
    std::vector<std::pair<std::string, std::string>> inquiries;
    std::vector<std::pair<std::string, std::string>> admins;
    ExchangeReply Inquiry(const std::string& data, const std::string& code) override {
        inquiries.emplace_back(data, code);
        return inquiryReply;
    }
    ExchangeReply AdminRequest(const std::string& data, const std::string& code) override {
        admins.emplace_back(data, code);
        return adminReply;
    }
};

class CatalogueTest : public test::WebTest {
  protected:
    // The local web server must run before any request.
    void SetUp() override { ASSERT_TRUE(web.Start()); }
    // Members are built in declaration order, so the client and the exchanges exist before the
    // catalogue that uses them.
    WebClient client{MakeSetup(), log};
    FakeExchanges exchanges;
    CatalogueService catalogue{client, ui, &exchanges};
    sim::CatalogueServer& server = web.Server();

    // Writes a reply file under the data folder; list requests are answered from the path plus
    // .txt.
    void Publish(const std::string& path, const std::string& reply) {
        test::WriteFile(web.Data() + path, reply);
    }
    // Every catalogue failure shows exactly one message with this code and number.
    void ExpectToldOnce(const std::string& text) {
        ASSERT_EQ(ui.Messages().size(), 1u);
        EXPECT_EQ(ui.Last().code, "U03:I-TR");
        EXPECT_EQ(ui.Last().number, 100);
        EXPECT_EQ(ui.Last().text, text);
    }
};

TEST_F(CatalogueTest, PostJsonSendsTheHeadersAndTheBody) {
    // The field holds a quote and a backslash, so the body is escaped JSON, and the server must
    // receive exactly these bytes.
    const std::string body =
        CatalogueBody("123456789012", client.Session(), {{"idProv", "1\"2\\"}});
    EXPECT_EQ(client.PostJson("/list/wilayah/kabupaten", body), "14DATA WILAYAH TIDAK DITEMUKAN");
    const auto* request = server.LastRequest("/list/wilayah/kabupaten");
    ASSERT_NE(request, nullptr);
    EXPECT_EQ(request->method, "POST");
    EXPECT_EQ(request->body, body);
    EXPECT_EQ(request->headers.at("token"), "dl-token-1");
    EXPECT_EQ(request->headers.at("user-agent"), "Client Versi 2.0.0.1 @ QAL");
    EXPECT_EQ(request->headers.at("accept"), "*/*");
    EXPECT_EQ(request->headers.at("content-type"), "application/json");
    EXPECT_EQ(request->headers.at("accept-encoding"), "gzip, deflate");
    // No Expect header is sent with the POST.
    EXPECT_EQ(request->headers.count("expect"), 0u);
    // The fixture's shown and hidden counters each rise once for the request.
    EXPECT_EQ(shown, 1);
    EXPECT_EQ(hidden, 1);
}

TEST_F(CatalogueTest, KeptListIsFetchedOnceAndArrivesGzipped) {
    const TextLines first = catalogue.ListPdam();
    EXPECT_EQ(first, (TextLines{"PDAM KOTA BANDUNG|400011", "PDAM KAB BOGOR|400021",
                                "PDAM KOTA SURABAYA|400031", "PDAM KOTA MALANG|400041"}));
    ASSERT_NE(server.LastRequest("/list/product/pdam"), nullptr);
    // The server compresses replies by default, and the client must unpack them.
    EXPECT_TRUE(server.LastRequest("/list/product/pdam")->gzipped);
    const QJsonObject sent =
        QJsonDocument::fromJson(
            QByteArray::fromStdString(server.LastRequest("/list/product/pdam")->body))
            .object();
    // Each request carries a 12-character rrn.
    EXPECT_EQ(sent.value("rrn").toString().size(), 12);
    // A complete list is kept: the second call returns the same lines with no second request and
    // no message.
    EXPECT_EQ(catalogue.ListPdam(), first);
    EXPECT_EQ(server.RequestCount("/list/product/pdam"), 1);
    EXPECT_TRUE(ui.Messages().empty());

    // With compression off, the plain reply path is checked too.
    server.SetGzip(false);
    EXPECT_EQ(catalogue.ListGames().size(), 2u);
    EXPECT_FALSE(server.LastRequest("/list/product/games")->gzipped);
}

TEST_F(CatalogueTest, DonationAndBankListsFromTheDemoHost) {
    EXPECT_EQ(catalogue.ListDonasi(), (TextLines{"BAZNAS", "DOMPET DHUAFA"}));
    // The details are one line holding the reply before CHK, starting with the first item.
    ASSERT_EQ(catalogue.DonationDetails().size(), 1u);
    EXPECT_EQ(catalogue.DonationDetails()[0].substr(0, 7), "BAZNAS|");
    const TextLines banks = catalogue.ListBankTransfer();
    ASSERT_EQ(banks.size(), 5u);
    // Bank lists end with an empty line, as in the parser table.
    EXPECT_EQ(banks.back(), "");
}

TEST_F(CatalogueTest, IncompleteOrFailedListIsFetchedAgain) {
    // The reply lacks CHK, so the list comes back empty and the operator is told it is incomplete.
    // Nothing is kept.
    Publish("/list/product/multifinance.txt", "ADIRA|600011#FIF|600021#");
    EXPECT_TRUE(catalogue.ListMultifinance().empty());
    ExpectToldOnce(
        "DAFTAR PRODUK MULTIFINANCE YANG DI TERIMA TIDAK LENGKAP,\r\nCOBA ULANGI KEMBALI.");

    // With the file gone the request fails, the message changes, and the path is logged with its
    // error.
    QFile::remove(QString::fromStdString(web.Data() + "/list/product/multifinance.txt"));
    ui.Clear();
    EXPECT_TRUE(catalogue.ListMultifinance().empty());
    ExpectToldOnce("GAGAL MENGAMBIL DAFTAR PRODUK MULTIFINANCE,\r\nCOBA ULANGI KEMBALI.");
    EXPECT_NE(DebugLog().find("/list/product/multifinance --> "), std::string::npos);

    // Once complete the list arrives. Three requests in all prove neither failed reply was kept.
    Publish("/list/product/multifinance.txt", "ADIRA|600011#CHK");
    EXPECT_EQ(catalogue.ListMultifinance(), TextLines{"ADIRA|600011"});
    EXPECT_EQ(server.RequestCount("/list/product/multifinance"), 3);
}

// Regencies need a two-digit code, districts four digits and villages six. A short or long code,
// letters or an empty string return only the header, with no request and no message.
TEST_F(CatalogueTest, BadRegionCodeSendsNothing) {
    const struct {
        RegionLevel level;
        std::string code;
    } cases[] = {
        {RegionLevel::Regencies, "1"},    {RegionLevel::Regencies, "AB"},
        {RegionLevel::Regencies, "123"},  {RegionLevel::Regencies, ""},
        {RegionLevel::Districts, "12a3"}, {RegionLevel::Villages, "12730"},
    };
    for (const auto& c : cases) {
        const TextLines lines = c.level == RegionLevel::Regencies ? catalogue.ListRegencies(c.code)
                                : c.level == RegionLevel::Districts
                                    ? catalogue.ListDistricts(c.code)
                                    : catalogue.ListVillages(c.code);
        EXPECT_EQ(lines, TextLines{RegionHeader(c.level)}) << c.code;
    }
    EXPECT_EQ(server.TotalRequests(), 0);
    EXPECT_TRUE(ui.Messages().empty());
}

TEST_F(CatalogueTest, RegionalListsFromTheDemoHost) {
    // Spaces around the code are trimmed before sending, as the idProv read below shows.
    const TextLines regencies = catalogue.ListRegencies(" 12 ");
    ASSERT_EQ(regencies.size(), 5u);
    EXPECT_EQ(regencies[0], "PILIH KOTA / KABUPATEN");
    EXPECT_EQ(regencies[1], "KABUPATEN BOGOR" + kGap120 + "-1201");  // the status "00" is no code
    EXPECT_EQ(regencies[3], "KOTA BANDUNG" + kGap120 + "-1273");
    EXPECT_EQ(catalogue.ListDistricts("1273")[2], "COBLONG" + kGap120 + "-127302");
    EXPECT_EQ(catalogue.ListVillages("127302").size(), 4u);
    const QJsonObject sent =
        QJsonDocument::fromJson(
            QByteArray::fromStdString(server.LastRequest("/list/wilayah/kabupaten")->body))
            .object()
            .value("request")
            .toObject();
    EXPECT_EQ(sent.value("idProv").toString(), "12");

    // An unknown province gets the host's not-found reply. Its two-character status at the start
    // (14 in the reply seen earlier) is cut from the message.
    EXPECT_EQ(catalogue.ListRegencies("99"), TextLines{"PILIH KOTA / KABUPATEN"});
    ExpectToldOnce("DATA WILAYAH TIDAK DITEMUKAN");
}

TEST_F(CatalogueTest, StationsThroughTheInquiryThenThePost) {
    // Stations take two steps: an inquiry whose reply names a list, then a post to
    // /retrieve/other/data for that list.
    exchanges.inquiryReply = {true, "00", "KAI-STATION "};
    const TextLines stations = catalogue.ListStations("307311");
    ASSERT_EQ(exchanges.inquiries.size(), 1u);
    // The list word is padded to 20 characters, then a two-digit field follows.
    EXPECT_EQ(exchanges.inquiries[0].first, "list-station        07");
    EXPECT_EQ(exchanges.inquiries[0].second, "307311");
    EXPECT_EQ(stations, (TextLines{"GMR-GAMBIR", "BD-BANDUNG", "SGU-SURABAYA GUBENG",
                                   "YK-YOGYAKARTA", "ML-MALANG"}));
    EXPECT_TRUE(ui.Messages().empty());
    catalogue.ListStations("307311");
    EXPECT_EQ(server.RequestCount("/retrieve/other/data"), 2);  // never kept

    // If the inquiry names a list the server lacks, the post fails and the operator is told.
    exchanges.inquiryReply = {true, "00", "NO-SUCH-LIST"};
    EXPECT_TRUE(catalogue.ListStations("307341").empty());
    ExpectToldOnce("GAGAL MENGAMBIL DAFTAR TERMINAL,\r\nCOBA ULANGI KEMBALI.");

    ui.Clear();
    // A status other than 00 shows the host's text as the message, and no post is made.
    exchanges.inquiryReply = {true, "05", "LAYANAN TIDAK TERSEDIA"};
    EXPECT_TRUE(catalogue.ListStations("307311").empty());
    ExpectToldOnce("LAYANAN TIDAK TERSEDIA");
    // A default reply tells the operator nothing and posts nothing, as the count of 3 shows.
    exchanges.inquiryReply = {};
    ui.Clear();
    EXPECT_TRUE(catalogue.ListStations("307311").empty());
    EXPECT_TRUE(ui.Messages().empty());
    EXPECT_EQ(server.RequestCount("/retrieve/other/data"), 3);
}

TEST_F(CatalogueTest, CollectorsInReportModeOne) {
    // In report mode '0' the collectors come from a post; the list keeps an empty last line and is
    // kept after the first fetch.
    const TextLines collectors = catalogue.ListCollectors("0");
    EXPECT_EQ(collectors, (TextLines{"KOL000000001|BUDI SANTOSO|QAL0001",
                                     "KOL000000002|SITI RAHAYU|QAL0001", ""}));
    EXPECT_EQ(catalogue.ListCollectors("0"), collectors);
    EXPECT_EQ(server.RequestCount("/list/kolektif/kolektor"), 1);
}

TEST_F(CatalogueTest, CollectorsInReportModeTwoWhenTheHostRefuses) {
    // In mode '1' the list comes from the admin exchange, sent as data ALL with code 643. A 05
    // status ends it there with a failure message and no web request.
    exchanges.adminReply = {true, "05", "KOLEKTOR.txt"};
    EXPECT_TRUE(catalogue.ListCollectors("1").empty());
    ASSERT_EQ(exchanges.admins.size(), 1u);
    EXPECT_EQ(exchanges.admins[0], (std::pair<std::string, std::string>{"ALL", "643"}));
    ExpectToldOnce("GAGAL MENGAMBIL DAFTAR KOLEKTOR,\r\nCOBA ULANGI KEMBALI.");
    EXPECT_EQ(server.TotalRequests(), 0);
}

TEST_F(CatalogueTest, DownloadToFileSavesOnlyAWholeReply) {
    const std::string target = folder + "banner.jpg";
    const std::string url =
        "http://127.0.0.1:" + std::to_string(web.Port()) + "/banner/iklan-demo.jpg";
    // DownloadToFile writes the target only when the whole reply arrives.
    ASSERT_TRUE(client.DownloadToFile(url, target));
    EXPECT_EQ(test::ReadFile(target),
              test::ReadFile(test::SourcePath("sim/data/catalogue/banner/iklan-demo.jpg")));

    const std::string missing =
        "http://127.0.0.1:" + std::to_string(web.Port()) + "/banner/none.jpg";
    // A missing file leaves the earlier download in place, and the URL is logged with its error.
    EXPECT_FALSE(client.DownloadToFile(missing, target));
    EXPECT_EQ(test::ReadFile(target),
              test::ReadFile(test::SourcePath("sim/data/catalogue/banner/iklan-demo.jpg")));
    EXPECT_NE(DebugLog().find(missing + " --> "), std::string::npos);
    // A file: URL is rejected and creates no file.
    EXPECT_FALSE(client.DownloadToFile("file:///etc/hostname", folder + "hostname"));
    EXPECT_FALSE(QFileInfo::exists(QString::fromStdString(folder + "hostname")));
}

}  // namespace
}  // namespace tago
