/*
 * Checks the program's working folder before a payment. On failure it writes the check's detail to
 * the activity log, shows the operator the problem text under the area's 'W' code, and returns
 * false.
 */
#include "paykit/folder_gate.h"

#include "context/app_context.h"
#include "core/operator_messages.h"
#include "core/working_folder.h"

namespace tago {

bool WorkingFolderReady(AppContext& ctx, std::string_view area) {
    const FolderCheck check = CheckWorkingFolder(ctx.programFolder);
    if (check.Ok()) return true;
    ctx.log.WriteActivityLog("[FOLDER KERJA] pembayaran tidak dikirim: " + check.detail);
    ShowOperatorMessage(ctx.ui, MessageCode(area, 'W'), 100,
                        WorkingFolderProblemText(ctx.programFolder, check));
    return false;
}

}  // namespace tago
