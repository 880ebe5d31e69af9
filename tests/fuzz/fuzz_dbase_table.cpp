// Any bytes as a collective table file: the reader must refuse or read them without fault, and
// a table it accepts must come back the same after a rewrite.
#include <cstddef>
#include <cstdint>
#include <string>

#include "collective/store/collective_store.h"
#include "collective/store/dbase_table.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    tago::ParseCollectivePayload(bytes);

    const auto table = tago::dbase::Table::Parse(bytes);
    if (!table) return 0;
    for (std::size_t r = 0; r < table->RecordCount(); ++r) {
        (void)table->IsDeleted(r);
        for (int f = 0; f < static_cast<int>(table->Fields().size()); ++f) {
            (void)table->Text(r, f);
            (void)table->Number(r, f);
            (void)table->Logical(r, f);
        }
    }
    const auto collectors = tago::ReadCollectors(*table);
    const auto members = tago::ReadMembers(*table);

    const auto again = tago::dbase::Table::Parse(table->Rewritten(QDate(2024, 1, 5)));
    if (!again || tago::ReadCollectors(*again) != collectors ||
        tago::ReadMembers(*again) != members)
        __builtin_trap();
    return 0;
}
