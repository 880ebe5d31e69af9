#include "context/app_context.h"

#include "core/operator_messages.h"
#include "core/site_profile.h"

namespace tago {

std::unique_ptr<AppContext> AppContext::Create(const AppServices& services, bool debugMode,
                                               std::string* error) {
    std::optional<HostProfile> profile = HostProfile::FromSite(services.site, error);
    if (!profile) return nullptr;
    return std::make_unique<AppContext>(services, std::move(*profile), debugMode);
}

AppContext::AppContext(const AppServices& services, HostProfile profile, bool debugMode)
    : site(services.site),
      ui(services.ui),
      clock(services.clock),
      platform(services.platform),
      programFolder(services.programFolder),
      log(programFolder, clock, site.LogKey()),
      store(programFolder + "apps.cfg", site.ConfigPassPhrase()),
      hostProfile(std::move(profile)),
      signer(hostProfile.Signature, platform, site.ConfigPassPhrase(), debugMode),
      channel(hostProfile, channelSettings, channelState, signer, ui, log, services.busy),
      engine(config, startup, session, channelState, channel, signer, ui, clock, platform, log) {
    startup.DebugMode = debugMode;
    channelSettings.DebugMode = debugMode;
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
                           {},
                           [this] { return FetchServiceListAtStartup(); }};
}

void AppContext::ApplyStartupValues() {
    channelSettings.DebugMode = startup.DebugMode;
    channelSettings.HostPort = configPortOverride_.empty() ? startup.HostPort : configPortOverride_;
    channelSettings.ServerOrder = startup.ServerOrder;
    channelSettings.AppVersion = startup.AppVersion;
    channelState.ReadTimeoutMs = startup.ReadTimeoutMs;
    ui.SetSubjects(config.IdPP, session.UserId);
}

bool AppContext::FetchServiceList(bool includeAlternative) {
    engine.SyncSigner();
    return channel.FetchServiceList(includeAlternative);
}

bool AppContext::FetchServiceListAtStartup() {
    ApplyStartupValues();
    return FetchServiceList(true);
}

}  // namespace tago
