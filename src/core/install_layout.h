// Where the programs find their site profile and keep their working folder: installed on a shop
// PC, or run from a build folder.
//
// A program counts as installed when its executable sits in "<prefix>/bin" and the folder
// "<prefix>/share/tago" exists beside it (the package puts it there; a build folder has none).
// Installed: the site profile is <etc>/tago/site.ini (/etc for the prefix /usr) and the working
// folder is per user under the XDG data folder ($XDG_DATA_HOME/tago, ~/.local/share/tago).
// From a build folder: site.ini and the working folder are the folder the program starts in.
// $TAGO_SITE and the --workdir option override both.
#pragma once

#include <string>
#include <vector>

namespace tago {

bool IsInstalledProgram(const std::string& executablePath);

// "<etc>/tago/site.ini" for an executable in "<prefix>/bin": "/etc" when the prefix is "/usr"
// (also below another root, as in a folder a package was unpacked into), else "<prefix>/etc".
std::string InstalledSiteProfilePath(const std::string& executablePath);

// The per-user working folder of an installed program, with a trailing "/".
std::string UserWorkingFolder();

struct WorkingPlaces {
    bool installed = false;
    std::string workingFolder;  // absolute, with a trailing "/"
    std::string sitePath;       // absolute
};

// workdirOption: the --workdir value (empty when not given); siteEnv: $TAGO_SITE (may be null).
// Relative paths are taken from launchFolder.
WorkingPlaces ResolveWorkingPlaces(const std::string& executablePath,
                                   const std::string& workdirOption,
                                   const std::string& launchFolder, const char* siteEnv);

// Creates the working folder when missing (readable by its owner only: it holds the payment
// journal and the logs) and makes it the current folder. False with the reason in *error.
bool EnterWorkingFolder(const std::string& folder, std::string* error);

// The client's command line: its own options, then what start-up reads ("mode-debug-on").
struct ClientCommandLine {
    bool help = false;
    bool version = false;
    std::string workdir;                 // absolute; empty when not given
    std::vector<std::string> arguments;  // the program and the rest, --workdir made absolute
    std::string error;                   // a bad option, said for the operator
};
ClientCommandLine ParseClientCommandLine(const std::vector<std::string>& argv,
                                         const std::string& launchFolder);
std::string ClientHelpText();
std::string ClientVersionText();

}  // namespace tago
