/*
 * Builds the run's context. Create reads the host, file-server and printer profiles from the site.
 * The constructor wires the services, each taking references to values or services built before
 * it. EngineExchanges turns the transaction engine's raw replies into the two fields the catalogue
 * reads. After start-up, ApplyStartupValues copies the derived values into the channel's settings.
 * Service-list fetches first sync the engine's signer and then go through the channel. The web
 * client's callbacks read endpoints and session values at call time, so they follow later logins
 * and fetches.
 */
#include "context/app_context.h"

#include "core/clock.h"
#include "core/operator_messages.h"
#include "core/site_profile.h"
#include "host/busy_indicator.h"
#include "host/iso8583.h"

namespace tago {

// The two host exchanges the catalogue lists need, done by the transaction engine.
class AppContext::EngineExchanges : public CatalogueExchanges {
  public:
    explicit EngineExchanges(TransactionEngine& engine) : engine_(engine) {}

    ExchangeReply Inquiry(const std::string& customerData,
                          const std::string& productCode) override {
        return Read(engine_.Inquiry(customerData, productCode));
    }
    ExchangeReply AdminRequest(const std::string& data, const std::string& code) override {
        return Read(engine_.AdminRequest(data, code, true));
    }

  private:
    static ExchangeReply Read(const std::string& response) {
        ExchangeReply reply;
        // A reply under two bytes counts as no reply: replied stays false and both fields stay
        // empty.
        if (response.size() < 2) return reply;
        TIsoAJN message;
        // The first two bytes are skipped, and the rest is unpacked as an ISO 8583 message. Bit
        // 39, the response code, and bit 62 are kept.
        message.Unpack(std::string_view(response).substr(2));
        reply.replied = true;
        reply.e39 = message.GetBit(39);
        reply.e62 = message.GetBit(62);
        return reply;
    }
    TransactionEngine& engine_;
};

std::unique_ptr<AppContext> AppContext::Create(const AppServices& services, bool debugMode,
                                               std::string* error) {
    // Each step stops at its first failure and leaves that reason in *error, so the order decides
    // which problem gets reported.
    std::optional<HostProfile> profile = HostProfile::FromSite(services.site, error);
    if (!profile) return nullptr;
    std::optional<FtpAccounts> ftp = LoadFtpAccounts(services.site, error);
    if (!ftp) return nullptr;
    std::optional<PrinterProfile> printing =
        ReadPrinterProfile(services.site, services.programFolder, error);
    if (!printing) return nullptr;
    return std::make_unique<AppContext>(services, std::move(*profile), std::move(*ftp),
                                        std::move(*printing), debugMode);
}

// Members are built in their declaration order in the class, which does not follow this list. Each
// one here uses only members declared before it: log uses programFolder and clock, channel uses
// signer, and catalogue uses exchanges_.
AppContext::AppContext(const AppServices& services, HostProfile profile, FtpAccounts ftpAccounts,
                       PrinterProfile printing, bool debugMode)
    : site(services.site),
      ui(services.ui),
      clock(services.clock),
      platform(services.platform),
      programFolder(services.programFolder),
      log(programFolder, clock, site.LogKey()),
      journal(programFolder),
      store(programFolder + "apps.cfg", site.ConfigPassPhrase()),
      hostProfile(std::move(profile)),
      signer(hostProfile.Signature, platform, site.ConfigPassPhrase(), debugMode),
      channel(hostProfile, channelSettings, channelState, signer, ui, log, services.busy),
      engine(config, startup, session, channelState, channel, signer, ui, clock, platform, log),
      exchanges_(std::make_unique<EngineExchanges>(engine)),
      web(MakeWebSetup(std::move(ftpAccounts), services.busy), log),
      catalogue(web, ui, exchanges_.get()),
      collective(programFolder, clock, &log, &ui),
      collectiveSync(collective, engine, web, config, log, ui),
      printerProfile(std::move(printing)) {
    // Set after construction. ApplyStartupValues later copies startup.DebugMode into the channel
    // settings again.
    startup.DebugMode = debugMode;
    channelSettings.DebugMode = debugMode;
    // Payments the last run sent without an outcome become unknown here, before any screen
    // can pay. A journal that cannot be read lets no payment leave (RecordSending refuses).
    if (!journal.Load(clock.Now()))
        log.WriteActivityLog("[JURNAL] jurnal pembayaran " + journal.Path() +
                             (journal.Loaded() ? " tidak dapat ditulisi" : " tidak dapat dibaca"));
    else if (!journal.TornLines().empty())
        log.WriteActivityLog("[JURNAL] baris rusak di jurnal pembayaran: " +
                             std::to_string(journal.TornLines().size()));
    // The printer exists from construction on, which PrintReceipt relies on.
    UseRawSink(MakeRawPrintSink(printerProfile));
}

AppContext::~AppContext() = default;

WebSetup AppContext::MakeWebSetup(FtpAccounts ftpAccounts, BusyIndicator* busy) {
    WebSetup setup;
    setup.endpoint = [this](int entry) {
        // Entries from 1 to kServiceEntries only; any other entry gives an empty host and port.
        // The value is read at each call, so it follows a service list fetched later.
        if (entry < 1 || entry > kServiceEntries) return HostAndPort{};
        return HostAndPortOf(channelState.ServiceEndpoint[static_cast<std::size_t>(entry)]);
    };
    // Read at each call, so a login after construction shows up in later web requests.
    setup.session = [this] {
        return WebSession{config.IdPP,           session.UserId,     session.TerminalId,
                          session.DownloadToken, startup.AppVersion, config.CaId};
    };
    setup.ftp = std::move(ftpAccounts);
    // Without a busy indicator, the show and hide callbacks stay empty.
    if (busy != nullptr) {
        setup.busy.show = [busy] { busy->ShowBusy(); };
        setup.busy.hide = [busy] { busy->HideBusy(); };
    }
    return setup;
}

ReceiptSettings AppContext::CurrentReceiptSettings() const {
    return ReceiptSettings{startup.DotMatrixMode, config.ConfigPaper, config.ConfigTypePrinter};
}

bool AppContext::PrintReceipt(std::string_view text, std::string_view copyLabel,
                              std::string_view reference1, std::string_view reference2,
                              std::string_view productCode) {
    return printer->PrintReceipt(CurrentReceiptSettings(), session.UserId, text, copyLabel,
                                 reference1, reference2, productCode);
}

void AppContext::UseRawSink(std::unique_ptr<RawPrintSink> sink) {
    rawSink = std::move(sink);
    // The printer is rebuilt to write to the new sink. It takes the start-up version current at
    // this moment.
    printer = std::make_unique<ReceiptPrinter>(
        *rawSink, ui, clock,
        ReceiptPrinterSetup{printerProfile, TempDirectory(programFolder), startup.AppVersion,
                            &log});
}

StartupServices AppContext::StartupServicesFor(std::string monoFontName) {
    return StartupServices{config,
                           store,
                           site,
                           ui,
                           log,
                           platform,
                           clock,
                           programFolder,
                           std::move(monoFontName),
                           [this] { collective.CreateTablesIfMissing(); },
                           [this] { return FetchServiceListAtStartup(); }};
}

void AppContext::ApplyStartupValues() {
    channelSettings.DebugMode = startup.DebugMode;
    // A non-empty port override wins over the port that start-up derived.
    channelSettings.HostPort = configPortOverride_.empty() ? startup.HostPort : configPortOverride_;
    channelSettings.ServerOrder = startup.ServerOrder;
    channelSettings.AppVersion = startup.AppVersion;
    channelState.ReadTimeoutMs = startup.ReadTimeoutMs;
    ui.SetSubjects(config.IdPP, session.UserId);
}

bool AppContext::FetchServiceList(bool includeAlternative, bool report) {
    // Syncs the signer first, so the request is signed for the settings and session that are
    // current now.
    engine.SyncSigner();
    return channel.FetchServiceList(includeAlternative, report);
}

bool AppContext::EnsureServiceList() {
    // An alternative endpoint that is already known means no fetch. Otherwise the fetch runs
    // without reporting, and the result depends only on whether the endpoint is known afterwards.
    if (!channelState.AlternativeEndpoint.empty()) return true;
    log.WriteActivityLog("[Conn S/W] daftar layanan belum ada: diambil ulang");
    FetchServiceList(true, false);
    return !channelState.AlternativeEndpoint.empty();
}

std::string HostUnreachableText(std::string_view nextAttempt) {
    // Lines are broken with CR alone. For example, "SAAT LOGIN BERIKUTNYA" is placed before ",
    // TANPA PERLU DITUTUP."
    return "SERVER BELUM DAPAT DIHUBUNGI.\r"
           "PERIKSA JARINGAN / KONEKSI INTERNET KOMPUTER INI.\r\r"
           "PROGRAM AKAN MENCOBA MENGHUBUNGI SERVER LAGI " +
           std::string(nextAttempt) + ", TANPA PERLU DITUTUP.";
}

bool AppContext::FetchServiceListAtStartup() {
    // The start-up values go to the channel first, so this fetch uses start-up's port, server
    // order and time-out.
    ApplyStartupValues();
    return FetchServiceList(true);
}

}  // namespace tago
