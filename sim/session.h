// The demo host's side of the operator session: the payment point lookup (629), the version
// check (503), the password policy (505), the login (001), the price table (626), the location
// (611), logout (612), device registration (613, 622) and agent registration and password reset
// (618). It answers from a store loaded from sim/data and kept in memory for the run, see
// sim/data/README.md. Operators whose scenario column names one get a scripted misbehaviour.
#pragma once

#include <map>
#include <set>
#include <string>
#include <vector>

#include "core/clock.h"
#include "host/host_profile.h"
#include "sim/dispatcher.h"

namespace tago::sim {

class DemoHost;

// What an operator's login does differently (the scenario column).
enum class LoginScenario {
    Normal,
    NewDevice,     // "2A": the login refuses this computer until a 622 registers it
    VersionBusy,   // "14": the version check answers 14 with a text
    Unregistered,  // "15": the version check answers 15
    OldVersion,    // the running version is not in the accepted list
    Grace,         // a newer version with a grace period of some days
    GraceOver,     // a newer version whose grace period ends today
    Malformed,     // the login reply carries too few fields
    BadToken,      // the login reply carries a wrong daily token
    Terminate,     // a password change is refused with "TERMINATE"
    DepositPopup,  // the login turns the empty-deposit pop-up on (login field 16)
};

struct DemoOperatorAccount {
    std::string idPP;
    std::string userId;
    std::string password;  // lower case
    std::string terminalId;
    bool askPolicy = true;  // the version check asks the client to run the policy check
    int policyStatus = 1;
    std::string lastChange;
    std::string expiry;
    int schedule = 0;
    std::string autoLogoff = "5";
    LoginScenario scenario = LoginScenario::Normal;
};

struct DemoLocation {
    std::string province;
    std::string regency;
    std::string district;
    std::string village;
    std::string address;
};

struct DemoRegistration {
    std::string idPP;
    std::string name;
    std::string phone;
    std::string email;
    std::string partnerId;
    std::string referral;
};

class DemoSession {
  public:
    DemoSession(const HostProfile& profile, const Clock& clock);

    // Reads operators.txt, operator_policies.txt, versions.txt, prices.txt, locations.txt and
    // payment_points.txt of a folder. False with the file and line in *error.
    bool Load(const std::string& folder, std::string* error);
    // Answers on the host's administrative endpoint; password changes reach its signature check.
    void Register(DemoHost& host);

    // The store, for tests and training set-ups.
    DemoOperatorAccount* Account(const std::string& idPP, const std::string& userId);
    void AddAccount(DemoOperatorAccount account);
    const std::vector<std::string>& AcceptedVersions() const { return versions_; }
    const std::map<std::string, DemoLocation>& Locations() const { return locations_; }
    void SetLocation(const std::string& idPP, DemoLocation location) {
        locations_[idPP] = std::move(location);
    }
    const std::vector<DemoRegistration>& Registrations() const { return registrations_; }
    // Device keys registered per payment point (613 and 622).
    bool DeviceKnown(const std::string& idPP, const std::string& deviceKey) const;
    // The next n device registrations (613) are refused.
    void RefuseDeviceRegistrations(int n) { refuseDeviceRegistrations_ = n; }
    // The next agent registration answers this payment point ID as it is (blanks, case).
    void SetNextRegistrationId(std::string id) { nextRegistrationId_ = std::move(id); }
    // Requests answered per administrative code.
    int Requests(const std::string& code) const;

  private:
    void Count(const DemoRequest& request);
    void OnLookup(const DemoRequest& request, DemoReply& reply);
    void OnVersion(const DemoRequest& request, DemoReply& reply);
    void OnPolicy(const DemoRequest& request, DemoReply& reply);
    void OnLogin(const DemoRequest& request, DemoReply& reply);
    void OnPrices(const DemoRequest& request, DemoReply& reply);
    void OnLocation(const DemoRequest& request, DemoReply& reply);
    void OnLogout(const DemoRequest& request, DemoReply& reply);
    void OnDevice(const DemoRequest& request, DemoReply& reply);
    void OnNewDevice(const DemoRequest& request, DemoReply& reply);
    void OnRegistration(const DemoRequest& request, DemoReply& reply);
    DemoOperatorAccount* AccountOf(const DemoRequest& request);
    // The account whose password signs the request under its own payment point ID, wherever
    // the operator belongs.
    const DemoOperatorAccount* SignedBy(const DemoRequest& request) const;

    const HostProfile& profile_;
    const Clock& clock_;
    DemoHost* host_ = nullptr;
    std::map<std::string, DemoOperatorAccount> accounts_;  // "IDPP|USERID"
    std::vector<std::string> versions_;
    std::vector<std::pair<std::string, std::string>> prices_;
    std::map<std::string, DemoLocation> locations_;
    std::map<std::string, std::string> pointNames_;
    std::set<std::string> devices_;  // "IDPP|DEVICEKEY"
    std::vector<DemoRegistration> registrations_;
    std::map<std::string, int> requests_;
    int refuseDeviceRegistrations_ = 0;
    std::string nextRegistrationId_;
    int sessions_ = 0;
    int registrationNumber_ = 100000;
};

}  // namespace tago::sim
