// tago-demo-host: the demo host as a program, for demos and operator training.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include <QCoreApplication>
#include <QDateTime>

#include "core/clock.h"
#include "core/site_profile.h"
#include "host/host_profile.h"
#include "sim/collective.h"
#include "sim/collective_bills.h"
#include "sim/console.h"
#include "sim/demo_host.h"
#include "sim/deposit.h"
#include "sim/messages.h"
#include "sim/multi_payment.h"
#include "sim/pln.h"
#include "sim/pln_prepaid.h"
#include "sim/prepaid.h"
#include "sim/products.h"
#include "sim/report_files.h"
#include "sim/reports.h"
#include "sim/reprint.h"
#include "sim/session.h"
#include "sim/single_bill.h"
#include "sim/train.h"
#include "sim/flight.h"
#include "sim/water_telecom.h"
#include "sim/insurance.h"

namespace {

// The fault customer numbers listed here act on one exchange only, while --fault applies to every
// exchange.
void PrintHelp() {
    std::puts(
        "tago-demo-host [OPTIONS]\n"
        "A stand-in for the payment host on this machine: the service list on the\n"
        "configuration port, one listener per service entry (entry 0 administrative).\n"
        "\n"
        "  --site FILE          site profile (default $TAGO_SITE, else ./site.ini)\n"
        "  --operators FILE     operators whose signatures it checks (IDPP|USERID|PASSWORD)\n"
        "  --data DIR           customers, payment points and balances it answers from\n"
        "                       (customers.txt, payment_points.txt, balances.txt,\n"
        "                       collective_collectors.txt, collective_members.txt,\n"
        "                       pln_customers.txt, pln_prepaid_meters.txt, pln_nonbill.txt,\n"
        "                       pdam_customers.txt, telecom_customers.txt,\n"
        "                       collective_bills.txt,\n"
        "                       reports.txt, reprint_transactions.txt, single_bills.txt),\n"
        "                       the helpdesk conversations\n"
        "                       (conversations.txt, conversation_messages.txt), deposit\n"
        "                       tickets (deposit_tickets.txt) and the operator session\n"
        "                       (operator_policies.txt, versions.txt, ...)\n"
        "  --bind ADDRESS       address to listen on (default 127.0.0.1)\n"
        "  --config-port N      configuration port (default 7070; 0 picks a free one)\n"
        "  --service-port N     first of 68 consecutive service ports (default 0: free ones)\n"
        "  --seconds N          time-out announced with every endpoint (default 60)\n"
        "  --announce N=PORT    announce service entry N at PORT of the same address (the\n"
        "                       demo's catalogue web server, 67, and file server, 12 and 14)\n"
        "  --fault NAME         misbehave on every exchange: refuse, refuse-silently, silence,\n"
        "                       close, garbled-length, wrong-mti, wrong-processing-code, split\n"
        "  --help               this text\n"
        "\n"
        "Faults for one exchange only: put one of these customer numbers in element 48\n"
        "(after the product code and its \"0\", or at the start of the request data):\n"
        "  990000000001 refuse with a text      990000000005 garbled length header\n"
        "  990000000002 refuse without a text   990000000006 wrong MTI\n"
        "  990000000003 silence past time-out   990000000007 wrong processing code\n"
        "  990000000004 close without reply     990000000008 reply in three pieces\n"
        "\n"
        "Login scenarios (version check answers, new device, grace period, malformed or\n"
        "untrusted login replies, password policy): the demo operators of\n"
        "operator_policies.txt, see sim/data/README.md.\n"
        "\n"
        "Point the client at it with a site profile whose host list names this address and\n"
        "with the configuration port as its HostPort. Every exchange is logged on stderr.");
}

// This parses a base-10 whole number. An empty string, trailing characters or a value outside
// [low, high] leaves *out untouched and returns false. For example, "70x" fails, and "0" passes
// for the configuration port.
bool ReadNumber(const char* text, int low, int high, int* out) {
    char* end = nullptr;
    const long value = std::strtol(text, &end, 10);
    if (end == text || *end != '\0' || value < low || value > high) return false;
    *out = static_cast<int>(value);
    return true;
}

}  // namespace

// main parses the options, loads the site and host profiles, builds the host and the product
// simulators, loads and registers them when --data is given, then runs the Qt event loop.
int main(int argc, char* argv[]) {
    QCoreApplication app(argc, argv);
    std::string sitePath = tago::SiteProfile::DefaultPath();
    std::string operatorsPath;
    std::string dataPath;
    // The name stays unchecked until FaultByName after all options are read. If --fault is given
    // twice, the later value wins.
    std::string fault = "none";
    tago::sim::DemoHostOptions options;
    options.configPort = 7070;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        // value is the next argument, or null at the end. An option that needs a value and has
        // none falls through to the "unknown or incomplete" error.
        const char* value = i + 1 < argc ? argv[i + 1] : nullptr;
        int number = 0;
        if (arg == "--help" || arg == "-h") {
            PrintHelp();
            return 0;
        } else if (arg == "--site" && value) {
            // The comma expression stores the value and advances i, so the value is not read again
            // as an option.
            sitePath = value, ++i;
        } else if (arg == "--operators" && value) {
            operatorsPath = value, ++i;
        } else if (arg == "--data" && value) {
            dataPath = value, ++i;
        } else if (arg == "--bind" && value) {
            options.bindAddress = value, ++i;
        } else if (arg == "--fault" && value) {
            fault = value, ++i;
        } else if (arg == "--config-port" && value && ReadNumber(value, 0, 65535, &number)) {
            options.configPort = static_cast<quint16>(number), ++i;
        } else if (arg == "--service-port" && value && ReadNumber(value, 0, 65535 - 67, &number)) {
            options.firstServicePort = static_cast<quint16>(number), ++i;
        } else if (arg == "--seconds" && value && ReadNumber(value, 1, 3600, &number)) {
            options.seconds = number, ++i;
        } else if (arg == "--announce" && value && std::strchr(value, '=') != nullptr) {
            const std::string text = value;
            const std::size_t eq = text.find('=');
            int entry = 0;
            // The text before the first "=" must be an entry from 0 to kServiceEntries, and the
            // text after it a port from 1 to 65535. "67=8080" passes; "x=8080" and "67=" exit with
            // 2.
            if (!ReadNumber(text.substr(0, eq).c_str(), 0, tago::kServiceEntries, &entry) ||
                !ReadNumber(text.substr(eq + 1).c_str(), 1, 65535, &number)) {
                std::fprintf(stderr, "tago-demo-host: --announce wants ENTRY=PORT\n");
                return 2;
            }
            // Announcing the same entry twice keeps the later port.
            options.announcedPorts[entry] = number, ++i;
        } else {
            std::fprintf(stderr, "tago-demo-host: unknown or incomplete option %s (see --help)\n",
                         arg.c_str());
            return 2;
        }
    }
    std::string error;
    // The site profile is loaded before the fault name is checked. A bad profile exits with 1 even
    // when --fault is also unknown.
    const auto site = tago::SiteProfile::Load(sitePath, &error);
    if (!site) {
        std::fprintf(stderr, "tago-demo-host: %s\n", error.c_str());
        return 1;
    }
    const auto profile = tago::HostProfile::FromSite(*site, &error);
    if (!profile) {
        std::fprintf(stderr, "tago-demo-host: site profile: %s\n", error.c_str());
        return 1;
    }
    // An empty result means the name is unknown. Exit code 2 marks a usage error, as for bad
    // options, while 1 marks a failure to load or start.
    const auto chosen = tago::sim::FaultByName(fault);
    if (!chosen) {
        std::fprintf(stderr, "tago-demo-host: unknown fault %s (see --help)\n", fault.c_str());
        return 2;
    }
    // The clock is declared before the host and every simulator that holds a reference to it, so
    // it outlives them all. The log sink below also captures it by reference.
    tago::SystemClock clock;
    tago::sim::DemoHost host(*profile, options, clock);
    host.SetFault(*chosen);
    // Every log line goes to stderr, prefixed with the clock's current local time.
    host.SetLogSink([&clock](const std::string& line) {
        std::fprintf(stderr, "%s %s\n",
                     clock.Now().toString("yyyy-MM-dd hh:mm:ss").toStdString().c_str(),
                     line.c_str());
    });
    // Without --operators no operator file is loaded.
    if (!operatorsPath.empty() && !host.LoadOperators(operatorsPath, &error)) {
        std::fprintf(stderr, "tago-demo-host: %s\n", error.c_str());
        return 1;
    }
    // products must be built before the simulators that take it by reference. They count their
    // payments on its shared ledger.
    tago::sim::DemoProducts products(clock);
    tago::sim::DemoCollective collective;
    tago::sim::DemoPln pln(clock, products);
    tago::sim::DemoPlnPrepaid prepaid(clock, products);
    tago::sim::DemoPrepaid credit(products);
    tago::sim::DemoSingleBill singleBill(clock, products);
    tago::sim::DemoTrain train(clock, products);
    tago::sim::DemoWaterTelecom waterTelecom(clock, products);
    tago::sim::DemoCollectiveBills collectiveBills(clock, products);
    tago::sim::DemoSession session(*profile, clock);
    tago::sim::DemoMessages messages(clock);
    tago::sim::DemoDeposit deposit(clock);
    tago::sim::DemoReports reports(clock);
    // The reprint simulator gets a pointer to the products' ledger, not the products themselves.
    tago::sim::DemoReprint reprint(clock, &products.Ledger());
    tago::sim::DemoFlight flight(clock, products);
    tago::sim::DemoInsurance insurance(clock, products);
    tago::sim::DemoMultiPayment multiPayment(clock, products);
    // Without --data none of these simulators is loaded or registered with the host.
    if (!dataPath.empty()) {
        // The collective data is loaded together with the products, but its handlers are
        // registered much later, after the report files.
        if (!products.Load(dataPath, &error) || !collective.Load(dataPath, &error)) {
            std::fprintf(stderr, "tago-demo-host: %s\n", error.c_str());
            return 1;
        }
        // Each Load is followed at once by its Register. A load failure prints the file error and
        // exits with 1 before any later simulator is loaded. The registration order counts:
        // DemoInsurance's header says it hands unmatched requests on to the handlers registered
        // before it.
        products.Register(host.Handlers());
        if (!pln.Load(dataPath, &error)) {
            std::fprintf(stderr, "tago-demo-host: %s\n", error.c_str());
            return 1;
        }
        pln.Register(host.Handlers());
        if (!prepaid.Load(dataPath, &error)) {
            std::fprintf(stderr, "tago-demo-host: %s\n", error.c_str());
            return 1;
        }
        prepaid.Register(host.Handlers());
        if (!credit.Load(dataPath, &error)) {
            std::fprintf(stderr, "tago-demo-host: %s\n", error.c_str());
            return 1;
        }
        credit.Register(host.Handlers());
        if (!singleBill.Load(dataPath, &error)) {
            std::fprintf(stderr, "tago-demo-host: %s\n", error.c_str());
            return 1;
        }
        singleBill.Register(host.Handlers());
        if (!train.Load(dataPath, &error)) {
            std::fprintf(stderr, "tago-demo-host: %s\n", error.c_str());
            return 1;
        }
        train.Register(host.Handlers());
        if (!waterTelecom.Load(dataPath, &error)) {
            std::fprintf(stderr, "tago-demo-host: %s\n", error.c_str());
            return 1;
        }
        waterTelecom.Register(host.Handlers());
        if (!collectiveBills.Load(dataPath, &error)) {
            std::fprintf(stderr, "tago-demo-host: %s\n", error.c_str());
            return 1;
        }
        collectiveBills.Register(host.Handlers());
        if (!multiPayment.Load(dataPath, &error)) {
            std::fprintf(stderr, "tago-demo-host: %s\n", error.c_str());
            return 1;
        }
        multiPayment.Register(host.Handlers());
        tago::sim::RegisterReportFiles(host.Handlers());
        collective.Register(host.Handlers());
        tago::sim::RegisterConsole(host.Handlers(), clock);
        if (!messages.Load(dataPath, &error) || !deposit.Load(dataPath, &error)) {
            std::fprintf(stderr, "tago-demo-host: %s\n", error.c_str());
            return 1;
        }
        messages.Register(host.Handlers());
        deposit.Register(host.Handlers());
        if (!session.Load(dataPath, &error)) {
            std::fprintf(stderr, "tago-demo-host: %s\n", error.c_str());
            return 1;
        }
        // The session registers with the host itself, not with its handler dispatcher.
        session.Register(host);
        if (!reports.Load(dataPath, &error) || !reprint.Load(dataPath, &error)) {
            std::fprintf(stderr, "tago-demo-host: %s\n", error.c_str());
            return 1;
        }
        reports.Register(host.Handlers());
        reprint.Register(host.Handlers());
        if (!flight.Load(dataPath, &error)) {
            std::fprintf(stderr, "tago-demo-host: %s\n", error.c_str());
            return 1;
        }
        flight.Register(host.Handlers());
        // Insurance is loaded and registered last, after flight.
        if (!insurance.Load(dataPath, &error)) {
            std::fprintf(stderr, "tago-demo-host: %s\n", error.c_str());
            return 1;
        }
        insurance.Register(host.Handlers());
    }
    // The host starts listening only after all handlers are registered. A start failure, such as a
    // port in use, exits with 1.
    if (!host.Start(&error)) {
        std::fprintf(stderr, "tago-demo-host: %s\n", error.c_str());
        return 1;
    }
    // This prints the configuration port actually bound, which matters when --config-port 0 let
    // the system pick one.
    std::printf("tago-demo-host: configuration port %u, administrative endpoint %s\n",
                static_cast<unsigned>(host.ConfigPort()), host.EndpointOf(0).c_str());
    std::fflush(stdout);
    // The Qt event loop serves every connection from here on; its return value becomes the exit
    // code.
    return app.exec();
}
